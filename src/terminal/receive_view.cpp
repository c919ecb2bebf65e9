#include "terminal/receive_view.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <string_view>
#include <vector>

using zyr::terminal::kViewMaxChars;

namespace {
// userState of a block that continues the previous one after a soft split.
constexpr int kContinuation = 1;
}  // namespace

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
        // Appended at the end through a cursor of its own: the user's caret and selection
        // stay on the text they were on. Each soft split starts a block marked as the
        // continuation of the one before.
        const std::vector<std::u16string_view> pieces =
            lineBreaker_.split(std::u16string_view(reinterpret_cast<const char16_t*>(decoded.utf16()), decoded.size()));
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.beginEditBlock();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                end.insertBlock();
                end.block().setUserState(kContinuation);
            }
            const std::u16string_view piece = pieces[i];
            if (!piece.empty())
                end.insertText(
                    QString(reinterpret_cast<const QChar*>(piece.data()), static_cast<qsizetype>(piece.size())));
        }
        end.endEditBlock();
        trimToBound();
    }
    if (following)
        scrollToEnd();
    else
        bar->setValue(scrolledTo);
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

QString ReceiveView::receivedText(int from, int to) const {
    QString out;
    const QTextDocument* doc = document();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        // The separator before this block lies inside the range: a received line break, or
        // nothing for a soft split.
        if (b.position() > from && b.userState() != kContinuation) out += QLatin1Char('\n');
        const int start = std::max(from, b.position()) - b.position();
        const int stop = std::min(to, b.position() + b.length() - 1) - b.position();
        if (stop > start) out += b.text().mid(start, stop - start);
    }
    return out;
}

QString ReceiveView::receivedText() const { return receivedText(0, document()->characterCount() - 1); }

QMimeData* ReceiveView::createMimeDataFromSelection() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(receivedText(c.selectionStart(), c.selectionEnd()));
    return data;
}
