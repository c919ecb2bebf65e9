// The PID table file of zyrgs-cli: the setup page's format (pid_file_core.h), and the
// file reading and writing around it.
#pragma once

#include <optional>
#include <string>

#include "protocol/command_sender.h"
#include "setup/pid_file_core.h"

namespace zyr::cli {

using setup::parsePidTableJson;
using setup::pidTableJson;

// Files; false / nullopt with `error` set.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);
std::optional<std::string> readTextFile(const std::string& path, std::string& error);

}  // namespace zyr::cli
