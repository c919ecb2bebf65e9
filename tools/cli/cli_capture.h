// The capture commands of zyrgs-cli: record a link to a capture file, decode a capture (or a
// raw dump), and play a capture's received bytes to a UDP port as the device would.
#pragma once

#include <span>
#include <string>

#include "cli/cli_options.h"
#include "cli/cli_session.h"

namespace zyr::cli {

// `record --out FILE [--duration S]`: until S seconds passed, Ctrl-C or the link is lost.
int runRecord(Session& session, const Options& options);
// `record` and `monitor --record FILE`: the link is recorded from its opening on (call
// before opening it). The session ends the capture.
void recordFromOpening(Session& session, const Options& options);
// After opening: kOk when the capture runs, else one line and kFileError.
int checkRecording(Session& session, const Options& options);
// `decode FILE` of a file's bytes: a capture's received records with their time, or a raw dump.
int decodeBytes(std::span<const uint8_t> bytes);
// `replay FILE --udp HOST:PORT [--speed N]`. Needs no link.
int runReplay(const Options& options);

}  // namespace zyr::cli
