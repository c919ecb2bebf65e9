// The user-visible texts of the Qt-free libraries: written in Chinese, the source language,
// and handed out through `uiText`, so that a front end with a translation installed (the
// window, zyrgs-cli --lang en) shows them in its language and one without shows the source.
// lupdate reads `uiText(context, source)` as it reads QCoreApplication::translate, and
// `ZYR_TEXT_NOOP(context, source)` as QT_TRANSLATE_NOOP: a table's text marked for
// translation where it is shown.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#define ZYR_TEXT_NOOP(context, source) source

namespace zyr {

// The interface language's stored and command-line spellings: "zh", "en" and "system"
// (follow the system's locale).
inline bool isLanguageCode(std::string_view code) { return code == "zh" || code == "en" || code == "system"; }

// Looks up `source` (UTF-8) in `context`; empty or unknown gives `source` itself.
using TextTranslator = std::string (*)(const char* context, const char* source);

// Installed once at start, before any thread asks for a text; nullptr takes it away.
void setTextTranslator(TextTranslator translator);

std::string uiText(const char* context, const char* source);
inline std::string uiText(const char* context, const std::string& source) { return uiText(context, source.c_str()); }

// `pattern` with %1 .. %9 replaced by the arguments (a translation may put them in another
// order); a number beyond the arguments stays as it is.
std::string textArgs(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace zyr
