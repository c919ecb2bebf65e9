// The documents the window hands out, written from the installed copies into the program
// data folder and opened: the help button on each kind of page, "通信协议",
// "通信协议下位机示例代码", and the failures a user must be told about.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <string>

#include "app/main_window.h"
#include "app/page_frame.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "app/status_bar.h"
#include "help/documents.h"
#include "qt_test_support.h"
#include "ui/install_paths.h"
#include "ui/language.h"
#include "url_recorder.h"

using namespace zyr::test;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString installed(const QString& relative) { return zyr::installedDataFile(relative); }

class Documents : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::vector<QString> reports;
    std::vector<QUrl> opened;
    bool openerWorks = true;
    zyr::docs::DocumentOpener docs{dir.path(), [this](const QString& t) { reports.push_back(t); }};

    void SetUp() override {
        docs.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return openerWorks;
        };
    }
    QString inData(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

TEST_F(Documents, AFileIsWrittenOverItsOlderCopyAndThenOpened) {
    const QString name = QStringLiteral("HELP-EXCEL.pdf");
    ASSERT_FALSE(installed(QStringLiteral("help/HELP-EXCEL.pdf")).isEmpty());
    {
        QFile old(inData(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older copy");
    }
    EXPECT_TRUE(docs.openHelp(name));
    EXPECT_EQ(readFile(inData(name)), readFile(installed(QStringLiteral("help/HELP-EXCEL.pdf"))));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(inData(name)));
    EXPECT_TRUE(reports.empty());
    // A page without a document: nothing at all.
    EXPECT_FALSE(docs.openHelp(QString()));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(reports.empty());
}

// In English the help and the workbook come from their English copies, the sample code
// from the one copy there is.
TEST_F(Documents, EnglishHandsOutTheEnglishCopies) {
    ASSERT_TRUE(zyr::installTranslation(zyr::UiLanguage::English));
    const bool help = docs.openHelp(QStringLiteral("HELP-飞控状态.pdf"));
    const bool sheet = docs.openProtocolSheet();
    const bool code = docs.openSampleCode();
    zyr::installTranslation(zyr::UiLanguage::Chinese);
    ASSERT_TRUE(help && sheet && code);
    const QByteArray english = readFile(installed(QStringLiteral("help/en/HELP-飞控状态.pdf")));
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(readFile(inData(QStringLiteral("HELP-飞控状态.pdf"))), english);
    EXPECT_NE(english, readFile(installed(QStringLiteral("help/HELP-飞控状态.pdf"))));
    EXPECT_EQ(readFile(inData(QStringLiteral("ZYR_XIEYI.xlsx"))),
              readFile(installed(QStringLiteral("docs/en/ZYR_XIEYI.xlsx"))));
    EXPECT_EQ(readFile(inData(QStringLiteral("ZYR_DT.c"))), readFile(installed(QStringLiteral("docs/ZYR_DT.c"))));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Documents, FailuresAreReportedWithTheirReasonAndNothingIsOpened) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<bool()> act;
        const char* reportStart;
        std::size_t opens;  // calls of the opener
    };
    const Case cases[] = {
        {"not installed", [] {}, [this] { return docs.openHelp(QStringLiteral("HELP-不存在.pdf")); },
         "找不到文件 HELP-不存在.pdf", 0},
        // A folder where the file should go: the write fails (as a file held open by a
        // running program does on other systems).
        {"cannot be written", [this] { QDir(dir.path()).mkpath(QStringLiteral("HELP-基本收码.pdf/inside")); },
         [this] { return docs.openHelp(QStringLiteral("HELP-基本收码.pdf")); }, "无法写入文件", 0},
        {"no program to open it", [this] { openerWorks = false; },
         [this] { return docs.openHelp(QStringLiteral("HELP-EXCEL.pdf")); }, "没有可以打开 HELP-EXCEL.pdf 的程序", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        opened.clear();
        c.arrange();
        EXPECT_FALSE(c.act());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].startsWith(QString::fromUtf8(c.reportStart))) << reports[0].toStdString();
        EXPECT_EQ(opened.size(), c.opens);
    }
    // The write failure names the system's reason, not only the file.
    reports.clear();
    docs.openHelp(QStringLiteral("HELP-基本收码.pdf"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_GT(reports[0].size(), reports[0].indexOf(QStringLiteral("：")) + 1);
}

// The window's buttons, with the desktop's opener caught.
class WindowDocuments : public ::testing::Test {
protected:
    QTemporaryDir dir;
    UrlRecorder desktop;
    std::unique_ptr<TForm_main> w;

    void SetUp() override {
        w = std::make_unique<TForm_main>(
            zyr::app::parseStartOptions({QStringLiteral("-fast"), QStringLiteral("--data-dir"), dir.path()}, {}));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void select(PageFrame* f, const char* sheet) {
        for (int i = 0; i < f->count(); ++i)
            if (f->widget(i)->objectName() == QLatin1String(sheet)) f->setCurrentIndex(i);
    }
    QString inData(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

TEST_F(WindowDocuments, HelpButtonOpensTheActivePagesDocumentOnly) {
    QToolButton* help = w->statusBar()->RzToolButton_help;
    ASSERT_TRUE(help->isEnabled());
    select(w->pageControl(), "TabSheet_excel");
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(inData(QStringLiteral("HELP-EXCEL.pdf"))));
    EXPECT_TRUE(QFile::exists(inData(QStringLiteral("HELP-EXCEL.pdf"))));

    // "其他功能" with "CAM" in front: nothing is written or opened.
    select(w->pageControl(), "TabSheet_other");
    select(w->otherFunControl(), "TabSheet_cam");
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);

    // The camera page's own help button opens its document the same way: copied, then opened.
    auto* cam = w->findChild<QWidget*>(QStringLiteral("Form_cam"));
    ASSERT_NE(cam, nullptr);
    auto* camHelp = cam->findChild<QPushButton*>(QStringLiteral("btn_help"));
    ASSERT_NE(camHelp, nullptr);
    QTest::mouseClick(camHelp, Qt::LeftButton);
    ASSERT_EQ(desktop.urls.size(), 2u);
    EXPECT_EQ(desktop.urls[1], QUrl::fromLocalFile(inData(QStringLiteral("HELP_CAM.pdf"))));
    EXPECT_EQ(readFile(inData(QStringLiteral("HELP_CAM.pdf"))),
              readFile(installed(QStringLiteral("help/HELP_CAM.pdf"))));
}

// F1 is the help button's key in the whole window: whichever widget of the active page has
// the focus, the key presses the button and the page's own document opens (none for a page
// without one).
TEST_F(WindowDocuments, F1AnywhereInTheWindowOpensTheActivePagesHelp) {
    std::vector<QUrl> opened;
    w->documents().openUrl = [&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    QToolButton* help = w->statusBar()->RzToolButton_help;
    EXPECT_TRUE(help->toolTip().contains(QLatin1String("F1"))) << help->toolTip().toStdString();
    w->activateWindow();  // no window manager here gives it the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QSignalSpy pressed(help, &QToolButton::clicked);

    struct Case {
        const char* sheet;
        const char* otherSheet;  // the page in front inside "其他功能"
        const char* document;    // nullptr: the page has none
    };
    const Case cases[] = {
        {"TabSheet_wave", nullptr, "HELP-数据波形.pdf"},
        {"TabSheet_excel", nullptr, "HELP-EXCEL.pdf"},
        {"TabSheet_other", "TabSheet_radiolocation", "HELP-LOC.pdf"},
        {"TabSheet_other", "TabSheet_cam", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet + std::string(" ") + (c.otherSheet ? c.otherSheet : ""));
        select(w->pageControl(), c.sheet);
        if (c.otherSheet) select(w->otherFunControl(), c.otherSheet);
        // The key goes to a focusable widget inside the page in front, not to the button.
        QWidget* front = c.otherSheet ? w->otherFunControl()->currentWidget() : w->pageControl()->currentWidget();
        QWidget* target = front;
        for (QWidget* child : front->findChildren<QWidget*>())
            if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
                target = child;
                break;
            }
        target->setFocus();
        const qsizetype pressesBefore = pressed.size();
        const std::size_t opensBefore = opened.size();
        QTest::keyClick(target, Qt::Key_F1);
        ASSERT_TRUE(waitUntil([&] { return pressed.size() == pressesBefore + 1; }));
        if (!c.document) {
            EXPECT_EQ(opened.size(), opensBefore);
            continue;
        }
        const QString name = QString::fromUtf8(c.document);
        ASSERT_EQ(opened.size(), opensBefore + 1);
        EXPECT_EQ(opened.back(), QUrl::fromLocalFile(inData(name)));
        EXPECT_EQ(readFile(inData(name)), readFile(installed(QStringLiteral("help/") + name)));
    }
}

TEST_F(WindowDocuments, ProtocolAndSampleCodeButtonsHandOutTheirFiles) {
    ProgramSettingsPage* c = w->settingsPage();
    QTest::mouseClick(c->btn_protocol, Qt::LeftButton);
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(inData(QStringLiteral("ZYR_XIEYI.xlsx"))));
    EXPECT_TRUE(readFile(inData(QStringLiteral("ZYR_XIEYI.xlsx"))).startsWith("PK"));  // a zip container

    QTest::mouseClick(c->btn_dtcode, Qt::LeftButton);
    ASSERT_EQ(desktop.urls.size(), 3u);
    EXPECT_EQ(desktop.urls[1], QUrl::fromLocalFile(inData(QStringLiteral("ZYR_DT.c"))));  // source first
    EXPECT_EQ(desktop.urls[2], QUrl::fromLocalFile(inData(QStringLiteral("ZYR_DT.h"))));
    // The very files the simulator is built on.
    for (const char* f : {"ZYR_DT.c", "ZYR_DT.h"})
        EXPECT_EQ(readFile(inData(QString::fromLatin1(f))),
                  readFile(QStringLiteral(ZYRGS_SOURCE_DIR "/resources/device/") + QString::fromLatin1(f)))
            << f;
}

}  // namespace
