// The title bar's banner: a line of text that either stands still or scrolls from right to
// left by a few pixels on every step.
#pragma once

#include <QFont>
#include <QStaticText>
#include <QTimer>
#include <QWidget>

class MarqueeLabel : public QWidget {
    Q_OBJECT
public:
    enum class Scroll { None, RightToLeft };

    explicit MarqueeLabel(QWidget* parent = nullptr);

    void setCaption(const QString& text);
    QString caption() const { return text_; }
    void setScroll(Scroll s);
    Scroll scroll() const { return scroll_; }
    int offset() const { return offset_; }
    // True while the text steps (scrolling, and the banner can be seen).
    bool stepping() const { return timer_.isActive(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    // The steps run only while the banner can be seen: a hidden or minimised window costs
    // nothing for it.
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void step();
    void runTimer();
    void layOut();
    QString text_;
    Scroll scroll_ = Scroll::RightToLeft;
    int offset_ = 0;  // pixels the text has moved left from the right edge
    QTimer timer_;
    QStaticText staticText_;  // the caption laid out for staticFont_
    QFont staticFont_;
    int textWidth_ = -1;  // its width; -1 before the first layout
};
