// Long-session memory: the window with the simulator streaming about 1000 frames a second
// over UDP, the advanced page's frame listing and the basic page's CHR echo on, the waveform
// running on its default channels, the shown page changing every 10 s between the terminal pages,
// the waveform and the flight state. Prints the resident memory every minute, and at the end
// the growth per hour extrapolated from the end of the first minute on, with and without the
// waveform store's own points (8 bytes each plus its summaries), which grow by design.
// Minutes: SOAK_MINUTES (default 10). Run under Xvfb: `make soak`.
#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/main_window.h"
#include "app/start_options.h"
#include "protocol/station.h"
#include "scene3d/scene_gl_widget.h"
#include "sim/simulator.h"
#include "terminal/rx1_page.h"
#include "terminal/rx2_page.h"
#include "ui/on_off_slider.h"
#include "wave/wave_page.h"
#include "window_link.h"

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double chartMiB(TForm_main& w) {
    auto* wave = qobject_cast<TForm_wave*>(w.page(QStringLiteral("Form_wave")));
    if (!wave) return 0;
    std::size_t bytes = 0;
    for (int i = 0; i < zyr::wave::kSlots; ++i) bytes += wave->store(i).memoryBytes();
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    SceneGlWidget::preferLeanSoftwareRenderer();  // as the program does
    QApplication app(argc, argv);
    const int minutes =
        qEnvironmentVariableIntValue("SOAK_MINUTES") > 0 ? qEnvironmentVariableIntValue("SOAK_MINUTES") : 10;
    QTemporaryDir dir;
    zyr::sim::SimConfig cfg;
    cfg.rateHz = 185;  // about 5.4 frames per tick: about 1000 frames a second
    zyr::sim::Simulator sim(cfg);
    if (!sim.startUdp(0)) {
        std::fprintf(stderr, "soak: the simulator did not start\n");
        return 1;
    }
    TForm_main w(zyr::app::parseStartOptions({QStringLiteral("--data-dir"), dir.path()}, {}));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "soak: the window was not exposed\n");
        return 1;
    }
    connectWindowToSimulator(w, sim.udpPort());

    // Frame listing and CHR echo on, the waveform running.
    auto* rx1 = qobject_cast<TForm_rx1*>(w.page(QStringLiteral("Form_rx1")));
    auto* rx2 = qobject_cast<TForm_rx2*>(w.page(QStringLiteral("Form_rx2")));
    auto* wave = qobject_cast<TForm_wave*>(w.page(QStringLiteral("Form_wave")));
    if (!rx1 || !rx2 || !wave) {
        std::fprintf(stderr, "soak: a page is missing\n");
        return 1;
    }
    rx1->rdb_commrx1chr->setChecked(true);
    if (!rx2->sSlider_funframeshow->position()) rx2->sSlider_funframeshow->click();
    if (!w.station().wave.Wave_Show_Enable) wave->btn_wave_type_fcClick();

    const QStringList pages = {QStringLiteral("Form_rx1"), QStringLiteral("Form_rx2"), QStringLiteral("Form_wave"),
                               QStringLiteral("Form_state")};
    int shown = 0;
    QTimer cycle;
    QObject::connect(&cycle, &QTimer::timeout, [&] { w.showPage(pages[++shown % pages.size()]); });
    cycle.start(10000);
    w.showPage(pages[0]);

    std::printf("minute  resident MiB  chart MiB  other MiB  rx MiB\n");
    // The first minute is warm-up (pages shown for the first time, caches filling): growth is
    // the least-squares slope of the readings from the end of minute 1 on, which the
    // allocator's ups and downs blur less than the difference of two readings.
    std::vector<double> total, other;
    QElapsedTimer clock;
    clock.start();
    for (int m = 1; m <= minutes; ++m) {
        QTest::qWait(60000);
        const double all = residentMiB(), chart = chartMiB(w);
        std::printf("%6d  %12.1f  %9.1f  %9.1f  %6.1f\n", m, all, chart, all - chart,
                    static_cast<double>(w.station().RX_Count) / (1024.0 * 1024.0));
        std::fflush(stdout);
        total.push_back(all);
        other.push_back(all - chart);
    }
    auto perHour = [](const std::vector<double>& mib) {
        // mib[i] was read at the end of minute i + 1.
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::size_t i = 0; i < mib.size(); ++i) {
            const double x = static_cast<double>(i), y = mib[i];
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double k = static_cast<double>(mib.size());
        return (k * sxy - sx * sy) / (k * sxx - sx * sx) * 60.0;
    };
    if (minutes >= 3)
        std::printf("growth per hour after the first minute: %.1f MiB in all, %.1f MiB without the chart's points\n",
                    perHour(total), perHour(other));
    std::printf("received %.1f MiB in %.0f s\n", static_cast<double>(w.station().RX_Count) / (1024.0 * 1024.0),
                static_cast<double>(clock.elapsed()) / 1000.0);
    w.btn_linkClick();
    w.close();
    return 0;
}
