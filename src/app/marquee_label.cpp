#include "app/marquee_label.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kStepPixels = 2;
constexpr int kStepMs = 40;
}  // namespace

MarqueeLabel::MarqueeLabel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RzMarqueeStatus1"));
    setToolTip(tr("ZYR广告条"));
    setCursor(Qt::PointingHandCursor);
    // It fills its own background (the window's colour, which shows behind it anyway), so the
    // 25 steps a second repaint the banner alone, not the title bar and the window under it.
    setAutoFillBackground(true);
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &MarqueeLabel::step);
}

void MarqueeLabel::runTimer() {
    if (scroll_ != Scroll::None && isVisible())
        timer_.start();
    else
        timer_.stop();
}

void MarqueeLabel::showEvent(QShowEvent*) { runTimer(); }
void MarqueeLabel::hideEvent(QHideEvent*) { timer_.stop(); }

void MarqueeLabel::setCaption(const QString& text) {
    text_ = text;
    offset_ = 0;
    update();
}

void MarqueeLabel::setScroll(Scroll s) {
    scroll_ = s;
    offset_ = 0;
    runTimer();
    update();
}

// Laid out and measured once per caption and font, not on each of the 25 steps a second:
// laying the text out is most of a step's cost.
void MarqueeLabel::layOut() {
    if (textWidth_ >= 0 && staticText_.text() == text_ && staticFont_ == font()) return;
    staticText_.setText(text_);
    staticText_.prepare(QTransform(), font());
    staticFont_ = font();
    textWidth_ = fontMetrics().horizontalAdvance(text_);
}

void MarqueeLabel::step() {
    if (scroll_ == Scroll::None) return;
    layOut();
    const int textWidth = textWidth_;
    // Only where the text was and where it goes: the bar around it stays as it is, and the
    // title bar under it is not repainted 25 times a second.
    const QRect before(width() - offset_, 0, textWidth + 1, height());
    offset_ += kStepPixels;
    if (offset_ > width() + textWidth) offset_ = 0;
    const QRect after(width() - offset_, 0, textWidth + 1, height());
    update(before.united(after) & rect());
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int y = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    const int x = scroll_ == Scroll::None ? 4 : width() - offset_;
    layOut();
    p.setFont(font());
    p.drawStaticText(x, y - fontMetrics().ascent(), staticText_);
}

void MarqueeLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
}
