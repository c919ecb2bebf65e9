// The interface language: Chinese, the language the texts are written in, or English
// from the translation built into the programs. Qt Core only, so zyrgs-cli and the
// companions choose it the same way as the window.
#pragma once

#include <QLocale>
#include <QString>

namespace zyr {

enum class UiLanguage { Chinese, English };

// The stored and command-line spellings (zyr::isLanguageCode): zh, en and system. Anything
// else is not a choice.
bool isLanguageChoice(const QString& choice);

// "en" gives English and "zh" Chinese; "system" gives English for a locale whose language is
// English and Chinese for any other; anything unknown gives Chinese, the default.
UiLanguage resolveLanguage(const QString& choice, const QLocale& system = QLocale::system());

QString languageCode(UiLanguage language);  // "zh", "en"

// Installs the translation of `language` into the running application, for Qt's texts and
// for the Qt-free libraries' (zyr::uiText), replacing one installed before. Chinese installs
// nothing: the texts are written in it. False, with the reason in `error`, when the
// translation cannot be loaded; the interface then stays Chinese.
bool installTranslation(UiLanguage language, QString* error = nullptr);

// A program's --lang value (empty when the option was not given), else the ZYRGS_LANG
// environment variable, else zh, installed. An unknown value or a translation that cannot
// be loaded is said on standard error under `program`, and the interface stays Chinese.
void installLanguageChoice(const char* program, const QString& given);

// The language installed last (Chinese until a translation is installed).
UiLanguage currentLanguage();

}  // namespace zyr
