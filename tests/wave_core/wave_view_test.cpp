#include <gtest/gtest.h>

#include "wave/wave_view_core.h"

using zyr::wave::AxisRange;
using zyr::wave::WaveViewCore;

namespace {

// A view as the page has it after reading its settings with a page width of 1500.
struct View {
    bool follow = true;
    WaveViewCore v{follow};
    explicit View(int pagenum = 1500, int32_t xcnt = 0) { v.pagenumChange(pagenum, xcnt); }
};

}  // namespace

TEST(WaveView, StartsOnTheFirstPageAndStaysThereUntilItFills) {
    View t;
    EXPECT_EQ(t.v.bottom, (AxisRange{0, 1500}));
    for (int32_t xcnt = 1; xcnt <= 300; ++xcnt) EXPECT_FALSE(t.v.upkeep(xcnt));
    EXPECT_EQ(t.v.bottom, (AxisRange{0, 1500}));
    EXPECT_EQ(t.v.scrollMax, 0);
}

TEST(WaveView, UpkeepExtendsTheScrollBarAndFollows) {
    View t;
    EXPECT_TRUE(t.v.upkeep(2000));
    EXPECT_EQ(t.v.scrollMax, 500);
    EXPECT_EQ(t.v.scrollPos, 500);
    EXPECT_EQ(t.v.bottom, (AxisRange{500, 2000}));
    EXPECT_EQ(t.v.scrollPage, 1);  // maximum 500 does not exceed the page width

    // Not following: the range grows, the window stays.
    t.follow = false;
    EXPECT_TRUE(t.v.upkeep(2100));
    EXPECT_EQ(t.v.scrollMax, 600);
    EXPECT_EQ(t.v.bottom, (AxisRange{500, 2000}));
}

TEST(WaveView, FollowModeUsesTheLastTwentieth) {
    View t;
    t.v.upkeep(2000);
    struct Step {
        int pos;
        bool follow;
    };
    for (Step s : {Step{400, false}, {474, false}, {475, true}, {480, true}, {0, false}, {500, true}}) {
        t.v.setPosition(s.pos);
        EXPECT_EQ(t.follow, s.follow) << s.pos;
        EXPECT_EQ(t.v.bottom, (AxisRange{double(s.pos), s.pos + 1500.0}));
    }
    t.v.setPosition(9999);  // clamped to the maximum
    EXPECT_EQ(t.v.scrollPos, 500);
}

TEST(WaveView, PageWidthChanges) {
    struct Case {
        int box;
        int32_t xcnt;
        AxisRange shown;
        int max, pos;
    };
    const Case cases[] = {
        {10000, 2000, {0, 10000}, 0, 0},  // wider than the data: first page
        {500, 2000, {1500, 2000}, 1500, 1500},
        {1500, 1500, {0, 1500}, 0, 0},
    };
    for (const Case& c : cases) {
        View t;
        t.v.upkeep(c.xcnt);
        t.v.pagenumChange(c.box, c.xcnt);
        EXPECT_EQ(t.v.bottom, c.shown) << c.box;
        EXPECT_EQ(t.v.scrollMax, c.max) << c.box;
        EXPECT_EQ(t.v.scrollPos, c.pos) << c.box;
        EXPECT_EQ(t.v.pagenum, c.box);
    }
    // The settings dialog's last step does the same for a width applied from it.
    View t;
    t.v.upkeep(2000);
    t.v.pagenum = 500;
    t.v.settingsApplied(2000);
    EXPECT_EQ(t.v.bottom, (AxisRange{1500, 2000}));
    EXPECT_EQ(t.v.scrollPos, 1500);
}

TEST(WaveView, WheelRules) {
    struct Case {
        bool up, ctrl, other;
        AxisRange want;
        bool manual;
    };
    const Case cases[] = {
        {false, true, false, {-10.5, 21}, true},   {true, true, false, {-10 / 1.05, 20 / 1.05}, true},
        {false, false, false, {-9.4, 20.6}, true}, {true, false, false, {-10.6, 19.4}, true},
        {true, true, true, {0, 1}, false},  // Ctrl with another modifier: nothing
        {false, false, true, {0, 1}, false},
    };
    for (const Case& c : cases) {
        View t;
        t.v.wheel({-10, 20}, c.up, c.ctrl, c.other);
        EXPECT_NEAR(t.v.left.lo, c.want.lo, 1e-9);
        EXPECT_NEAR(t.v.left.hi, c.want.hi, 1e-9);
        EXPECT_EQ(t.v.leftAuto, !c.manual);
    }
}

TEST(WaveView, ZoomAndUndoResynchroniseTheScrollBar) {
    View t;
    t.v.upkeep(5000);  // max 3500, following at [3500, 5000]
    t.v.zoom({1000.4, 1200.2}, {-1, 1}, 5000);
    EXPECT_EQ(t.v.pagenum, 200);
    EXPECT_EQ(t.v.scrollMax, 4800);
    EXPECT_EQ(t.v.scrollPos, 1000);
    EXPECT_EQ(t.v.bottom, (AxisRange{1000, 1200}));
    EXPECT_FALSE(t.v.leftAuto);
    EXPECT_FALSE(t.follow);

    t.v.zoom({1050, 1100}, {0, 1}, 5000);
    EXPECT_EQ(t.v.pagenum, 50);
    // One step back restores the first zoom's window.
    EXPECT_TRUE(t.v.undoZoom(5000));
    EXPECT_EQ(t.v.pagenum, 200);
    EXPECT_EQ(t.v.scrollPos, 1000);
    EXPECT_TRUE(t.v.leftAuto);
    // Back to where it all began.
    EXPECT_TRUE(t.v.undoZoom(5000));
    EXPECT_EQ(t.v.pagenum, 1500);
    EXPECT_EQ(t.v.scrollMax, 3500);
    EXPECT_EQ(t.v.scrollPos, 3500);
    EXPECT_EQ(t.v.bottom, (AxisRange{3500, 5000}));
    EXPECT_TRUE(t.follow);
    // Nothing stacked: the window stays.
    EXPECT_FALSE(t.v.undoZoom(5000));
    EXPECT_EQ(t.v.pagenum, 1500);
    EXPECT_EQ(t.v.bottom, (AxisRange{3500, 5000}));

    // A zoom wider than the data puts the scroll bar at nothing.
    t.v.zoom({0, 8000}, {0, 1}, 5000);
    EXPECT_EQ(t.v.scrollMax, 0);
    EXPECT_EQ(t.v.scrollPos, 0);
}

TEST(WaveView, ShowAllAndItsWayBack) {
    View t;
    t.v.upkeep(3000);
    t.v.showAllClicked(0);
    EXPECT_TRUE(t.v.showAll);
    EXPECT_TRUE(t.v.bottomAuto);
    EXPECT_TRUE(t.v.leftAuto);
    // Leaving it pages back to the newest point, even with the position unchanged.
    t.v.showAllClicked(3000);
    EXPECT_FALSE(t.v.showAll);
    EXPECT_FALSE(t.v.bottomAuto);
    EXPECT_EQ(t.v.scrollMax, 1500);
    EXPECT_EQ(t.v.bottom, (AxisRange{1500, 3000}));

    // Undoing a zoom made in show-all leaves show-all and returns to the newest page.
    t.v.showAllClicked(0);
    t.v.zoom({100, 400}, {0, 1}, 3000);
    EXPECT_TRUE(t.v.showAll);
    t.v.undoZoom(3000, true);
    EXPECT_FALSE(t.v.showAll);
    EXPECT_FALSE(t.v.bottomAuto);
    EXPECT_EQ(t.v.pagenum, 300);  // kept from the zoom
    EXPECT_EQ(t.v.scrollMax, 2700);
    EXPECT_EQ(t.v.bottom, (AxisRange{2700, 3000}));
}

TEST(WaveView, UndoWithoutAStackedZoomStillLeavesShowAllAndFreesTheLeftAxis) {
    View t;
    t.v.upkeep(3000);
    t.v.wheel({-10, 10}, true, true, false);  // Ctrl+wheel scales the left axis: manual
    ASSERT_FALSE(t.v.leftAuto);
    t.v.showAllClicked(0);
    t.v.wheel({-10, 10}, true, false, false);
    ASSERT_FALSE(t.v.leftAuto);
    EXPECT_FALSE(t.v.undoZoom(3000, true));
    EXPECT_FALSE(t.v.showAll);
    EXPECT_FALSE(t.v.bottomAuto);
    EXPECT_TRUE(t.v.leftAuto);
    EXPECT_EQ(t.v.scrollMax, 1500);
    EXPECT_EQ(t.v.bottom, (AxisRange{1500, 3000}));
}

TEST(WaveView, ClearAndChartRead) {
    View t;
    t.v.upkeep(2000);
    t.v.clearScroll();
    EXPECT_EQ(t.v.scrollMax, 0);
    EXPECT_EQ(t.v.scrollPos, 0);
    EXPECT_EQ(t.v.bottom, (AxisRange{0, 1500}));

    EXPECT_EQ(t.v.chartRead(4200.4), 4200);
    EXPECT_EQ(t.v.scrollMax, 2700);
    EXPECT_EQ(t.v.scrollPos, 2700);
    EXPECT_EQ(t.v.chartRead(900), 900);
    EXPECT_EQ(t.v.scrollMax, 0);
    EXPECT_EQ(t.v.scrollPos, 0);
}
