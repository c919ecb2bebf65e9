// The user-frame page edits one frame slot and one container slot at a time. This is the
// editor's logic without widgets: which slots the controls show, what a commit stores
// where, and the texts derived from a slot.
//
// A commit (the page's 100 ms save timer) stores the controls into the slots they were
// showing (Last_FrameSetNum, Last_DataSetNum), then moves to the slots the tab strips now
// select and returns what the controls must show. So a change of tab commits the old slot
// before the new one is shown, and ticks or types chosen without a commit change nothing.
#pragma once

#include <array>
#include <string>

#include "terminal/rx2_settings_core.h"

namespace zyr::terminal {

// What the frame controls show: "使能该帧", "显示该帧" and the thirty type lists (item
// index, -1 for a list without a selection).
struct FrameControls {
    bool enable = false;
    bool show = true;
    std::array<int, kUserValues> types{};
    bool operator==(const FrameControls&) const = default;
};

// What the container controls show: item indexes of "数据来源" and "数据位置".
struct DataControls {
    int from = 0;
    int addr = 0;
    bool operator==(const DataControls&) const = default;
};

class FrameEditor {
public:
    explicit FrameEditor(Rx2Settings& settings) : s_(settings) {}

    void SAVE_FRAME_SET(int k, const FrameControls& c);
    FrameControls READ_FRAME_SET(int k) const;
    void SAVE_DATA_SET(int d, const DataControls& c);
    DataControls READ_DATA_SET(int d) const;

    struct Shown {
        FrameControls frame;
        DataControls data;
    };
    // The commit: stores `frame` into Last_FrameSetNum and `data` into Last_DataSetNum,
    // then selects `frameTab` and `dataTab` and returns their slots. The caller writes the
    // file afterwards.
    Shown commit(const FrameControls& frame, const DataControls& data, int frameTab, int dataTab);

    int Last_FrameSetNum = 0;
    int Last_DataSetNum = 0;

private:
    Rx2Settings& s_;
};

// "功能码：" followed by the code of user frame k (0xF1 + k) in two upper-case hex digits.
std::string functionCodeLabel(int k);
// "A1" .. "A9", "AA": the function words the page stores for frames 0..9.
std::string functionWord(int k);

}  // namespace zyr::terminal
