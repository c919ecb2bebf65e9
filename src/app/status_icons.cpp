/*
 * Paints the status and tab pictures with vector calls in one 25 x 25 unit space, whatever the
 * number of real pixels. canvas() supplies a transparent pixmap that carries the pixel ratio, the
 * two ...At/tabPixmap painters choose a drawing by index or by caption, and the icon functions
 * collect one such picture for each ratio in kRatios. No state is kept between calls, so each call
 * paints afresh. An index or caption without a drawing of its own gets a fallback picture instead
 * of an error.
 */
#include "app/status_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws two links along a slanted axis. The shapes are laid out horizontally around the origin,
// then moved to the canvas centre and turned, so that their coordinates stay simple.
void chain(QPainter& p, const QColor& c, bool broken) {
    p.setPen(QPen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.save();
    p.translate(12.5, 12.5);
    // Negative angles turn counter-clockwise on screen, so the chain climbs from lower left to
    // upper right and leaves the other two corners... free for no other drawing than the arrows'
    // ends.
    p.rotate(-45);
    // Broken links span -11 to -2 and 2 to 11, a gap of 4 units; joined links span -10 to 1 and -1
    // to 10 and overlap by 2.
    if (broken) {
        p.drawRoundedRect(QRectF(-11, -3.5, 9, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(2, -3.5, 9, 7), 3.5, 3.5);
    } else {
        p.drawRoundedRect(QRectF(-10, -3.5, 11, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(-1, -3.5, 11, 7), 3.5, 3.5);
    }
    // Back to the untilted axes before the arrows, whose coordinates are plain canvas positions.
    p.restore();
    if (!broken) {  // arrows: data flowing both ways
        p.setPen(QPen(c.darker(130), 1.5));
        p.drawLine(QPointF(2, 22), QPointF(8, 22));
        p.drawLine(QPointF(8, 22), QPointF(6, 20));
        p.drawLine(QPointF(23, 3), QPointF(17, 3));
        p.drawLine(QPointF(17, 3), QPointF(19, 5));
    }
}

// The outline starts at the nose and runs clockwise, mirrored about x = 12.5. It is filled without
// a pen, so the struck line on top is the only stroke.
void aircraft(QPainter& p, const QColor& c, bool struck) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath plane;
    plane.moveTo(12.5, 2);
    plane.lineTo(14.5, 9);
    plane.lineTo(23, 14);
    plane.lineTo(23, 16);
    plane.lineTo(14.5, 13.5);
    plane.lineTo(14, 19);
    plane.lineTo(17, 22);
    plane.lineTo(17, 23);
    plane.lineTo(12.5, 21.5);
    plane.lineTo(8, 23);
    plane.lineTo(8, 22);
    plane.lineTo(11, 19);
    plane.lineTo(10.5, 13.5);
    plane.lineTo(2, 16);
    plane.lineTo(2, 14);
    plane.lineTo(10.5, 9);
    plane.closeSubpath();
    p.drawPath(plane);
    if (struck) {
        p.setPen(QPen(QColor(200, 40, 40), 2.5));
        p.drawLine(QPointF(3, 22), QPointF(22, 3));
    }
}

}  // namespace

namespace {
// The pixel ratios an icon carries pictures for: the usual screen scale factors. An icon
// does not scale a picture up, so each common ratio has its own.
constexpr qreal kRatios[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// A 25 x 25 canvas with pixels for `ratio`: the painter draws in the same 25-unit space.
QPixmap canvas(qreal ratio) {
    // The size is rounded to whole pixels: 25 x 1.25 = 31.25 gives 31, and 25 x 1.5 = 37.5 gives
    // 38.
    QPixmap pm((QSizeF(25, 25) * ratio).toSize());
    // The ratio has to be on the pixmap before a painter opens it: the painter takes its scale
    // from there, and without it the drawing would fill just the top left 25 pixels.
    pm.setDevicePixelRatio(ratio);
    // A new pixmap's pixels are undefined until filled.
    pm.fill(Qt::transparent);
    return pm;
}
}  // namespace

QPixmap statusPixmap(int index, int size) {
    // At 25 the drawing already fits pixel for pixel, so no scaling is needed.
    if (size == 25) return statusPixmapAt(index, 1.0);
    // Scaled down from pixels of twice the size, so the small one stays smooth.
    QPixmap pm = statusPixmapAt(index, 2.0).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The result is plain pixels, size 20 meaning 20 of them; with a ratio of 1 it is also shown
    // 20 units wide.
    pm.setDevicePixelRatio(1.0);
    return pm;
}

// Draws image `index`. A new constant in status_image needs a case here, or it shows as the
// quadcopter of the default branch.
QPixmap statusPixmapAt(int index, qreal ratio) {
    QPixmap pm = canvas(ratio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(150, 150, 150), green(40, 170, 70), red(220, 50, 40), blue(40, 110, 220);
    switch (index) {
        case status_image::LinkIdle:
            chain(p, grey, true);
            break;
        case status_image::LinkActive:
            chain(p, green, false);
            break;
        case status_image::Locked:
            aircraft(p, grey, true);
            break;
        case status_image::Armed:
            aircraft(p, green, false);
            break;
        case status_image::DataError: {
            QPainterPath tri;
            tri.moveTo(12.5, 2);
            tri.lineTo(24, 22);
            tri.lineTo(1, 22);
            tri.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(red);
            p.drawPath(tri);
            p.setPen(QPen(Qt::white, 2.5));
            p.drawLine(QPointF(12.5, 8), QPointF(12.5, 15));
            // A point is drawn as wide as the pen, 2.5 units, which makes the dot under the
            // stroke.
            p.drawPoint(QPointF(12.5, 19));
            break;
        }
        case status_image::DataGood: {
            QPainterPath shield;
            shield.moveTo(12.5, 1.5);
            shield.lineTo(22, 5);
            // The two curves mirror each other about x = 12.5 and meet at the bottom tip, 12.5,
            // 23.5; closing the path adds the left shoulder.
            shield.cubicTo(22, 15, 18, 20, 12.5, 23.5);
            shield.cubicTo(7, 20, 3, 15, 3, 5);
            shield.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            p.drawPath(shield);
            p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11.5, 16), QPointF(17.5, 8.5)}));
            break;
        }
        case status_image::Gps:
            p.setPen(QPen(red, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(12.5, 12.5), 8.5, 8.5);
            p.drawEllipse(QPointF(12.5, 12.5), 3.5, 3.5);
            p.drawLine(QPointF(12.5, 1), QPointF(12.5, 6));
            p.drawLine(QPointF(12.5, 19), QPointF(12.5, 24));
            p.drawLine(QPointF(1, 12.5), QPointF(6, 12.5));
            p.drawLine(QPointF(19, 12.5), QPointF(24, 12.5));
            break;
        // A fixed picture: the filled part is 10 units wide at any voltage, and the reading is in
        // the caption beside it.
        case status_image::Battery:
            p.setPen(QPen(blue, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(2, 7, 19, 11), 2, 2);
            p.setBrush(blue);
            p.drawRect(QRectF(21, 10, 2.5, 5));
            p.drawRect(QRectF(4.5, 9.5, 10, 6));
            break;
        case status_image::Clear:
            p.setPen(QPen(QColor(140, 90, 40), 2.2));
            p.drawLine(QPointF(19, 2), QPointF(11, 14));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 170, 40));
            p.drawPolygon(QPolygonF({QPointF(7, 12), QPointF(15, 16), QPointF(11, 24), QPointF(2, 20)}));
            break;
        // The button's images reuse the link light's chain; closed differs from LinkIdle just by
        // its darker grey, and open is the same picture as LinkActive.
        case status_image::LinkButtonClosed:
            chain(p, QColor(60, 60, 60), true);
            break;
        case status_image::LinkButtonOpen:
            chain(p, green, false);
            break;
        // AppMark arrives here, having no case of its own, along with indexes that name no image.
        default: {  // the program's mark: a small quadcopter
            p.setPen(QPen(blue, 2));
            p.drawLine(QPointF(5, 5), QPointF(20, 20));
            p.drawLine(QPointF(20, 5), QPointF(5, 20));
            p.setBrush(blue.lighter(150));
            for (QPointF c : {QPointF(5, 5), QPointF(20, 5), QPointF(5, 20), QPointF(20, 20)}) p.drawEllipse(c, 4, 4);
            p.setBrush(blue);
            p.drawEllipse(QPointF(12.5, 12.5), 3.5, 3.5);
            break;
        }
    }
    // Painting has to end before the pixmap is handed out, as a pixmap should not be copied while
    // a painter is active on it.
    p.end();
    return pm;
}

// Seven pictures of the same drawing; Qt then picks one to suit the size and the screen's ratio.
QIcon statusIcon(int index) {
    QIcon icon;
    for (qreal r : kRatios) icon.addPixmap(statusPixmapAt(index, r));
    return icon;
}

QIcon tabIcon(const QString& caption) {
    QIcon icon;
    for (qreal r : kRatios) icon.addPixmap(tabPixmap(caption, r));
    return icon;
}

// The caption is the key, compared character for character: a page that is renamed without a
// change here falls back to the four squares.
QPixmap tabPixmap(const QString& caption, qreal ratio) {
    // One simple, distinct picture per page.
    QPixmap pm = canvas(ratio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(30, 100, 190);
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    if (caption == QStringLiteral("基本收发") || caption == QStringLiteral("高级收码")) {
        p.drawRoundedRect(QRectF(3, 4, 19, 15), 2, 2);
        p.drawLine(QPointF(6, 9), QPointF(14, 9));
        p.drawLine(QPointF(6, 13), QPointF(18, 13));
        // Both receive pages share the window with two text lines; the third line tells the second
        // page apart.
        if (caption == QStringLiteral("高级收码")) p.drawLine(QPointF(6, 17), QPointF(11, 17));
    } else if (caption == QStringLiteral("数据波形")) {
        p.drawPolyline(QPolygonF(
            {QPointF(2, 14), QPointF(6, 6), QPointF(10, 18), QPointF(14, 8), QPointF(18, 16), QPointF(23, 10)}));
    } else if (caption == QStringLiteral("飞控状态")) {
        p.drawEllipse(QPointF(12.5, 12.5), 10, 10);
        p.drawLine(QPointF(3, 14), QPointF(22, 11));
    } else if (caption == QStringLiteral("飞控设置") || caption == QStringLiteral("程序设置")) {
        p.drawEllipse(QPointF(12.5, 12.5), 4, 4);
        // Eight teeth at 45 degree steps, each from 6 to 10 units off the centre and so clear of
        // the hub of radius 4. save() and restore() keep one tooth's turn from adding to the next.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12.5, 12.5);
            p.rotate(45 * i);
            p.drawLine(QPointF(0, 6), QPointF(0, 10));
            p.restore();
        }
    } else if (caption == QStringLiteral("EXCEL")) {
        p.drawRect(QRectF(4, 3, 17, 19));
        p.drawLine(QPointF(4, 9), QPointF(21, 9));
        p.drawLine(QPointF(4, 15), QPointF(21, 15));
        p.drawLine(QPointF(12, 3), QPointF(12, 22));
    } else {
        p.drawRect(QRectF(3, 3, 8, 8));
        p.drawRect(QRectF(14, 3, 8, 8));
        p.drawRect(QRectF(3, 14, 8, 8));
        p.drawRect(QRectF(14, 14, 8, 8));
    }
    p.end();
    return pm;
}
