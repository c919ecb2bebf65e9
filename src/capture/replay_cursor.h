// Where a replay stands in a capture and which received records are due.
//
// The cursor maps the wall clock onto the capture's clock: at speed N one wall second is N
// capture seconds; at full speed (speed 0) every record is due at once and the driver feeds
// as many as it likes per turn. Pausing freezes the capture clock; seeking moves it to the
// last received record at or before the target, so a jump restarts the receive road from a
// point the capture really passed through. Wall times are microseconds of any monotonic
// clock, given by the caller, so the cursor itself never reads a clock.
#pragma once

#include <cstdint>
#include <optional>

#include "capture/capture_format.h"

namespace zyr::capture {

class ReplayCursor {
public:
    static constexpr int kFullSpeed = 0;

    explicit ReplayCursor(const Capture& capture);

    // 1, 2, 4, 8 ... or kFullSpeed. Keeps the current position.
    void setSpeed(int speed, uint64_t wallMicros);
    int speed() const { return speed_; }

    void pause(uint64_t wallMicros);
    void resume(uint64_t wallMicros);
    bool paused() const { return paused_; }

    // Moves to the last received record at or before `captureMicros` (the first received
    // record when none is); the records from there on are due again.
    void seek(uint64_t captureMicros, uint64_t wallMicros);

    // The capture time now (microseconds since the capture's start).
    uint64_t position(uint64_t wallMicros) const;
    uint64_t duration() const { return capture_.durationMicros(); }

    // The next received record that is due at `wallMicros`, advancing past it; nothing when
    // the next one lies in the future, the replay is paused or at its end.
    const Record* takeDue(uint64_t wallMicros);
    // Wall microseconds from `wallMicros` until the next received record is due; nothing
    // when paused or at the end. 0 when it is due already.
    std::optional<uint64_t> untilNext(uint64_t wallMicros) const;
    bool atEnd() const;
    // Index of the next record to look at.
    std::size_t nextIndex() const { return next_; }

private:
    void skipSent();
    void anchor(uint64_t captureMicros, uint64_t wallMicros);

    const Capture& capture_;
    std::size_t next_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    uint64_t anchorCapture_ = 0;  // capture time at anchorWall_
    uint64_t anchorWall_ = 0;
};

}  // namespace zyr::capture
