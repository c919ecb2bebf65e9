// The commands of zyrgs-cli other than monitor. Each returns the exit code.
#pragma once

#include "cli/cli_options.h"
#include "cli/cli_session.h"

namespace zyr::cli {

int runVersion(Session& session, const Options& options);
int runPidRead(Session& session, const Options& options);
int runPidWrite(Session& session, const Options& options);
int runCalibrate(Session& session, const Options& options);
int runSend(Session& session, const Options& options);
// Needs no link.
int runDecode(const Options& options);

}  // namespace zyr::cli
