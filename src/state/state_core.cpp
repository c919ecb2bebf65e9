#include "state/state_core.h"

#include "protocol/ui_text.h"

namespace zyr::views {

namespace {

// Rounds a quotient of integers to nearest, ties to even, without floating point.
int divRoundHalfEven(int numerator, int denominator) {
    // Expects a positive denominator. Division truncates towards zero, so a negative remainder is
    // moved to floor form first: -15 / 10 becomes q = -2 with r = 5, a tie that stays at the even
    // -2.
    int q = numerator / denominator;
    int r = numerator % denominator;
    if (r < 0) {  // floor division
        r += denominator;
        --q;
    }
    const int twice = 2 * r;
    if (twice > denominator || (twice == denominator && (q % 2) != 0)) ++q;
    return q;
}

}  // namespace

int calrcpercent(int value) {
    if (value < 1000) return 0;
    if (value > 2000) return 100;
    return divRoundHalfEven(value - 1000, 10);
}

int motorPercent(int value) { return divRoundHalfEven(value, 10); }

std::string flyModelText(uint8_t mode) {
    switch (mode) {
        case 1:
            return zyr::uiText("StateCore", "姿态");
        case 2:
            return zyr::uiText("StateCore", "定高");
        case 3:
            return zyr::uiText("StateCore", "定点");
        default:
            return zyr::uiText("StateCore", "未知");
    }
}

std::string armedText(bool armed) {
    return armed ? zyr::uiText("StateCore", "解锁") : zyr::uiText("StateCore", "锁定");
}

std::string gpsCellText(uint8_t sta, uint8_t svn) {
    return "STA:" + std::to_string(sta) + "\r" + "SVN:" + std::to_string(svn);
}

IndicatorRect indicatorLayout(int width, int height) {
    IndicatorRect r;
    // A 300 x 400 panel gives side 290, left 5 and top 55.
    r.side = (width - 10 < height) ? width - 10 : height;
    if (r.side < 0) r.side = 0;
    // An odd leftover leaves half a pixel: it rounds to even, like the page's other roundings.
    r.left = divRoundHalfEven(width - r.side, 2);
    r.top = divRoundHalfEven(height - r.side, 2);
    return r;
}

}  // namespace zyr::views
