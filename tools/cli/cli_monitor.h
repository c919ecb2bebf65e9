// `monitor`: the live snapshot as a compact table redrawn on a timer, or one JSON object
// per frame received.
#pragma once

#include "cli/cli_options.h"
#include "cli/cli_session.h"

namespace zyr::cli {

int runMonitor(Session& session, const Options& options);

// The snapshot as the monitor's table, one line per group of fields.
std::string snapshotTable(const Station& station, const std::string& linkText);

}  // namespace zyr::cli
