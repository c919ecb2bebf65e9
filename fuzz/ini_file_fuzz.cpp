// Reads arbitrary bytes as a settings file, as every page's INI file does. Whatever parses
// must write back as text that parses to the same entries, and every entry must look up
// to its own value; the settings codecs' number reader must take any value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/ini_file_core.h"
#include "ui/settings_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zyr::IniText text = zyr::iniTextOf(bytes);
    if (text.text.size() > bytes.size()) std::abort();
    // Text from the Chinese code page is converted by the caller; the parser takes what it gets.
    const zyr::IniDocument doc(text.text);
    const auto entries = doc.entries();
    for (const zyr::IniEntry& e : entries) {
        const auto v = doc.value(e.section, e.key);
        if (!v || *v != e.value) std::abort();
        (void)zyr::parseIniInteger(e.value);
    }
    const zyr::IniDocument again(doc.text());
    if (again.entries() != entries) std::abort();
    return 0;
}
