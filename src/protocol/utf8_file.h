// Files named by UTF-8 paths, opened the same way on every system. On Windows a char*
// name handed to fopen is read in the ANSI code page, so a file under a Chinese user
// folder (the desktop, where CSV files go by default) could not be opened: there the name
// is converted to the wide form the system takes. Elsewhere the name is used as it is.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace zyr {

inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::FILE* openFileUtf8(const std::string& utf8Path, const char* mode) {
#ifdef _WIN32
    std::wstring wideMode;
    for (const char* m = mode; *m; ++m) wideMode += static_cast<wchar_t>(*m);
    return ::_wfopen(pathFromUtf8(utf8Path).c_str(), wideMode.c_str());
#else
    return std::fopen(utf8Path.c_str(), mode);
#endif
}

}  // namespace zyr
