// The terminal page: what its send boxes put on a serial line (the link manager on a pty
// pair made by socat), the receive view fed by the receive road, and RX1SET.INI.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include "fake_hid.h"
#include "link/hex_text.h"
#include "link/link_manager.h"
#include "page_rig.h"
#include "protocol/station.h"
#include "pty_pair.h"
#include "qt_test_support.h"
#include "screenshot.h"
#include "terminal/receive_view.h"
#include "terminal/rx1_page.h"
#include "terminal/send_box.h"
#include "terminal/view_text_core.h"

using zyr::test::PtyPair;
using Bytes = std::vector<uint8_t>;

namespace {

// The whole log line expected for a failed send. The rig keeps its lines as UTF-8 strings, so the
// tests compare it through toStdString().
const QString kSendFailed = QStringLiteral("发送失败,请检查连接!!");

Bytes bytesOf(const QByteArray& a) { return Bytes(a.begin(), a.end()); }

class Rx1PageTest : public ::testing::Test {
protected:
    // Only stores the serial settings. The link stays closed until a test calls openLink(), which
    // the tests of failed sends rely on.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(pty.ok()) << "socat could not make a pty pair";
        zyr::LinkSettings s;
        s.rdg_linkmode = "COM";
        s.nrDeviceBox_com = pty.devicePath().toStdString();
        links.setSettings(s);
    }
    void openLink() {
        links.btn_linkClick();
        ASSERT_TRUE(links.Link_OK()) << links.lastOpenFailure().detail;
    }

    // The page as the shell builds it: sending goes through the link manager's text sender.
    TForm_rx1& page() {
        if (!page_) {
            PageContext ctx = rig.context(dir.path() + QLatin1Char('/'));
            ctx.sendStr = [this](const QByteArray& text, bool hex) {
                return links.DATA_SEND_STR(std::string_view(text.constData(), static_cast<size_t>(text.size())), hex);
            };
            ctx.isShowing = [this](const PageForm*) { return showing; };
            // Docked in a tab sheet, as the shell keeps it.
            page_ = std::make_unique<TForm_rx1>(ctx, &host);
            host.resize(900, 600);
            page_->resize(900, 600);
        }
        return *page_;
    }
    SendBox& box(int n) { return *page().sendBoxes[n - 1]; }
    void reopen() { page_.reset(); }
    // The file with its CR LF line ends read as LF.
    QByteArray iniBytes() {
        QFile f(dir.filePath(QStringLiteral("RX1SET.INI")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().replace("\r\n", "\n") : QByteArray();
    }
    void receive(const QByteArray& bytes) {
        station.DATA_ANL(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    }
    // The status refresh as the shell runs it: the tick, then the pending text is gone.
    void refresh() {
        page();
        emit rig.shell.refreshTick();
        EXPECT_TRUE(station.RX1_SHOW_TEMP.empty());
    }
    // Everything that reached the device end until nothing more comes for `quietMs`.
    Bytes drain(int quietMs = 100) {
        Bytes all;
        for (;;) {
            const Bytes got = pty.read(1, quietMs);
            if (got.empty()) return all;
            all.insert(all.end(), got.begin(), got.end());
        }
    }
    std::vector<std::string> logs() { return rig.logs(); }

    QTemporaryDir dir;
    PtyPair pty;
    zyr::test::PageRig rig;
    // Refers into `rig`, so it has to be declared after it and before `links`, which is
    // constructed with it.
    zyr::Station& station = rig.station;
    zyr::LinkManager links{station, std::make_unique<zyr::test::FakeHidBackend>()};
    bool showing = true;
    QWidget host;
    // Declared last so that it is destroyed first: its context refers to the rig and the link
    // manager, and `host` is its parent, which would otherwise delete the page a second time.
    std::unique_ptr<TForm_rx1> page_;
};

TEST_F(Rx1PageTest, SendBoxesPutTheirBytesOnTheLine) {
    struct Case {
        int box;
        bool hex;
        QString text;
        QByteArray wire;
    };
    // Line breaks differ by mode: in a text box LF goes out as CR LF, so the 13 characters of box
    // 2 become 14 bytes, while in a hex box a break only separates bytes, as a space does.
    const Case cases[] = {
        {1, false, QStringLiteral("AB"), QByteArray("\x41\x42")},
        {2, false, QStringLiteral("line 1\nline 2"), QByteArray("line 1\r\nline 2")},
        {3, true, QStringLiteral("aa af 02 01 a0 4c"), QByteArray("\xAA\xAF\x02\x01\xA0\x4C")},
        {4, true, QStringLiteral("AA\nAF"), QByteArray("\xAA\xAF")},
        {5, false, QStringLiteral("中文"), QStringLiteral("中文").toLocal8Bit()},
    };
    openLink();
    // Draining after every click ties the bytes to the box that sent them.
    for (const Case& c : cases) {
        box(c.box).setHex(c.hex);
        box(c.box).setText(c.text);
        box(c.box).send->click();
        EXPECT_EQ(drain(), bytesOf(c.wire)) << "box " << c.box;
    }
    // The counter runs on over all five sends, so it must equal the sum of their wire lengths. The
    // last one is computed because the local encoding decides how many bytes the two characters
    // take.
    EXPECT_EQ(station.TX_Count.load(), 2 + 14 + 6 + 2 + QStringLiteral("中文").toLocal8Bit().size());
    EXPECT_TRUE(logs().empty());
}

// Builds its own page instead of using page(), because the send function has to be replaced to
// count calls. `p` is declared after everything the lambda captures and so goes away before it.
TEST_F(Rx1PageTest, LettersOnlyInAHexBoxSendNothingButGoThroughTheSender) {
    int calls = 0;
    QByteArray lastText;
    PageContext ctx = rig.context(dir.path() + QLatin1Char('/'));
    ctx.sendStr = [&](const QByteArray& text, bool hex) {
        ++calls;
        lastText = text;
        EXPECT_TRUE(hex);
        return links.DATA_SEND_STR(text.toStdString(), hex);
    };
    openLink();
    TForm_rx1 p(ctx, &host);
    p.sendBoxes[0]->setText(QStringLiteral("xyz"));
    // "xyz" holds no hex digit, so no bytes come out of it. The call count shows that the page
    // still passes the text on and leaves the parsing to the sender.
    p.sendBoxes[0]->send->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastText, "xyz");
    EXPECT_TRUE(drain(50).empty());
}

TEST_F(Rx1PageTest, NoOpenLinkLogsTheFailure) {
    box(1).setText(QStringLiteral("AA"));
    // Called directly rather than by a click, to see the returned result as well as the single log
    // line.
    EXPECT_FALSE(page().sendBox(1));
    EXPECT_EQ(logs(), std::vector<std::string>{kSendFailed.toStdString()});
    EXPECT_TRUE(drain(50).empty());
}

TEST_F(Rx1PageTest, AutoSendRepeatsBoxOneUntilUnticked) {
    openLink();
    box(1).setHex(true);
    box(1).setText(QStringLiteral("A5"));
    page().Edit_commtx1time->setValue(10);
    // Attached before the box is ticked, so that no timeout is missed in the final comparison.
    QSignalSpy ticks(page().tim_autosend, &QTimer::timeout);
    page().ckb_commtx1autosend->setChecked(true);
    EXPECT_TRUE(page().tim_autosend->isActive());
    EXPECT_EQ(page().tim_autosend->interval(), 10);
    // The interval is taken when the box is ticked; a later edit does not change it.
    page().Edit_commtx1time->setValue(500);
    EXPECT_EQ(page().tim_autosend->interval(), 10);
    // A few ticks: each one puts box 1 on the line once.
    Bytes sent = pty.read(5);
    // Box 1 sends one byte per tick, so five bytes stand for five ticks.
    ASSERT_GE(sent.size(), 5u);
    // Has to come before drain(): at one byte every 10 ms the line would never be quiet for 100
    // ms.
    page().ckb_commtx1autosend->setChecked(false);
    EXPECT_FALSE(page().tim_autosend->isActive());
    const Bytes rest = drain();
    sent.insert(sent.end(), rest.begin(), rest.end());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0xA5), static_cast<long>(sent.size()));
    // One byte per timeout, none lost or doubled. This holds only because the bytes still under
    // way at the untick were added from `rest`.
    EXPECT_EQ(sent.size(), static_cast<std::size_t>(ticks.count()));
}

TEST_F(Rx1PageTest, NewTextGoesToTheEndAndLeavesTheUsersSelectionAndScrollAlone) {
    page().show();
    page().rdb_commrx1chr->setChecked(true);
    // Enough lines to overflow the view, as the scroll bar needs a range for the checks on its
    // position.
    for (int i = 0; i < 200; ++i) receive(QByteArray("LINE\n"));
    receive("AB");
    refresh();
    QPlainTextEdit* view = page().edt_rx1;
    // The user selects the first four characters and scrolls to the top.
    QTextCursor sel(view->document());
    sel.setPosition(0);
    sel.setPosition(4, QTextCursor::KeepAnchor);
    view->setTextCursor(sel);
    view->verticalScrollBar()->setValue(0);
    receive("CD");
    refresh();
    // "AB" and "CD" came in different refreshes and still join up: adding text starts no new line,
    // and it goes to the end of the document, not to the user's cursor.
    EXPECT_TRUE(view->toPlainText().endsWith(QStringLiteral("ABCD")));
    EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("LINE"));
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    // Scrolled to the end again, the view follows the new text.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // Following the text depends on the scroll position alone; the selection at the top is still
    // there afterwards.
    for (int i = 0; i < 50; ++i) receive(QByteArray("MORE\n"));
    refresh();
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("LINE"));
}

TEST_F(Rx1PageTest, AutoSendWithoutLinkLogsEveryTick) {
    page().Edit_commtx1time->setValue(20);
    page().ckb_commtx1autosend->setChecked(true);
    // Waits for at least three lines, not an exact number, since timer ticks may come late. The
    // result is not needed here because the size is asserted below.
    zyr::test::waitUntil([&] { return logs().size() >= 3; }, 2000);
    page().ckb_commtx1autosend->setChecked(false);
    ASSERT_GE(logs().size(), 3u);
    for (const std::string& l : logs()) EXPECT_EQ(l, kSendFailed.toStdString());
}

TEST_F(Rx1PageTest, EchoFollowsTheFormatAndTheSwitches) {
    page();
    // The length is given so that both bytes are taken as data; with the hex format on, they show
    // as two digits each without a space.
    receive(QByteArray("\x0A\xFF", 2));
    refresh();
    EXPECT_EQ(page().edt_rx1->toPlainText(), "0AFF");

    page().rdb_commrx1chr->setChecked(true);
    EXPECT_TRUE(station.options.rdb_commrx1chr);
    receive("AB");
    refresh();
    EXPECT_EQ(page().edt_rx1->toPlainText(), "0AFFAB");

    // Hidden and "始终收码显示" unticked: nothing reaches the view, not even later.
    showing = false;
    // Changing the flag tells the page nothing, so it has to work out the option again. Ticking
    // the check box further down does this by itself.
    page().updateEchoOption();
    EXPECT_FALSE(station.options.terminalEcho);
    receive("lost");
    EXPECT_TRUE(station.RX1_SHOW_TEMP.empty());
    page().chk_rx1_on->setChecked(true);
    EXPECT_TRUE(station.options.terminalEcho);
    receive("kept");
    refresh();
    EXPECT_EQ(page().edt_rx1->toPlainText(), "0AFFABkept");
    zyr::test::saveScreenshot(&page(), QStringLiteral("terminal_rx1"));
}

TEST_F(Rx1PageTest, TextThatDoesNotDecodeShowsReplacementsAndTheRest) {
    page().rdb_commrx1chr->setChecked(true);
    // Five bytes, of which FF and FE can never occur in UTF-8, followed by the first two of the
    // three bytes of 中.
    receive(QByteArray("ok\xFF\xFE ", 5) + QStringLiteral("中").toUtf8().left(2));
    refresh();
    receive(QStringLiteral("中").toUtf8().mid(2) + QByteArray(" end"));
    refresh();
    const QString text = page().edt_rx1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("ok")));
    // One replacement each for FF and FE. A third would mean that the cut character was decoded
    // too early instead of being held back for its last byte.
    EXPECT_EQ(text.count(QChar::ReplacementCharacter), 2);
    // A character cut between two refreshes shows whole.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" 中 end"))) << text.toStdString();
}

TEST_F(Rx1PageTest, ClearEmptiesTheViewAndPendingTextShowsNext) {
    receive("\x01\x02");
    refresh();
    // Not refreshed yet, so this byte waits in the station's pending text. Clearing empties the
    // view only, and the next refresh shows 03 without the earlier 0102.
    receive("\x03");
    page().clearReceived();
    EXPECT_TRUE(page().edt_rx1->toPlainText().isEmpty());
    refresh();
    EXPECT_EQ(page().edt_rx1->toPlainText(), "03");
}

TEST_F(Rx1PageTest, AFloodKeepsOnlyTheNewestText) {
    // A second of 1 MB/s in hex, in twenty 50 ms refreshes.
    host.show();
    QByteArray chunk(50 * 1024, '\0');
    // The cast wraps at 256, so the bytes count 00 to FF over and over. 51200 is 200 times 256,
    // which puts FF at the end of the chunk.
    for (int i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i);
    for (int r = 0; r < 20; ++r) {
        // Marks the refresh in the last byte: the final round has r = 19, hex 13, so the received
        // text must end in FCFDFE13.
        chunk[chunk.size() - 1] = static_cast<char>(r);
        // Ten pieces of 5120 bytes make up the 51200 of a refresh, which become 102400 hex
        // characters.
        for (int part = 0; part < 10; ++part) receive(chunk.mid(part * 5120, 5120));
        refresh();
        zyr::test::pump(1);
    }
    const QString text = page().edt_rx1->toPlainText();
    EXPECT_LE(static_cast<std::size_t>(text.size()), zyr::terminal::kViewMaxChars);
    // The lower bound catches trimming that throws away far more than the limit asks for.
    EXPECT_GT(static_cast<std::size_t>(text.size()), zyr::terminal::kViewMaxChars / 2);
    // Shown in display lines of at most the line width...
    for (const QString& line : text.split(QLatin1Char('\n'))) ASSERT_LE(line.size(), zyr::terminal::kViewLineWidth);
    // ...but the splits are soft: what the view holds, and what a copy of all of it gives,
    // is the received hex without a single inserted break.
    auto* view = static_cast<ReceiveView*>(page().edt_rx1);
    const QString received = view->receivedText();
    EXPECT_FALSE(received.contains(QLatin1Char('\n')));
    // Every line break on display is a soft split: taking them out of the shown text leaves
    // exactly the length of the received text.
    EXPECT_EQ(received.size() + text.count(QLatin1Char('\n')), text.size());
    EXPECT_TRUE(received.endsWith(QStringLiteral("FCFDFE13")));  // the newest bytes, last refresh's mark
    view->selectAll();
    view->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), received);
    // A selection across a split and a received line break copies exactly the text.
    page().rdb_commrx1chr->setChecked(true);
    view->clearView();
    // The first line is two characters longer than the display width, so it is split after "bc"
    // and "de" moves to the next display line.
    receive(QByteArray(zyr::terminal::kViewLineWidth - 2, 'a') + "bcde\nf");
    refresh();
    QTextCursor sel(view->document());
    // Four characters before the split, at the last two a's. The copy must then drop the soft
    // break between "c" and "d" but keep the received one before "f".
    sel.setPosition(zyr::terminal::kViewLineWidth - 4);
    sel.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    view->setTextCursor(sel);
    view->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("aabcde\nf"));
}

// The folder is empty here, so these are the values the page takes without a file.
TEST_F(Rx1PageTest, FirstStartDefaults) {
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(box(n).hex->isChecked());
        EXPECT_FALSE(box(n).chr->isChecked());
        EXPECT_TRUE(box(n).text().isEmpty());
        EXPECT_EQ(box(n).title(), QStringLiteral("发送") + QString::number(n));
    }
    EXPECT_EQ(page().Edit_commtx1time->value(), 100);
    EXPECT_FALSE(page().ckb_commtx1autosend->isChecked());
    EXPECT_TRUE(page().rdb_commrx1hex->isChecked());
    EXPECT_FALSE(page().chk_rx1_on->isChecked());
    EXPECT_FALSE(station.options.rdb_commrx1chr);
    // Looks the widgets up by Qt object name, which therefore has to stay as it is even if a
    // member is renamed.
    for (const char* name : {"edt_rx1", "RzSizePanel1", "mmo_tx3", "rdb_commtx5chr", "btn_commtx2", "RzLabel1",
                             "Edit_commtx1time", "ckb_commtx1autosend", "tim_autosend", "grp_set", "chk_rx1_on"})
        EXPECT_NE(page().findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(Rx1PageTest, SettingsRoundTripThroughTheFile) {
    // Each text tests one risk of a one-line INI value: blank lines and indents, spaces at both
    // ends, a backslash followed by "n" that must not come back as a line break, and text outside
    // ASCII.
    const QString texts[] = {QStringLiteral("AA AF 01"), QStringLiteral("line 1\nline 2\n\n  indented"),
                             QStringLiteral(" spaced "), QStringLiteral("C:\\dir\\new"),
                             QStringLiteral("中文\n第二行")};
    for (int n = 1; n <= 5; ++n) {
        // Even boxes are hex and odd ones text, the opposite of the default for boxes 1, 3 and 5,
        // so a value that was not loaded shows up.
        box(n).setHex(n % 2 == 0);
        box(n).setText(texts[n - 1]);
    }
    page().Edit_commtx1time->setValue(1234);
    page().rdb_commrx1chr->setChecked(true);
    page().chk_rx1_on->setChecked(true);
    page().ckb_commtx1autosend->setChecked(true);
    page().closeQuery();  // re-dock saves

    const QByteArray file = iniBytes();
    EXPECT_TRUE(file.startsWith("[发送设置]")) << file.toStdString();
    // 1 stands for hex and 0 for text, both for the send boxes and for RX below.
    EXPECT_TRUE(file.contains("\nTX1=0\n"));
    EXPECT_TRUE(file.contains("\nTX2=1\n"));
    EXPECT_TRUE(file.contains("\nTX2STR=line 1\\nline 2\\n\\n  indented\n"));
    EXPECT_TRUE(file.contains("\nTX1TIM=1234\n"));
    EXPECT_TRUE(file.contains("[接收设置]\nRX=0"));
    // Fixes the order of the keys too: the formats of all boxes come before the first text.
    EXPECT_LT(file.indexOf("TX5="), file.indexOf("TX1STR="));

    reopen();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(box(n).isHex(), n % 2 == 0) << n;
        EXPECT_EQ(box(n).text(), texts[n - 1]) << n;
    }
    EXPECT_EQ(page().Edit_commtx1time->value(), 1234);
    EXPECT_TRUE(page().rdb_commrx1chr->isChecked());
    EXPECT_FALSE(page().rdb_commrx1hex->isChecked());
    EXPECT_TRUE(station.options.rdb_commrx1chr);
    EXPECT_FALSE(page().chk_rx1_on->isChecked());  // never stored
    // It was ticked when the page saved, yet a reopened page must not start sending by itself.
    EXPECT_FALSE(page().ckb_commtx1autosend->isChecked());
}

TEST_F(Rx1PageTest, ClosingTheProgramSavesAndBadValuesAreClamped) {
    page().Edit_commtx1time->setValue(77);
    page().formClose();
    EXPECT_TRUE(iniBytes().contains("TX1TIM=77"));

    QFile f(dir.filePath(QStringLiteral("RX1SET.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Holds an interval above the limit and just one format key. The interval comes back as 99999,
    // and box 1, which has no key, falls back to hex.
    f.write("[发送设置]\nTX1TIM=500000\nTX3=0\n");
    f.close();
    reopen();
    EXPECT_EQ(page().Edit_commtx1time->value(), 99999);
    EXPECT_FALSE(box(3).isHex());
    EXPECT_TRUE(box(1).isHex());
}

TEST_F(Rx1PageTest, SendBoxesShareTheColumn) {
    host.resize(900, 700);
    // The page sits in `host` without a layout to size it, so both are resized by hand.
    page().resize(900, 700);
    host.show();
    zyr::test::pump(50);
    const QWidget* column = box(1).parentWidget();
    // Whole-pixel division: up to 4 pixels can be left over, and they must not be added to any
    // box. The settings group keeps to the bottom edge, where Qt's bottom() is y + height - 1.
    const int expected = (column->height() - page().grp_set->height()) / 5;
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(box(n).height(), expected) << n;
        EXPECT_EQ(box(n).y(), (n - 1) * expected) << n;
    }
    EXPECT_EQ(page().grp_set->geometry().bottom(), column->height() - 1);
    // From here on the page is only filled for the picture.
    box(1).setText(QStringLiteral("AA AF 02 01 A0 4C"));
    box(2).setHex(false);
    box(2).setText(QStringLiteral("hello\nworld"));
    page().rdb_commrx1hex->setChecked(true);
    receive(QByteArray::fromHex("aaaf0201a04caaaa0504"));
    refresh();
    zyr::test::pump(20);
    zyr::test::saveScreenshot(&page(), QStringLiteral("terminal_rx1_send"));
}

}  // namespace
