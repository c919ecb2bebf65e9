#include "receive_view.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

using zyr::terminal::kViewMaxChars;

ReceiveView::ReceiveView(const QString& objectName, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Hex runs have no word boundaries; wrapping anywhere avoids a costly search for one.
    setWordWrapMode(QTextOption::WrapAnywhere);
    setUndoRedoEnabled(false);
    // Keep the caret visible in a read-only view so a click shows where text will go.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void ReceiveView::insertReceived(const QByteArray& text) {
    QString decoded = decoder_.decode(text);
    // A view scrolled to its end follows the new text, as a terminal does; one the user
    // scrolled back stays where it is.
    QScrollBar* bar = verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    const int scrolledTo = bar->value();
    if (!decoded.isEmpty()) {
        // More than the view keeps: only the newest part is worth laying out.
        if (static_cast<std::size_t>(decoded.size()) > kViewMaxChars) {
            decoded = decoded.right(static_cast<qsizetype>(kViewMaxChars));
            clear();
            lineBreaker_.reset();
        }
        const std::u16string broken = lineBreaker_.apply(
            std::u16string_view(reinterpret_cast<const char16_t*>(decoded.utf16()), decoded.size()));
        // Appended at the end through a cursor of its own: the user's caret and selection
        // stay on the text they were on.
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(QString::fromStdU16String(broken));
        trimToBound();
    }
    if (following) scrollToEnd();
    else bar->setValue(scrolledTo);
}

void ReceiveView::scrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

void ReceiveView::clearView() {
    clear();
    lineBreaker_.reset();
}

void ReceiveView::trimToBound() {
    QTextDocument* doc = document();
    const qsizetype chars = doc->characterCount() - 1;
    if (static_cast<std::size_t>(chars) <= kViewMaxChars) return;
    // Remove whole display lines from the top, at least the excess.
    const int excess = static_cast<int>(chars - static_cast<qsizetype>(kViewMaxChars));
    const QTextBlock last = doc->findBlock(excess);
    const int cut = last.isValid() && last.next().isValid() ? last.position() + last.length() : excess;
    QTextCursor head(doc);
    head.setPosition(0);
    head.setPosition(std::min(cut, static_cast<int>(chars)), QTextCursor::KeepAnchor);
    head.removeSelectedText();
}
