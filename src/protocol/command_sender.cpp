#include "protocol/command_sender.h"

#include <string>

#include "protocol/ui_text.h"

namespace zyr {

std::vector<uint8_t> buildCommandFrame(uint8_t function, uint8_t data) {
    const uint8_t payload[1] = {data};
    return buildHostFrame(function, payload);
}

// Frame n carries nine 16-bit values, 18 bytes. For n = 2 the loop covers table rows 3 to 5, which
// are groups 4 to 6, and the function code is 0x11. An n outside 1 .. 6 would index past the
// table.
std::vector<uint8_t> buildPidFrame(int n, const PidTable& table) {
    std::vector<uint8_t> payload;
    payload.reserve(18);
    for (int g = 3 * n - 3; g < 3 * n; ++g)
        for (uint16_t v : table[g]) putU16(payload, v);
    return buildHostFrame(static_cast<uint8_t>(host::PID1 + n - 1), payload);
}

CommandSender::CommandSender(Station& station, SendBytesFn send, std::chrono::milliseconds ackTimeout)
    : station_(station), send_(std::move(send)), ackTimeout_(ackTimeout) {}

CommandSender::~CommandSender() {
    std::lock_guard lock(writersMutex_);
    writers_.stopAll();
    writers_.takeAll();  // each writer joins as it goes
}

bool CommandSender::DATA_SEND_COMMAND_01(uint8_t Data) {
    return DATA_SEND_BYTES(buildCommandFrame(host::CONMAND, Data));
}

bool CommandSender::DATA_SEND_COMMAND_02(uint8_t Data) { return DATA_SEND_BYTES(buildCommandFrame(host::ACK, Data)); }

bool CommandSender::DATA_SEND_MULTTIMES(std::span<const uint8_t> bytes, int tims, std::stop_token stop) {
    if (bytes.size() < 6) return false;
    const uint8_t check = checksum(bytes.first(bytes.size() - 1));
    const uint8_t code = bytes[2];
    StationHooks& hooks = station_.hooks();
    ManualResetEvent& ev = station_.Event_GetCheck;
    for (int i = 1; i <= tims; ++i) {
        if (stop.stop_requested()) return false;
        ev.reset();
        if (!DATA_SEND_BYTES(bytes)) continue;
        const auto deadline = std::chrono::steady_clock::now() + ackTimeout_;
        bool answered = false;
        uint16_t reply = 0;
        while (ev.waitUntil(deadline, stop)) {
            ev.reset();
            reply = station_.CheckReply.load();
            if ((reply >> 8) == code) {
                answered = true;
                break;
            }
            // An acknowledgement of another frame: keep waiting for ours.
        }
        if (stop.stop_requested()) return false;
        if (!answered) {
            hooks.logLine(textArgs(uiText("CommandSender", "等待校验数据超时，重试%1"), {std::to_string(i)}));
            continue;
        }
        if ((reply & 0xFF) == check) return true;
        hooks.logLine(textArgs(uiText("CommandSender", "校验出错，重试%1"), {std::to_string(i)}));
    }
    hooks.logLine(uiText("CommandSender", "发送失败!"));
    return false;
}

bool CommandSender::DATA_SEND_PID(int n, const PidTable& table, std::stop_token stop) {
    return DATA_SEND_MULTTIMES(buildPidFrame(n, table), 5, std::move(stop));
}

void CommandSender::DATA_SEND_SET(const PidTable& table) {
    if (!station_.Link_OK.load()) return;
    station_.Event_GetCheck.reset();
    std::lock_guard lock(writersMutex_);
    // The old writer may be inside a send that the link hands to this very thread, so it is
    // not joined here; it stops at its next step and is reaped later.
    writers_.start(*this, table);
}

void CommandSender::stopWriter() {
    std::lock_guard lock(writersMutex_);
    if (T_SEND_SET_Thread* w = writers_.current()) w->requestStop();
}

bool CommandSender::writerRunning() {
    std::lock_guard lock(writersMutex_);
    return writers_.running();
}

CommandSender::WriterProgress CommandSender::writerProgress() {
    std::lock_guard lock(writersMutex_);
    const T_SEND_SET_Thread* w = writers_.current();
    if (!w) return {};
    return {!w->finished(), w->acknowledged()};
}

void CommandSender::waitWriter() {
    std::vector<std::unique_ptr<T_SEND_SET_Thread>> all;
    {
        std::lock_guard lock(writersMutex_);
        all = writers_.takeAll();
    }
    for (auto& w : all) w->join();  // outside the lock: a writer's last step may ask for it
}

T_SEND_SET_Thread::T_SEND_SET_Thread(CommandSender& owner, const PidTable& table)
    : owner_(owner), table_(table), thread_([this](std::stop_token st) { Execute(st); }) {}

T_SEND_SET_Thread::~T_SEND_SET_Thread() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void T_SEND_SET_Thread::Execute(std::stop_token stop) {
    StationHooks& hooks = owner_.station().hooks();
    for (int n = 1; n <= 6 && !stop.stop_requested(); ++n) {
        hooks.logLine(textArgs(uiText("CommandSender", "发送PID数据帧%1...."), {std::to_string(n)}));
        if (!owner_.DATA_SEND_PID(n, table_, stop)) break;
        acknowledged_.store(n);
        hooks.logLine(textArgs(uiText("CommandSender", "PID数据帧%1发送成功！"), {std::to_string(n)}));
    }
    finished_.store(true);
}

}  // namespace zyr
