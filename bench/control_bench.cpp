// The joystick control tick: its cost (the mapping alone, the mapping as the list texts
// name it, and the page's whole tick with an SDL joystick and the frame), and the period of
// the 20 ms control timer over 10 000 ticks in the running window while the flight state
// page and the waveform chart refresh from the simulator's telemetry.
// Runs under Xvfb (make bench does that). ZYRGS_CONTROL_TICKS shortens the period run.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "app/main_window.h"
#include "app/page_frame.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "control/control_core.h"
#include "control/control_page.h"
#include "help/splash.h"
#include "page_lookup.h"
#include "page_rig.h"
#include "sim/simulator.h"
#include "ui/on_off_slider.h"
#include "window_link.h"

using namespace zyr::control;

namespace {

JoyReadings varied(int i) {
    JoyReadings r;
    for (int a = 0; a < kAxes; ++a) r.axes[static_cast<std::size_t>(a)] = (i * 7 + a * 97) % 1001 - 500;
    r.down[0] = (i / 5) % 2 == 0;
    return r;
}

// The mapping and the frame, as the page's tick runs them.
void BM_TickMappingAndFrame(benchmark::State& state) {
    const ControlMapping m = ControlMapping::defaults();
    ButtonLatch latch;
    Channels pos = kRestChannels;
    int i = 0;
    for (auto _ : state) {
        const JoyReadings r = varied(++i);
        latch.update(r.down);
        controlTick(m, r, latch, pos);
        benchmark::DoNotOptimize(buildControlFrame(pos));
    }
}
BENCHMARK(BM_TickMappingAndFrame)->Unit(benchmark::kNanosecond);

// The naive way: every channel looks its axis and button up by the list's text each tick.
void BM_TickMappingByListText(benchmark::State& state) {
    const ControlMapping m = ControlMapping::defaults();
    std::array<std::string, kChannels> axisText;
    std::array<std::string, kAuxChannels> buttonText;
    for (int c = 0; c < kChannels; ++c)
        axisText[static_cast<std::size_t>(c)] = std::string(axisName(m.axis[static_cast<std::size_t>(c)]));
    for (int a = 0; a < kAuxChannels; ++a)
        buttonText[static_cast<std::size_t>(a)] = buttonName(m.auxButton[static_cast<std::size_t>(a)]);
    ButtonLatch latch;
    Channels pos = kRestChannels;
    int i = 0;
    for (auto _ : state) {
        const JoyReadings r = varied(++i);
        latch.update(r.down);
        for (int c = 0; c < kChannels; ++c) {
            const auto k = static_cast<std::size_t>(c);
            if (c >= AUX1 && m.auxType[k - AUX1] == kAuxTypeButton) {
                if (latch.take(buttonText[k - AUX1])) pos[k] = nextButtonPosition(pos[k]);
                continue;
            }
            int32_t v = Get_joystick_val(axisText[k], r);
            pos[k] = VAL_MIDDLE + (m.reverse[k] ? -v : v);
        }
        benchmark::DoNotOptimize(buildControlFrame(pos));
    }
}
BENCHMARK(BM_TickMappingByListText)->Unit(benchmark::kNanosecond);

// The page's whole tick: SDL update of a virtual joystick whose axes move, the ten track
// bars and value labels, and the frame handed to the sender.
void BM_PageTick(benchmark::State& state) {
    QTemporaryDir dir;
    zyr::test::PageRig rig;
    PageContext ctx = rig.context(dir.path() + QStringLiteral("/"));
    std::size_t frames = 0;
    ctx.sendBytes = [&frames](std::span<const uint8_t>) { return ++frames, true; };
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = 6;
    desc.nbuttons = 20;
    desc.name = "bench stick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* js = SDL_JoystickOpen(index);
    {
        TForm_control page(ctx);
        page.resize(1150, 700);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page)) state.SkipWithError("page not exposed");
        page.setFlyControl(true);
        page.tim_updata->stop();  // ticks by hand
        int i = 0;
        for (auto _ : state) {
            ++i;
            for (int a = 0; a < 6; ++a)
                SDL_JoystickSetVirtualAxis(js, a, static_cast<Sint16>((i * 331 + a * 4099) % 65536 - 32768));
            SDL_JoystickSetVirtualButton(js, 0, (i / 5) % 2);
            page.tim_updataTimer();
        }
        state.counters["frames"] = static_cast<double>(frames);
    }
    SDL_JoystickClose(js);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
BENCHMARK(BM_PageTick)->Unit(benchmark::kMicrosecond);

// The control timer's period in the window, linked to the simulator streaming telemetry:
// with the flight state page showing and the waveform page floated beside it (range 2,
// 10 000 ticks), and for comparison with the flight state page alone (1) and with the
// settings page in front (0), a tenth as many ticks each. Every tick runs on the window's
// thread, so the period is as even as the longest repaint between two ticks allows.
void BM_TickPeriodInWindow(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int full =
        qEnvironmentVariableIsSet("ZYRGS_CONTROL_TICKS") ? qEnvironmentVariableIntValue("ZYRGS_CONTROL_TICKS") : 10000;
    const int ticks = scene == 2 ? full : std::max(1, full / 10);
    QTemporaryDir dir;
    zyr::sim::SimConfig cfg;
    cfg.rateHz = 100;
    zyr::sim::Simulator sim(cfg);
    sim.startUdp(0);
    TForm_main w(zyr::app::parseStartOptions({QStringLiteral("--data-dir"), dir.path()}, {}));
    w.resize(1400, 900);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) state.SkipWithError("window not exposed");
    // Start-up is over first: the splash's opening animation repaints a large window for about
    // three seconds, which is not what the control tick meets in flight.
    if (auto* splash = w.findChild<TForm_load*>())
        if (!QTest::qWaitFor([&] { return splash->finished(); }, 10000))
            state.SkipWithError("the splash did not finish");
    connectWindowToSimulator(w, sim.udpPort());
    ProgramSettingsPage* c = w.settingsPage();
    PageFrame* frame = w.pageControl();
    auto indexOf = [&](const char* page) {
        for (int i = 0; i < frame->count(); ++i)
            if (frame->widget(i)->findChild<QWidget*>(QLatin1String(page))) return i;
        return -1;
    };
    if (scene == 2) w.floatTab(frame, indexOf("Form_wave"));
    if (scene >= 1)
        frame->setCurrentIndex(indexOf("Form_state"));
    else
        frame->setCurrentWidget(c);

    std::vector<qint64> at;
    at.reserve(static_cast<std::size_t>(ticks) + 1);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(livePage<TForm_control>()->tim_updata, &QTimer::timeout,
                     [&] { at.push_back(clock.nsecsElapsed()); });
    for (auto _ : state) {
        c->sSlider_flycontrol->setPosition(true);
        // A blocking event loop, as the window's own: it sleeps between events.
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (at.size() >= static_cast<std::size_t>(ticks) + 1) loop.quit();
        });
        check.start(100);
        loop.exec();
        c->sSlider_flycontrol->setPosition(false);
    }
    std::vector<double> ms;
    for (std::size_t i = 1; i < at.size(); ++i) ms.push_back(static_cast<double>(at[i] - at[i - 1]) / 1e6);
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(std::ceil(p * static_cast<double>(ms.size())) - 1))];
    };
    state.counters["ticks"] = static_cast<double>(ms.size());
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["rx_bytes"] = static_cast<double>(w.station().RX_Count);
    static const char* kScenes[] = {"settings page", "flight state page", "flight state page + floated chart"};
    std::printf("control tick period, %s, over %zu ticks: p50 %.2f ms, p99 %.2f ms (goal <= 25 ms), max %.2f ms\n",
                kScenes[scene], ms.size(), pct(0.50), pct(0.99), ms.back());
    w.btn_linkClick();
    w.close();
}
BENCHMARK(BM_TickPeriodInWindow)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// With ZYRGS_SLOW_EVENTS set, every event the window's thread spends 4 ms or more on is
// counted by kind and receiver and listed at the end: what holds the control timer back.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (enabled_ && depth_ > 0 && event->type() == QEvent::Paint) {
            QElapsedTimer t;
            t.start();
            const bool r = QApplication::notify(receiver, event);
            auto& s = paints_[QStringLiteral("%1 %2").arg(QString::fromLatin1(receiver->metaObject()->className()),
                                                          receiver->objectName())];
            ++s.first;
            s.second += t.nsecsElapsed() / 1000;
            return r;
        }
        if (!enabled_ || depth_ > 0) return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        const bool r = QApplication::notify(receiver, event);
        const qint64 us = t.nsecsElapsed() / 1000;
        --depth_;
        if (us >= 4000) {
            auto& s = slow_[QStringLiteral("%1 %2 %3")
                                .arg(type)
                                .arg(QString::fromLatin1(receiver->metaObject()->className()), receiver->objectName())];
            ++s.first;
            s.second = std::max(s.second, us);
        }
        return r;
    }
    ~TimingApplication() override {
        for (const auto& [what, s] : slow_)
            std::printf("%6d x >= 4 ms (max %6.1f ms)  event %s\n", s.first, static_cast<double>(s.second) / 1000.0,
                        qPrintable(what));
        for (const auto& [what, s] : paints_)
            if (s.second > 100000)
                std::printf("%6d paints, mean %6.2f ms  %s\n", s.first,
                            static_cast<double>(s.second) / 1000.0 / s.first, qPrintable(what));
    }
    bool enabled_ = qEnvironmentVariableIsSet("ZYRGS_SLOW_EVENTS");
    std::map<QString, std::pair<int, qint64>> paints_;  // nested paints: count, total µs

private:
    int depth_ = 0;
    std::map<QString, std::pair<int, qint64>> slow_;
};

int main(int argc, char** argv) {
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    TimingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
