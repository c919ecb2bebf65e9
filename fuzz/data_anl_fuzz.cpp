// Feeds arbitrary bytes through the receive road with every decoder, display switch and
// user frame enabled. The first bytes of the input choose the options and the user-frame
// table, the rest is cut into chunks whose sizes also come from the input.
#include <cstddef>
#include <cstdint>

#include "protocol/command_sender.h"
#include "protocol/station.h"

namespace {

// Counts the bytes the frame events account for: every byte that leaves the receive buffer,
// once.
class SinkHooks : public zyr::StationHooks {
public:
    bool radioLinkSettingsRead(const zyr::RadioLinkSettings&) override { return true; }
    bool locationSettings2Read(const zyr::LocationSettings2&) override { return true; }
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, zyr::FrameStatus status) override {
        if (bytes.size() < zyr::kFrameOverhead || bytes[2] != code) __builtin_trap();
        accounted += status == zyr::FrameStatus::BadChecksum ? 1 : bytes.size();
    }
    void strayBytes(std::span<const uint8_t> bytes, zyr::StrayKind) override {
        if (bytes.empty()) __builtin_trap();
        accounted += bytes.size();
    }
    uint64_t accounted = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    SinkHooks hooks;
    zyr::Station st(hooks);
    const uint8_t flags = data[0];
    st.options.sSlider_datasumcheck = flags & 0x01;
    st.options.sSlider_errcodeshow = true;
    st.options.sSlider_funframeshow = true;
    st.options.terminalEcho = flags & 0x02;
    st.options.rdb_commrx1chr = flags & 0x04;
    st.options.sSlider_mavlink = flags & 0x08;
    st.options.cbb_writeevt = data[1] % 33;
    st.options.TabControl_datanum = data[2] % 20;
    st.CSV_WRITE_ENABLE = true;
    st.Link_Model = (flags & 0x10) ? zyr::T_Link_Model::HID : zyr::T_Link_Model::UDP;
    st.wave.Wave_Show_Enable = true;
    for (int n = 0; n < zyr::kUserFrames; ++n) {
        st.userFrames.Frame_Enable[n] = true;
        st.userFrames.Frame_ShowEnable[n] = true;
        for (int k = 0; k < zyr::kUserValues; ++k)
            st.userFrames.Frame_DataType[n][k] = (data[3] + n + k) % 6;  // 5 is outside the table
    }
    for (int i = 0; i < zyr::kDataContainers; ++i) {
        st.userFrames.Data_From[i] = i % zyr::kUserFrames;
        st.userFrames.Data_Addr[i] = (i * 7) % zyr::kUserValues;
    }
    const uint8_t* p = data + 4;
    size_t left = size - 4;
    size_t chunk = 1 + (data[3] % 97);
    while (left > 0) {
        size_t n = chunk < left ? chunk : left;
        st.DATA_ANL(p, n);
        p += n;
        left -= n;
        chunk = chunk * 7 % 4001 + 1;  // vary the chunk size, occasionally past the buffer size
    }
    if (hooks.accounted + static_cast<uint64_t>(st.DATA_TEMP_CNT()) != st.RX_Count) __builtin_trap();
    return 0;
}
