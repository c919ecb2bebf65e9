// The PID table file of zyrgs-cli: JSON with the 18 groups of P, I and D.
//
//   {
//     "groups": [
//       {"group": 1, "name": "ROL速率", "p": 100, "i": 20, "d": 0},
//       ...
//       {"group": 18, "name": "PID18", "p": 270, "i": 37, "d": 85}
//     ]
//   }
//
// Every group 1 .. 18 appears once, in any order; p, i and d are whole numbers from 0 to
// 65535 (the values travel as unsigned 16-bit numbers); "name" is written for the reader
// and ignored when read.
#pragma once

#include <optional>
#include <string>

#include "command_sender.h"

namespace zyr::cli {

std::string pidTableJson(const PidTable& table);
// The table, or nullopt with a one-line reason in `error`.
std::optional<PidTable> parsePidTableJson(const std::string& json, std::string& error);

// Files; false / nullopt with `error` set.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);
std::optional<std::string> readTextFile(const std::string& path, std::string& error);

}  // namespace zyr::cli
