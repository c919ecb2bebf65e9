#include "terminal/frame_editor_core.h"

#include <algorithm>

#include "protocol/station.h"
#include "protocol/ui_text.h"

namespace zyr::terminal {

namespace {
int frameIndex(int k) { return std::clamp(k, 0, kUserFrames - 1); }
int dataIndex(int d) { return std::clamp(d, 0, kDataContainers - 1); }

std::string hexByte(int v) {
    std::string s;
    appendHex(s, static_cast<uint8_t>(v & 0xFF));
    return s;
}
}  // namespace

void FrameEditor::SAVE_FRAME_SET(int k, const FrameControls& c) {
    k = frameIndex(k);
    s_.tables.Frame_Enable[k] = c.enable;
    s_.tables.Frame_ShowEnable[k] = c.show;
    s_.Frame_Head[k] = "AAAA";
    for (int p = 0; p < kUserValues; ++p) s_.tables.Frame_DataType[k][p] = c.types[p];
}

FrameControls FrameEditor::READ_FRAME_SET(int k) const {
    k = frameIndex(k);
    FrameControls c;
    c.enable = s_.tables.Frame_Enable[k];
    c.show = s_.tables.Frame_ShowEnable[k];
    for (int p = 0; p < kUserValues; ++p) {
        // Saving stores types unchecked; a value outside 0..kValueTypes-1 is turned into -1 only
        // here, and the table keeps it.
        const int t = s_.tables.Frame_DataType[k][p];
        c.types[p] = (t >= 0 && t < kValueTypes) ? t : -1;
    }
    return c;
}

void FrameEditor::SAVE_DATA_SET(int d, const DataControls& c) {
    d = dataIndex(d);
    s_.tables.Data_From[d] = c.from;
    s_.tables.Data_Addr[d] = c.addr;
}

DataControls FrameEditor::READ_DATA_SET(int d) const {
    d = dataIndex(d);
    return {s_.tables.Data_From[d], s_.tables.Data_Addr[d]};
}

FrameEditor::Shown FrameEditor::commit(const FrameControls& frame, const DataControls& data, int frameTab,
                                       int dataTab) {
    // Must run before Last_FrameSetNum changes, since the controls still hold the old tab's
    // values; otherwise they would overwrite the new tab's frame.
    SAVE_FRAME_SET(Last_FrameSetNum, frame);
    Last_FrameSetNum = frameIndex(frameTab);
    Shown shown;
    shown.frame = READ_FRAME_SET(Last_FrameSetNum);
    SAVE_DATA_SET(Last_DataSetNum, data);
    Last_DataSetNum = dataIndex(dataTab);
    shown.data = READ_DATA_SET(Last_DataSetNum);
    return shown;
}

std::string functionCodeLabel(int k) {
    return zyr::textArgs(zyr::uiText("FrameEditor", "功能码：%1"), {hexByte(0xF1 + frameIndex(k))});
}

std::string functionWord(int k) { return hexByte(0xA1 + frameIndex(k)); }

}  // namespace zyr::terminal
