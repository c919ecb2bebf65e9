/*
 * Turns scrolling, zooming, wheel turns and data growth into one consistent window on the chart.
 * An operation that moves the view to a newly allowed place raises the scroll maximum before it
 * sets the position, because setPosition clamps to the maximum in force. A changed position runs
 * positionChanged, which derives the bottom range, page step and follow flag. An unchanged
 * position derives nothing, so code that needs the window rebuilt assigns bottom itself or calls
 * positionChanged directly.
 */
#include "wave/wave_view_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyr::wave {

// NaN gives 0. The limits are tested before the cast because converting an out-of-range double to
// int is undefined.
int roundToInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

bool WaveViewCore::setPosition(int p) {
    p = std::clamp(p, 0, scrollMax);
    if (p == scrollPos) return false;
    scrollPos = p;
    positionChanged();
    return true;
}

void WaveViewCore::positionChanged() {
    const double p = scrollPos;
    bottom = {p, p + pagenum};
    scrollPage = scrollMax > pagenum ? pagenum : 1;
    // Follow mode covers the last twentieth of the scroll range: with a maximum of 1000 it is on
    // from position 950 upwards, so scrolling back further than that releases the view.
    follow_ = scrollPos >= scrollMax - roundToInt(scrollMax / 20.0);
}

bool WaveViewCore::upkeep(int32_t xcnt) {
    // The sum is taken in 64 bits so that it cannot overflow. With a page of 1500, a maximum of 0
    // and xcnt 1501, the maximum becomes 1 and a following view moves to [1, 1501].
    if (static_cast<int64_t>(scrollMax) + pagenum < xcnt) {
        setScrollMax(xcnt - pagenum);
        if (follow_) setPosition(scrollMax);
        return true;
    }
    return false;
}

void WaveViewCore::pagenumChange(int boxValue, int32_t xcnt) {
    pagenum = boxValue;
    if (pagenum < xcnt) {
        bottom = {static_cast<double>(xcnt - pagenum), static_cast<double>(xcnt)};
        setScrollMax(xcnt - pagenum);
        setPosition(scrollMax);
    } else {
        bottom.hi = pagenum;
        setPosition(0);
        setScrollMax(0);
    }
}

void WaveViewCore::showAllClicked(double drawnMax) {
    if (!showAll) {
        showAll = true;
        bottomAuto = true;
        leftAuto = true;
        return;
    }
    showAll = false;
    bottomAuto = false;
    setScrollMax(pagenum < drawnMax ? roundToInt(drawnMax - pagenum) : 0);
    // The paged window comes back even when the position stays where it was.
    if (!setPosition(scrollMax)) positionChanged();
}

void WaveViewCore::zoom(AxisRange newBottom, AxisRange newLeft, double largestX) {
    // The snapshot must be taken before the ranges below are overwritten.
    history_.push_back({bottom, left, bottomAuto, leftAuto});
    bottom = newBottom;
    left = newLeft;
    bottomAuto = false;
    leftAuto = false;
    pagenum = std::max(1, roundToInt(bottom.hi - bottom.lo));
    const int x = roundToInt(largestX);
    if (static_cast<int64_t>(x) - pagenum > 0) {
        setScrollMax(x - pagenum);
        // Moving the position snaps the window to whole units: a rectangle from 200.4 to 700.2
        // gives a page of 500 and, with enough data, the range [200, 700].
        setPosition(roundToInt(bottom.lo));
    } else {
        setPosition(0);
        setScrollMax(0);
    }
}

bool WaveViewCore::undoZoom(double largestX, bool all) {
    // With no rectangle zoom stacked there is no window to restore, but the rest of the
    // undo still applies: show-all is left and the left axis becomes automatic.
    const bool undone = !history_.empty();
    if (undone) {
        const Snapshot s = all ? history_.front() : history_.back();
        if (all)
            history_.clear();
        else
            history_.pop_back();
        bottom = s.bottom;
        left = s.left;
        bottomAuto = s.bottomAuto;
        leftAuto = s.leftAuto;
    }

    const int x = roundToInt(largestX);
    if (showAll) {
        showAll = false;
        bottomAuto = false;
        setScrollMax(std::max(x - pagenum, 0));
        // A negative target is clamped to 0. The page width is kept here, whereas the other branch
        // takes it from the restored bottom range.
        if (!setPosition(x - pagenum)) positionChanged();
    } else {
        pagenum = std::max(1, roundToInt(bottom.hi - bottom.lo));
        setScrollMax(std::max(x - pagenum, 0));
        setPosition(roundToInt(bottom.lo));
    }
    leftAuto = true;
    return undone;
}

void WaveViewCore::wheel(AxisRange shown, bool up, bool ctrl, bool otherModifiers) {
    if (otherModifiers) return;
    if (ctrl) {
        // Both ends are multiplied, so the scaling is about zero and not about the middle of the
        // range. Without Ctrl both ends shift by a fiftieth of the span: [0, 100] becomes [-2, 98]
        // on an upward turn.
        const double f = up ? 1 / 1.05 : 1.05;
        left = {shown.lo * f, shown.hi * f};
    } else {
        const double d = (shown.hi - shown.lo) / 50 * (up ? -1 : 1);
        left = {shown.lo + d, shown.hi + d};
    }
    leftAuto = false;
}

void WaveViewCore::clearScroll() {
    setScrollMax(0);
    scrollPage = 2;
    setPosition(0);
}

int32_t WaveViewCore::chartRead(double largestX) {
    const int32_t xcnt = roundToInt(largestX);
    // Going to 0 first makes the last setPosition a real change whenever the new maximum is above
    // 0, so the window is rebuilt even if the old position equals that maximum.
    setPosition(0);
    setScrollMax(largestX <= pagenum ? 0 : static_cast<int>(largestX - pagenum));
    setPosition(scrollMax);
    return xcnt;
}

void WaveViewCore::settingsApplied(int32_t xcnt) {
    if (xcnt < pagenum) {
        bottom.hi = pagenum;
        setPosition(0);
        setScrollMax(0);
    }
    if (pagenum < xcnt) {
        bottom = {static_cast<double>(xcnt - pagenum), static_cast<double>(xcnt)};
        setScrollMax(xcnt - pagenum);
        setPosition(scrollMax);
    }
}

}  // namespace zyr::wave
