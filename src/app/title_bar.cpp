#include "app/title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include "app/marquee_label.h"
#include "app/status_icons.h"
#include "zyrgs_version.h"

namespace {

// 28 x 28 matches the bar's fixed height. Without a focus policy the button leaves the keyboard
// focus where it was.
QToolButton* windowButton(const QString& name, QStyle::StandardPixmap icon, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(28, 28);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

TitleBar::TitleBar(QWidget* window) : QWidget(window), window_(window) {
    setObjectName(QStringLiteral("RzStatusBar_top"));
    setFixedHeight(28);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(4, 0, 0, 0);
    h->setSpacing(2);
    auto* icon = new QLabel(this);
    icon->setPixmap(statusIcon(status_image::AppMark).pixmap(QSize(20, 20), icon->devicePixelRatioF()));
    RzGlyphStatus1 = new QLabel(tr("ZYR科创地面站 v%1     ").arg(QLatin1String(zyr::kVersionShort)), this);
    RzGlyphStatus1->setObjectName(QStringLiteral("RzGlyphStatus1"));
    RzMarqueeStatus1 = new MarqueeLabel(this);
    RzToolButton_move = windowButton(QStringLiteral("RzToolButton_move"), QStyle::SP_ArrowUp, tr("拖动移动窗口"), this);
    RzToolButton_move->setCursor(Qt::SizeAllCursor);
    RzToolButton_min = windowButton(QStringLiteral("RzToolButton_min"), QStyle::SP_TitleBarMinButton, QString(), this);
    RzToolButton_max =
        windowButton(QStringLiteral("RzToolButton_max"), QStyle::SP_TitleBarMaxButton, tr("最大化"), this);
    RzToolButton_close =
        windowButton(QStringLiteral("RzToolButton_close"), QStyle::SP_TitleBarCloseButton, tr("关闭程序"), this);
    h->addWidget(icon);
    h->addWidget(RzGlyphStatus1);
    h->addWidget(RzMarqueeStatus1, 1);
    for (QToolButton* b : {RzToolButton_move, RzToolButton_min, RzToolButton_max, RzToolButton_close}) h->addWidget(b);

    // The window buttons act on mouse-down, the close button on a click.
    icon->installEventFilter(this);
    RzGlyphStatus1->installEventFilter(this);
    RzToolButton_move->installEventFilter(this);
    RzToolButton_min->installEventFilter(this);
    RzToolButton_max->installEventFilter(this);
    connect(RzToolButton_close, &QToolButton::clicked, window_, &QWidget::close);
}

// Returning true swallows the press, so a filtered button never reaches its own pressed state or
// clicked(); that is why the actions are here and not in connected slots.
bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton) return false;
    if (watched == RzToolButton_min) {
        window_->showMinimized();
        return true;
    }
    if (watched == RzToolButton_max) {
        if (window_->isMaximized())
            window_->showNormal();
        else
            window_->showMaximized();
        return true;
    }
    // What is left is the icon, the caption or the move button, which all drag the window.
    beginMove(e);
    return true;
}

void TitleBar::beginMove(QMouseEvent* e) {
    // The handle is null until the window has a native one; that case takes the manual route too.
    QWindow* w = window_->windowHandle();
    if (w && w->startSystemMove()) return;
    // The window system refused: follow the mouse ourselves.
    manualDrag_ = true;
    // The press may have landed on a child; the grab sends the moves and the release to this bar
    // even when the pointer leaves it.
    grabMouse();
    // Measured from the frame, since move() places the frame. A press at 500,300 on a window at
    // 400,290 stores 100,10; with the pointer at 520,310 the window goes to 420,300.
    dragOffset_ = e->globalPosition().toPoint() - window_->frameGeometry().topLeft();
}

void TitleBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) beginMove(e);
}

void TitleBar::mouseMoveEvent(QMouseEvent* e) {
    if (manualDrag_) window_->move(e->globalPosition().toPoint() - dragOffset_);
}

void TitleBar::mouseReleaseEvent(QMouseEvent*) {
    if (manualDrag_) {
        manualDrag_ = false;
        // The grab must end with the drag, or the bar would go on receiving the mouse input meant
        // for other widgets.
        releaseMouse();
    }
}
