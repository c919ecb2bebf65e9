#include "app/status_bar.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "app/status_icons.h"
#include "protocol/number_text.h"
#include "protocol/station.h"

GlyphStatus::GlyphStatus(const QString& objectName, int image, const QString& caption, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(objectName);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(20, 20));
    setText(caption);
    setImage(image);
}

void GlyphStatus::setImage(int index) {
    // statusIcon() paints seven pictures for one icon, so an unchanged index returns early;
    // refresh() asks for the same image on most ticks. image_ starts at -1, which is no image's
    // index, so the constructor's call gets through.
    if (index == image_) return;
    image_ = index;
    setIcon(statusIcon(index));
}

QString voltageText(float volts) {
    return QString::fromStdString(zyr::fixedText(static_cast<double>(volts), 2)) + QStringLiteral("V");
}

// Works on a copy, since replace() changes the string in place. Text without a carriage return
// comes back unchanged.
QString twoLineText(const QString& withCarriageReturn) {
    QString s = withCarriageReturn;
    return s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RzStatusBar_bottom"));
    setFixedHeight(kHeight);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(4);
    btn_groundcontrol = new QPushButton(tr("航线规划"), this);
    btn_groundcontrol->setObjectName(QStringLiteral("btn_groundcontrol"));
    RzGlyphStatus_armed =
        new GlyphStatus(QStringLiteral("RzGlyphStatus_armed"), status_image::Locked, tr("锁定"), this);
    RzGlyphStatus_votage =
        new GlyphStatus(QStringLiteral("RzGlyphStatus_votage"), status_image::Battery, QStringLiteral("0.0V"), this);
    RzGlyphStatus8 = new GlyphStatus(QStringLiteral("RzGlyphStatus8"), status_image::Gps, QStringLiteral("GPS"), this);
    RzLabel_sta_gps = new QLabel(QStringLiteral("STA:\nSvNo:10"), this);
    RzLabel_sta_gps->setObjectName(QStringLiteral("RzLabel_sta_gps"));
    for (QWidget* w : std::initializer_list<QWidget*>{btn_groundcontrol, RzGlyphStatus_armed, RzGlyphStatus_votage,
                                                      RzGlyphStatus8, RzLabel_sta_gps})
        h->addWidget(w);
    h->addStretch(1);

    btn_clear = new QPushButton(statusIcon(status_image::Clear), tr("清除缓存"), this);
    btn_clear->setObjectName(QStringLiteral("btn_clear"));
    RzGlyphStatus_dataerror =
        new GlyphStatus(QStringLiteral("RzGlyphStatus_dataerror"), status_image::DataGood, tr("误码"), this);
    RzLabel_rxtx = new QLabel(QStringLiteral("RX:0\nTX:0"), this);
    RzLabel_rxtx->setObjectName(QStringLiteral("RzLabel_rxtx"));
    RzLabel_rxtx->setMinimumWidth(90);
    RzGlyphStatus_sta_link =
        new GlyphStatus(QStringLiteral("RzGlyphStatus_sta_link"), status_image::LinkIdle, tr("链接状态"), this);
    RzGlyphStatus_sta_link->setToolTip(tr("1秒钟内有数据被接收到则判断为链接正常"));
    RzLabel_linktype = new QLabel(QStringLiteral("COM:#\nBAUD:#"), this);
    RzLabel_linktype->setObjectName(QStringLiteral("RzLabel_linktype"));
    RzLabel_linktype->setMinimumWidth(130);
    btn_link = new QPushButton(statusIcon(status_image::LinkButtonClosed), tr("打开连接"), this);
    btn_link->setObjectName(QStringLiteral("btn_link"));
    RzToolButton_help = new QToolButton(this);
    RzToolButton_help->setObjectName(QStringLiteral("RzToolButton_help"));
    RzToolButton_help->setText(QStringLiteral("?"));
    // F1 presses the button from anywhere in the window, as desktop programs do; the button
    // shows the press and the tooltip names the key.
    RzToolButton_help->setShortcut(QKeySequence(Qt::Key_F1));
    RzToolButton_help->setToolTip(
        tr("帮助提示 (%1)").arg(RzToolButton_help->shortcut().toString(QKeySequence::NativeText)));
    for (QWidget* w :
         std::initializer_list<QWidget*>{btn_clear, RzGlyphStatus_dataerror, RzLabel_rxtx, RzGlyphStatus_sta_link,
                                         RzLabel_linktype, btn_link, RzToolButton_help})
        h->addWidget(w);

    // Two text lines and the buttons fit the bar's 28 pixels: the two-line labels use a
    // compact 11-pixel font with tight line spacing, the buttons take the bar's inner height.
    QFont compact = font();
    compact.setPixelSize(11);
    for (QLabel* l : {RzLabel_sta_gps, RzLabel_rxtx, RzLabel_linktype}) {
        l->setFont(compact);
        l->setContentsMargins(0, 0, 0, 0);
    }
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) b->setMaximumHeight(kHeight);
}

void StatusBar::setLinkType(const QString& twoLines) { RzLabel_linktype->setText(twoLineText(twoLines)); }

void StatusBar::refresh(zyr::Station& st, int intervalMs) {
    // 1. Link light, evaluated every half second whatever the interval.
    tim_item1_cnt += 1;
    const int fps = 1000 / std::max(1, intervalMs);
    const int n = static_cast<int>(std::lround(fps / 2.0));
    if (tim_item1_cnt >= n) {
        tim_item1_cnt = 0;
        RzGlyphStatus_sta_link->setImage(st.LINK_STA != 0 ? status_image::LinkActive : status_image::LinkIdle);
        st.LINK_STA = 0;
    }
    // 2. Data error light (its caption stays).
    RzGlyphStatus_dataerror->setImage(st.DATA_ERROR ? status_image::DataError : status_image::DataGood);
    // 3. Counters.
    RzLabel_rxtx->setText(QStringLiteral("RX:%1\nTX:%2").arg(st.RX_Count).arg(st.TX_Count.load()));
    // 4. Armed state.
    RzGlyphStatus_armed->setImage(st.snap.FLY_ARMED ? status_image::Armed : status_image::Locked);
    RzGlyphStatus_armed->setText(st.snap.FLY_ARMED ? tr("解锁") : tr("锁定"));
    // 5. Voltage.
    RzGlyphStatus_votage->setText(voltageText(st.snap.PLANE_VOTAGE));
}
