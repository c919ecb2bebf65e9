// The CSV page inside the whole window: the window's close finishes a running recording
// (the page's close handler in the shell's close sequence) with every row in the file.
#include <QTest>

#include "app/main_window.h"
#include "app/start_options.h"
#include "excel_fixture.h"
#include "page_lookup.h"

using namespace zyr;
using namespace zyr::test;

namespace {

TEST(ExcelInTheWindow, ClosingTheWindowWhileRecordingWritesEveryRow) {
    QTemporaryDir dir;
    auto w = std::make_unique<TForm_main>(
        zyr::app::parseStartOptions({QStringLiteral("--demo"), QStringLiteral("--data-dir"), dir.path()}, {}));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(livePage<TForm_excel>());
    TForm_excel* page = livePage<TForm_excel>();
    const QString path = dir.filePath(QStringLiteral("flight.csv"));
    page->edt_saveaddr->setText(path);
    page->columnBox(*zyr::excel::columnByHeader("ACC_X"))->setChecked(true);
    page->columnBox(*zyr::excel::columnByHeader("Angle_ROL"))->setChecked(true);
    page->cbb_writeevt->setCurrentIndex(*zyr::excel::triggerByName("Angle-ROL"));
    page->btn_begin->click();
    ASSERT_TRUE(page->recording());
    // Enough rows that some went to disk in blocks and some still wait in memory.
    ASSERT_TRUE(waitUntil([&] { return page->writer().rows() >= 120 && page->writer().pendingBytes() > 0; }, 20000));
    const uint64_t rows = page->writer().rows();
    w->close();  // no event runs between here and the close handlers
    // Finished by the close handler, not later when the page goes away.
    EXPECT_FALSE(page->recording());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto lines = splitLines(f.readAll().toStdString());
    ASSERT_EQ(lines.size(), 3 + rows + 2);
    EXPECT_EQ(lines[2], "ACC_X,Angle_ROL,");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_NE(lines[3 + rows - 1], "");
    w.reset();
}

}  // namespace
