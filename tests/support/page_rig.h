// A page's surroundings as the shell builds them, without the main window: the typed
// station events as the station's hooks, the station, and a command sender whose frames
// are recorded (or handed to a send function the test sets). Log lines from the station,
// the command sender and the page are recorded in order, from any thread.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "ui/page_context.h"
#include "ui/shell_events.h"
#include "ui/shell_switches.h"
#include "ui/station_events.h"

namespace zyr::test {

class PageRig {
public:
    using Bytes = std::vector<uint8_t>;

    PageRig() {
        events.setLog([this](const QString& line) { record(line); });
        events.setMessageBox([this](const QString& text) {
            std::lock_guard lock(mutex_);
            boxes_.push_back(text.toStdString());
        });
    }

    // The context a page is built from; `dataDir` ends with a separator.
    PageContext context(const QString& dataDir = QString()) {
        PageContext c{station, events, commands, dataDir, switches, shell};
        c.log = [this](const QString& line) { record(line); };
        return c;
    }

    // Where command frames go; by default they are recorded and count as sent.
    std::function<bool(std::span<const uint8_t>)> send;

    std::vector<Bytes> sentFrames() {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    std::vector<std::string> logs() {
        std::lock_guard lock(mutex_);
        return logs_;
    }
    std::vector<std::string> boxes() {
        std::lock_guard lock(mutex_);
        return boxes_;
    }

    StationEvents events;
    ShellSwitches switches;
    ShellEvents shell;
    Station station{events};
    CommandSender commands{station, [this](std::span<const uint8_t> b) {
                               if (send) return send(b);
                               std::lock_guard lock(mutex_);
                               sent_.emplace_back(b.begin(), b.end());
                               return true;
                           }};

private:
    void record(const QString& line) {
        std::lock_guard lock(mutex_);
        logs_.push_back(line.toStdString());
    }

    std::mutex mutex_;
    std::vector<Bytes> sent_;
    std::vector<std::string> logs_;
    std::vector<std::string> boxes_;
};

}  // namespace zyr::test
