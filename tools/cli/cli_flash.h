// zyrgs-cli flash: the firmware upgrade without a window, with the same loader, upgrade run
// and log lines as the firmware page.
#pragma once

#include "cli/cli_options.h"
#include "cli/cli_session.h"

namespace zyr::cli {

// Total frame length when --frame-len is not given: the USB HID choice of the page.
inline constexpr int kDefaultFlashFrameLen = 50;

int runFlash(Session& session, const Options& options);
// --dry-run: the image's header, length, CRC and frame count; needs no link.
int runFlashDryRun(const Options& options);

}  // namespace zyr::cli
