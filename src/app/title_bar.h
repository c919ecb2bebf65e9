// The custom title bar of the borderless main window: the title glyph and caption, the
// scrolling banner, and the move, minimise, maximise and close buttons. Dragging the bar,
// the glyph or the move button moves the window through the window system.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class MarqueeLabel;

class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* window);

    QLabel* RzGlyphStatus1 = nullptr;
    MarqueeLabel* RzMarqueeStatus1 = nullptr;
    QToolButton* RzToolButton_move = nullptr;
    QToolButton* RzToolButton_min = nullptr;
    QToolButton* RzToolButton_max = nullptr;
    QToolButton* RzToolButton_close = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void beginMove(QMouseEvent* e);
    QWidget* window_;
    QPoint dragOffset_;  // used only where the window system cannot move the window itself
    bool manualDrag_ = false;
};
