#include "state/attitude_indicator.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "protocol/number_text.h"
#include "state/horizon_core.h"
#include "state/state_core.h"

namespace {

QString number(double v) { return QString::fromStdString(zyr::fixedText(v, 2)); }

// A caption over a value, for the corner readouts; the dark box under them is drawn first.
void readoutText(QPainter& p, const QRectF& box, const QString& caption, const QString& value, double unit) {
    QFont f = p.font();
    f.setPixelSize(std::max(6, int(box.height() * 0.36)));
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(170, 220, 255));
    p.drawText(box.adjusted(0, unit * 0.4, 0, -box.height() / 2), Qt::AlignCenter, caption);
    f.setBold(true);
    f.setPixelSize(std::max(6, int(box.height() * 0.42)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(0, box.height() / 2 - unit * 0.6, 0, 0), Qt::AlignCenter, value);
}

}  // namespace

AttitudeIndicator::AttitudeIndicator(QWidget* parent) : QWidget(parent) {
    setMinimumSize(40, 40);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted: the parent's stay as they are
}

void AttitudeIndicator::setRoll(double d) {
    // An unchanged value requests no repaint, so a caller may set it on each tick of a timer at
    // little cost. The same holds for the other setters.
    if (d != roll_) roll_ = d, update();
}
void AttitudeIndicator::setPitch(double d) {
    if (d != pitch_) pitch_ = d, update();
}
void AttitudeIndicator::setCourse(double d) {
    if (d != course_) course_ = d, update();
}
void AttitudeIndicator::setSkyColor(const QColor& c) {
    if (c != sky_) sky_ = c, update();
}

// The face's geometry: its centre, its radius and one unit, a hundredth of the face.
struct AttitudeIndicator::Face {
    QPointF c;
    double r;
    double u;
    double side;
    // The face's square with a pixel to spare, on whole pixels: the horizon fills it, and a
    // clip that is not on whole pixels would clip row by row.
    QRect square() const { return QRectF(c.x() - r - 1, c.y() - r - 1, 2 * r + 2, 2 * r + 2).toAlignedRect(); }
};

AttitudeIndicator::Face AttitudeIndicator::face() const {
    const double side = std::min(width(), height());
    const double u = side / 100.0;
    return {QPointF(width() / 2.0, height() / 2.0), side / 2 - 2 * u, u, side};
}

void AttitudeIndicator::resizeEvent(QResizeEvent*) { case_ = QPixmap(); }

void AttitudeIndicator::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) case_ = QPixmap();
    QWidget::changeEvent(event);
}

// The background around the face, the bezel, the roll scale and the aircraft symbol, with a
// transparent hole where the face is.
const QPixmap& AttitudeIndicator::caseLayer() {
    const qreal dpr = devicePixelRatioF();
    if (!case_.isNull() && case_.devicePixelRatio() == dpr) return case_;
    case_ = QPixmap((QSizeF(size()) * dpr).toSize());
    case_.setDevicePixelRatio(dpr);
    // Filled transparent first, so the pixmap has an alpha channel: filled with an opaque
    // colour it has none, and the hole cleared below would be black over the horizon.
    case_.fill(Qt::transparent);
    QPainter p(&case_);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size())), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::Antialiasing);
    const Face f = face();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(34, 36, 40));
    p.drawEllipse(f.c, f.side / 2, f.side / 2);
    // The face: cleared, with a soft edge, so the horizon under it shows.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    p.drawEllipse(f.c, f.r, f.r);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.translate(f.c);
    drawRollScale(p, f);
    drawAircraftSymbol(p, f);
    return case_;
}

void AttitudeIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Face f = face();
    if (f.side < 10) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Only the face's square gets the horizon; the case laid over it covers the rest.
    p.save();
    p.setClipRect(f.square());
    drawHorizon(p, f);
    p.restore();
    p.drawPixmap(0, 0, caseLayer());
    drawReadouts(p, f);
}

// Horizon, pitch ladder and sky pointer: they turn with the aircraft. The case layer drawn
// after them hides what lies outside the face. Sky, ground and horizon line are filled into
// an image of the face's square (see horizon_core.h); the ladder and the pointer are drawn.
void AttitudeIndicator::drawHorizon(QPainter& p, const Face& face) const {
    const double r = face.r, u = face.u;
    const double pxPerDeg = r / 35.0;  // +/-35 degrees of pitch fill the face
    const double pitchPx = std::clamp(pitch_, -90.0, 90.0) * pxPerDeg;
    const QRect square = face.square();
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (QSizeF(square.size()) * dpr).toSize();
    if (horizon_.size() != pixels) horizon_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    horizon_.setDevicePixelRatio(dpr);
    zyr::state::HorizonPicture h;
    h.width = pixels.width();
    h.height = pixels.height();
    h.left = square.left() - face.c.x();
    h.top = square.top() - face.c.y();
    h.scale = dpr;
    h.rollDegrees = roll_;
    h.pitchOffset = pitchPx;
    h.reach = face.side * 2;
    h.skyFar = sky_.darker(160).rgb();
    h.skyNear = sky_.lighter(115).rgb();
    h.groundNear = QColor(150, 96, 48).rgb();
    h.groundFar = QColor(70, 42, 20).rgb();
    h.line = QColor(Qt::white).rgb();
    h.lineWidth = std::max(1.0, 0.6 * u);
    zyr::state::fillHorizon(h, reinterpret_cast<uint32_t*>(horizon_.bits()), horizon_.bytesPerLine() / 4);
    p.drawImage(square.topLeft(), horizon_);

    p.save();
    p.translate(face.c);
    p.rotate(-roll_);
    drawPitchLadder(p, face, pxPerDeg, pitchPx);
    // Sky pointer under the roll scale.
    QPolygonF pointer;
    pointer << QPointF(0, -r + 9 * u) << QPointF(-3.2 * u, -r + 14 * u) << QPointF(3.2 * u, -r + 14 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(pointer);
    p.restore();
}

// Rungs every 5 degrees within 40 degrees of the current pitch, numbered every 10.
void AttitudeIndicator::drawPitchLadder(QPainter& p, const Face& face, double pxPerDeg, double pitchPx) const {
    const double u = face.u;
    QFont f = font();
    f.setPixelSize(std::max(6, int(4.2 * u)));
    f.setBold(true);
    p.setFont(f);
    // Rounds down to a multiple of 5 so that the rungs stay on whole marks as pitch changes: a
    // pitch of 12 starts at -30 and ends at 50.
    const int first = int(std::floor((pitch_ - 40) / 5.0)) * 5;
    for (int deg = first; deg <= pitch_ + 40; deg += 5) {
        // Zero is skipped because the horizon line already marks it, and no rung lies beyond the
        // vertical.
        if (deg == 0 || deg < -90 || deg > 90) continue;
        // The rung equal to the current pitch lands on the centre: at 4 pixels per degree and
        // pitch 10, its y is 40 - 40 = 0.
        const double y = pitchPx - deg * pxPerDeg;
        const double half = (deg % 10 == 0) ? 14 * u : 7 * u;
        p.setPen(QPen(Qt::white, std::max(1.0, 0.45 * u)));
        p.drawLine(QPointF(-half, y), QPointF(half, y));
        if (deg % 10 == 0) {
            const QString t = QString::number(std::abs(deg));
            p.drawText(QRectF(-half - 12 * u, y - 3 * u, 11 * u, 6 * u), Qt::AlignRight | Qt::AlignVCenter, t);
            p.drawText(QRectF(half + u, y - 3 * u, 11 * u, 6 * u), Qt::AlignLeft | Qt::AlignVCenter, t);
        }
    }
}

// Roll scale, fixed to the case: ticks at 10, 20, 30, 45 and 60 degrees each side. The
// painter's origin is the face's centre.
void AttitudeIndicator::drawRollScale(QPainter& p, const Face& face) const {
    const double r = face.r, u = face.u;
    for (int deg : {-60, -45, -30, -20, -10, 10, 20, 30, 45, 60}) {
        p.save();
        // Each tick is drawn at the top and turned into place, so the rotation must be undone
        // before the next one. Ticks at 30 and 60 are long; 45 is not a multiple of 30 and stays
        // short.
        p.rotate(deg);
        const bool major = deg % 30 == 0;
        p.setPen(QPen(Qt::white, std::max(1.0, (major ? 0.8 : 0.5) * u)));
        p.drawLine(QPointF(0, -r + 0.5 * u), QPointF(0, -r + (major ? 7 : 4.5) * u));
        p.restore();
    }
    QPolygonF zero;
    zero << QPointF(0, -r + 8 * u) << QPointF(-3 * u, -r + 1.5 * u) << QPointF(3 * u, -r + 1.5 * u);
    p.setBrush(QColor(255, 200, 0));
    p.setPen(Qt::NoPen);
    p.drawPolygon(zero);
    p.setPen(QPen(Qt::white, std::max(1.0, 0.5 * u)));
    p.setBrush(Qt::NoBrush);
    // Arc angles count in sixteenths of a degree, anticlockwise from three o'clock. From 30 over
    // 120 degrees the arc ends exactly at the outer ticks, 60 degrees either side of the top.
    p.drawArc(QRectF(-r + 0.5 * u, -r + 0.5 * u, 2 * r - u, 2 * r - u), 30 * 16, 120 * 16);
}

// The fixed aircraft symbol: two outlined wings and a centre dot. The painter's origin is
// the face's centre.
void AttitudeIndicator::drawAircraftSymbol(QPainter& p, const Face& face) const {
    const double u = face.u;
    const QColor symbol(255, 200, 0);
    // The wings are stroked twice, first wide and dark, then narrower in yellow, which leaves a
    // dark edge of 0.7 units on each side so they stand out against sky and ground.
    p.setPen(QPen(QColor(20, 20, 20), 3.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF wingL, wingR;
    wingL << QPointF(-26 * u, 0) << QPointF(-10 * u, 0) << QPointF(-10 * u, 4 * u);
    wingR << QPointF(26 * u, 0) << QPointF(10 * u, 0) << QPointF(10 * u, 4 * u);
    p.drawPolyline(wingL);
    p.drawPolyline(wingR);
    p.setPen(QPen(symbol, 1.8 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(wingL);
    p.drawPolyline(wingR);
    p.setBrush(symbol);
    p.setPen(QPen(QColor(20, 20, 20), 0.5 * u));
    p.drawEllipse(QPointF(0, 0), 1.6 * u, 1.6 * u);
}

// The readouts' dark box with its faint border, drawn once per size: laid down as a picture,
// it costs a blend, where the smoothed rounded rectangle cost a fill and a stroke (each
// handed to the raster engine's thread pool) at every repaint. It reaches `margin` beyond the
// box on each side, for the border's outer half.
const QPixmap& AttitudeIndicator::readoutBox(const QSizeF& box, double unit, qreal dpr, double& margin) const {
    const double pen = std::max(1.0, unit * 0.3);
    margin = std::ceil(pen);
    const QSizeF outer(box.width() + 2 * margin, box.height() + 2 * margin);
    const QSize pixels = (outer * dpr).toSize();
    if (readoutBox_.size() == pixels && readoutBox_.devicePixelRatio() == dpr && readoutBoxSize_ == box)
        return readoutBox_;
    readoutBox_ = QPixmap(pixels);
    readoutBox_.setDevicePixelRatio(dpr);
    readoutBox_.fill(Qt::transparent);
    readoutBoxSize_ = box;
    QPainter p(&readoutBox_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 90), pen));
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRoundedRect(QRectF(QPointF(margin, margin), box), unit, unit);
    return readoutBox_;
}

// Readouts: roll and pitch in the upper corners, course at the bottom.
void AttitudeIndicator::drawReadouts(QPainter& p, const Face& face) const {
    const QPointF c = face.c;
    const double r = face.r, u = face.u;
    const QSizeF box(24 * u, 11 * u);
    double margin = 0;
    const QPixmap& background = readoutBox(box, u, p.device() ? p.device()->devicePixelRatioF() : 1.0, margin);
    const auto readout = [&](QPointF at, const QString& caption, const QString& value) {
        // On whole pixels, so the box is laid down as it was drawn.
        at = QPointF(std::round(at.x()), std::round(at.y()));
        p.drawPixmap(at - QPointF(margin, margin), background);
        readoutText(p, QRectF(at, box), caption, value, u);
    };
    readout(QPointF(c.x() - r * 0.98, c.y() - r * 0.98), QStringLiteral("ROL"), number(roll_));
    readout(QPointF(c.x() + r * 0.98 - box.width(), c.y() - r * 0.98), QStringLiteral("PIT"), number(pitch_));
    readout(QPointF(c.x() - box.width() / 2, c.y() + r - 15 * u), QStringLiteral("YAW"), number(course_));
}
