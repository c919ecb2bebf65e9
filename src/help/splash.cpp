#include "help/splash.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

const QString TForm_load::kSiteUrl = QStringLiteral("https://www.zyr-gs.example/");
const QString TForm_load::kForumUrl = QStringLiteral("https://bbs.zyr-gs.example/");
const QString TForm_load::kShopUrl = QStringLiteral("https://shop.zyr-gs.example/");

namespace {

// Translated where they are shown: the translator is installed after these exist.
const char* const kLoading = QT_TRANSLATE_NOOP("TForm_load", "正在载入...");
const char* const kEnter = QT_TRANSLATE_NOOP("TForm_load", "进入地面站");

}  // namespace

// ------------------------------------------------------------------------------------------
// HoverLabel

HoverLabel::HoverLabel(const QString& objectName, const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    // Asks Qt to repaint the label when the pointer enters or leaves.
    setAttribute(Qt::WA_Hover);
    setColor(normalColor());
}

QColor HoverLabel::normalColor() { return QColor(235, 240, 245); }
QColor HoverLabel::hoverColor() { return QColor(30, 230, 162); }
QColor HoverLabel::color() const { return color_; }

void HoverLabel::setColor(const QColor& c) {
    color_ = c;
    // The colour goes through the style sheet as "#rrggbb", so QColor(235, 240, 245) becomes
    // "#ebf0f5" and any alpha is dropped.
    setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.name()));
}

void HoverLabel::enterEvent(QEnterEvent* event) {
    setColor(hoverColor());
    QLabel::enterEvent(event);
}

void HoverLabel::leaveEvent(QEvent* event) {
    setColor(normalColor());
    QLabel::leaveEvent(event);
}

// The press is the text's own (not the start of dragging the window), so the release
// comes back here.
void HoverLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void HoverLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the text and released outside does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    // Still valid after a click that closed the window, because delete-on-close defers the
    // deletion to the event loop.
    QLabel::mouseReleaseEvent(event);
}

// ------------------------------------------------------------------------------------------
// SplashPanel

SplashPanel::SplashPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnl_load"));
    // Leaves the corners outside the rounded frame see-through.
    setAttribute(Qt::WA_TranslucentBackground);
}

// Like the other setters, just stores and calls update(); Qt merges several such requests into one
// repaint, so properties animated together cost one drawing.
void SplashPanel::setTurn(qreal degrees) {
    turn_ = degrees;
    update();
}
void SplashPanel::setHeadlineX(qreal x) {
    headlineX_ = x;
    update();
}
void SplashPanel::setSecondOpacity(qreal o) {
    secondOpacity_ = o;
    update();
}
void SplashPanel::setBrandOpacity(qreal o) {
    brandOpacity_ = o;
    update();
    // TForm_load passes this value on to the effects of the link labels, which are child widgets
    // and not part of this painting.
    emit brandOpacityChanged(o);
}

void SplashPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Turned about the horizontal axis through the panel's middle, in perspective.
    const QPointF c = rect().center();
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(turn_, Qt::XAxis);
    turn.translate(-c.x(), -c.y());
    p.setTransform(turn);

    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath frame;
    frame.addRoundedRect(r, 14, 14);
    QLinearGradient bg(r.topLeft(), r.bottomRight());
    bg.setColorAt(0, QColor(16, 38, 66));
    bg.setColorAt(1, QColor(8, 96, 120));
    p.fillPath(frame, bg);
    p.setPen(QPen(QColor(30, 230, 162, 160), 2));
    p.drawPath(frame);
    p.setClipPath(frame);

    // Headline.
    QFont big = font();
    big.setPixelSize(38);
    big.setBold(true);
    p.setFont(big);
    p.setPen(Qt::white);
    p.drawText(QPointF(headlineX_, 78), tr("ZYR科创地面站"));
    QFont sub = font();
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(190, 220, 235));
    p.drawText(QPointF(headlineX_ + 2, 106), tr("飞控 · 数传 · 无线定位 调试助手"));

    // Second picture: a quadcopter seen from above.
    if (secondOpacity_ > 0) {
        p.save();
        p.setOpacity(secondOpacity_);
        const QPointF q(460, 150);
        p.setPen(QPen(QColor(200, 230, 240), 5, Qt::SolidLine, Qt::RoundCap));
        const double arm = 62;
        for (int k = 0; k < 4; ++k) {
            const double a = (45 + 90 * k) * std::numbers::pi / 180;
            const QPointF tip = q + QPointF(arm * std::cos(a), arm * std::sin(a));
            p.drawLine(q, tip);
            p.save();
            p.setPen(QPen(QColor(30, 230, 162), 2));
            p.setBrush(QColor(30, 230, 162, 50));
            p.drawEllipse(tip, 26, 26);
            p.restore();
        }
        p.setBrush(QColor(16, 38, 66));
        p.drawRoundedRect(QRectF(q.x() - 20, q.y() - 20, 40, 40), 8, 8);
        p.restore();
    }

    // Brand picture.
    if (brandOpacity_ > 0) {
        p.save();
        p.setOpacity(brandOpacity_);
        QFont brand = font();
        brand.setPixelSize(58);
        brand.setBold(true);
        brand.setItalic(true);
        p.setFont(brand);
        p.setPen(QColor(30, 230, 162));
        p.drawText(QPointF(28, 196), QStringLiteral("ZYR"));
        p.restore();
    }
}

// ------------------------------------------------------------------------------------------
// TForm_load

TForm_load::TForm_load(const Timings& timings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen),
      openUrl([](const QString& url) { QDesktopServices::openUrl(QUrl(url)); }),
      timings_(timings) {
    setObjectName(QStringLiteral("Form_load"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);

    panel_ = new SplashPanel(this);
    panel_->setGeometry(rect());

    // Foot of the panel: the entry text on the right, the link texts on the left.
    lbl_enter =
        new HoverLabel(QStringLiteral("lbl_enter"), QCoreApplication::translate("TForm_load", kLoading), panel_);
    QFont enterFont = lbl_enter->font();
    enterFont.setPixelSize(20);
    enterFont.setBold(true);
    lbl_enter->setFont(enterFont);
    lbl_site = new HoverLabel(QStringLiteral("lbl_site"), tr("ZYR官网"), panel_);
    lbl_forum = new HoverLabel(QStringLiteral("lbl_forum"), tr("ZYR论坛"), panel_);
    lbl_shop = new HoverLabel(QStringLiteral("lbl_shop"), tr("ZYR淘宝"), panel_);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(28, 0, 28, 22);
    foot->setSpacing(18);
    for (HoverLabel* l : {lbl_site, lbl_forum, lbl_shop}) {
        foot->addWidget(l);
        auto* effect = new QGraphicsOpacityEffect(l);
        effect->setOpacity(0);
        l->setGraphicsEffect(effect);
        linkEffects_ << effect;
        l->setVisible(false);
    }
    foot->addStretch(1);
    foot->addWidget(lbl_enter);
    lbl_enter->setVisible(false);
    auto* v = new QVBoxLayout(panel_);
    v->setContentsMargins(0, 0, 0, 0);
    v->addStretch(1);
    v->addLayout(foot);

    connect(lbl_enter, &HoverLabel::clicked, this, &QWidget::close);
    connect(lbl_site, &HoverLabel::clicked, this, [this] { openUrl(kSiteUrl); });
    connect(lbl_forum, &HoverLabel::clicked, this, [this] { openUrl(kForumUrl); });
    connect(lbl_shop, &HoverLabel::clicked, this, [this] { openUrl(kShopUrl); });
    connect(panel_, &SplashPanel::brandOpacityChanged, this, &TForm_load::setBrandOpacity);

    // The sequence: turn (with the headline starting after its delay), then the second
    // picture, then the brand picture with the texts.
    panel_->setHeadlineX(kHeadlineStartX);
    auto* turn = new QPropertyAnimation(panel_, "turn");
    turn->setDuration(timings_.turn);
    turn->setStartValue(90.0);
    turn->setEndValue(0.0);
    turn->setEasingCurve(QEasingCurve::OutCubic);
    auto* slide = new QSequentialAnimationGroup;
    slide->addPause(timings_.delay);
    auto* headline = new QPropertyAnimation(panel_, "headlineX");
    headline->setDuration(timings_.headline);
    headline->setStartValue(qreal(kHeadlineStartX));
    headline->setEndValue(qreal(SplashPanel::kHeadlineEndX));
    headline->setEasingCurve(QEasingCurve::OutQuad);
    slide->addAnimation(headline);
    auto* opening = new QParallelAnimationGroup;
    opening->addAnimation(turn);
    opening->addAnimation(slide);
    auto* second = new QPropertyAnimation(panel_, "secondOpacity");
    second->setDuration(timings_.second);
    second->setStartValue(0.0);
    second->setEndValue(1.0);
    auto* brand = new QPropertyAnimation(panel_, "brandOpacity");
    brand->setDuration(timings_.brand);
    brand->setStartValue(0.0);
    brand->setEndValue(1.0);
    connect(brand, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State now) {
        if (now != QAbstractAnimation::Running || finished_) return;
        lbl_enter->setText(QCoreApplication::translate("TForm_load", kLoading));
        lbl_enter->setVisible(true);
        for (HoverLabel* l : {lbl_site, lbl_forum, lbl_shop}) l->setVisible(true);
    });
    sequence_ = new QSequentialAnimationGroup(this);
    sequence_->addAnimation(opening);
    sequence_->addAnimation(second);
    sequence_->addAnimation(brand);
    connect(sequence_, &QAbstractAnimation::finished, this, [this] {
        finished_ = true;
        // Shown here too: a busy event loop may pass the brand step within one tick.
        for (HoverLabel* l : {lbl_site, lbl_forum, lbl_shop, lbl_enter}) l->setVisible(true);
        setBrandOpacity(1);
        lbl_enter->setText(QCoreApplication::translate("TForm_load", kEnter));
        if (timings_.linger >= 0) linger_->start();
        emit animationFinished();
    });
    // Closes itself once the pointer is not over it; checked again while it is.
    linger_ = new QTimer(this);
    linger_->setObjectName(QStringLiteral("tim_linger"));
    linger_->setSingleShot(true);
    linger_->setInterval(std::max(timings_.linger, 0));
    connect(linger_, &QTimer::timeout, this, [this] {
        if (frameGeometry().contains(QCursor::pos()))
            linger_->start();
        else
            close();
    });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm_load::~TForm_load() = default;

void TForm_load::start() {
    // Every show event comes through here, so hiding and showing the window again does not replay
    // the sequence.
    if (started_) return;
    started_ = true;
    sequence_->start();
}

bool TForm_load::finished() const { return finished_; }

void TForm_load::setBrandOpacity(qreal opacity) {
    for (QGraphicsOpacityEffect* e : linkEffects_) e->setOpacity(opacity);
}

void TForm_load::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void TForm_load::closeEvent(QCloseEvent* event) {
    // Stops the animations first, so they change nothing more while the window waits to be
    // deleted.
    sequence_->stop();
    QWidget::closeEvent(event);
    // Sent from within the close event, when the window still exists, so a directly connected
    // receiver can still use it.
    emit closed();
}

// The panel is dragged with the mouse.
void TForm_load::mousePressEvent(QMouseEvent* event) {
    // Keeps the pointer's distance from the window's corner: a window at (200, 100) pressed at
    // (250, 130) stores (50, 30), and moving the pointer to (300, 150) then puts the window at
    // (250, 120).
    if (event->button() == Qt::LeftButton) dragFrom_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TForm_load::mouseMoveEvent(QMouseEvent* event) {
    // A move event reports no single button, so the set of held buttons is tested instead.
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragFrom_);
}
