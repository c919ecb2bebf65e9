// The PID table file, one format for the setup page's export/import and for zyrgs-cli's
// pid read/write: JSON with the 18 groups of P, I and D.
//
//   {
//     "groups": [
//       {"group":1,"name":"ROL速率","p":100,"i":20,"d":0},
//       ...
//       {"group":18,"name":"PID18","p":270,"i":37,"d":85}
//     ]
//   }
//
// Every group 1 .. 18 appears once, in any order; p, i and d are whole numbers from 0 to
// 65535 (the values travel as unsigned 16-bit numbers); "name" and other keys are written
// for the reader and ignored when read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/command_sender.h"

namespace zyr::setup {

std::string pidTableJson(const PidTable& table);
// The table, or nullopt with a one-line reason in `error` that names the group and key at
// fault.
std::optional<PidTable> parsePidTableJson(std::string_view json, std::string& error);

}  // namespace zyr::setup
