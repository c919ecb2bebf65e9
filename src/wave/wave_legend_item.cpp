#include "wave/wave_legend_item.h"

#include "protocol/number_text.h"
#include "wave/wave_curve.h"

namespace {
constexpr int kBox = 11;
constexpr int kGap = 4;
}  // namespace

WaveLegendItem::WaveLegendItem(QCPLegend* legend, WaveCurve* curve, int slot)
    : QCPAbstractLegendItem(legend), curve_(curve), slot_(slot) {}

QString WaveLegendItem::text() const {
    QString t = curve_->name();
    if (showValue_) {
        const auto& s = curve_->store();
        t += QStringLiteral("  ") +
             (s.empty() ? QStringLiteral("-") : QString::fromStdString(zyr::fixedText(s.y(s.size() - 1), 2)));
    }
    return t;
}

QRect WaveLegendItem::checkBoxRect() const {
    const QRect r = mRect;
    // Half of 11 is 5 in whole numbers, so in an entry centred at y 20 the box covers rows 15 to
    // 25.
    return QRect(r.left(), r.center().y() - kBox / 2, kBox, kBox);
}

void WaveLegendItem::draw(QCPPainter* painter) {
    const QRect box = checkBoxRect();
    painter->setPen(QPen(Qt::darkGray));
    painter->setBrush(Qt::white);
    painter->drawRect(box);
    if (curve_->visible()) {
        QPen tick(Qt::black, 2);
        painter->setPen(tick);
        painter->drawLine(QPointF(box.left() + 2, box.center().y()), QPointF(box.left() + 4.5, box.bottom() - 2));
        painter->drawLine(QPointF(box.left() + 4.5, box.bottom() - 2), QPointF(box.right() - 2, box.top() + 2));
    }
    painter->setFont(mFont);
    painter->setPen(curve_->pen().color());
    const QRect textRect(box.right() + kGap, mRect.top(), mRect.width() - kBox - kGap, mRect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

QSize WaveLegendItem::minimumOuterSizeHint() const {
    const QFontMetrics fm(mFont);
    // Room for a value so entries do not jump when values are switched on.
    const int w = kBox + kGap + fm.horizontalAdvance(curve_->name() + QStringLiteral("  -0000.00"));
    return QSize(w, std::max(fm.height() + 3, kBox)) +
           QSize(mMargins.left() + mMargins.right(), mMargins.top() + mMargins.bottom());
}
