// Every page of the page table built from a PageContext alone, with no main window: its
// names agree with its row, and the station events it subscribes to reach it.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "app/page_table.h"
#include "page_rig.h"
#include "protocol/frame.h"
#include "protocol/wave_staging.h"
#include "state/blink_label.h"
#include "state/state_page.h"
#include "terminal/rx1_page.h"
#include "terminal/rx2_page.h"
#include "ui/page_form.h"
#include "ui/station_events.h"
#include "wave/wave_page.h"

using zyr::test::PageRig;

namespace {

// Every page of the table, built and owned here.
class PagesFromContext : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const PageContext ctx = rig.context(dir.path() + QLatin1Char('/'));
        for (const PageRow& row : pageTable()) pages.emplace_back(row.create(ctx, row));
    }
    void TearDown() override { pages.clear(); }
    template <typename Page>
    Page* page(const char* objectName) {
        for (auto& p : pages)
            if (p->objectName() == QLatin1String(objectName)) return qobject_cast<Page*>(p.get());
        return nullptr;
    }

    QTemporaryDir dir;
    PageRig rig;
    std::vector<std::unique_ptr<PageForm>> pages;
};

TEST_F(PagesFromContext, EveryRowBuildsItsPageUnderItsNames) {
    ASSERT_EQ(pages.size(), pageTable().size());
    QSet<QString> names, sheets, captions;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageRow& row = pageTable()[i];
        PageForm* p = pages[i].get();
        EXPECT_EQ(p->objectName(), QLatin1String(row.objectName));
        EXPECT_EQ(QLatin1String(p->metaObject()->className()), QLatin1String(row.className)) << row.objectName;
        EXPECT_EQ(p->canFloat(), row.canFloat) << row.objectName;
        EXPECT_EQ(p->floatTitle(), QString::fromUtf8(row.floatTitle)) << row.objectName;
        EXPECT_EQ(pageRowByObjectName(p->objectName()), &row);
        names << p->objectName();
        sheets << QLatin1String(row.sheetName);
        captions << QString::fromUtf8(row.caption) + QString::number(int(row.frame));
    }
    // Each row names its own page, sheet and tab.
    EXPECT_EQ(std::size_t(names.size()), pageTable().size());
    EXPECT_EQ(std::size_t(sheets.size()), pageTable().size());
    EXPECT_EQ(std::size_t(captions.size()), pageTable().size());
}

TEST_F(PagesFromContext, OnCloseHandlersRunInTheirWrittenOrder) {
    std::vector<std::pair<int, QString>> order;
    // Rows with a closeOrder of zero or less are left out. The pairs sort by number first, and by
    // object name if two numbers are equal.
    for (const PageRow& row : pageTable())
        if (row.closeOrder > 0) order.emplace_back(row.closeOrder, QLatin1String(row.objectName));
    std::sort(order.begin(), order.end());
    QStringList names;
    for (const auto& o : order) names << o.second;
    EXPECT_EQ(names, (QStringList{"Form_rx1", "Form_wave", "Form_excel", "Form_control", "Form_cam"}));
}

TEST_F(PagesFromContext, TerminalPagesTakeTheirTextAtTheRefreshTickAndClearOnRequest) {
    auto* rx1 = page<TForm_rx1>("Form_rx1");
    auto* rx2 = page<TForm_rx2>("Form_rx2");
    ASSERT_TRUE(rx1 && rx2);
    rig.station.RX1_SHOW_TEMP = "AAAF";
    rig.station.RX2_SHOW_TEMP = "12-*-";
    rig.station.DATA_SHOW_TEMP = "1.5\r\n";
    emit rig.shell.refreshTick();
    EXPECT_EQ(rx1->edt_rx1->toPlainText(), QStringLiteral("AAAF"));
    EXPECT_EQ(rx2->edt_rx2->toPlainText(), QStringLiteral("12-*-"));
    EXPECT_EQ(rx2->edt_datashow->toPlainText(), QStringLiteral("1.5\n"));
    EXPECT_TRUE(rig.station.RX1_SHOW_TEMP.empty());
    EXPECT_TRUE(rig.station.RX2_SHOW_TEMP.empty());
    emit rig.shell.clearRequested();
    EXPECT_TRUE(rx1->edt_rx1->toPlainText().isEmpty());
    EXPECT_TRUE(rx2->edt_rx2->toPlainText().isEmpty());
}

TEST_F(PagesFromContext, WaveformPageTakesTheStationsPointsAndClears) {
    auto* wave = page<TForm_wave>("Form_wave");
    ASSERT_TRUE(wave);
    rig.station.wave.Wave_Show_Enable = true;
    rig.station.wave.WAVE_NAME_SET[0] = zyr::W_NAME_ROL;
    rig.station.wave.WAVE_XCNT = 1;
    const uint8_t status[12] = {0x03, 0xE8};  // roll 10.00°
    rig.station.DATA_ANL(zyr::buildDeviceFrame(zyr::dev::STATUS, status));
    ASSERT_EQ(wave->store(0).size(), 1u);
    emit rig.shell.clearRequested();
    EXPECT_EQ(wave->store(0).size(), 0u);
}

TEST_F(PagesFromContext, FlightStatePageRunsWhileShowingAndCalibratesThroughTheCommandSender) {
    auto* state = page<TForm_state>("Form_state");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->tim_ui->isActive());  // runs from its creation until the shell says otherwise
    state->setShowing(false);
    EXPECT_FALSE(state->tim_ui->isActive());
    state->setShowing(true);
    EXPECT_TRUE(state->tim_ui->isActive());
    QTest::mouseDClick(state->RzLabel22, Qt::LeftButton);
    // Exactly one frame per double click, and fatal otherwise since the next line reads element 0.
    ASSERT_EQ(rig.sentFrames().size(), 1u);
    EXPECT_EQ(rig.sentFrames()[0], zyr::buildCommandFrame(zyr::host::CONMAND, zyr::cmd::CAL_GYRO));
}

}  // namespace
