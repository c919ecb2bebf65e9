#include "ui/language.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>
#include <memory>

#include "protocol/ui_text.h"

namespace zyr {

namespace {

UiLanguage gCurrent = UiLanguage::Chinese;
std::unique_ptr<QTranslator> gTranslator;

std::string translateForCore(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

void removeTranslation() {
    if (gTranslator) QCoreApplication::removeTranslator(gTranslator.get());
    gTranslator.reset();
    setTextTranslator(nullptr);
    gCurrent = UiLanguage::Chinese;
}

}  // namespace

bool isLanguageChoice(const QString& choice) { return isLanguageCode(choice.toStdString()); }

UiLanguage resolveLanguage(const QString& choice, const QLocale& system) {
    if (choice == QLatin1String("en")) return UiLanguage::English;
    if (choice == QLatin1String("system") && system.language() == QLocale::English) return UiLanguage::English;
    return UiLanguage::Chinese;
}

QString languageCode(UiLanguage language) {
    return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("zh");
}

bool installTranslation(UiLanguage language, QString* error) {
    removeTranslation();
    if (language == UiLanguage::Chinese) return true;
    auto translator = std::make_unique<QTranslator>();
    // Built into the program as a resource (see cmake/Translations.cmake).
    const QString file = QStringLiteral(":/i18n/zyrgs_en.qm");
    if (!translator->load(file)) {
        if (error) *error = QStringLiteral("cannot load the English translation %1").arg(file);
        return false;
    }
    if (!QCoreApplication::installTranslator(translator.get())) {
        if (error) *error = QStringLiteral("cannot install the English translation (no application object)");
        return false;
    }
    gTranslator = std::move(translator);
    setTextTranslator(&translateForCore);
    gCurrent = language;
    return true;
}

void installLanguageChoice(const char* program, const QString& given) {
    QString choice = !given.isEmpty() ? given : qEnvironmentVariable("ZYRGS_LANG");
    if (choice.isEmpty()) choice = QStringLiteral("zh");
    if (!isLanguageChoice(choice))
        std::fprintf(stderr, "%s: unknown language %s, using zh\n", program, qPrintable(choice));
    QString error;
    if (!installTranslation(resolveLanguage(choice), &error))
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(error));
}

UiLanguage currentLanguage() { return gCurrent; }

}  // namespace zyr
