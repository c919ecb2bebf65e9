// One run of zyrgs-cli against a device: the station, its hooks, the link manager and the
// command sender, the link opened as the options say, and a way to wait on the event loop.
#pragma once

#include <atomic>
#include <functional>

#include "cli/cli_hooks.h"
#include "cli/cli_options.h"
#include "link/link_manager.h"
#include "protocol/command_sender.h"
#include "protocol/station.h"

namespace zyr::cli {

// Set by Ctrl-C.
extern std::atomic<bool> g_interrupted;
void installInterruptHandler();

// Prints "zyrgs-cli: " and the line to standard error.
void complain(const std::string& line);

class Session {
public:
    Session();
    ~Session();

    // Opens the link. On failure prints one line and returns the exit code.
    int open(const LinkChoice& link);

    // Runs the event loop until `done` is true, `timeoutMs` passed (negative: no limit),
    // Ctrl-C was pressed or the link was lost. Returns done().
    bool runUntil(const std::function<bool()>& done, int timeoutMs);
    bool linkLost() const { return lost_; }

    CliHooks hooks;
    Station station{hooks};
    LinkManager links{station};
    CommandSender sender{station, links.sendFunction()};

private:
    bool lost_ = false;
};

}  // namespace zyr::cli
