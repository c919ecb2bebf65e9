// The station's writing side for commands and PID parameters: one-byte command frames, the
// acknowledged send with retries, and the background writer of the whole PID table.
//
// Frames leave through a send function supplied by the link layer (DATA_SEND_BYTES), which
// may be called from any thread.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "protocol/job_slot.h"
#include "protocol/station.h"

namespace zyr {

using SendBytesFn = std::function<bool(std::span<const uint8_t>)>;

std::vector<uint8_t> buildCommandFrame(uint8_t function, uint8_t data);
// PID frame n (1 .. 6): groups 3n-2 .. 3n, each value unsigned 16-bit big-endian.
std::vector<uint8_t> buildPidFrame(int n, const PidTable& table);

class CommandSender;

// The PID writer: sends PID frames 1 .. 6 in order, each after the previous one was
// acknowledged, and stops at the first failure. A stopped writer sends nothing more.
class T_SEND_SET_Thread {
public:
    T_SEND_SET_Thread(CommandSender& owner, const PidTable& table);
    ~T_SEND_SET_Thread();  // stops and joins
    void requestStop() { thread_.request_stop(); }
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    bool finished() const { return finished_.load(); }
    // Frames acknowledged so far (0 .. 6).
    int acknowledged() const { return acknowledged_.load(); }

private:
    void Execute(std::stop_token stop);
    CommandSender& owner_;
    PidTable table_;
    std::atomic<bool> finished_{false};
    std::atomic<int> acknowledged_{0};
    std::jthread thread_;  // last member: starts after everything else is ready
};

class CommandSender {
public:
    // Default wait for the acknowledgement of each attempt of an acknowledged send.
    static constexpr std::chrono::milliseconds kAckTimeout{600};

    CommandSender(Station& station, SendBytesFn send, std::chrono::milliseconds ackTimeout = kAckTimeout);
    ~CommandSender();

    bool DATA_SEND_BYTES(std::span<const uint8_t> bytes) { return send_(bytes); }
    bool DATA_SEND_COMMAND_01(uint8_t Data);
    bool DATA_SEND_COMMAND_02(uint8_t Data);

    // Acknowledged send of a whole frame, at most `tims` attempts. An acknowledgement that
    // names another function code is not this frame's: it is ignored and the wait goes on.
    bool DATA_SEND_MULTTIMES(std::span<const uint8_t> bytes, int tims, std::stop_token stop = {});

    // PID frame n (1 .. 6) of the given table, acknowledged, five attempts.
    bool DATA_SEND_PID(int n, const PidTable& table, std::stop_token stop = {});

    // Starts writing `table` in the background; returns at once. The writer keeps its own
    // copy, so the caller may change its table while the write runs. Does nothing while no
    // link is open. A writer still running is stopped first.
    void DATA_SEND_SET(const PidTable& table);

    // True while a writer is running.
    bool writerRunning();
    // Stops a running PID writer at its next step (the program is closing).
    void stopWriter();
    // The last writer started: whether it runs and how many of its six frames were
    // acknowledged (6 after a complete write). All zero before the first write.
    struct WriterProgress {
        bool running = false;
        int acknowledged = 0;
    };
    WriterProgress writerProgress();
    // Waits for every writer to end: the current one and any stopped one not yet reaped
    // (tests and shutdown). Not to be called on the thread a writer's sends wait for.
    void waitWriter();

    std::chrono::milliseconds ackTimeout() const { return ackTimeout_; }

    Station& station() { return station_; }

private:
    friend class T_SEND_SET_Thread;

    Station& station_;
    SendBytesFn send_;
    const std::chrono::milliseconds ackTimeout_;
    std::mutex writersMutex_;
    JobSlot<T_SEND_SET_Thread> writers_;  // Thread_SEND_SET, and the stopped ones not yet reaped
};

}  // namespace zyr
