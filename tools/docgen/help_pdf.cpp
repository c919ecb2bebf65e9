// zyrgs-helppdf: renders one help text (Markdown) to a PDF at build time.
//
//   zyrgs-helppdf --font FONTFILE [--lang en] INPUT.md OUTPUT.pdf
//
// With --lang en the program's own text in the PDF (its creator entry) is the English one,
// from the program's English translation; the document's text is the INPUT's.
//
// The font file is loaded into the program and set as the document's font, so every
// glyph (Chinese included) is drawn from it and embedded in the PDF; the result does not
// depend on the fonts of the machine that opens it. A4, 15 mm margins.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

#include "ui/language.h"

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "zyrgs-helppdf: %s\n", qPrintable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString usage = QStringLiteral("usage: zyrgs-helppdf --font FONTFILE [--lang en] INPUT.md OUTPUT.pdf");
    QString fontFile;
    bool english = false;
    while (args.size() >= 2 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--font"))
            fontFile = value;
        else if (option == QLatin1String("--lang") && (value == QLatin1String("en") || value == QLatin1String("zh")))
            english = value == QLatin1String("en");
        else
            return fail(usage);
    }
    if (args.size() != 2 || fontFile.isEmpty()) return fail(usage);
    if (english) {
        QString error;
        if (!zyr::installTranslation(zyr::UiLanguage::English, &error)) return fail(error);
    }
    const QString input = args.at(0);
    const QString output = args.at(1);

    const int fontId = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (fontId < 0 || families.isEmpty()) return fail(QStringLiteral("cannot load the font %1").arg(fontFile));

    QFile in(input);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1: %2").arg(input, in.errorString()));
    const QString markdown = QString::fromUtf8(in.readAll());
    if (markdown.trimmed().isEmpty()) return fail(QStringLiteral("%1 is empty").arg(input));

    QTextDocument doc;
    QFont font(families.first());
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    // Headings keep the body's family; tables get a visible grid.
    doc.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; } th, td { padding: 3px; }"));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

    // The first heading is the document's title.
    QString title = QFileInfo(output).completeBaseName();
    for (const QString& line : markdown.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("# "))) {
            title = line.mid(2).trimmed();
            break;
        }

    QPdfWriter writer(output);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::translate("HelpPdf", "ZYR科创地面站"));
    doc.print(&writer);
    if (QFileInfo(output).size() <= 0) return fail(QStringLiteral("nothing written to %1").arg(output));
    return 0;
}
