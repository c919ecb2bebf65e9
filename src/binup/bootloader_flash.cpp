/*
 * Turns a target code, a file path and a load address into what a flash tool reads: script text
 * for J-Link Commander or an argument list for OpenOCD. Both builders check the path first and
 * return nullopt rather than a partly built command.
 */
#include "binup/bootloader_flash.h"

namespace zyr::binup {

namespace {

// Where char is signed, the UTF-8 bytes of a Chinese path are negative; without the cast they
// would count as below 0x20 and the path would be refused.
bool hasControl(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

std::optional<FlashTarget> flashTarget(int code) {
    if (code == kTargetF103.code) return kTargetF103;
    if (code == kTargetF407.code) return kTargetF407;
    return std::nullopt;
}

std::optional<std::string> jlinkPath(std::string_view path) {
    // The script ends its commands with CR, so a CR in the path would cut loadbin short and start
    // another command.
    if (path.empty() || hasControl(path) || path.find('"') != std::string_view::npos) return std::nullopt;
    std::string out;
    const bool quote = path.find(' ') != std::string_view::npos;
    out.reserve(path.size() + 2);
    if (quote) out.push_back('"');
    out.append(path);
    if (quote) out.push_back('"');
    return out;
}

std::optional<std::string> jlinkScript(const FlashTarget& target, std::string_view path, std::string_view address) {
    const auto p = jlinkPath(path);
    if (!p) return std::nullopt;
    std::string loadbin("loadbin ");
    loadbin.append(*p).append(" ").append(address);
    const std::string lines[] = {
        "si 1", std::string("exec device=").append(target.jlinkDevice), "r", "h", loadbin, "r", "g", "q"};
    std::string script;
    for (const auto& l : lines) script.append(l).append("\r");
    script.append("\r\n");
    return script;
}

std::optional<std::vector<std::string>> openocdArguments(const FlashTarget& target, std::string_view path,
                                                         std::string_view address) {
    // Braces quote the path for OpenOCD's Tcl; a path with its own braces cannot be quoted so.
    if (path.empty() || hasControl(path) || path.find_first_of("{}") != std::string_view::npos) return std::nullopt;
    // The whole program command is one argument, spaces included; the braces keep a path such as
    // "a b.bin" one word inside it.
    return std::vector<std::string>{
        "-f", "interface/jlink.cfg",
        "-c", "transport select swd",
        "-f", target.openocdTarget,
        "-c", std::string("program {").append(path).append("} ").append(address).append(" verify reset exit"),
    };
}

}  // namespace zyr::binup
