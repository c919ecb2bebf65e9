#include "ui/ini_file_core.h"

#include <SimpleIni.h>

#include <cstdint>

namespace zyr {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < n) {
        const unsigned char c = at(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned char cc = at(i + k);
            if ((cc & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

IniText iniTextOf(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return {bytes, isValidUtf8(bytes)};
}

struct IniDocument::Impl {
    CSimpleIniA ini{true, false, false};  // UTF-8, unique keys, single-line values
    Impl() { ini.SetSpaces(false); }
};

IniDocument::IniDocument() : d(std::make_unique<Impl>()) {}

IniDocument::IniDocument(std::string_view utf8) : IniDocument() { load(utf8); }

void IniDocument::load(std::string_view utf8) {
    d->ini.Reset();
    // A section line without its "]" is dropped: the parser would otherwise run the name on
    // into the next lines and take them with it.
    // The parser drops a byte-order mark of its own: done here, so the line checks see
    // the first line as the parser does.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    std::string clean;
    clean.reserve(utf8.size());
    std::size_t from = 0;
    while (from < utf8.size()) {
        std::size_t end = utf8.find_first_of("\r\n", from);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = utf8.substr(from, end - from);
        const std::size_t first = line.find_first_not_of(" \t");
        const bool brokenSection =
            first != std::string_view::npos && line[first] == '[' && line.find(']', first) == std::string_view::npos;
        if (!brokenSection) clean.append(line);
        while (end < utf8.size() && (utf8[end] == '\r' || utf8[end] == '\n')) clean += utf8[end++];
        from = end;
    }
    if (!clean.empty()) d->ini.LoadData(clean.data(), clean.size());
}

IniDocument::~IniDocument() = default;

std::optional<std::string> IniDocument::value(const std::string& section, const std::string& key) const {
    const char* v = d->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!v) return std::nullopt;
    return std::string(v);
}

void IniDocument::setValue(const std::string& section, const std::string& key, const std::string& value) {
    d->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
}

std::vector<IniEntry> IniDocument::entries() const {
    std::vector<IniEntry> out;
    CSimpleIniA::TNamesDepend sections;
    d->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        d->ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        for (const auto& key : keys)
            out.push_back({section.pItem, key.pItem, d->ini.GetValue(section.pItem, key.pItem, "")});
    }
    return out;
}

std::string IniDocument::text() const {
    std::string out;
    CSimpleIniA::TNamesDepend sections;
    d->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        out += '[';
        out += section.pItem;
        out += "]\r\n";
        CSimpleIniA::TNamesDepend keys;
        d->ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        for (const auto& key : keys) {
            out += key.pItem;
            out += '=';
            out += d->ini.GetValue(section.pItem, key.pItem, "");
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace zyr
