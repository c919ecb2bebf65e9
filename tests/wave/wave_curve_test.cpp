// The chart's curve on a real plot: what a dense curve looks like against every point drawn,
// how curves cover one another, and that a repaint follows new points and axes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "wave/wave_curve.h"

using zyr::wave::WaveStore;

namespace {

constexpr QRgb kRed = 0xffff0000, kGreen = 0xff00c000, kBlue = 0xff0000ff;

struct Plot {
    QCustomPlot plot;
    std::vector<std::unique_ptr<WaveStore>> stores;

    Plot() {
        plot.resize(420, 320);
        plot.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&plot));
    }
    WaveCurve* add(QRgb color, int width = 1) {
        stores.push_back(std::make_unique<WaveStore>());
        auto* c = new WaveCurve(plot.xAxis, plot.yAxis, stores.back().get());
        c->setPen(QPen(QColor::fromRgba(color), width));
        return c;
    }
    // The plot's own buffers, as the window shows them.
    QImage shown() {
        plot.replot(QCustomPlot::rpImmediateRefresh);
        return plot.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    int row(double value) const { return static_cast<int>(std::floor(plot.yAxis->coordToPixel(value))); }
    int column(double key) const { return static_cast<int>(std::floor(plot.xAxis->coordToPixel(key))); }
    QRect area() const { return plot.axisRect()->rect(); }
};

// Rows [top, bottom] of `color` in each column of `area`; top > bottom where there is none.
std::vector<std::pair<int, int>> columnsOf(const QImage& image, QRgb color, const QRect& area) {
    std::vector<std::pair<int, int>> out;
    for (int x = area.left(); x <= area.right(); ++x) {
        int top = INT32_MAX, bottom = INT32_MIN;
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixel(x, y) == color) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        out.emplace_back(top, bottom);
    }
    return out;
}

}  // namespace

// A curve of far more points than columns is drawn from its reduction: each column must
// cover the rows the whole polyline covers there and no others, give or take a column where
// a step crosses a column's edge and two rows for the few points a column may leave to the
// next.
TEST(WaveCurveDrawing, ADenseCurveLooksAsIfEveryPointWereDrawn) {
    struct Signal {
        const char* name;
        double (*y)(int i, std::mt19937& rng);
    };
    const Signal shapes[] = {
        {"noisy sine",
         [](int i, std::mt19937& rng) { return 30 * std::sin(i * 0.0007) + std::normal_distribution<>(0, 2)(rng); }},
        // A gap of missing values: the columns inside it stay empty.
        {"square with a gap",
         [](int i, std::mt19937&) {
             return i > 120'000 && i < 150'000 ? std::numeric_limits<double>::quiet_NaN()
                    : (i / 9000) % 2           ? 21.0
                                               : -21.0;
         }},
    };
    for (const Signal& sig : shapes) {
        SCOPED_TRACE(sig.name);
        Plot p;
        WaveCurve* curve = p.add(kRed);
        std::mt19937 rng(3);
        constexpr int n = 300'000;
        std::vector<double> ys(n);
        for (int i = 0; i < n; ++i) {
            ys[std::size_t(i)] = sig.y(i, rng);
            p.stores[0]->append(i + 1, static_cast<float>(ys[std::size_t(i)]));
        }
        p.plot.xAxis->setRange(1, n);
        p.plot.yAxis->setRange(-45, 45);
        const QImage ours = p.shown();
        ASSERT_GT(curve->lastFilledRects(), 0u) << "the curve was drawn as a line, not filled by columns";

        // Every point drawn, with the same axes, unsmoothed, breaking at missing values.
        QImage all(ours.size(), QImage::Format_ARGB32);
        all.fill(Qt::white);
        {
            QPainter painter(&all);
            painter.setClipRect(p.area());
            painter.setPen(QPen(QColor::fromRgba(kRed), 1));
            QPolygonF line;
            const auto flush = [&] {
                if (line.size() > 1) painter.drawPolyline(line);
                line.clear();
            };
            for (int i = 0; i < n; ++i) {
                if (std::isnan(ys[std::size_t(i)])) {
                    flush();
                    continue;
                }
                line << QPointF(p.plot.xAxis->coordToPixel(i + 1), p.plot.yAxis->coordToPixel(ys[std::size_t(i)]));
            }
            flush();
        }
        const QRect inner = p.area().adjusted(2, 0, -2, 0);
        const auto got = columnsOf(ours, kRed, inner), want = columnsOf(all, kRed, inner);
        // Rows of a column and its two neighbours: the line rasteriser and the columns may
        // put a step on either side of a column's edge.
        const auto around = [](const std::vector<std::pair<int, int>>& cols, std::size_t c) {
            std::pair<int, int> r{INT32_MAX, INT32_MIN};
            for (std::size_t k = c > 0 ? c - 1 : 0; k <= c + 1 && k < cols.size(); ++k) {
                r.first = std::min(r.first, cols[k].first);
                r.second = std::max(r.second, cols[k].second);
            }
            return r;
        };
        const auto within = [](std::pair<int, int> inside, std::pair<int, int> outside) {
            return inside.first > inside.second ||
                   (inside.first >= outside.first - 2 && inside.second <= outside.second + 2);
        };
        int empty = 0;
        for (std::size_t c = 0; c < got.size(); ++c) {
            empty += want[c].first > want[c].second;
            EXPECT_TRUE(within(got[c], around(want, c)))
                << "column " << c << " drawn " << got[c].first << ".." << got[c].second << " beside " << want[c].first
                << ".." << want[c].second;
            EXPECT_TRUE(within(want[c], around(got, c)))
                << "column " << c << " missing " << want[c].first << ".." << want[c].second << " beside "
                << got[c].first << ".." << got[c].second;
            if (want[c].first <= want[c].second) {
                EXPECT_LE(around(got, c).first, around(got, c).second) << "column " << c << " left empty";
            }
        }
        if (std::string(sig.name) == "square with a gap") {
            EXPECT_GT(empty, 20);
        }
    }
}

// Curves cover one another in their order, also around a curve drawn as a line between two
// filled ones, in the window and in an exported picture alike.
TEST(WaveCurveDrawing, CurvesCoverOneAnotherInTheirOrder) {
    Plot p;
    WaveCurve* below = p.add(kRed);
    WaveCurve* line = p.add(kGreen);
    line->setAntialiased(false);
    WaveCurve* above = p.add(kBlue);
    constexpr int n = 200'000;
    for (int i = 1; i <= n; ++i) {
        p.stores[0]->append(i, i % 2 ? 0.f : 10.f);                // a band from 0 to 10 everywhere
        if (i > n / 2) p.stores[2]->append(i, i % 2 ? 4.f : 6.f);  // a band from 4 to 6, right half
    }
    p.stores[1]->append(1, 5.f);  // a level line at 5 over the whole width
    p.stores[1]->append(n, 5.f);
    p.plot.xAxis->setRange(1, n);
    p.plot.yAxis->setRange(-20, 20);
    const QImage shown = p.shown();
    EXPECT_GT(below->lastFilledRects(), 0u);
    EXPECT_EQ(line->lastFilledRects(), 0u);
    EXPECT_GT(above->lastFilledRects(), 0u);
    const QImage exported = p.plot.toPixmap(420, 320).toImage().convertToFormat(QImage::Format_ARGB32);
    const int left = p.column(n / 4), right = p.column(3 * n / 4);
    struct Probe {
        int x, y;
        QRgb want;
    };
    const Probe probes[] = {{left, p.row(5), kGreen},      {right, p.row(5), kBlue}, {left, p.row(2), kRed},
                            {right, p.row(8), kRed},       {right, p.row(2), kRed},  {left, p.row(15), 0xffffffff},
                            {right, p.row(-5), 0xffffffff}};
    for (const Probe& pr : probes) {
        EXPECT_EQ(shown.pixel(pr.x, pr.y), pr.want) << "shown at " << pr.x << "," << pr.y;
        EXPECT_EQ(exported.pixel(pr.x, pr.y), pr.want) << "exported at " << pr.x << "," << pr.y;
    }
    // A second repaint draws the same picture: nothing is left over from the first.
    EXPECT_EQ(p.shown(), shown);
}

// A repaint of the same points reuses their columns; new points, another range of either
// axis and a hidden curve all show at the next repaint.
TEST(WaveCurveDrawing, ARepaintFollowsNewPointsAndNewAxes) {
    Plot p;
    WaveCurve* curve = p.add(kRed);
    WaveStore& s = *p.stores[0];
    for (int i = 1; i <= 100'000; ++i) s.append(i, i % 2 ? 0.f : 10.f);
    p.plot.xAxis->setRange(1, 110'000);
    p.plot.yAxis->setRange(-30, 30);
    const auto rowsAt = [&](const QImage& image, int x) {
        return columnsOf(image, kRed, QRect(x, p.area().top(), 1, p.area().height())).front();
    };
    QImage before = p.shown();
    const int end = p.column(105'000);
    EXPECT_GT(rowsAt(before, end).first, rowsAt(before, end).second) << "nothing drawn past the last point yet";

    for (int i = 100'001; i <= 110'000; ++i) s.append(i, 20.f);
    QImage after = p.shown();
    ASSERT_LE(rowsAt(after, end).first, rowsAt(after, end).second);
    EXPECT_EQ(rowsAt(after, end).first, p.row(20));

    const int middle = p.column(50'000);
    const int topBefore = rowsAt(after, middle).first;
    p.plot.yAxis->setRange(-20, 40);  // the band moves down the picture
    after = p.shown();
    EXPECT_GT(rowsAt(after, middle).first, topBefore);
    EXPECT_EQ(rowsAt(after, middle).first, p.row(10));

    p.plot.xAxis->setRange(50'001, 160'000);  // the band's columns move left
    after = p.shown();
    EXPECT_EQ(rowsAt(after, p.column(105'000)).first, p.row(20));
    EXPECT_EQ(rowsAt(after, p.column(60'000)).first, p.row(10));

    curve->setVisible(false);
    after = p.shown();
    const std::vector<std::pair<int, int>> none(std::size_t(p.area().width()), {INT32_MAX, INT32_MIN});
    EXPECT_EQ(columnsOf(after, kRed, p.area()), none);
}
