// The attitude indicator's filled horizon against the same picture painted with QPainter's
// turned gradients and line, the way the raster engine draws it.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "state/horizon_core.h"

using zyr::state::fillHorizon;
using zyr::state::HorizonPicture;

namespace {

int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

// Sky and ground match the painted gradients to a step of the colour table at every pixel
// away from the line; the line lies where the painted one does, as wide, for any roll and
// pitch, and on a screen of two device pixels per unit.
TEST(HorizonFill, MatchesThePaintedGradientsAndLine) {
    struct Case {
        double roll, pitchOffset, scale;
    };
    const QColor sky(180, 128, 255);
    const QColor ground(150, 96, 48), groundFar(70, 42, 20);
    for (const Case c : {Case{0, 0, 1}, Case{20, 14, 1}, Case{-75, -40, 1}, Case{180, 30, 1}, Case{33, -8, 2}}) {
        SCOPED_TRACE("roll " + std::to_string(c.roll) + " pitch " + std::to_string(c.pitchOffset) + " scale " +
                     std::to_string(c.scale));
        constexpr int kSide = 160;  // logical units of the face's square
        const double reach = 2 * kSide, lineWidth = 1.8;
        const int px = static_cast<int>(kSide * c.scale);
        QImage filled(px, px, QImage::Format_ARGB32_Premultiplied);
        HorizonPicture h;
        h.width = h.height = px;
        h.left = h.top = -kSide / 2.0;
        h.scale = c.scale;
        h.rollDegrees = c.roll;
        h.pitchOffset = c.pitchOffset;
        h.reach = reach;
        h.skyFar = sky.darker(160).rgb();
        h.skyNear = sky.lighter(115).rgb();
        h.groundNear = ground.rgb();
        h.groundFar = groundFar.rgb();
        h.line = QColor(Qt::white).rgb();
        h.lineWidth = lineWidth;
        fillHorizon(h, reinterpret_cast<uint32_t*>(filled.bits()), filled.bytesPerLine() / 4);

        QImage painted(px, px, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::black);
        {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(c.scale, c.scale);
            p.translate(kSide / 2.0, kSide / 2.0);
            p.rotate(-c.roll);
            QLinearGradient skyGrad(0, -reach + c.pitchOffset, 0, c.pitchOffset);
            skyGrad.setColorAt(0, sky.darker(160));
            skyGrad.setColorAt(1, sky.lighter(115));
            p.fillRect(QRectF(-reach, -reach + c.pitchOffset, 2 * reach, reach), skyGrad);
            QLinearGradient groundGrad(0, c.pitchOffset, 0, reach + c.pitchOffset);
            groundGrad.setColorAt(0, ground);
            groundGrad.setColorAt(1, groundFar);
            p.fillRect(QRectF(-reach, c.pitchOffset, 2 * reach, reach), groundGrad);
            p.setPen(QPen(Qt::white, lineWidth));
            p.drawLine(QPointF(-reach, c.pitchOffset), QPointF(reach, c.pitchOffset));
        }

        const double a = c.roll * std::numbers::pi / 180;
        int far = 0, farOff = 0, onLine = 0, onLineWhite = 0;
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                // Distance below the horizon along the turned vertical, in device pixels.
                const double lx = (x + 0.5) / c.scale - kSide / 2.0, ly = (y + 0.5) / c.scale - kSide / 2.0;
                const double d = (lx * std::sin(a) + ly * std::cos(a) - c.pitchOffset) * c.scale;
                const QRgb f = filled.pixel(x, y), q = painted.pixel(x, y);
                if (std::fabs(d) > lineWidth * c.scale / 2 + 1.5) {
                    ++far;
                    farOff += channelDifference(f, q) > 3;
                } else if (std::fabs(d) <= 0.5) {
                    ++onLine;
                    onLineWhite += qRed(f) > 230 && qGreen(f) > 230 && qBlue(f) > 230 && channelDifference(f, q) <= 40;
                }
            }
        EXPECT_EQ(farOff, 0) << "of " << far << " pixels off the line";
        ASSERT_GT(onLine, 0);
        EXPECT_EQ(onLineWhite, onLine) << "pixels on the line";
    }
}
