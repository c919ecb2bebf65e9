// Pure rules of the flight state page: the bar percentages, the texts of the tiles and
// number fields, the status bar's GPS cell and the square-and-centre layout of the attitude
// indicator. The page only copies these results into its widgets.
#pragma once

#include <cstdint>
#include <string>

namespace zyr::views {

// Receiver channel (microseconds, 1000 .. 2000) to a bar percentage: 0 below 1000, 100
// above 2000, otherwise (value - 1000) / 10 rounded with ties to even.
int calrcpercent(int value);

// Motor output (0 .. 1000 scale) to a bar percentage: value / 10 rounded with ties to
// even, deliberately not clamped.
int motorPercent(int value);

// Flight mode tile: 1 "姿态", 2 "定高", 3 "定点", anything else "未知".
std::string flyModelText(uint8_t mode);
// Armed tile: "解锁" when armed, "锁定" otherwise.
std::string armedText(bool armed);

// Status bar GPS cell: "STA:" sta, a carriage return, "SVN:" svn.
std::string gpsCellText(uint8_t sta, uint8_t svn);

struct IndicatorRect {
    int left = 0, top = 0, side = 0;
    bool operator==(const IndicatorRect&) const = default;
};
// Placement of the square attitude indicator in a panel of `width` x `height` pixels:
// side width - 10 when that is less than the height, else the height; centred.
IndicatorRect indicatorLayout(int width, int height);

}  // namespace zyr::views
