#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "app/device_box.h"
#include "app/log_panel.h"
#include "app/main_settings.h"
#include "app/marquee_label.h"
#include "app/message_boxes.h"
#include "app/open_url.h"
#include "app/page_dock.h"
#include "app/page_frame.h"
#include "app/page_table.h"
#include "app/program_settings_page.h"
#include "app/replay_bar.h"
#include "app/resize_zone.h"
#include "app/settings_binding.h"
#include "app/start_options.h"
#include "app/status_bar.h"
#include "app/status_icons.h"
#include "app/title_bar.h"
#include "help/attention_window.h"
#include "help/documents.h"
#include "help/splash.h"
#include "link/link_manager.h"
#include "link/replay_link.h"
#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "route/route_launcher.h"
#include "route/route_pipe.h"
#include "sim/demo_device.h"
#include "ui/ini_file.h"
#include "ui/on_off_slider.h"
#include "ui/page_context.h"
#include "ui/page_form.h"
#include "ui/radio_group.h"
#include "ui/settings_files.h"
#include "ui/shell_events.h"
#include "ui/shell_switches.h"
#include "ui/station_events.h"
#include "zyrgs_version.h"

namespace {

// The banner's standing text, translated each time it is shown.
constexpr const char* kZyrText = QT_TRANSLATE_NOOP(
    "TForm_main",
    "ZYR科创地面站 —— 飞控、数传、无线定位模块的调试助手。官网：www.zyr-gs.example    论坛：bbs.zyr-gs.example");
QString zyrText() { return QCoreApplication::translate("TForm_main", kZyrText); }
constexpr int kStatusIntervalMs = 50;
constexpr int kBannerHoldMs = 5000;
// The client area at first show, and the least size: small enough for a 1280 x 720 screen
// with a task bar, the title bar and the status bar fully visible. Pages scroll below it.
constexpr QSize kFirstShowSize(1150, 700);
constexpr QSize kMinimumSize(960, 600);

// The border panel: mouse events on the panel itself (not its children) resize the window.
class BorderPanel : public QWidget {
public:
    explicit BorderPanel(QWidget* window) : QWidget(window), window_(window) {
        setObjectName(QStringLiteral("RzPanel_main"));
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        const Qt::Edges edges = resizeZone(e->position().toPoint().x(), e->position().toPoint().y(), width(), height());
        if (edges)
            setCursor(resizeCursor(edges));
        else
            unsetCursor();
    }
    void mousePressEvent(QMouseEvent* e) override {
        const Qt::Edges edges = resizeZone(e->position().toPoint().x(), e->position().toPoint().y(), width(), height());
        if (e->button() == Qt::LeftButton && edges && window_->windowHandle())
            window_->windowHandle()->startSystemResize(edges);
    }

private:
    QWidget* window_;
};

}  // namespace

struct TForm_main::Impl {
    explicit Impl(const zyr::app::StartOptions& o) : options(o), station(events) {}

    zyr::app::StartOptions options;
    StationEvents events;
    ShellEvents shell;
    ShellSwitches switches;
    zyr::Station station;
    std::unique_ptr<zyr::LinkManager> link;
    std::unique_ptr<zyr::CommandSender> commands;
    std::unique_ptr<zyr::sim::DemoDevice> demo;
    std::unique_ptr<zyr::docs::DocumentOpener> documents;
    zyr::route::RoutePipe* route = nullptr;  // the route-planning program's link

    QString dataDir;
    TitleBar* title = nullptr;
    StatusBar* status = nullptr;
    PageFrame* RzPageControl_form = nullptr;
    ProgramSettingsPage* config = nullptr;
    LogPanel* log = nullptr;
    QTimer tim_list1;                     // item 1: the 50 ms status refresh
    QTimer tim_list2;                     // item 2: the banner timer
    QString alert;                        // a standing alert the banner keeps showing, or empty
    QPointer<QMessageBox> closeQuestion;  // "stop the running work and close?" while open
    MessageBoxes* boxes = nullptr;        // every box of the station, the pages and the shell
    bool closeConfirmed = false;
    bool unattendedClose = false;  // the close was asked for from outside the window (a signal)
    int unattendedReportMs = 30000;
    QSystemTrayIcon* RzTrayIcon_main = nullptr;
    // Every page of the table, docked in the frames or floated.
    std::unique_ptr<PageDock> dock;
    std::unique_ptr<SettingsBinding> settings;  // the program-settings page's wiring
};

// The program's hints: flat, blue background RGB 0,128,255, white bold text.
static void applyHintStyle() {
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(0, 128, 255));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    QToolTip::setPalette(palette);
    QFont font = QToolTip::font();
    font.setBold(true);
    QToolTip::setFont(font);
}

TForm_main::TForm_main(const zyr::app::StartOptions& options, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(options)) {
    setObjectName(QStringLiteral("Form_main"));
    setWindowTitle(tr("ZYR_GSZYR科创地面站v%1").arg(QLatin1String(zyr::kVersionMajor)));
    setWindowIcon(statusIcon(status_image::AppMark));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMinimumSize(kMinimumSize);
    resize(kFirstShowSize);
    applyHintStyle();

    d->link = std::make_unique<zyr::LinkManager>(d->station);
    d->commands = std::make_unique<zyr::CommandSender>(d->station, d->link->sendFunction());
    d->events.setLog([this](const QString& line) { Richedit_AddLine(line); });
    d->boxes = new MessageBoxes(this);
    d->events.setMessageBox([this](const QString& text, StationEvents::MessageOrigin origin) {
        d->boxes->show(QMessageBox::Information, text, origin);
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new BorderPanel(this);
    outer->addWidget(panel);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(0);
    d->title = new TitleBar(this);
    d->title->RzMarqueeStatus1->setCaption(zyrText());
    connect(d->title->RzMarqueeStatus1, &MarqueeLabel::clicked, this, [] { OPEN_URL(LogPanel::kWebSite); });
    v->addWidget(d->title);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    v->addLayout(middle, 1);
    buildLogPanel(middle);
    d->RzPageControl_form = new PageFrame(QStringLiteral("RzPageControl_form"), this);
    middle->addWidget(d->RzPageControl_form, 1);
    d->dock = std::make_unique<PageDock>(d->RzPageControl_form, this);

    d->status = new StatusBar(this);
    v->addWidget(d->status);

    buildTimers();
    buildTrayIcon();
    wireLink();
    wireRoutePlanner();
}

// Every GPS frame goes to the route-planning program (queued, never holding up the receive
// road); "航线规划" starts a new copy of it.
void TForm_main::wireRoutePlanner() {
    d->route = new zyr::route::RoutePipe([this](const QString& line) { Richedit_AddLine(line); },
                                         zyr::route::defaultRoutePipeOptions(), this);
    connect(&d->events, &StationEvents::gpsFrameReceived, d->route, &zyr::route::RoutePipe::PipeClient_Dmz_TX);
    connect(d->status->btn_groundcontrol, &QPushButton::clicked, this, [this] {
        zyr::route::startRoutePlanner([this](const QString& line) { Richedit_AddLine(line); },
                                      zyr::route::plannerProgram());
    });
}

// The left side panel with the log pane; collapsed at start, opened from its hot spot. Its
// newest line goes to the title-bar banner unless a standing alert holds it.
void TForm_main::buildLogPanel(QHBoxLayout* middle) {
    d->log = new LogPanel([](const QString& url) { OPEN_URL(url); }, this);
    d->log->addTo(middle);
    connect(d->log, &LogPanel::linesShown, this, [this](const QString& last) {
        if (!d->alert.isEmpty()) return;
        d->title->RzMarqueeStatus1->setCaption(last);
        d->tim_list2.setInterval(1);
        d->tim_list2.start();
    });
}

// Timers of the timer list, both off at creation.
void TForm_main::buildTimers() {
    d->tim_list1.setObjectName(QStringLiteral("tim_listItems1"));
    d->tim_list1.setTimerType(Qt::PreciseTimer);
    d->tim_list1.setInterval(kStatusIntervalMs);
    connect(&d->tim_list1, &QTimer::timeout, this, [this] { tim_listItems1Timer(); });
    d->tim_list2.setObjectName(QStringLiteral("tim_listItems2"));
    d->tim_list2.setTimerType(Qt::PreciseTimer);
    d->tim_list2.setInterval(kBannerHoldMs);
    connect(&d->tim_list2, &QTimer::timeout, this, [this] { tim_listItems2Timer(); });
}

void TForm_main::buildTrayIcon() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    d->RzTrayIcon_main = new QSystemTrayIcon(statusIcon(status_image::AppMark), this);
    d->RzTrayIcon_main->setObjectName(QStringLiteral("RzTrayIcon_main"));
    connect(d->RzTrayIcon_main, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) {
            showNormal();
            raise();
            activateWindow();
        }
    });
    d->RzTrayIcon_main->show();
}

// The status bar's buttons and what the link manager reports.
void TForm_main::wireLink() {
    connect(d->status->btn_clear, &QPushButton::clicked, this, [this] { btn_clearClick(); });
    connect(d->status->RzToolButton_help, &QToolButton::clicked, this, [this] { RzToolButton_helpClick(); });
    connect(d->status->btn_link, &QPushButton::clicked, this, [this] { btn_linkClick(); });
    connect(d->link.get(), &zyr::LinkManager::displayChanged, this, [this](const zyr::LinkDisplay& dsp) {
        d->status->btn_link->setText(QString::fromStdString(dsp.btn_link));
        d->status->btn_link->setIcon(
            statusIcon(dsp.btn_link_image ? status_image::LinkButtonOpen : status_image::LinkButtonClosed));
        d->status->setLinkType(QString::fromStdString(dsp.RzLabel_linktype));
        if (d->config) d->config->gpb_linkset->setEnabled(dsp.gpb_linkset_enabled);
    });
    connect(d->link.get(), &zyr::LinkManager::generalError, this,
            [this](const QString& text) { showMessage(QMessageBox::Critical, text); });
    connect(d->link.get(), &zyr::LinkManager::linkOpened, &d->shell, &ShellEvents::linkOpened);
    connect(d->link.get(), &zyr::LinkManager::linkClosed, &d->shell, &ShellEvents::linkClosed);
}

// A message box that opens without a nested event loop, so the receive road is never held
// up by it; a text already open is counted on its box (MessageBoxes).
void TForm_main::showMessage(int icon, const QString& text) {
    d->boxes->show(static_cast<QMessageBox::Icon>(icon), text);
}

TForm_main::~TForm_main() {
    // Senders waiting on the link end first; then the pages go, while the services they were
    // built with (station, events, command sender, link) still exist; then the writer, the
    // link and the demo device. Left to QWidget, the pages (docked or floating) would be
    // destroyed after all of these.
    if (d->link) d->link->shutdown();
    d->dock->deletePages();
    d->commands.reset();
    d->link.reset();
    d->demo.reset();
}

void TForm_main::placeOnScreen(QScreen* screen) {
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = kFirstShowSize.boundedTo(area.size()).expandedTo(minimumSize());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

zyr::Station& TForm_main::station() { return d->station; }
StationEvents& TForm_main::events() { return d->events; }
zyr::CommandSender& TForm_main::commands() { return *d->commands; }
zyr::LinkManager& TForm_main::link() { return *d->link; }
QString TForm_main::PROGRAM_DATA_FILE() const { return d->dataDir; }
ProgramSettingsPage* TForm_main::settingsPage() const { return d->config; }
StatusBar* TForm_main::statusBar() const { return d->status; }
TitleBar* TForm_main::titleBar() const { return d->title; }
QPlainTextEdit* TForm_main::logPane() const { return d->log->pane(); }
QTimer* TForm_main::statusTimer() const { return &d->tim_list1; }
QTimer* TForm_main::bannerTimer() const { return &d->tim_list2; }
PageFrame* TForm_main::pageControl() const { return d->RzPageControl_form; }
PageFrame* TForm_main::otherFunControl() const { return d->dock->otherFrame(); }
bool TForm_main::demoRunning() const { return d->demo != nullptr; }

bool TForm_main::DATA_SEND_BYTES(std::span<const uint8_t> bytes) { return d->link->DATA_SEND_BYTES(bytes); }

bool TForm_main::DATA_SEND_STR(const QByteArray& text, bool hex) {
    return d->link->DATA_SEND_STR(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), hex);
}

void TForm_main::setGpsCell(const QString& text) { d->status->RzLabel_sta_gps->setText(twoLineText(text)); }

// ----------------------------------------------------------------------------------------
// Log pane

void TForm_main::Richedit_AddLine(const QString& line) { d->log->addLine(line); }

void TForm_main::setLogLineLimit(int lines) { d->log->setLineLimit(lines); }

void TForm_main::showBanner(const QString& text) {
    if (!d->alert.isEmpty()) return;
    d->title->RzMarqueeStatus1->setCaption(text);
    d->tim_list2.setInterval(1);
    d->tim_list2.start();
}

void TForm_main::setAlert(const QString& text) {
    if (text == d->alert) return;
    d->alert = text;
    MarqueeLabel* banner = d->title->RzMarqueeStatus1;
    QPalette palette = banner->palette();
    if (text.isEmpty()) {
        palette.setColor(QPalette::WindowText, QWidget::palette().color(QPalette::WindowText));
        banner->setPalette(palette);
        banner->setCaption(zyrText());
        banner->setScroll(MarqueeLabel::Scroll::RightToLeft);
        return;
    }
    // Lines already queued go first, so the alert is the newest line.
    d->log->addAlertLine(text);
    d->tim_list2.stop();
    palette.setColor(QPalette::WindowText, QColor(0xd0, 0, 0));
    banner->setPalette(palette);
    banner->setCaption(text);
    banner->setScroll(MarqueeLabel::Scroll::None);
}

QString TForm_main::alert() const { return d->alert; }

// Banner timer: a fresh log line stands still for five seconds, then the banner scrolls.
void TForm_main::tim_listItems2Timer() {
    d->tim_list2.stop();
    if (d->tim_list2.interval() == 1) {
        d->title->RzMarqueeStatus1->setScroll(MarqueeLabel::Scroll::None);
        d->tim_list2.setInterval(kBannerHoldMs);
        d->tim_list2.start();
    } else if (d->alert.isEmpty()) {
        d->title->RzMarqueeStatus1->setCaption(zyrText());
        d->title->RzMarqueeStatus1->setScroll(MarqueeLabel::Scroll::RightToLeft);
    }
}

// ----------------------------------------------------------------------------------------
// Start-up

void TForm_main::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (d->dock->created()) return;  // later shows (the tray icon) do nothing
    FormShow();
}

void TForm_main::FormShow() {
    // 1, 2: the program data folder.
    const QString dir = main_settings::dataFolder(d->options.dataDir);
    QDir().mkpath(dir);
    d->dataDir = QDir(dir).absolutePath() + QLatin1Char('/');
    d->documents = std::make_unique<zyr::docs::DocumentOpener>(
        d->dataDir, [this](const QString& text) { showMessage(QMessageBox::Critical, text); });
    // 3.
    LoadForms();
    // 4, 5.
    d->station.DATA_ERROR = true;
    d->station.Event_GetCheck.reset();
    d->station.Event_IAPCommand.reset();
    // 6.
    main_settings::Read_Set(d->dataDir + QLatin1String(zyr::settings_file::kMain), *d->config);
    // 7.
    Richedit_AddLine(tr("欢迎使用ZYR科创地面站！"));
    Richedit_AddLine(tr("官网：www.zyr-gs.example"));
    Richedit_AddLine(tr("论坛：bbs.zyr-gs.example"));
    Richedit_AddLine(tr("交流群：ZYR地面站用户群"));
    d->link->watchDevices();
    if (d->options.demo)
        startDemo();
    else if (!d->options.replayFile.isEmpty())
        startReplay(d->options.replayFile);
    // 8.
    if (d->options.fast) return;
    // The splash plays over the window but holds nothing up: start-up goes on at once. The
    // demo starts without it, so a newcomer's first picture is the live data.
    if (!d->options.demo) {
        auto* splash = new TForm_load(this);
        splash->openUrl = [](const QString& url) { OPEN_URL(url); };
        splash->show();
    }
    d->route->Pipe_Init();
    if (d->config->nrDeviceBox_com->currentText().isEmpty() && d->config->nrDeviceBox_com->count() > 0)
        d->config->nrDeviceBox_com->setCurrentIndex(0);
    d->config->btn_hid_scan->click();
    updatePageShowing();
    d->tim_list1.start();
}

PageContext TForm_main::pageContext() {
    PageContext ctx{d->station, d->events, *d->commands, d->dataDir, d->switches, d->shell};
    ctx.log = [this](const QString& line) { Richedit_AddLine(line); };
    ctx.sendBytes = [this](std::span<const uint8_t> b) { return DATA_SEND_BYTES(b); };
    ctx.sendPeriodic = [this](uint8_t kind, std::span<const uint8_t> b, int periodMs) {
        return d->link->sendPeriodic(kind, b, periodMs);
    };
    ctx.sendStr = [this](const QByteArray& text, bool hex) { return DATA_SEND_STR(text, hex); };
    ctx.isShowing = [this](const PageForm* p) { return isPageShowing(p); };
    ctx.setGpsCell = [this](const QString& text) { setGpsCell(text); };
    ctx.showPage = [this](const QString& name) { showPage(name); };
    ctx.openHelp = [this](const QString& fileName) { return d->documents->openHelp(fileName); };
    ctx.setBanner = [this](const QString& text) { showBanner(text); };
    ctx.setAlert = [this](const QString& text) { setAlert(text); };
    return ctx;
}

// Creates every page of the page table and docks it into its sheet: the main frame's pages
// first, then "其他功能" with the nested frame, then the program-settings sheet.
void TForm_main::LoadForms() {
    d->config = new ProgramSettingsPage;
    // The tab's image is chosen by the source caption, whatever the interface language.
    d->dock->createPages(pageContext(), d->config, tr("程序设置"), tabIcon(QStringLiteral("程序设置")));
    connect(d->RzPageControl_form, &QTabWidget::currentChanged, this, [this](int index) { mainTabChanged(index); });
    wireSettingsPage();
}

// ----------------------------------------------------------------------------------------
// Program-settings page

void TForm_main::wireSettingsPage() {
    d->settings = std::make_unique<SettingsBinding>(SettingsBinding::Parts{*d->config, *d->link, *d->commands,
                                                                           d->station, d->events, d->shell, d->switches,
                                                                           *d->documents, d->dataDir, this});
}

void TForm_main::startReplay(const QString& file) { d->settings->startReplay(file); }

void TForm_main::btn_linkClick() { d->settings->btn_linkClick(); }

// ----------------------------------------------------------------------------------------
// Pages: showing, floating, docking

PageForm* TForm_main::page(const QString& objectName) const { return d->dock->page(objectName); }

bool TForm_main::isPageShowing(const PageForm* page) const { return d->dock->isShowing(page); }

void TForm_main::updatePageShowing() { d->dock->updateShowing(); }

void TForm_main::showPage(const QString& objectName) { d->dock->show(objectName); }

void TForm_main::RzToolButton_helpClick() { d->documents->openHelp(helpFileForActivePage()); }

zyr::docs::DocumentOpener& TForm_main::documents() { return *d->documents; }

QString TForm_main::helpFileForActivePage() const { return d->dock->helpFileForActivePage(); }

void TForm_main::floatTab(PageFrame* frame, int index) { d->dock->floatTab(frame, index); }

void TForm_main::dockPage(PageForm* page) { d->dock->dock(page); }

void TForm_main::mainTabChanged(int index) {
    // The settings tab shown: the HID identity follows the selected device again. (Its
    // switches follow the pages at once, through the shell's switches.)
    if (d->RzPageControl_form->widget(index) == d->config) {
        if (d->link->hidSelected() >= 0) d->link->nrDeviceBox_hidChange(d->link->hidSelected());
    }
    updatePageShowing();
}

// ----------------------------------------------------------------------------------------
// Status refresh and the clear button

void TForm_main::tim_listItems1Timer() {
    zyr::Station& st = d->station;
    d->status->refresh(st, d->tim_list1.interval());
    // The pages take the pending view text they show; what no page showed is dropped, as
    // the views would have dropped it.
    emit d->shell.refreshTick();
    st.RX1_SHOW_TEMP.clear();
    st.RX2_SHOW_TEMP.clear();
    st.DATA_SHOW_TEMP.clear();
}

void TForm_main::btn_clearClick() {
    d->station.clearCounters();  // RX/TX counts and WAVE_XCNT; pending view text stays
    emit d->shell.clearRequested();
    d->log->clear();
}

// ----------------------------------------------------------------------------------------
// Demo mode: a simulated device on UDP loopback, connected at once.

void TForm_main::startDemo() {
    d->demo = std::make_unique<zyr::sim::DemoDevice>();
    if (!d->demo->start()) {
        Richedit_AddLine(tr("演示设备启动失败：%1").arg(d->demo->errorString()));
        d->demo.reset();
        return;
    }
    ProgramSettingsPage* c = d->config;
    c->rdg_linkmode->setItemIndex(2);  // UDP
    const int ip[4] = {127, 0, 0, 1};
    for (int i = 0; i < 4; ++i) c->nbe_socket1_ip[i]->setValue(ip[i]);
    c->nbe_socket1_host_port->setValue(d->demo->udpPort());
    c->nbe_socket1_local_port->setValue(0);  // any free port
    Richedit_AddLine(tr("演示模式：已启动模拟飞控 127.0.0.1:%1").arg(d->demo->udpPort()));
    btn_linkClick();
}

// ----------------------------------------------------------------------------------------
// Shutdown

void TForm_main::runningWork(QStringList& names, QStringList& lines) const {
    for (const PageDock::DockedPage& p : d->dock->pages())
        if (const std::optional<PageForm::RunningWork> w = p.page->runningWork()) {
            names << w->name;
            lines << tr("%1正在进行：现在关闭会停止它，%2。").arg(w->name, w->consequence);
        }
}

bool TForm_main::askBeforeClosing() {
    if (d->closeConfirmed) return false;
    QStringList names, lines;
    runningWork(names, lines);
    if (names.isEmpty()) return false;
    if (d->closeQuestion) return true;
    // Asked without a nested event loop: the work goes on while the question is open.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("关闭地面站"),
                                lines.join(QLatin1Char('\n')) + tr("\n确定要停止并关闭吗？"),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("closeQuestion"));
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, names](int result) {
        // Whoever answered is at the window: a later close is the user's own.
        d->unattendedClose = false;
        if (result != QMessageBox::Yes) return;
        d->closeConfirmed = true;
        Richedit_AddLine(tr("关闭地面站：已停止%1").arg(names.join(tr("、"))));
        close();
    });
    d->closeQuestion = box;
    box->open();
    return true;
}

bool TForm_main::closeOnRequest(const QString& reason, bool mayAsk) {
    const QString line = tr("%1：关闭地面站").arg(reason);
    std::fprintf(stderr, "zyrgs: %s\n", qPrintable(line));
    Richedit_AddLine(line);
    const bool canAsk = mayAsk && isVisible() && !isMinimized();
    d->unattendedClose = true;
    if (canAsk) {
        raise();
        activateWindow();
    } else if (!d->closeConfirmed) {
        // Nobody can answer the question: the work stops, and the log says so.
        QStringList names, lines;
        runningWork(names, lines);
        d->closeConfirmed = true;
        if (d->closeQuestion) d->closeQuestion->deleteLater();
        if (!names.isEmpty()) {
            const QString stopped = tr("关闭地面站：已停止%1").arg(names.join(tr("、")));
            std::fprintf(stderr, "zyrgs: %s\n", qPrintable(stopped));
            Richedit_AddLine(stopped);
        }
    }
    return close();
}

void TForm_main::setUnattendedReportMs(int ms) { d->unattendedReportMs = ms; }

void TForm_main::reportSaveFailures(const QStringList& failures) {
    for (const QString& f : failures)
        std::fprintf(stderr, "zyrgs: %s\n", qPrintable(tr("设置文件保存失败：%1").arg(f)));
    QMessageBox box(QMessageBox::Critical, tr("关闭地面站"),
                    tr("以下设置文件保存失败，这次的设置没有保存：\n") + failures.join(QLatin1Char('\n')),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("saveFailureBox"));
    if (d->unattendedClose) QTimer::singleShot(d->unattendedReportMs, &box, &QMessageBox::accept);
    box.exec();
}

QMessageBox* TForm_main::closeQuestion() const { return d->closeQuestion; }

void TForm_main::closeEvent(QCloseEvent* e) {
    // An upgrade or a PID write in progress: ask first; the close comes again once confirmed.
    if (askBeforeClosing()) {
        e->ignore();
        return;
    }
    // Save the main settings (the demo's loopback settings are not kept), then the pages'
    // close handlers in their written order, then the tray icon leaves. Every settings file
    // that fails to save on the way is reported before the window goes.
    QStringList saveFailures;
    IniFile::setSaveFailureObserver([&saveFailures](const QString& path, const QString& reason) {
        saveFailures << tr("%1：%2").arg(QDir::toNativeSeparators(path), reason);
    });
    if (d->config && !d->options.demo)
        main_settings::Save_Set(d->dataDir + QLatin1String(zyr::settings_file::kMain), *d->config,
                                [this](const QString& line) { Richedit_AddLine(line); });
    d->tim_list1.stop();
    std::vector<const PageDock::DockedPage*> order;
    for (const PageDock::DockedPage& p : d->dock->pages()) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const PageDock::DockedPage* a, const PageDock::DockedPage* b) {
        const int x = a->row->closeOrder > 0 ? a->row->closeOrder : INT_MAX;
        const int y = b->row->closeOrder > 0 ? b->row->closeOrder : INT_MAX;
        return x < y;
    });
    for (const PageDock::DockedPage* p : order) p->page->formClose();
    if (d->RzTrayIcon_main) d->RzTrayIcon_main->hide();
    d->link->shutdown();
    if (d->station.Link_OK) d->link->btn_linkClick();
    // Floated pages close with the program.
    for (const PageDock::DockedPage& p : d->dock->pages())
        if (p.page->isFloating()) p.page->hide();
    IniFile::setSaveFailureObserver(nullptr);
    if (!saveFailures.isEmpty()) reportSaveFailures(saveFailures);
    e->accept();
}
