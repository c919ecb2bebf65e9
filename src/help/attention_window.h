// TForm_attention, "特别提醒": a small tool window of notices with the download, forum and
// chat-group addresses. Every press of the button opens a further one; each lives until the
// user closes it.
#pragma once

#include <QWidget>

class TForm_attention : public QWidget {
    Q_OBJECT
public:
    // The client area is 657 × 175 pixels; the window is centred over `parent` (or the screen).
    explicit TForm_attention(QWidget* parent = nullptr);

    static constexpr int kClientWidth = 657;
    static constexpr int kClientHeight = 175;
};
