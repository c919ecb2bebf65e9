// The shared widgets: the radio group's click and change signals, the on/off slider.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QSignalSpy>

#include "ui/on_off_slider.h"
#include "ui/radio_group.h"

namespace {

TEST(RadioGroup, ClicksAreTheUsersAndChangesAreEveryones) {
    RadioGroup g(QStringLiteral("rdg_test"), QStringLiteral("连接方式"),
                 {QStringLiteral("COM"), QStringLiteral("USB_HID"), QStringLiteral("UDP")});
    QSignalSpy clicked(&g, &RadioGroup::itemClicked);
    QSignalSpy changed(&g, &RadioGroup::itemIndexChanged);
    EXPECT_EQ(g.itemIndex(), -1);
    EXPECT_EQ(g.count(), 3);
    EXPECT_EQ(g.item(2)->objectName(), QStringLiteral("rdg_test_2"));

    g.setItemIndex(2);  // the program's own change: no click
    EXPECT_EQ(g.itemIndex(), 2);
    EXPECT_EQ(g.itemText(), QStringLiteral("UDP"));
    EXPECT_EQ(clicked.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    g.setItemIndex(2);  // no change, no signal
    EXPECT_EQ(changed.count(), 1);

    g.item(0)->click();  // the user's click
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
    EXPECT_EQ(changed.count(), 2);

    g.setItemIndex(-1);  // outside the items: nothing selected
    EXPECT_EQ(g.itemIndex(), -1);
    EXPECT_EQ(g.itemText(), QString());
    EXPECT_EQ(changed.last().at(0).toInt(), -1);
}

TEST(RadioGroup, ItemsRunDownTheColumns) {
    RadioGroup g(QStringLiteral("rdg_cols"), QString(), {"1", "2", "3", "4", "5"}, 2);
    g.show();
    // Three rows in two columns: items 0..2 in the first column, 3..4 in the second.
    EXPECT_EQ(g.item(1)->x(), g.item(0)->x());
    EXPECT_GT(g.item(3)->x(), g.item(0)->x());
    EXPECT_EQ(g.item(3)->y(), g.item(0)->y());
}

TEST(OnOffSlider, AnnouncesThePositionBeforeTakingIt) {
    OnOffSlider s(QStringLiteral("sSlider_test"), false);
    EXPECT_EQ(s.text(), QStringLiteral("Off"));
    std::vector<std::pair<bool, bool>> seen;  // (announced, position at the announcement)
    QObject::connect(&s, &OnOffSlider::aboutToChange, [&](bool next) { seen.emplace_back(next, s.position()); });
    s.click();
    EXPECT_TRUE(s.position());
    EXPECT_EQ(s.text(), QStringLiteral("On"));
    s.setPosition(true);  // no change, no announcement
    s.setPosition(false);
    EXPECT_EQ(s.text(), QStringLiteral("Off"));
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

}  // namespace
