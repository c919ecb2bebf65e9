// The CSV page: its controls, the columns and triggers, the file it writes, and what it
// does when the file cannot be created or written.
#include <sys/resource.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>

#include <csignal>
#include <cstring>

#include "excel_fixture.h"
#include "screenshot.h"

using namespace zyr;
using namespace zyr::test;

namespace {

TEST_F(ExcelPageTest, ControlsAsSpecified) {
    ASSERT_EQ(page->cbb_writeevt->count(), 33);
    EXPECT_EQ(page->cbb_writeevt->currentIndex(), 0);
    EXPECT_EQ(page->cbb_writeevt->itemText(0), "Timer");
    EXPECT_EQ(page->cbb_writeevt->itemText(3), "User_Data3");
    EXPECT_EQ(page->cbb_writeevt->itemText(21), "ACC-X");
    EXPECT_EQ(page->cbb_writeevt->itemText(32), "Angle-YAW");
    EXPECT_EQ(rig.station.options.cbb_writeevt, 0) << "the station knows the trigger from the start";
    EXPECT_EQ(page->spe_writespeed->minimum(), 1);
    EXPECT_EQ(page->spe_writespeed->maximum(), 500);
    EXPECT_EQ(page->spe_writespeed->value(), 100);
    EXPECT_EQ(page->btn_begin->text(), "开始写入");
    EXPECT_EQ(page->btn_saveaddr->text(), "...");
    EXPECT_EQ(page->grp_dataset->title(), "数据选择");
    EXPECT_FALSE(page->chk_timestamp->isChecked());
    const std::pair<int, const char*> boxes[] = {
        {0, "sCheckBox1"},      {19, "sCheckBox20"},        {20, "sCheckBox_accx"},    {25, "sCheckBox_gyrz"},
        {28, "sCheckBox_magz"}, {29, "sCheckBox_anglerol"}, {31, "sCheckBox_angleyaw"}};
    for (auto [c, name] : boxes) EXPECT_EQ(page->columnBox(c)->objectName(), name);
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(page->columnBox(c)->text().toStdString(), zyr::excel::columnHeader(c));
        EXPECT_FALSE(page->columnBox(c)->isChecked());
    }

    check("ACC_X");
    check("Angle_ROL");
    saveScreenshot(&host, QStringLiteral("excel_page"));

    // The rate only for "Timer"; the station follows the list.
    EXPECT_TRUE(page->spe_writespeed->isEnabled());
    trigger("GYR-Y");
    EXPECT_FALSE(page->spe_writespeed->isEnabled());
    EXPECT_EQ(rig.station.options.cbb_writeevt, 25);
    trigger("Timer");
    EXPECT_TRUE(page->spe_writespeed->isEnabled());
}

TEST_F(ExcelPageTest, DefaultLocationIsTheDesktopOrTheDataFolder) {
    page->edt_saveaddr->clear();  // no location chosen
    page->setShowing(true);
    const QString shown = page->edt_saveaddr->text();
    EXPECT_FALSE(shown.startsWith(QStringLiteral("/DATA(")));
    EXPECT_TRUE(shown.startsWith(page->saveFolder()));
    const QString name = shown.mid(shown.lastIndexOf(QLatin1Char('/')) + 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^DATA\\([^/:]+-[^/:]+\\)\\.csv$")).match(name).hasMatch())
        << name.toStdString();
    // Without a desktop folder, the program data folder.
    if (!QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).isDir())
        EXPECT_EQ(page->saveFolder(), dir.path() + QLatin1Char('/'));
    else
        EXPECT_EQ(page->saveFolder(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

TEST_F(ExcelPageTest, HeaderHasTheFixedOrderWhateverTheOrderOfTicking) {
    for (bool rollFirst : {false, true}) {
        SCOPED_TRACE(rollFirst);
        for (int c = 0; c < 32; ++c) page->columnBox(c)->setChecked(false);
        if (rollFirst) check("Angle_ROL");
        check("ACC_X");
        if (!rollFirst) check("Angle_ROL");
        trigger("Angle-ROL");
        clickBegin();
        ASSERT_TRUE(page->recording());
        feed(sensorFrame(512));
        feed(statusFrame(-325, 100, 0));
        clickBegin();
        const auto l = lines();
        ASSERT_EQ(l.size(), 6u);
        EXPECT_EQ(l[2], "ACC_X,Angle_ROL,");
        EXPECT_EQ(l[3], "512,-3.25,");
        EXPECT_EQ(l[4], "");
        EXPECT_EQ(l[5], "");
    }
}

// Rows per trigger for one fixed stream: three status frames, two sensor frames and one
// user frame carrying values 1 .. 5.
TEST_F(ExcelPageTest, EachTriggerWritesOneRowPerFrameOfItsGroup) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"User_Data3", 1}, {"User_Data1", 1}, {"User_Data6", 0}, {"Angle-PIT", 3},
        {"Angle-ROL", 3},  {"ACC-X", 2},      {"GYR-Y", 2},      {"MAG-Z", 2},
    };
    check("USER_DATA3");
    for (auto [name, rows] : cases) {
        SCOPED_TRACE(name);
        trigger(name);
        clickBegin();
        feed(statusFrame(100, 200, 300));
        feed(sensorFrame(1));
        feed(userFrame(10));
        feed(statusFrame(100, 200, 300));
        feed(sensorFrame(2));
        feed(statusFrame(100, 200, 300));
        clickBegin();
        const auto l = lines();
        ASSERT_EQ(l.size(), 5 + rows);
        for (std::size_t r = 0; r < rows; ++r) EXPECT_EQ(l[3 + r], "30,") << "container 3 holds 3 x 10";
    }
    // The user frame's row comes when value 3 is stored: values 4 and 5 are not in it yet.
    for (int c = 0; c < 32; ++c) page->columnBox(c)->setChecked(c < 5);
    trigger("User_Data3");
    clickBegin();
    feed(userFrame(100));
    clickBegin();
    EXPECT_EQ(lines()[3], "100,200,300,40,50,");
}

TEST_F(ExcelPageTest, StopAtOnceGivesFourLinesAndTheControlsFollowTheState) {
    check("GYR_X");
    clickBegin();
    EXPECT_EQ(page->btn_begin->text(), "停止写入");
    EXPECT_FALSE(page->grp_dataset->isEnabled());
    EXPECT_FALSE(page->cbb_writeevt->isEnabled());
    EXPECT_TRUE(page->spe_writespeed->isEnabled()) << "the rate stays editable";
    EXPECT_TRUE(rig.station.CSV_WRITE_ENABLE);
    page->tim_save->stop();  // no timer row in between
    clickBegin();
    EXPECT_TRUE(idle());
    const std::string text = fileText();
    EXPECT_EQ(text, "\xEF\xBB\xBF,\r\n" + std::string(zyr::excel::bannerLine()) + "\r\nGYR_X,\r\n\r\n");
    EXPECT_EQ(lines().size(), 5u) << "four lines, the last one empty";
}

TEST_F(ExcelPageTest, TimerRowsAtTheChosenRate) {
    check("ACC_Z");
    page->spe_writespeed->setValue(3);
    clickBegin();
    EXPECT_EQ(page->tim_save->interval(), 332);
    EXPECT_TRUE(page->tim_save->isActive());
    clickBegin();

    page->spe_writespeed->setValue(500);
    clickBegin();
    EXPECT_EQ(page->tim_save->interval(), 1);
    ASSERT_TRUE(waitUntil([&] { return page->writer().rows() >= 5; }));
    clickBegin();
    EXPECT_FALSE(page->tim_save->isActive());
    const auto l = lines();
    EXPECT_GE(l.size(), 10u);
    EXPECT_EQ(l[3], "0,") << "ACC_Z as the snapshot holds it";

    // Other triggers start no timer.
    trigger("Angle-YAW");
    clickBegin();
    EXPECT_FALSE(page->tim_save->isActive());
    clickBegin();
}

// The click returns while the dialog is still open, so the test can drive it from here and has to
// wait until it is visible.
TEST_F(ExcelPageTest, SaveDialogAddsTheExtension) {
    page->btn_saveaddr->click();
    QFileDialog* dlg = page->saveDialog();
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(waitUntil([&] { return dlg->isVisible(); }));
    EXPECT_EQ(dlg->nameFilters(), QStringList{QStringLiteral("*.csv (*.csv)")});
    EXPECT_TRUE(dlg->selectedFiles().value(0).contains(QStringLiteral("DATA(")));
    dlg->setDirectory(dir.path());
    dlg->selectFile(QStringLiteral("log"));
    // accept() is protected in QFileDialog but public in QDialog, so the cast makes the call
    // possible; being virtual, it still runs the file dialog's version. That turns "log" into
    // "log.csv".
    static_cast<QDialog*>(dlg)->accept();  // the OK button
    EXPECT_EQ(page->edt_saveaddr->text(), dir.filePath(QStringLiteral("log.csv")));

    page->btn_saveaddr->click();
    // Asks the page for its dialog on each poll instead of relying on the pointer from the first
    // round.
    ASSERT_TRUE(waitUntil([&] { return page->saveDialog() && page->saveDialog()->isVisible(); }));
    page->saveDialog()->reject();
    EXPECT_EQ(page->edt_saveaddr->text(), dir.filePath(QStringLiteral("log.csv"))) << "cancel keeps the location";
}

TEST_F(ExcelPageTest, AFileThatCannotBeCreatedLeavesThePageIdle) {
    const QString bad = dir.filePath(QStringLiteral("missing/x.csv"));
    page->edt_saveaddr->setText(bad);
    check("ACC_X");
    clickBegin();
    EXPECT_TRUE(idle());
    EXPECT_FALSE(page->tim_save->isActive());
    ASSERT_TRUE(page->messageBox());
    EXPECT_TRUE(waitUntil([&] { return page->messageBox()->isVisible(); }));
    const QString text = page->messageBox()->text();
    EXPECT_TRUE(text.contains(bad)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(std::strerror(ENOENT)))) << text.toStdString();
    EXPECT_FALSE(rig.logs().empty());
    feed(sensorFrame(5));  // nothing records
    page->messageBox()->accept();
}

// The disk fills up while recording: the recording stops with a message and the rows
// written so far stay in the file.
TEST_F(ExcelPageTest, AWriteErrorStopsTheRecordingAndKeepsTheRows) {
    for (int c = 0; c < 32; ++c) page->columnBox(c)->setChecked(true);
    trigger("ACC-X");
    clickBegin();
    ASSERT_TRUE(page->recording());

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 200 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int fed = 0;
    while (page->recording() && fed < 100000) feed(sensorFrame(static_cast<int16_t>(fed++)));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(idle());
    ASSERT_TRUE(page->messageBox());
    EXPECT_TRUE(page->messageBox()->text().contains(QString::fromUtf8(std::strerror(EFBIG))));
    EXPECT_TRUE(page->messageBox()->text().contains(path));
    const auto l = lines();
    EXPECT_EQ(fileText().size(), 200u * 1024u);
    EXPECT_GT(l.size(), 500u);
    EXPECT_TRUE(l[3].starts_with("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,10,20,"));
    page->messageBox()->accept();

    // The page records again after the failure.
    clickBegin();
    EXPECT_TRUE(page->recording());
    feed(sensorFrame(7));
    clickBegin();
    EXPECT_EQ(lines().size(), 6u);
}

TEST_F(ExcelPageTest, ClosingTheProgramStopsTheRecordingWithEveryRowOnDisk) {
    check("ACC_X");
    trigger("ACC-X");
    clickBegin();
    for (int i = 0; i < 300; ++i) feed(sensorFrame(static_cast<int16_t>(i)));
    page->formClose();
    EXPECT_TRUE(idle());
    const auto l = lines();
    ASSERT_EQ(l.size(), 3u + 300u + 2u);
    EXPECT_EQ(l[3], "0,");
    EXPECT_EQ(l[302], "299,");
    EXPECT_EQ(l[303], "");
}

TEST_F(ExcelPageTest, TimeColumnAndRowCountWhileRecording) {
    page->setRefreshInterval(10);
    page->chk_timestamp->setChecked(true);
    check("MAG_X");
    trigger("MAG-X");
    clickBegin();
    EXPECT_FALSE(page->chk_timestamp->isEnabled()) << "part of the column choice";
    for (int i = 0; i < 3; ++i) feed(sensorFrame(1));
    EXPECT_TRUE(waitUntil([&] { return page->lbl_recorded->text().startsWith(QStringLiteral("已写入 3 行")); }))
        << page->lbl_recorded->text().toStdString();
    clickBegin();
    const auto l = lines();
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[2], "时间戳,MAG_X,");
    const QRegularExpression row(QStringLiteral("^\\d+\\.\\d{3},60,$"));
    for (int r = 3; r < 6; ++r) EXPECT_TRUE(row.match(QString::fromStdString(l[r])).hasMatch()) << l[r];
    EXPECT_TRUE(page->lbl_recorded->text().contains(QString::number(fileText().size()) + QStringLiteral(" B")))
        << page->lbl_recorded->text().toStdString();
}

// Start, stop, start again without touching the location: the second recording gets a
// fresh default name and the first file keeps its rows.
TEST_F(ExcelPageTest, RecordingAgainOnTheDefaultNeverEmptiesTheFirstFile) {
    page->edt_saveaddr->clear();
    page->setShowing(true);
    check("ACC_X");
    trigger("ACC-X");
    std::vector<QString> files;
    for (int recording = 0; recording < 3; ++recording) {
        ASSERT_TRUE(page->untouchedDefault());
        files.push_back(page->edt_saveaddr->text());
        page->btn_begin->click();
        ASSERT_TRUE(page->recording()) << "no question for a fresh default";
        for (int i = 0; i <= recording; ++i) feed(sensorFrame(static_cast<int16_t>(10 * recording + i)));
        page->btn_begin->click();
    }
    for (std::size_t r = 0; r < files.size(); ++r) {
        SCOPED_TRACE(files[r].toStdString());
        for (std::size_t o = 0; o < r; ++o) EXPECT_NE(files[r], files[o]);
        QFile f(files[r]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto l = splitLines(f.readAll().toStdString());
        ASSERT_EQ(l.size(), 5u + r + 1u);
        EXPECT_EQ(l[3], std::to_string(10 * r) + ",");
    }
    EXPECT_NE(page->edt_saveaddr->text(), files.back()) << "a fresh default for the next";
    for (const QString& f : files) QFile::remove(f);
}

// A location the user chose stays when the page is shown again, and after a recording; the
// untouched default is renewed on each showing.
TEST_F(ExcelPageTest, AChosenLocationSurvivesSwitchingPages) {
    page->setShowing(true);
    page->setShowing(false);
    page->setShowing(true);
    EXPECT_EQ(page->edt_saveaddr->text(), path);
    EXPECT_FALSE(page->untouchedDefault());
    check("ACC_X");
    page->btn_begin->click();
    page->btn_begin->click();
    EXPECT_EQ(page->edt_saveaddr->text(), path);

    page->edt_saveaddr->clear();
    page->setShowing(false);
    page->setShowing(true);
    EXPECT_TRUE(page->edt_saveaddr->text().startsWith(page->saveFolder()));
    EXPECT_TRUE(page->untouchedDefault());
}

// A start on a file with data in it asks: cancel records nothing and keeps the file, a new
// name records beside it, replace records over it.
TEST_F(ExcelPageTest, StartingOnAFileWithDataAsksReplaceNewNameOrCancel) {
    check("ACC_X");
    trigger("ACC-X");
    page->btn_begin->click();
    feed(sensorFrame(1));
    page->btn_begin->click();
    const std::string first = fileText();
    ASSERT_EQ(lines()[3], "1,");

    page->btn_begin->click();
    ASSERT_TRUE(page->existsQuestion());
    EXPECT_TRUE(waitUntil([&] { return page->existsQuestion()->isVisible(); }));
    EXPECT_TRUE(page->existsQuestion()->text().contains(path)) << page->existsQuestion()->text().toStdString();
    EXPECT_EQ(page->replaceButton()->text(), "替换");
    EXPECT_EQ(page->newNameButton()->text(), "新文件名");
    EXPECT_EQ(page->cancelButton()->text(), "取消");
    EXPECT_FALSE(page->recording()) << "nothing starts before the answer";
    EXPECT_EQ(fileText(), first);

    page->cancelButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !page->existsQuestion(); }));
    EXPECT_TRUE(idle());
    EXPECT_EQ(page->edt_saveaddr->text(), path);
    EXPECT_EQ(fileText(), first);

    page->btn_begin->click();
    ASSERT_TRUE(page->newNameButton());
    page->newNameButton()->click();
    const QString numbered = dir.filePath(QStringLiteral("rec(2).csv"));
    EXPECT_TRUE(page->recording());
    EXPECT_EQ(page->edt_saveaddr->text(), numbered);
    feed(sensorFrame(2));
    page->btn_begin->click();
    EXPECT_EQ(fileText(), first);
    EXPECT_EQ(page->edt_saveaddr->text(), numbered) << "the new name is kept as chosen";

    page->btn_begin->click();
    ASSERT_TRUE(page->replaceButton());
    page->replaceButton()->click();
    EXPECT_TRUE(page->recording());
    feed(sensorFrame(3));
    page->btn_begin->click();
    QFile f(numbered);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto l = splitLines(f.readAll().toStdString());
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[3], "3,") << "replaced";
    EXPECT_EQ(fileText(), first);
}

}  // namespace
