// A receive view of the terminal pages: read-only text that received 8-bit text (system
// code page) is appended to, once per status refresh, at the end. It stays responsive
// under a flood: long runs are split into display lines and only the newest kViewMaxChars
// characters are kept (view_text_core.h). The display lines are soft: copying, dragging and
// receivedText() give the text as it arrived, without the splits.
#pragma once

#include <QPlainTextEdit>
#include <QStringDecoder>

#include "terminal/view_text_core.h"

class ReceiveView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ReceiveView(const QString& objectName, QWidget* parent = nullptr);

    // Decodes `text` (bytes that do not decode become replacement characters; a character
    // cut at the end waits for the next call), appends it in one edit at the end and trims
    // the oldest text beyond the bound. The user's caret and selection stay on their text;
    // the view follows the end only when it was scrolled to the end.
    void insertReceived(const QByteArray& text);
    // Scrolls to the bottom without inserting anything.
    void scrollToEnd();
    // Empties the view ("清除缓存").
    void clearView();
    // The text from `from` to `to` (document positions) without the soft splits; received
    // line breaks read as '\n'.
    QString receivedText(int from, int to) const;
    QString receivedText() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    void trimToBound();

    QStringDecoder decoder_{QStringDecoder::System};
    zyr::terminal::DisplayLineBreaker lineBreaker_;
};
