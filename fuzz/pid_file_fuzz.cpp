// Reads arbitrary bytes as a PID table file. Whatever is accepted must write out and read
// back as the same table; whatever is refused must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/pid_file_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto table = zyr::setup::parsePidTableJson(text, error);
    if (!table) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto again = zyr::setup::parsePidTableJson(zyr::setup::pidTableJson(*table), error);
    if (!again || *again != *table) std::abort();
    return 0;
}
