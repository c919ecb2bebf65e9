// Frame-by-frame records of what the station's receive road makes of a byte stream, for
// `decode` and `monitor --json`.
//
// The tap listens to the station's frame events: each accepted frame, each frame with a
// wrong checksum and each run of stray bytes becomes one record, with the offset of its
// first byte in the stream. An accepted frame's record carries the snapshot fields it wrote,
// read back as the event arrives (its decoder has run by then). Nothing here cuts frames.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "cli/cli_hooks.h"
#include "protocol/station.h"

namespace zyr {
class JsonObject;
}

namespace zyr::cli {

class FrameTap : public FrameListener {
public:
    using Sink = std::function<void(const std::string& jsonLine)>;

    // Listens to the station through `hooks` until destroyed.
    FrameTap(Station& station, CliHooks& hooks, Sink sink);
    ~FrameTap() override;
    FrameTap(const FrameTap&) = delete;
    FrameTap& operator=(const FrameTap&) = delete;

    void feed(std::span<const uint8_t> chunk);
    // Reports a run of stray bytes still open, then the summary line.
    void finish();

    // Seconds to stamp each record with ("t"); none when not set.
    std::function<double()> clock;

    uint64_t frames() const { return frames_; }
    uint64_t badFrames() const { return badFrames_; }
    uint64_t strayByteCount() const { return strayBytes_; }

    // The station's frame events, through the hooks.
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) override;
    void strayBytes(std::span<const uint8_t> bytes, StrayKind kind) override;

private:
    void frameRecord(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status);
    void flushStray();
    void report(JsonObject& o);

    Station& station_;
    CliHooks& hooks_;
    Sink sink_;
    uint64_t fed_ = 0;       // bytes given to the station
    uint64_t consumed_ = 0;  // bytes the receive road has finished with
    uint64_t strayStart_ = 0, strayRun_ = 0;
    uint64_t frames_ = 0, badFrames_ = 0, strayBytes_ = 0;
    std::size_t messagesSeen_ = 0;
};

}  // namespace zyr::cli
