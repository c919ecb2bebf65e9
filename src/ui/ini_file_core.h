// The settings file's text, without Qt: how its bytes become text, the parse, lookups and
// edits, and the text written back. IniFile (ini_file.h) reads and writes the file around it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings_entries.h"

namespace zyr {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(std::string_view text);

// The bytes of a settings file as the parser takes them: a UTF-8 byte-order mark dropped.
// `utf8` is false for text that is not UTF-8: older files are in the Chinese Windows code
// page, which the caller converts to UTF-8 before parsing.
struct IniText {
    std::string_view text;
    bool utf8 = true;
};
IniText iniTextOf(std::string_view bytes);

// A parsed settings file: sections and keys in the order they were first read or set, one
// value per key, single-line values.
class IniDocument {
public:
    IniDocument();
    // Parses UTF-8 text; lines that are neither a section, a key nor a comment are skipped.
    explicit IniDocument(std::string_view utf8);
    ~IniDocument();
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    // Replaces the content with the parse of `utf8`.
    void load(std::string_view utf8);

    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    void setValue(const std::string& section, const std::string& key, const std::string& value);
    // Every (section, key, value) in file order.
    std::vector<IniEntry> entries() const;
    // As the Windows profile functions write: "[section]" and "key=value" lines with CR LF,
    // no blank lines, no byte-order mark.
    std::string text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zyr
