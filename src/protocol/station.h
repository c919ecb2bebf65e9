// The station: owner of the telemetry snapshot, the link and reply state, the display
// buffers and the receive road DATA_ANL that turns received chunks into frames and frames
// into snapshot fields.
//
// Threads: DATA_ANL and everything it calls run on one thread (the user-interface thread
// in the program). Link_OK, Link_Model, TX_Count and the reply fields are atomics because
// senders on other threads read or update them; the two events hand replies to waiting
// senders (fields stored first, event set second).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/function_codes.h"
#include "protocol/iap_follow_up.h"
#include "protocol/manual_reset_event.h"
#include "protocol/module_settings.h"
#include "protocol/station_hooks.h"
#include "protocol/telemetry.h"
#include "protocol/user_frames.h"
#include "protocol/wave_staging.h"

namespace zyr {

// Switches the receive road reads on every call. The pages that own them keep these up to
// date; until a page exists its switches keep these start states.
struct ReceiveOptions {
    bool sSlider_datasumcheck = true;  // "数据校验"
    bool sSlider_mavlink = false;      // "MavLink"
    // Terminal echo: the terminal page is the active tab, or floated, or "始终收码显示" is ticked.
    bool terminalEcho = false;
    bool rdb_commrx1chr = false;        // echo as characters ("CHR格式") instead of hex
    bool sSlider_errcodeshow = false;   // "误码显示"
    bool sSlider_funframeshow = false;  // "功能帧显示"
    // Item index of the CSV page's write event `cbb_writeevt`; -1 while there is no CSV page.
    int cbb_writeevt = -1;
    // Container tab shown on the advanced receive page (`TabControl_datanum`); -1 for none.
    int TabControl_datanum = -1;
};

// Item positions of the CSV write-event list.
namespace csv_event {
inline constexpr int Timer = 0;
inline constexpr int User_Data1 = 1;  // User_Data1 .. User_Data20 = 1 .. 20
inline constexpr int ACC_X = 21;      // "ACC-X" .. "MAG-Z" = 21 .. 29
inline constexpr int MAG_Z = 29;
inline constexpr int Angle_ROL = 30;  // "Angle-ROL" .. "Angle-YAW" = 30 .. 32
inline constexpr int Angle_YAW = 32;
}  // namespace csv_event

class Station {
public:
    explicit Station(StationHooks& hooks);
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // One received chunk, of any length. Runs the whole receive road.
    void DATA_ANL(std::span<const uint8_t> data);
    void DATA_ANL(const uint8_t* data, std::size_t len) { DATA_ANL(std::span(data, len)); }

    // "清除缓存": the byte counters and the chart's x back to zero. Text still waiting for the
    // views stays and shows at the next refresh.
    void clearCounters();

    StationHooks& hooks() { return hooks_; }

    // Snapshot and its owners' state -------------------------------------------------------
    Telemetry snap;
    ReceiveOptions options;
    WaveStaging wave;
    UserFrameConfig userFrames;
    // The PID table as the device last sent it (the read-back frames write their groups).
    PidTable pidReadBack{};

    // Link state
    std::atomic<bool> Link_OK{false};
    std::atomic<T_Link_Model> Link_Model{T_Link_Model::COM};
    bool DATA_ERROR = true;  // an error until the first good frame
    bool CSV_WRITE_ENABLE = false;
    bool WAVE1_Scroll_Enable = false;

    // Counters, unsigned 64-bit so that no amount of traffic overflows them.
    uint64_t LINK_STA = 0;              // received chunks since the status bar last looked
    uint64_t RX_Count = 0;              // bytes received
    std::atomic<uint64_t> TX_Count{0};  // bytes sent

    // Reply hand-over: fields first, then the event.
    std::atomic<uint8_t> Data_Check_Get_Fream{0};
    std::atomic<uint8_t> Data_Check_Get{0};
    // The same acknowledgement as one value (echoed code << 8 | echoed sum): a waiter reads
    // code and sum of one reply, never the code of one and the sum of the next.
    std::atomic<uint16_t> CheckReply{0};
    ManualResetEvent Event_GetCheck;
    std::atomic<uint8_t> Data_IAPCommand{0};
    std::atomic<uint8_t> Data_IAPCommand_Data1{0};
    std::atomic<uint16_t> Data_IAPCommand_Data2{0};
    // The same loader reply as one value (command << 16 | data1 << 8 | data2).
    std::atomic<uint32_t> IAPReply{0};
    ManualResetEvent Event_IAPCommand;
    // Loader replies decoded so far (counted before the event is set): a waiter that noted
    // the count before sending knows a reply came after its frame, whatever the event's state.
    std::atomic<uint64_t> IAPReplyCount{0};
    // The upgrade's next frame, sent as soon as the reply it waits for is decoded.
    IapFollowUp IAPFollowUp;

    // Text waiting for the terminal view, the advanced receive view and the container view.
    std::string RX1_SHOW_TEMP;
    std::string RX2_SHOW_TEMP;
    std::string DATA_SHOW_TEMP;

    // Receive buffer, exposed read-only for tests.
    static constexpr int kBufferSize = 3000;
    int DATA_TEMP_CNT() const { return dataTempCnt_; }
    // Empties the receive buffer: the next chunk starts a new stream (a replay's jump).
    void clearReceiveBuffer() { dataTempCnt_ = 0; }

private:
    void feedAndParse(std::span<const uint8_t> data);
    void parseBuffer();
    // Runs the decoder of an accepted frame and lists it; says whether it was decoded.
    FrameStatus dispatch(const uint8_t* frame, int len);
    void waveFlush();
    void stagePoint(int channel, float value);
    void finishStaging();
    void csvTrigger(int first, int last);

    // Telemetry decoders
    void decodeStatus(const uint8_t* p);
    void decodeSenser(const uint8_t* p);
    void decodeRcData(const uint8_t* p);
    void decodeGps(const uint8_t* frame, const uint8_t* p, int len);
    void decodePower(const uint8_t* p);
    void decodeMoto(const uint8_t* p);
    void decodeSenser2(const uint8_t* p);
    void decodeFlyModel(const uint8_t* p);
    void decodeSpeed(const uint8_t* p);
    void decodeDistances(const uint8_t* p);
    void decodeLocation(const uint8_t* p);

    // Reply decoders
    void decodeVersion(const uint8_t* p);
    void decodePidReadBack(uint8_t code, const uint8_t* p);
    void decodeModuleSettings(uint8_t code, const uint8_t* p, int len);
    void decodeMessage(const uint8_t* p);
    void decodeCheck(const uint8_t* p);
    void decodeIapReply(const uint8_t* p);
    void decodeUserFrame(const uint8_t* frame, int len);

    StationHooks& hooks_;
    std::array<uint8_t, kBufferSize> DATA_TEMP_{};
    int dataTempCnt_ = 0;
    int C_Frame_num = 0;
    int C_Frame_Len = 0;
    int C_Frame_DataNum = 0;
    uint8_t com_datacheck_sum = 0;
    std::string str_temp_jiben;
    std::string str_temp_gaoji;

    // A hook may feed another chunk while a pass is running; such chunks wait for the
    // running pass so the buffer belongs to one pass at a time.
    bool inPass_ = false;
    std::vector<std::vector<uint8_t>> pending_;
};

// The name of the hardware a version report's type names ("ZYRVell飞控"; "其他硬件" for a
// type without a name of its own), as the "硬件名称：" label shows it.
const char* deviceHardwareName(uint8_t type);

// Text of an MSG frame's id and result pair, or nullptr for a pair that is not shown.
const char* messageTextFor(uint8_t id, uint8_t result);

// Two upper-case hexadecimal digits per byte, no separators.
void appendHex(std::string& out, const uint8_t* data, std::size_t n);
inline void appendHex(std::string& out, uint8_t byte) { appendHex(out, &byte, 1); }

}  // namespace zyr
