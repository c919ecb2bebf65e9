#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <map>

#include "app_hooks.h"
#include "command_sender.h"
#include "link_manager.h"
#include "main_settings.h"
#include "marquee_label.h"
#include "on_off_slider.h"
#include "page_frame.h"
#include "placeholder_pages.h"
#include "program_settings_page.h"
#include "radio_group.h"
#include "resize_zone.h"
#include "rx1_page.h"
#include "rx2_page.h"
#include "simulator.h"
#include "start_options.h"
#include "state_page.h"
#include "station.h"
#include "status_bar.h"
#include "status_icons.h"
#include "title_bar.h"
#include "wave_page.h"

TForm_main* Form_main = nullptr;
TForm_rx1* Form_rx1 = nullptr;
TForm_rx2* Form_rx2 = nullptr;
TForm_wave* Form_wave = nullptr;
TForm_state* Form_state = nullptr;
TForm_set* Form_set = nullptr;
TForm_excel* Form_excel = nullptr;
TForm_control* Form_control = nullptr;
TForm_binup* Form_binup = nullptr;
TForm_help* Form_help = nullptr;
TForm_mavlink* Form_mavlink = nullptr;
TForm_cam* Form_cam = nullptr;
TForm_radiolocation* Form_radiolocation = nullptr;
TForm_radiolink* Form_radiolink = nullptr;

namespace {

const QString ZYR_TEXT = QStringLiteral(
    "ZYR科创地面站 —— 飞控、数传、无线定位模块的调试助手。官网：www.zyr-gs.example    论坛：bbs.zyr-gs.example");
const QString kWebSite = QStringLiteral("https://www.zyr-gs.example/");
const QString kWebShop = QStringLiteral("https://shop.zyr-gs.example/");
constexpr int kStatusIntervalMs = 50;
constexpr int kBannerHoldMs = 5000;

void OPEN_URL(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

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
        if (edges) setCursor(resizeCursor(edges));
        else unsetCursor();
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
    explicit Impl(TForm_main& w, const zyr::app::StartOptions& o) : options(o), hooks(w), station(hooks) {}

    zyr::app::StartOptions options;
    AppHooks hooks;
    zyr::Station station;
    std::unique_ptr<zyr::LinkManager> link;
    std::unique_ptr<zyr::CommandSender> commands;
    std::unique_ptr<zyr::sim::Simulator> demoSim;

    QString dataDir;
    TitleBar* title = nullptr;
    StatusBar* status = nullptr;
    PageFrame* RzPageControl_form = nullptr;
    PageFrame* RzPageControl_otherfun = nullptr;
    ProgramSettingsPage* config = nullptr;
    QWidget* RzSizePanel_left = nullptr;
    QPlainTextEdit* RzRichEdit_log = nullptr;
    QToolButton* sizePanelHotSpot = nullptr;
    QTimer tim_list1;  // item 1: the 50 ms status refresh
    QTimer tim_list2;  // item 2: the banner timer
    QSystemTrayIcon* RzTrayIcon_main = nullptr;
    std::map<PageForm*, QWidget*> sheetOf;
    QWidget* TabSheet_state = nullptr;
    QWidget* TabSheet_other = nullptr;
    int lastMainTab = -1;

    // Log lines from any thread, drained on the user-interface thread in submission order.
    QMutex logMutex;
    QStringList pendingLog;
};

TForm_main::TForm_main(const zyr::app::StartOptions& options, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(*this, options)) {
    Form_main = this;
    setObjectName(QStringLiteral("Form_main"));
    setWindowTitle(QStringLiteral("ZYR_GSZYR科创地面站v4"));
    setWindowIcon(statusIcon(status_image::AppMark));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(1150, 700);

    d->link = std::make_unique<zyr::LinkManager>(d->station);
    d->commands = std::make_unique<zyr::CommandSender>(d->station, d->link->sendFunction());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new BorderPanel(this);
    outer->addWidget(panel);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(0);
    d->title = new TitleBar(this);
    d->title->RzMarqueeStatus1->setCaption(ZYR_TEXT);
    connect(d->title->RzMarqueeStatus1, &MarqueeLabel::clicked, this, [] { OPEN_URL(kWebSite); });
    v->addWidget(d->title);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    v->addLayout(middle, 1);

    // Left side panel with the log pane; collapsed at start, opened from its hot spot.
    d->RzSizePanel_left = new QWidget(this);
    d->RzSizePanel_left->setObjectName(QStringLiteral("RzSizePanel_left"));
    d->RzSizePanel_left->setFixedWidth(200);
    auto* lv = new QVBoxLayout(d->RzSizePanel_left);
    lv->setContentsMargins(0, 0, 0, 0);
    d->RzRichEdit_log = new QPlainTextEdit(d->RzSizePanel_left);
    d->RzRichEdit_log->setObjectName(QStringLiteral("RzRichEdit_log"));
    d->RzRichEdit_log->setReadOnly(true);
    d->RzRichEdit_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->RzRichEdit_log->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    lv->addWidget(d->RzRichEdit_log, 1);
    auto* shop = new QPushButton(QStringLiteral("ZYR淘宝"), d->RzSizePanel_left);
    shop->setObjectName(QStringLiteral("RzToolButton1"));
    auto* site = new QPushButton(QStringLiteral("ZYR官网"), d->RzSizePanel_left);
    site->setObjectName(QStringLiteral("RzToolButton2"));
    connect(shop, &QPushButton::clicked, this, [] { OPEN_URL(kWebShop); });
    connect(site, &QPushButton::clicked, this, [] { OPEN_URL(kWebSite); });
    auto* foot = new QHBoxLayout;
    foot->addWidget(shop);
    foot->addWidget(site);
    lv->addLayout(foot);
    d->RzSizePanel_left->hide();
    d->sizePanelHotSpot = new QToolButton(this);
    d->sizePanelHotSpot->setObjectName(QStringLiteral("RzSizePanel_left_hotspot"));
    d->sizePanelHotSpot->setArrowType(Qt::RightArrow);
    d->sizePanelHotSpot->setAutoRaise(true);
    d->sizePanelHotSpot->setFixedWidth(12);
    d->sizePanelHotSpot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    d->sizePanelHotSpot->setToolTip(QStringLiteral("日志"));
    connect(d->sizePanelHotSpot, &QToolButton::clicked, this, [this] {
        const bool open = !d->RzSizePanel_left->isVisible();
        d->RzSizePanel_left->setVisible(open);
        d->sizePanelHotSpot->setArrowType(open ? Qt::LeftArrow : Qt::RightArrow);
    });
    middle->addWidget(d->RzSizePanel_left);
    middle->addWidget(d->sizePanelHotSpot);

    d->RzPageControl_form = new PageFrame(QStringLiteral("RzPageControl_form"), this);
    middle->addWidget(d->RzPageControl_form, 1);

    d->status = new StatusBar(this);
    v->addWidget(d->status);

    // Timers of the timer list, both off at creation.
    d->tim_list1.setObjectName(QStringLiteral("tim_listItems1"));
    d->tim_list1.setTimerType(Qt::PreciseTimer);
    d->tim_list1.setInterval(kStatusIntervalMs);
    connect(&d->tim_list1, &QTimer::timeout, this, [this] { tim_listItems1Timer(); });
    d->tim_list2.setObjectName(QStringLiteral("tim_listItems2"));
    d->tim_list2.setTimerType(Qt::PreciseTimer);
    d->tim_list2.setInterval(kBannerHoldMs);
    connect(&d->tim_list2, &QTimer::timeout, this, [this] { tim_listItems2Timer(); });

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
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

    connect(d->status->btn_clear, &QPushButton::clicked, this, [this] { btn_clearClick(); });
    connect(d->status->btn_link, &QPushButton::clicked, this, [this] { btn_linkClick(); });
    connect(d->link.get(), &zyr::LinkManager::displayChanged, this, [this](const zyr::LinkDisplay& dsp) {
        d->status->btn_link->setText(QString::fromStdString(dsp.btn_link));
        d->status->btn_link->setIcon(statusIcon(dsp.btn_link_image ? status_image::LinkButtonOpen
                                                                   : status_image::LinkButtonClosed));
        d->status->setLinkType(QString::fromStdString(dsp.RzLabel_linktype));
        if (d->config) d->config->gpb_linkset->setEnabled(dsp.gpb_linkset_enabled);
    });
    connect(d->link.get(), &zyr::LinkManager::generalError, this, [this](const QString& text) {
        auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

TForm_main::~TForm_main() {
    // Senders waiting on the link end first, then the writer, then the link and the demo device.
    if (d->link) d->link->shutdown();
    d->commands.reset();
    d->link.reset();
    d->demoSim.reset();
    if (Form_main == this) Form_main = nullptr;
    Form_rx1 = nullptr;
    Form_rx2 = nullptr;
    Form_wave = nullptr;
    Form_state = nullptr;
    Form_set = nullptr;
    Form_excel = nullptr;
    Form_control = nullptr;
    Form_binup = nullptr;
    Form_help = nullptr;
    Form_mavlink = nullptr;
    Form_cam = nullptr;
    Form_radiolocation = nullptr;
    Form_radiolink = nullptr;
}

zyr::Station& TForm_main::station() { return d->station; }
zyr::CommandSender& TForm_main::commands() { return *d->commands; }
zyr::LinkManager& TForm_main::link() { return *d->link; }
QString TForm_main::PROGRAM_DATA_FILE() const { return d->dataDir; }
ProgramSettingsPage* TForm_main::settingsPage() const { return d->config; }
StatusBar* TForm_main::statusBar() const { return d->status; }
TitleBar* TForm_main::titleBar() const { return d->title; }
QPlainTextEdit* TForm_main::logPane() const { return d->RzRichEdit_log; }
QTimer* TForm_main::statusTimer() const { return &d->tim_list1; }
QTimer* TForm_main::bannerTimer() const { return &d->tim_list2; }
PageFrame* TForm_main::pageControl() const { return d->RzPageControl_form; }
PageFrame* TForm_main::otherFunControl() const { return d->RzPageControl_otherfun; }
zyr::sim::Simulator* TForm_main::demoSimulator() const { return d->demoSim.get(); }

bool TForm_main::DATA_SEND_BYTES(std::span<const uint8_t> bytes) { return d->link->DATA_SEND_BYTES(bytes); }

bool TForm_main::DATA_SEND_STR(const QByteArray& text, bool hex) {
    return d->link->DATA_SEND_STR(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), hex);
}

void TForm_main::setGpsCell(const QString& text) { d->status->RzLabel_sta_gps->setText(twoLineText(text)); }

// ----------------------------------------------------------------------------------------
// Log pane

void TForm_main::Richedit_AddLine(const QString& line) {
    {
        QMutexLocker lock(&d->logMutex);
        d->pendingLog.append(line);
    }
    if (QThread::currentThread() == thread()) drainLog();
    else QMetaObject::invokeMethod(this, [this] { drainLog(); }, Qt::QueuedConnection);
}

void TForm_main::drainLog() {
    QStringList lines;
    {
        QMutexLocker lock(&d->logMutex);
        lines.swap(d->pendingLog);
    }
    if (lines.isEmpty()) return;
    for (const QString& line : lines) d->RzRichEdit_log->appendPlainText(line);
    d->RzRichEdit_log->verticalScrollBar()->setValue(d->RzRichEdit_log->verticalScrollBar()->maximum());
    d->title->RzMarqueeStatus1->setCaption(lines.last());
    d->tim_list2.setInterval(1);
    d->tim_list2.start();
}

// Banner timer: a fresh log line stands still for five seconds, then the banner scrolls.
void TForm_main::tim_listItems2Timer() {
    d->tim_list2.stop();
    if (d->tim_list2.interval() == 1) {
        d->title->RzMarqueeStatus1->setScroll(MarqueeLabel::Scroll::None);
        d->tim_list2.setInterval(kBannerHoldMs);
        d->tim_list2.start();
    } else {
        d->title->RzMarqueeStatus1->setCaption(ZYR_TEXT);
        d->title->RzMarqueeStatus1->setScroll(MarqueeLabel::Scroll::RightToLeft);
    }
}

// ----------------------------------------------------------------------------------------
// Start-up

void TForm_main::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (Form_rx1) return;  // later shows (the tray icon) do nothing
    FormShow();
}

void TForm_main::FormShow() {
    // 1, 2: the program data folder.
    QString dir = d->options.dataDir;
    if (dir.isEmpty())
        dir = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("ZYR_GS"));
    QDir().mkpath(dir);
    d->dataDir = QDir(dir).absolutePath() + QLatin1Char('/');
    // 3.
    LoadForms();
    // 4, 5.
    d->station.DATA_ERROR = true;
    d->station.Event_GetCheck.reset();
    d->station.Event_IAPCommand.reset();
    // 6.
    main_settings::Read_Set(d->dataDir + QLatin1String(main_settings::kFileName), *d->config);
    // 7.
    Richedit_AddLine(QStringLiteral("欢迎使用ZYR科创地面站！"));
    Richedit_AddLine(QStringLiteral("官网：www.zyr-gs.example"));
    Richedit_AddLine(QStringLiteral("论坛：bbs.zyr-gs.example"));
    Richedit_AddLine(QStringLiteral("交流群：ZYR地面站用户群"));
    d->link->watchDevices();
    if (d->options.demo) startDemo();
    // 8.
    if (d->options.fast) return;
    if (d->config->nrDeviceBox_com->currentText().isEmpty() && d->config->nrDeviceBox_com->count() > 0)
        d->config->nrDeviceBox_com->setCurrentIndex(0);
    d->config->btn_hid_scan->click();
    stateTabShown();
    d->tim_list1.start();
}

void TForm_main::LoadForms() {
    PageContext ctx{d->station, d->dataDir};
    ctx.log = [this](const QString& line) { Richedit_AddLine(line); };
    ctx.sendBytes = [this](std::span<const uint8_t> b) { return DATA_SEND_BYTES(b); };
    ctx.sendStr = [this](const QByteArray& text, bool hex) { return DATA_SEND_STR(text, hex); };
    ctx.isShowing = [this](const PageForm* p) { return isPageShowing(p); };
    ctx.setGpsCell = [this](const QString& text) { setGpsCell(text); };

    PageFrame* mainFrame = d->RzPageControl_form;
    Form_rx1 = new TForm_rx1(ctx);
    Form_rx2 = new TForm_rx2(ctx);
    Form_wave = new TForm_wave(ctx);
    Form_state = new TForm_state(ctx);
    Form_set = new TForm_set(QStringLiteral("Form_set"), QStringLiteral("ZYR地面站-飞控设置"), true, QStringLiteral("飞控设置"));
    Form_excel = new TForm_excel(QStringLiteral("Form_excel"), QString(), false, QStringLiteral("EXCEL数据记录"));
    Form_control = new TForm_control(QStringLiteral("Form_control"), QStringLiteral("ZYR地面站-摇杆控制"), true, QStringLiteral("飞行控制"));
    Form_binup = new TForm_binup(QStringLiteral("Form_binup"), QString(), false, QStringLiteral("固件烧写"));
    Form_help = new TForm_help(QStringLiteral("Form_help"), QString(), false, QStringLiteral("帮助信息"));
    Form_mavlink = new TForm_mavlink(QStringLiteral("Form_mavlink"), QString(), false, QStringLiteral("MavLink"));
    Form_cam = new TForm_cam(QStringLiteral("Form_cam"), QString(), false, QStringLiteral("CAM"));
    Form_radiolocation = new TForm_radiolocation(QStringLiteral("Form_radiolocation"), QStringLiteral("无线定位"), true, QStringLiteral("无线定位"));
    Form_radiolink = new TForm_radiolink(QStringLiteral("Form_radiolink"), QString(), false, QStringLiteral("ZYR数传"));

    auto add = [this](PageFrame* frame, const QString& sheet, const QString& caption, PageForm* page) {
        QWidget* s = frame->addSheet(sheet, caption, page);
        if (page) {
            d->sheetOf[page] = s;
            connect(page, &PageForm::redockRequested, this, [this](PageForm* p) { dockPage(p); });
        }
        return s;
    };
    add(mainFrame, QStringLiteral("TabSheet_rx1"), QStringLiteral("基本收发"), Form_rx1);
    add(mainFrame, QStringLiteral("TabSheet_rx2"), QStringLiteral("高级收码"), Form_rx2);
    add(mainFrame, QStringLiteral("TabSheet_wave"), QStringLiteral("数据波形"), Form_wave);
    d->TabSheet_state = add(mainFrame, QStringLiteral("TabSheet_state"), QStringLiteral("飞控状态"), Form_state);
    add(mainFrame, QStringLiteral("TabSheet_set"), QStringLiteral("飞控设置"), Form_set);
    add(mainFrame, QStringLiteral("TabSheet_excel"), QStringLiteral("EXCEL"), Form_excel);
    d->RzPageControl_otherfun = new PageFrame(QStringLiteral("RzPageControl_otherfun"));
    d->TabSheet_other = add(mainFrame, QStringLiteral("TabSheet_other"), QStringLiteral("其他功能"), nullptr);
    d->TabSheet_other->layout()->addWidget(d->RzPageControl_otherfun);
    // The program-settings page is the tab sheet itself: its controls sit on the main window.
    d->config = new ProgramSettingsPage;
    mainFrame->addTab(d->config, tabIcon(QStringLiteral("程序设置")), QStringLiteral("程序设置"));
    PageFrame* other = d->RzPageControl_otherfun;
    add(other, QStringLiteral("TabSheet_binup"), QStringLiteral("固件烧写"), Form_binup);
    add(other, QStringLiteral("TabSheet_radiolocation"), QStringLiteral("无线定位"), Form_radiolocation);
    add(other, QStringLiteral("TabSheet_radiolink"), QStringLiteral("ZYR数传"), Form_radiolink);
    add(other, QStringLiteral("TabSheet_cam"), QStringLiteral("CAM"), Form_cam);
    add(other, QStringLiteral("TabSheet_mavlink"), QStringLiteral("MavLink"), Form_mavlink);
    add(other, QStringLiteral("TabSheet_control"), QStringLiteral("飞行控制"), Form_control);
    add(other, QStringLiteral("TabSheet_help"), QStringLiteral("帮助信息"), Form_help);
    mainFrame->setCurrentWidget(d->TabSheet_state);
    other->setCurrentIndex(1);
    d->lastMainTab = mainFrame->currentIndex();

    connect(mainFrame, &QTabWidget::tabBarDoubleClicked, this, [this](int index) { floatTab(d->RzPageControl_form, index); });
    connect(other, &QTabWidget::tabBarDoubleClicked, this, [this](int index) { floatTab(d->RzPageControl_otherfun, index); });
    connect(mainFrame, &QTabWidget::currentChanged, this, [this](int index) { mainTabChanged(index); });
    connect(other, &QTabWidget::currentChanged, this, [this](int) { Form_rx1->updateEchoOption(); });
    wireSettingsPage();
}

// ----------------------------------------------------------------------------------------
// Program-settings page

namespace {
zyr::LinkSettings settingsFrom(const ProgramSettingsPage& page) {
    zyr::LinkSettings s;
    s.rdg_linkmode = page.rdg_linkmode->itemText().toStdString();
    s.nrDeviceBox_com = page.nrDeviceBox_com->currentText().toStdString();
    s.cbb_baud = page.cbb_baud->currentText().toStdString();
    for (int i = 0; i < 4; ++i) s.nbe_socket1_ip[i] = page.nbe_socket1_ip[i]->value();
    s.nbe_socket1_host_port = page.nbe_socket1_host_port->value();
    s.nbe_socket1_local_port = page.nbe_socket1_local_port->value();
    return s;
}
}  // namespace

void TForm_main::wireSettingsPage() {
    ProgramSettingsPage* c = d->config;
    zyr::LinkManager* link = d->link.get();
    // The UDP target port is read at every send, so it follows its edit even while open.
    connect(c->nbe_socket1_host_port, &QSpinBox::valueChanged, this, [this] { d->link->setSettings(settingsFrom(*d->config)); });
    connect(c->nrDeviceBox_com, &DeviceBox::dropDown, link, &zyr::LinkManager::nrDeviceBox_comDropDown);
    connect(link, &zyr::LinkManager::serialPortsChanged, this, [this](const QStringList& ports) {
        QComboBox* box = d->config->nrDeviceBox_com;
        const QString current = box->currentText();
        box->clear();
        box->addItems(ports);
        box->setCurrentText(current);
    });
    connect(c->nrDeviceBox_hid, &DeviceBox::dropDown, link, &zyr::LinkManager::nrDeviceBox_hidDropDown);
    connect(link, &zyr::LinkManager::hidDevicesChanged, this, [this] {
        QComboBox* box = d->config->nrDeviceBox_hid;
        const QSignalBlocker block(box);
        box->clear();
        for (const auto& dev : d->link->hidDevices()) box->addItem(zyr::LinkManager::hidDeviceText(dev));
        box->setCurrentIndex(d->link->hidSelected());
    });
    connect(link, &zyr::LinkManager::hidSelectionChanged, this, [this](int index) {
        const QSignalBlocker block(d->config->nrDeviceBox_hid);
        d->config->nrDeviceBox_hid->setCurrentIndex(index);
    });
    connect(c->nrDeviceBox_hid, &QComboBox::activated, link, &zyr::LinkManager::nrDeviceBox_hidChange);
    connect(link, &zyr::LinkManager::hidIdentityChanged, this, [this](const zyr::HidIdentity& id) {
        d->config->edt_hid_vid->setText(QString::fromStdString(id.edt_hid_vid));
        d->config->edt_hid_pid->setText(QString::fromStdString(id.edt_hid_pid));
        d->config->lbl_hid_hwname->setText(QString::fromStdString(id.lbl_hid_hwname));
    });
    connect(c->btn_hid_scan, &QPushButton::clicked, link, &zyr::LinkManager::btn_hid_scanClick);
    connect(c->btn_read_ver, &QPushButton::clicked, this, [this] {
        d->commands->DATA_SEND_COMMAND_02(zyr::cmd::REQ_VERSION);
        d->commands->DATA_SEND_COMMAND_02(zyr::cmd::REQ_VERSION);
    });
    connect(c->btn_logo, &QPushButton::clicked, this, [] { OPEN_URL(kWebSite); });
    connect(c->rgp_3dmx, &RadioGroup::itemClicked, this, [](int index) {
        if (Form_state) Form_state->setModel(index);
    });
    // The receive road reads these switches on every chunk.
    zyr::ReceiveOptions& opt = d->station.options;
    opt.sSlider_datasumcheck = c->sSlider_datasumcheck->position();
    connect(c->sSlider_datasumcheck, &QAbstractButton::toggled, this, [&opt](bool on) { opt.sSlider_datasumcheck = on; });
    connect(c->sSlider_mavlink, &QAbstractButton::toggled, this, [&opt](bool on) { opt.sSlider_mavlink = on; });
    d->link->nrDeviceBox_comDropDown();
    d->link->nrDeviceBox_hidDropDown();
}

void TForm_main::btn_linkClick() {
    if (!d->station.Link_OK) d->link->setSettings(settingsFrom(*d->config));
    d->link->btn_linkClick();
}

// ----------------------------------------------------------------------------------------
// Pages: showing, floating, docking

bool TForm_main::isPageShowing(const PageForm* page) const {
    if (!page) return false;
    if (page->isFloating()) return true;
    auto it = d->sheetOf.find(const_cast<PageForm*>(page));
    if (it == d->sheetOf.end()) return false;
    QWidget* sheet = it->second;
    if (d->RzPageControl_form->currentWidget() == sheet) return true;
    return d->RzPageControl_otherfun && d->RzPageControl_otherfun->currentWidget() == sheet &&
           d->RzPageControl_form->currentWidget() == d->TabSheet_other;
}

void TForm_main::floatTab(PageFrame* frame, int index) {
    QWidget* sheet = frame->widget(index);
    for (auto& [page, s] : d->sheetOf) {
        if (s != sheet || !page->canFloat() || page->isFloating()) continue;
        const QSize size = page->size();
        page->setParent(nullptr);
        page->setWindowFlags(Qt::Window);
        page->setWindowTitle(page->floatTitle());
        page->resize(size);
        page->show();
        Form_rx1->updateEchoOption();
        return;
    }
}

void TForm_main::dockPage(PageForm* page) {
    auto it = d->sheetOf.find(page);
    if (it == d->sheetOf.end()) return;
    PageFrame::dock(page, it->second);
    if (page == Form_state && d->RzPageControl_form->currentWidget() != d->TabSheet_state) stateTabHidden();
    Form_rx1->updateEchoOption();
}

void TForm_main::mainTabChanged(int index) {
    QWidget* previous = d->RzPageControl_form->widget(d->lastMainTab);
    d->lastMainTab = index;
    if (previous == d->TabSheet_state) stateTabHidden();
    if (d->RzPageControl_form->widget(index) == d->TabSheet_state) stateTabShown();
    // The settings tab shown: the HID identity follows the selected device again. (The
    // switches it mirrors belong to pages that keep no state of their own yet.)
    if (d->RzPageControl_form->widget(index) == d->config && d->link->hidSelected() >= 0)
        d->link->nrDeviceBox_hidChange(d->link->hidSelected());
    Form_rx1->updateEchoOption();
}

void TForm_main::stateTabShown() {
    if (!Form_state) return;
    Form_state->tim_ui->start();
    Form_state->setRealtime(true);
}

void TForm_main::stateTabHidden() {
    // A floated state page keeps running.
    if (!Form_state || Form_state->isFloating()) return;
    Form_state->tim_ui->stop();
    Form_state->setRealtime(false);
}

// ----------------------------------------------------------------------------------------
// Status refresh and the clear button

void TForm_main::tim_listItems1Timer() {
    zyr::Station& st = d->station;
    d->status->refresh(st, d->tim_list1.interval());
    if (!st.RX1_SHOW_TEMP.empty()) {
        Form_rx1->showReceived(QByteArray::fromStdString(st.RX1_SHOW_TEMP));
        st.RX1_SHOW_TEMP.clear();
    }
    if (!st.RX2_SHOW_TEMP.empty() || !st.DATA_SHOW_TEMP.empty()) {
        Form_rx2->showReceived(QByteArray::fromStdString(st.RX2_SHOW_TEMP), QByteArray::fromStdString(st.DATA_SHOW_TEMP));
    }
    st.RX2_SHOW_TEMP.clear();
    st.DATA_SHOW_TEMP.clear();
    if (st.wave.Wave_Show_Enable) Form_wave->upkeep();
}

void TForm_main::btn_clearClick() {
    d->station.clearCounters();  // RX/TX counts, pending view text, WAVE_XCNT
    Form_rx1->clearReceived();
    Form_rx2->clearReceived();
    d->RzRichEdit_log->clear();
    Form_wave->clearAll();
}

// ----------------------------------------------------------------------------------------
// Demo mode: a simulated device on UDP loopback, connected at once.

void TForm_main::startDemo() {
    d->demoSim = std::make_unique<zyr::sim::Simulator>();
    if (!d->demoSim->startUdp(0)) {
        Richedit_AddLine(QStringLiteral("演示设备启动失败：") + d->demoSim->errorString());
        d->demoSim.reset();
        return;
    }
    ProgramSettingsPage* c = d->config;
    c->rdg_linkmode->setItemIndex(2);  // UDP
    const int ip[4] = {127, 0, 0, 1};
    for (int i = 0; i < 4; ++i) c->nbe_socket1_ip[i]->setValue(ip[i]);
    c->nbe_socket1_host_port->setValue(d->demoSim->udpPort());
    c->nbe_socket1_local_port->setValue(0);  // any free port
    Richedit_AddLine(QStringLiteral("演示模式：已启动模拟飞控 127.0.0.1:%1").arg(d->demoSim->udpPort()));
    btn_linkClick();
}

// ----------------------------------------------------------------------------------------
// Shutdown

void TForm_main::closeEvent(QCloseEvent* e) {
    // Save the main settings (the demo's loopback settings are not kept), then the pages'
    // close handlers in their order, then the tray icon leaves.
    if (d->config && !d->options.demo)
        main_settings::Save_Set(d->dataDir + QLatin1String(main_settings::kFileName), *d->config);
    d->tim_list1.stop();
    if (Form_rx1) {
        for (PageForm* p : std::initializer_list<PageForm*>{Form_rx1, Form_wave, Form_excel, Form_control, Form_cam})
            p->formClose();
    }
    if (d->RzTrayIcon_main) d->RzTrayIcon_main->hide();
    d->link->shutdown();
    if (d->station.Link_OK) d->link->btn_linkClick();
    // Floated pages close with the program.
    for (auto& [page, sheet] : d->sheetOf)
        if (page->isFloating()) page->hide();
    e->accept();
}
