// Writing a boot loader through the SWD port with a J-Link probe: the targets, the
// J-Link Commander command script, and the OpenOCD command line used when J-Link
// Commander is not installed. Paths travel as single arguments (no shell); inside the
// script and the OpenOCD command they are quoted the way each tool reads them, and a path
// a tool cannot take is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zyr::binup {

struct FlashTarget {
    int code;                   // 103 or 407
    const char* jlinkDevice;    // "stm32f103cb"
    const char* openocdTarget;  // "target/stm32f1x.cfg"
};

inline constexpr FlashTarget kTargetF103{103, "stm32f103cb", "target/stm32f1x.cfg"};
inline constexpr FlashTarget kTargetF407{407, "stm32f407vg", "target/stm32f4x.cfg"};
inline constexpr const char* kLoadAddress = "0x08000000";
inline constexpr const char* kScriptName = "write.jlink";

// The target of a code, or nullopt.
std::optional<FlashTarget> flashTarget(int code);

// The path as J-Link Commander's loadbin takes it: as it is when it holds no blank, in
// double quotes otherwise. nullopt for a path it cannot take (a double quote, a control
// character, or empty).
std::optional<std::string> jlinkPath(std::string_view path);

// The command script "write.jlink": si 1, exec device=…, r, h, loadbin PATH ADDRESS, r, g,
// q, each followed by CR, the whole followed by CR LF. nullopt when the path is refused.
std::optional<std::string> jlinkScript(const FlashTarget& target, std::string_view path,
                                       std::string_view address = kLoadAddress);

// Arguments of openocd for the same job through a J-Link probe on SWD. nullopt for a path
// its command language cannot take (braces or control characters).
std::optional<std::vector<std::string>> openocdArguments(const FlashTarget& target, std::string_view path,
                                                         std::string_view address = kLoadAddress);

}  // namespace zyr::binup
