// The paged view of the waveform chart, free of widgets: the visible window on both axes,
// the scroll bar's state, follow mode, show-all, the zoom history and the wheel rules. The
// page mirrors this state onto its chart and scroll bar after every operation.
//
// The visible x range is [P, P + page width], P being the scroll position; the scroll
// maximum is the number of x units beyond one page. Setting the position clamps it to
// [0, maximum] and, only if it changes, runs the position handler; setting the maximum
// leaves the position alone.
#pragma once

#include <cstdint>
#include <vector>

namespace zyr::wave {

struct AxisRange {
    double lo = 0;
    double hi = 0;
    bool operator==(const AxisRange&) const = default;
};

class WaveViewCore {
public:
    static constexpr int kMinPagenum = 10;
    // The settings dialog accepts up to 100 000 and WAVESET.INI may hold it: the box takes
    // the same range, so neither is silently cut down.
    static constexpr int kMaxPagenumBox = 100000;

    // `follow` is the station's flag that the view follows the newest point.
    explicit WaveViewCore(bool& follow) : follow_(follow) {}

    // State the page shows.
    int32_t pagenum = 1500;  // WAVE_PAGENUM
    bool showAll = false;    // WAVE_SHOWALL
    int scrollMax = 0;
    int scrollPos = 0;
    int scrollPage = 2;
    AxisRange bottom{0, 1500};
    bool bottomAuto = false;  // bottom axis fitted to the data (show-all)
    AxisRange left{0, 1};
    bool leftAuto = true;  // left axis fitted to the visible data

    bool follow() const { return follow_; }
    bool zoomed() const { return !history_.empty(); }

    // Scroll bar -----------------------------------------------------------------------
    // Returns true when the position changed (and the handler ran).
    bool setPosition(int p);
    void setScrollMax(int m) { scrollMax = m < 0 ? 0 : m; }
    // The position handler: bottom range, page size and follow mode from the position.
    void positionChanged();

    // The 50 ms upkeep. True when the scroll range grew (the view may have moved).
    bool upkeep(int32_t xcnt);
    // A new page width from the page-width box.
    void pagenumChange(int boxValue, int32_t xcnt);
    // "全显". `drawnMax` is the bottom axis's current maximum (used when switching off).
    void showAllClicked(double drawnMax);

    // A zoom rectangle was drawn: the chart now shows these ranges. `largestX` is the
    // largest x of all slots. The previous view goes onto the zoom history.
    void zoom(AxisRange newBottom, AxisRange newLeft, double largestX);
    // Undoes one zoom step (all steps with `all`), then re-synchronises page width and
    // scroll bar, leaves show-all and makes the left axis automatic, also when no zoom
    // step was stacked. False when there was no zoom step to undo.
    bool undoZoom(double largestX, bool all = false);

    // Mouse wheel over the chart: moves or scales the left axis, whose current range is
    // `shown`. Only no modifier or Ctrl alone act.
    void wheel(AxisRange shown, bool up, bool ctrl, bool otherModifiers);

    // "清除缓存": scroll bar to maximum 0, page size 2, position 0.
    void clearScroll();
    // A chart file was read; `largestX` is the largest x of all slots. Returns the new x
    // counter.
    int32_t chartRead(double largestX);
    // The settings dialog applied a page width (its last step).
    void settingsApplied(int32_t xcnt);

private:
    struct Snapshot {
        AxisRange bottom, left;
        bool bottomAuto, leftAuto;
    };
    bool& follow_;
    std::vector<Snapshot> history_;
};

// Rounds half away from zero to an int, saturating.
int roundToInt(double v);

}  // namespace zyr::wave
