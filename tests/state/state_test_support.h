// A flight state page on a station of its own, as the shell builds it, for the widget
// suites of this folder.
#pragma once

#include <QApplication>
#include <QImage>
#include <QString>

#include <memory>

#include "page_rig.h"
#include "protocol/station.h"
#include "state/state_page.h"

namespace zyr::test {

struct StatePageRig {
    PageRig rig;
    Station& station = rig.station;
    QString gpsCell;
    int gpsCellWrites = 0;
    std::unique_ptr<TForm_state> page;

    StatePageRig() {
        PageContext ctx = rig.context();
        ctx.setGpsCell = [this](const QString& text) {
            gpsCell = text;
            ++gpsCellWrites;
        };
        page = std::make_unique<TForm_state>(ctx);
    }
};

// Pixels that differ between two images of the same size by more than a little.
inline int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                    std::abs(qBlue(p[col]) - qBlue(q[col])) >
                24)
                ++n;
    }
    return n;
}

}  // namespace zyr::test
