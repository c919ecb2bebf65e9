// The setup page against a recording command sender: controls and names, what each button
// sends, the enable rules of "写入飞控", the read-back into the edits, and the six-face
// dialogue with its pauses.
#include <sys/resource.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "screenshot.h"
#include "setup/setup_core.h"
#include "setup_fixture.h"

using namespace zyr;
using namespace zyr::test;
using zyr::setup::sixFaceText;

namespace {

// Operates the page through its buttons, edits and dialogues and checks the bytes that leave,
// using the fixture's recording sender in place of a link. Device input is played in with feed(),
// mostly as frames built by devicePidFrame(), and shows up in the edits, in rig.boxes() or in the
// change marks. Each test starts with a fresh page and an empty frame list. The six-face tests
// wait for each question before answering, because the dialogue advances through the event loop.
Bytes hexBytes(std::initializer_list<int> v) { return Bytes(v.begin(), v.end()); }

// PID frame n from the device with nine signed values.
Bytes devicePidFrame(int n, const std::array<int, 9>& values) {
    Bytes payload;
    for (int v : values) {
        // High byte first, in two's complement: -25536 becomes 9C 40, the same bytes as unsigned
        // 40000.
        payload.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        payload.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    // PID frames 1 to 6 use the function bytes 0x10 to 0x15.
    return buildDeviceFrame(static_cast<uint8_t>(0x0F + n), payload);
}

}  // namespace

TEST_F(SetupPageTest, ControlsCarryTheirNamesTextsAndRanges) {
    for (int g = 1; g <= 18; ++g) {
        for (const char* t : {"p", "i", "d"}) {
            const QString name = QStringLiteral("spe_pid_%1_%2").arg(g).arg(QLatin1String(t));
            auto* e = page->findChild<QSpinBox*>(name);
            ASSERT_NE(e, nullptr) << name.toStdString();
            EXPECT_EQ(e->minimum(), 0);
            EXPECT_EQ(e->maximum(), 65535);
            EXPECT_EQ(e->value(), 0);
            EXPECT_EQ(e->parentWidget(), page->grp_pid);
        }
    }
    QStringList names;
    for (auto* line : page->grp_pid->findChildren<QLineEdit*>())
        if (line->isReadOnly() && !line->parentWidget()->inherits("QAbstractSpinBox")) names << line->text();
    EXPECT_EQ(names.size(), 18);
    for (const char* n : {"ROL速率", "自稳YAW", "高度保持", "位置保持", "PID11", "PID18"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(n))) << n;

    const std::pair<const char*, const char*> buttons[] = {{"btn_read_set", "读取飞控"},  {"btn_write_set", "写入飞控"},
                                                           {"btn_reset", "恢复默认值"},   {"btn_cal_gyr", "陀螺仪校准"},
                                                           {"btn_cal_acc", "加速度校准"}, {"btn_cal_mag", "罗盘校准"},
                                                           {"btn_cal_bar", "气压计校准"}, {"btn_cal_acc6", "6面校准"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = page->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
    }
    EXPECT_EQ(page->grp_pid->title(), "PID设置");
    EXPECT_EQ(page->grp_cal->title(), "传感器校准");
    EXPECT_EQ(page->btn_cal_acc6->parentWidget(), page->grp_cal);
    EXPECT_EQ(page->grp_mode->title(), "飞行模式");
    for (QSlider* s : page->aux) {
        EXPECT_EQ(s->minimum(), 1000);
        EXPECT_EQ(s->maximum(), 2000);
    }
    EXPECT_EQ(page->auxModes[3][2]->currentText(), "模式3");
    // The bottom bar's three buttons share one row in equal columns.
    EXPECT_EQ(page->btn_read_set->width(), page->btn_reset->width());
    EXPECT_EQ(page->btn_read_set->y(), page->btn_write_set->y());
    EXPECT_FALSE(page->btn_write_set->isEnabled());
    saveScreenshot(page.get(), QStringLiteral("setup_page"));
}

TEST_F(SetupPageTest, EachButtonSendsItsCommandFrame) {
    // A frame is the head AA AF, the function, the payload length, the payload and the low byte of
    // the sum of everything before it. For the first case AA + AF + 01 + 01 + 02 = 0x15D, which
    // leaves 5D.
    const std::pair<QPushButton*, Bytes> cases[] = {
        {page->btn_cal_gyr, hexBytes({0xAA, 0xAF, 0x01, 0x01, 0x02, 0x5D})},
        {page->btn_cal_acc, hexBytes({0xAA, 0xAF, 0x01, 0x01, 0x01, 0x5C})},
        {page->btn_cal_mag, hexBytes({0xAA, 0xAF, 0x01, 0x01, 0x04, 0x5F})},
        {page->btn_cal_bar, hexBytes({0xAA, 0xAF, 0x01, 0x01, 0x05, 0x60})},
        {page->btn_read_set, hexBytes({0xAA, 0xAF, 0x02, 0x01, 0x01, 0x5D})},
        {page->btn_reset, hexBytes({0xAA, 0xAF, 0x02, 0x01, 0xA1, 0xFD})},
    };
    for (const auto& [b, frame] : cases) {
        const std::size_t before = frames().size();
        b->click();
        // One click, one frame; the assertion also stops the test before back() could be called on
        // an empty list.
        ASSERT_EQ(frames().size(), before + 1) << b->objectName().toStdString();
        EXPECT_EQ(frames().back(), frame) << b->objectName().toStdString();
    }
    EXPECT_TRUE(rig.logs().empty()) << "the buttons report nothing themselves";
}

TEST_F(SetupPageTest, WriteIsEnabledOnlyByAReadRequestThatLeftThroughTheLink) {
    page->pidEdit(1, 0)->setValue(123);
    EXPECT_FALSE(page->btn_write_set->isEnabled()) << "values alone do not enable it";
    linkUp = false;
    page->btn_read_set->click();
    EXPECT_FALSE(page->btn_write_set->isEnabled()) << "no link: nothing left";
    linkUp = true;
    page->btn_read_set->click();
    EXPECT_TRUE(page->btn_write_set->isEnabled());
    emit rig.shell.linkClosed();
    EXPECT_FALSE(page->btn_write_set->isEnabled());
    linkUp = false;
    page->btn_read_set->click();
    EXPECT_FALSE(page->btn_write_set->isEnabled());
}

TEST_F(SetupPageTest, EditsCannotLeaveZeroTo65535) {
    struct Case {
        int start;
        const char* typed;  // nullptr: step instead
        int steps;
        int expected;
    };
    // Typing 70000 stops at 7000, because the fifth digit would pass the maximum and is not
    // accepted. The minus sign is refused in the same way, so -5 leaves 5. Steps stop at the
    // limits and do not wrap round.
    const Case cases[] = {
        {0, nullptr, -3, 0}, {65535, nullptr, 2, 65535}, {100, "70000", 0, 7000},
        {100, "-5", 0, 5},   {100, "65535", 0, 65535},   {65534, nullptr, 5, 65535},
    };
    QSpinBox* e = page->pidEdit(7, 2);
    for (const Case& c : cases) {
        e->setValue(c.start);
        if (c.typed) {
            e->setFocus();
            // The selection makes the typed text replace the start value; without it the digits
            // would be added to 100.
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(c.typed));
            QTest::keyClick(e, Qt::Key_Enter);
        } else {
            e->stepBy(c.steps);
        }
        EXPECT_EQ(e->value(), c.expected) << (c.typed ? c.typed : "step") << " from " << c.start;
        EXPECT_GE(page->pidEditValue(7, 2), 0);
        EXPECT_LE(page->pidEditValue(7, 2), 65535);
    }
}

TEST_F(SetupPageTest, PidFramesFromTheDeviceFillTheEditsAndTheWriterReadsThem) {
    // Frame n, value k: 1000 * n + k; group 18's D comes as 0x9C40, which is -25536 signed.
    for (int n = 1; n <= 6; ++n) {
        std::array<int, 9> v{};
        for (int k = 0; k < 9; ++k) v[static_cast<std::size_t>(k)] = 1000 * n + k;
        if (n == 6) v[8] = -25536;
        feed(devicePidFrame(n, v));
    }
    EXPECT_EQ(page->findChild<QSpinBox*>("spe_pid_1_p")->value(), 1000);
    EXPECT_EQ(page->findChild<QSpinBox*>("spe_pid_2_i")->value(), 1004);
    EXPECT_EQ(page->findChild<QSpinBox*>("spe_pid_12_d")->value(), 4008);
    EXPECT_EQ(page->findChild<QSpinBox*>("spe_pid_18_d")->value(), 40000) << "shown as its unsigned equivalent";
    EXPECT_EQ(rig.boxes(), std::vector<std::string>{"PID读取完成！"});

    const PidTable table = page->pidTable();
    EXPECT_EQ(table[0][0], 1000);
    EXPECT_EQ(table[17][2], 40000);
    // Sent back, 40000 leaves as 9C 40: the device gets the bytes it sent.
    const Bytes frame6 = buildPidFrame(6, table);
    EXPECT_EQ(frame6[20], 0x9C);
    EXPECT_EQ(frame6[21], 0x40);
}

TEST_F(SetupPageTest, CalibrationReportsReachTheOperator) {
    feed(buildDeviceFrame(0xEE, std::array<uint8_t, 2>{0x02, 0x01}));
    feed(buildDeviceFrame(0xEE, std::array<uint8_t, 2>{0x01, 0xE1}));
    // The second report must not add a box, hence the comparison with the complete list.
    EXPECT_EQ(rig.boxes(), std::vector<std::string>{"陀螺仪校准完成！"});
}

// Six-face dialogue ---------------------------------------------------------------------

TEST_F(SetupPageTest, CancellingTheFirstFaceSendsExactlyTheAbandonFrame) {
    page->btn_cal_acc6->click();
    QMessageBox* box = waitForQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "传感器六面校准:1");
    EXPECT_EQ(box->text(), "请将飞行器水平稳定放置，然后点击确定。");
    EXPECT_FALSE(box->iconPixmap().isNull()) << "the pose is pictured";
    saveScreenshot(box, QStringLiteral("setup_six_face_step1"));
    box->button(QMessageBox::Cancel)->click();
    // The frames are compared after the sequence has ended, so that a late extra frame would be
    // noticed.
    waitUntil([&] { return !page->sixFaceRunning(); });
    // 0x20 abandons the sequence. No face command comes before it, because the first face was
    // never confirmed.
    EXPECT_EQ(frames(), std::vector<Bytes>{hexBytes({0xAA, 0xAF, 0x01, 0x01, 0x20, 0x7B})});
    EXPECT_TRUE(page->btn_cal_acc6->isEnabled());
}

TEST_F(SetupPageTest, SixFaceAnswersSendTheFacesInOrderWithThePauseBetween) {
    constexpr int kPauseMs = 150;
    // Short enough for six faces in one test, and well below the five seconds that
    // waitForQuestion() allows for the next question.
    page->setSixFacePause(kPauseMs);
    struct Case {
        std::vector<Answer> answers;
        std::vector<int> sent;
    };
    // Faces 1 to 6 send 0x21 to 0x26. Cancelling sends 0x20 in place of the current face, so three
    // confirmations and a cancel give 21 22 23 20; closing the box counts as cancelling.
    const Case cases[] = {
        {{Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok},
         {0x21, 0x22, 0x23, 0x24, 0x25, 0x26}},
        {{Answer::Ok, Answer::Ok, Answer::Ok, Answer::Cancel}, {0x21, 0x22, 0x23, 0x20}},
        {{Answer::Ok, Answer::Close}, {0x21, 0x20}},
    };
    for (const Case& c : cases) {
        {
            // The sender fills both lists under this mutex, so they are emptied under it as well.
            // The inner block releases it before the click, which may send.
            std::lock_guard lock(mutex);
            sent.clear();
            sentAt.clear();
        }
        page->btn_cal_acc6->click();
        int step = 0;
        std::vector<QImage> pictures;
        for (Answer a : c.answers) {
            ++step;
            QMessageBox* box = waitForQuestion();
            ASSERT_NE(box, nullptr) << "step " << step;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("传感器六面校准:%1").arg(step));
            EXPECT_EQ(box->text().toStdString(), sixFaceText(step));
            // Copied before the answer, because the box goes away with it.
            pictures.push_back(box->iconPixmap().toImage());
            if (c.answers.size() == 6) saveScreenshot(box, QStringLiteral("setup_six_face_step%1").arg(step));
            ASSERT_TRUE(answer(a));
            // Without this wait the next round could find the box just answered and take it for
            // the new question.
            waitUntil([&] { return page->sixFaceBox() == nullptr; });
        }
        ASSERT_TRUE(waitUntil([&] { return !page->sixFaceRunning(); }));
        EXPECT_EQ(commandValues(), c.sent);
        // Compares each pair once, 15 pairs for six faces, so a picture used for two poses fails.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            for (std::size_t j = i + 1; j < pictures.size(); ++j)
                EXPECT_NE(pictures[i], pictures[j]) << "faces " << i + 1 << " and " << j + 1 << " look alike";
        for (const Bytes& f : frames()) EXPECT_EQ(f[2], 0x01) << "function 0x01";
        // Taken after the calls to frames() and commandValues(), which lock the same mutex; it is
        // not recursive, so locking it earlier would hang the test.
        std::lock_guard lock(mutex);
        // The times are in nanoseconds, so 150 ms is 150000000. The abandon frame is in the list
        // too and has to keep the same distance from the face before it.
        for (std::size_t i = 1; i < sentAt.size(); ++i)
            EXPECT_GE(sentAt[i] - sentAt[i - 1], kPauseMs * 1000000LL) << "frame " << i;
    }
    EXPECT_EQ(page->sixFaceBox(), nullptr) << "no question after the sixth face";
}

TEST_F(SetupPageTest, ThePauseKeepsTheWindowAndTheReceiveRoadRunningAndBlocksASecondSequence) {
    // A minute outlasts the test, so everything after the first answer happens during the pause.
    page->setSixFacePause(60000);
    page->btn_cal_acc6->click();
    ASSERT_TRUE(answer(Answer::Ok));
    ASSERT_TRUE(waitUntil([&] { return frames().size() == 1; }));
    EXPECT_FALSE(page->btn_cal_acc6->isEnabled());
    page->btn_cal_acc6->click();
    // Gives a wrongly started second question time to appear before its absence is checked.
    pump(50);
    EXPECT_EQ(page->sixFaceBox(), nullptr) << "no second question during the pause";

    // The device's frames are decoded and shown during the pause.
    feed(devicePidFrame(1, {11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(page->pidEdit(3, 2)->value(), 19);
    page->btn_cal_gyr->click();
    // The gyro command (0x02) leaves at once, and the blocked click on the six-face button has
    // added nothing.
    EXPECT_EQ(commandValues(), (std::vector<int>{0x21, 0x02}));
}

// Beyond the device's own protocol -------------------------------------------------------

TEST_F(SetupPageTest, ValuesFromTheDeviceAreUnmarkedAndTheOperatorsChangesMarked) {
    // Frame 1 fills groups 1 to 3. The last value, -1, travels as FF FF and is shown as 65535 in D
    // of group 3.
    feed(devicePidFrame(1, {10, 11, 12, 13, 14, 15, 16, 17, -1}));
    EXPECT_FALSE(page->pidEditChanged(1, 0));
    EXPECT_FALSE(page->pidEditChanged(3, 2)) << "65535 read back is what the device holds";
    EXPECT_FALSE(page->pidEditChanged(4, 0)) << "untouched and never read";

    page->pidEdit(2, 1)->setValue(99);
    EXPECT_TRUE(page->pidEditChanged(2, 1));
    // The mark is also kept as a dynamic property on the edit itself, in step with
    // pidEditChanged().
    EXPECT_TRUE(page->pidEdit(2, 1)->property("pidChanged").toBool());
    saveScreenshot(page->grp_pid, QStringLiteral("setup_page_changed_value"));
    page->pidEdit(2, 1)->setValue(14);
    EXPECT_FALSE(page->pidEditChanged(2, 1)) << "back to the device's value";
    page->pidEdit(2, 1)->setValue(98);
    feed(devicePidFrame(1, {10, 11, 12, 13, 14, 15, 16, 17, -1}));
    EXPECT_FALSE(page->pidEditChanged(2, 1)) << "a new read replaces the edit";
    EXPECT_EQ(page->pidEdit(2, 1)->value(), 14);
}

TEST_F(SetupPageTest, ExportedTablesImportBackAndAFileThatBreaksTheRulesChangesNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pid.json"));
    for (int g = 1; g <= 18; ++g)
        for (int t = 0; t < 3; ++t) page->pidEdit(g, t)->setValue(100 * g + t);
    page->pidEdit(18, 2)->setValue(40000);
    QString error;
    ASSERT_TRUE(page->exportPid(file, error)) << error.toStdString();
    // Overwrites the exported values, so that the checks below can pass only if the import really
    // set them.
    for (int g = 1; g <= 18; ++g)
        for (int t = 0; t < 3; ++t) page->pidEdit(g, t)->setValue(7);
    ASSERT_TRUE(page->importPid(file, error)) << error.toStdString();
    EXPECT_EQ(page->pidEdit(1, 0)->value(), 100);
    EXPECT_EQ(page->pidEdit(9, 1)->value(), 901);
    EXPECT_EQ(page->pidEdit(18, 2)->value(), 40000);
    EXPECT_TRUE(page->pidEditChanged(9, 1)) << "imported values are changes still to be written";

    struct Bad {
        QByteArray content;
        QString error;
    };
    QByteArray good;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    // Each case changes one spot in a copy of the good export. The search texts contain no spaces,
    // so if the export were laid out differently, nothing would be replaced and the import would
    // succeed.
    const Bad cases[] = {
        {QByteArray(good).replace("\"d\":40000", "\"d\":70000"),
         "group 18: \"d\" must be a whole number from 0 to 65535"},
        {QByteArray(good).replace("\"group\":5,", "\"group\":4,"), "group 4 appears twice"},
        {QByteArray(good).replace("\"i\":901", "\"i\":-901"), "group 9: \"i\" must be a whole number from 0 to 65535"},
    };
    for (const Bad& c : cases) {
        QFile f(dir.filePath(QStringLiteral("bad.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        // Closing flushes the content to disk before the import opens the file by name.
        f.close();
        EXPECT_FALSE(page->importPid(f.fileName(), error));
        EXPECT_EQ(error, c.error);
        // These are the cells that the first and third files alter; they must still hold the
        // values from the good import.
        EXPECT_EQ(page->pidEdit(18, 2)->value(), 40000);
        EXPECT_EQ(page->pidEdit(9, 1)->value(), 901);
    }
    // A file that does not exist must fail with a reason too, whose wording is left open.
    EXPECT_FALSE(page->importPid(dir.filePath(QStringLiteral("none.json")), error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// The PID export is written whole or not at all: when the disk fills up (a file size limit
// stands in for a small disk, /dev/full for a full one, also through a link) the export
// fails with the system's reason and a file exported before keeps its content.
TEST_F(SetupPageTest, APidExportThatCannotBeWrittenWholeFailsAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pid.json"));
    QString error;
    ASSERT_TRUE(page->exportPid(file, error)) << error.toStdString();
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    ASSERT_GT(before.size(), 200);

    page->pidEdit(1, 0)->setValue(1234);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = page->exportPid(file, error);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(QString::fromUtf8(std::strerror(EFBIG)))) << error.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before) << "the old export is untouched";
    old.close();

    const QString link = dir.filePath(QStringLiteral("full.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), link));
    for (const QString& target : {QStringLiteral("/dev/full"), link}) {
        EXPECT_FALSE(page->exportPid(target, error)) << target.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(std::strerror(ENOSPC)))) << error.toStdString();
    }
    // A folder that does not exist.
    EXPECT_FALSE(page->exportPid(dir.filePath(QStringLiteral("none/pid.json")), error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
