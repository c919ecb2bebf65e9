#include "cam/cam_page.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "cam/cam_link.h"
#include "scene3d/scene_view.h"
#include "ui/ini_file.h"
#include "ui/install_paths.h"
#include "ui/language.h"
#include "ui/named_widgets.h"
#include "ui/on_off_slider.h"
#include "ui/radio_group.h"
#include "ui/settings_files.h"
#include "ui/shell_switches.h"

using namespace zyr::cam;

namespace {

constexpr int kReconnectMs = 500;

const char* const kChannelNames[6] = {"h%1_min", "h%1_max", "s%1_min", "s%1_max", "v%1_min", "v%1_max"};
const char* const kChannelCaptions[6] = {
    QT_TRANSLATE_NOOP("TForm_cam", "色相-MIN"), QT_TRANSLATE_NOOP("TForm_cam", "色相-MAX"),
    QT_TRANSLATE_NOOP("TForm_cam", "色温-MIN"), QT_TRANSLATE_NOOP("TForm_cam", "色温-MAX"),
    QT_TRANSLATE_NOOP("TForm_cam", "亮度-MIN"), QT_TRANSLATE_NOOP("TForm_cam", "亮度-MAX")};

QDoubleSpinBox* valueBox(const char* name, int decimals) {
    auto* b = new QDoubleSpinBox;
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(true);
    b->setButtonSymbols(QAbstractSpinBox::NoButtons);
    b->setDecimals(decimals);
    // A spin box clamps to its range, and the default one ends near 100, so a coordinate of 320
    // would show wrongly without this. It follows setDecimals because the bounds are rounded to
    // the decimals in force.
    b->setRange(-1e9, 1e9);
    return b;
}

using zyr::ui::button;

// Calls text with 0 to count - 1, so captions are numbered from 0 and match the item index; a
// count of 0 gives an empty list.
QStringList itemsOf(int count, const std::function<QString(int)>& text) {
    QStringList l;
    for (int i = 0; i < count; ++i) l << text(i);
    return l;
}

}  // namespace

TForm_cam::TForm_cam(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    setWindowTitle(QStringLiteral("CAM"));
    auto* root = new QVBoxLayout(this);
    lbl_cam_timeout = new QLabel;
    lbl_cam_timeout->setObjectName(QStringLiteral("lbl_cam_timeout"));
    lbl_cam_timeout->setAlignment(Qt::AlignCenter);
    lbl_cam_timeout->setStyleSheet(
        QStringLiteral("background: #d00000; color: white; font-weight: bold; padding: 6px; border-radius: 3px;"));
    lbl_cam_timeout->hide();
    root->addWidget(lbl_cam_timeout);
    auto* top = new QHBoxLayout;
    root->addLayout(top, 1);

    // Left: the two targets' colour settings and the display choice.
    RzPageControl1 = new QTabWidget;
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    auto* hsv = new QWidget;
    auto* hsvLayout = new QVBoxLayout(hsv);
    hsvLayout->addWidget(buildTargetGroup(1));
    hsvLayout->addWidget(buildTargetGroup(2));
    RzRadioGroup_show = new RadioGroup(QStringLiteral("RzRadioGroup_show"), tr("显示"),
                                       {tr("原始图像"), tr("目标1设置"), tr("目标2设置")}, 3);
    RzRadioGroup_show->setItemIndex(0);
    hsvLayout->addWidget(RzRadioGroup_show);
    hsvLayout->addStretch();
    RzPageControl1->addTab(hsv, tr("目标追踪--HSV"));
    RzPageControl1->addTab(new QWidget, tr("目标追踪--2"));
    top->addWidget(RzPageControl1, 3);

    // Right: the values, the scene, the camera and its resolution.
    auto* right = new QVBoxLayout;
    auto* values = new QGridLayout;
    nbe_obj1_x = valueBox("nbe_obj1_x", 0);
    nbe_obj1_y = valueBox("nbe_obj1_y", 0);
    nbe_obj2_x = valueBox("nbe_obj2_x", 0);
    nbe_obj2_y = valueBox("nbe_obj2_y", 0);
    nbe_window_width = valueBox("nbe_window_width", 0);
    nbe_window_height = valueBox("nbe_window_height", 0);
    nbe_dist = valueBox("nbe_dist", 2);
    values->addWidget(new QLabel(tr("坐标1")), 0, 0);
    values->addWidget(nbe_obj1_x, 0, 1);
    values->addWidget(nbe_obj1_y, 0, 2);
    values->addWidget(new QLabel(tr("坐标2")), 1, 0);
    values->addWidget(nbe_obj2_x, 1, 1);
    values->addWidget(nbe_obj2_y, 1, 2);
    values->addWidget(new QLabel(tr("场景宽")), 2, 0);
    values->addWidget(nbe_window_width, 2, 1);
    values->addWidget(new QLabel(tr("场景高")), 3, 0);
    values->addWidget(nbe_window_height, 3, 1);
    values->addWidget(new QLabel(tr("距离")), 4, 0);
    values->addWidget(nbe_dist, 4, 1);
    right->addLayout(values);
    dxScene1 = new SceneView;
    dxScene1->setObjectName(QStringLiteral("dxScene1"));
    dxScene1->setMinimumSize(240, 180);
    scene_ = buildCamScene(dxScene1->graph());
    dxScene1->rig() = scene_.rig;
    right->addWidget(dxScene1, 1);
    RzRadioGroup_cam_num = new RadioGroup(QStringLiteral("RzRadioGroup_cam_num"), tr("摄像头"),
                                          itemsOf(kCameraCount, [](int i) { return tr("摄像头%1").arg(i); }), 4);
    RzRadioGroup_cam_num->setItemIndex(0);
    right->addWidget(RzRadioGroup_cam_num);
    RzRadioGroup_fbl = new RadioGroup(QStringLiteral("RzRadioGroup_fbl"), tr("分辨率"),
                                      itemsOf(int(kResolutions.size()),
                                              [](int i) {
                                                  const auto t = kResolutions[std::size_t(i)].text;
                                                  return QString::fromLatin1(t.data(), qsizetype(t.size()));
                                              }),
                                      3);
    RzRadioGroup_fbl->setItemIndex(0);
    right->addWidget(RzRadioGroup_fbl);
    top->addLayout(right, 2);

    // Bottom bar.
    auto* bar = new QHBoxLayout;
    btn_open_cam = button("btn_open_cam", tr("打开摄像头"));
    btn_set_cam_param = button("btn_set_cam_param", tr("图像参数设置"));
    sSlider_cam_control = new OnOffSlider(QStringLiteral("sSlider_cam_control"), false);
    sSlider_cam_control->setCaptions(tr("开始控制"), tr("关闭控制"));
    sSlider_cam_control->setMinimumWidth(96);
    lbl_pipiestates = new QLabel(QStringLiteral("lbl_pipiestates"));
    lbl_pipiestates->setObjectName(QStringLiteral("lbl_pipiestates"));
    btn_help = button("btn_help", tr("打开帮助信息"));
    bar->addWidget(btn_open_cam);
    bar->addWidget(btn_set_cam_param);
    bar->addWidget(sSlider_cam_control);
    bar->addWidget(lbl_pipiestates, 1);
    bar->addWidget(btn_help);
    root->addLayout(bar);

    tim_pipesend = new QTimer(this);
    tim_pipesend->setObjectName(QStringLiteral("tim_pipesend"));
    tim_pipesend->setInterval(kTickMs);
    tim_sendcommand = new QTimer(this);
    tim_sendcommand->setObjectName(QStringLiteral("tim_sendcommand"));
    tim_sendcommand->setInterval(kTickMs);
    tim_report_timeout = new QTimer(this);
    tim_report_timeout->setObjectName(QStringLiteral("tim_report_timeout"));
    tim_report_timeout->setSingleShot(true);
    tim_report_timeout->setInterval(kReportTimeoutMs);
    connect(tim_report_timeout, &QTimer::timeout, this, &TForm_cam::reportsTimedOut);
    connect(tim_pipesend, &QTimer::timeout, this, &TForm_cam::tim_pipesendTimer);
    connect(tim_sendcommand, &QTimer::timeout, this, &TForm_cam::tim_sendcommandTimer);
    connect(btn_open_cam, &QPushButton::clicked, this, &TForm_cam::btn_open_camClick);
    connect(btn_set_cam_param, &QPushButton::clicked, this, &TForm_cam::SendCommand_FB);
    connect(btn_help, &QPushButton::clicked, this, &TForm_cam::btn_helpClick);
    // The control tick follows the slider's state, whatever flipped it.
    connect(sSlider_cam_control, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            tim_sendcommand->start();
        else
            tim_sendcommand->stop();
        ctx_.switches.setCamControl(on);
    });
    // The shell's "视觉控制" sets the slider.
    connect(&ctx_.switches, &ShellSwitches::camControlChanged, this, &TForm_cam::setCamControl);

    // Another camera or resolution is a new camera start.
    connect(RzRadioGroup_cam_num, &RadioGroup::itemIndexChanged, this, &TForm_cam::requestCameraStart);
    connect(RzRadioGroup_fbl, &RadioGroup::itemIndexChanged, this, &TForm_cam::requestCameraStart);

    sender_ = new MessageSender(socketPath(kCommandSocketName), kTickMs, this);
    connect(sender_, &MessageSender::finished, this, &TForm_cam::showSendResult);
    Read_Set();
    startReportServer();
}

TForm_cam::~TForm_cam() {
    // Camera programs still running end with the page (the close command was sent before).
    for (QProcess* p : companions_) {
        // Cuts the error signal first, so that the kill below does not call back into a page being
        // destroyed.
        p->disconnect(this);
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            // Bounds the wait for a program that does not go at once: three such copies hold up
            // the page for at most about three seconds. The QProcess objects are children of the
            // page and are deleted after this body.
            p->waitForFinished(1000);
        }
    }
}

QWidget* TForm_cam::buildTargetGroup(int target) {
    auto* group = new QGroupBox(tr("追踪目标%1-颜色设置").arg(target));
    group->setObjectName(QStringLiteral("grp_obj%1").arg(target));
    auto* grid = new QGridLayout(group);
    auto& bars = target == 1 ? obj1Bars : obj2Bars;
    for (int i = 0; i < 6; ++i) {
        auto* bar = new QSlider(Qt::Horizontal);
        bar->setObjectName(QStringLiteral("AdvTrackBar_") + QString::fromLatin1(kChannelNames[i]).arg(target));
        bar->setRange(0, 255);
        bar->setValue(i % 2 == 0 ? 0 : 255);
        auto* val = new QLabel;
        val->setObjectName(bar->objectName() + QStringLiteral("_val"));
        val->setMinimumWidth(64);
        connect(bar, &QSlider::valueChanged, val, [val](int v) { val->setText(tr("Val： %1").arg(v)); });
        val->setText(tr("Val： %1").arg(bar->value()));
        grid->addWidget(new QLabel(QCoreApplication::translate("TForm_cam", kChannelCaptions[i])), i, 0);
        grid->addWidget(bar, i, 1);
        grid->addWidget(val, i, 2);
        bars[std::size_t(i)] = bar;
    }
    auto* by = new OnOffSlider(QStringLiteral("sSlider_obj%1_by").arg(target), false);
    (target == 1 ? sSlider_obj1_by : sSlider_obj2_by) = by;
    grid->addWidget(new QLabel(tr("边缘优化")), 6, 0);
    grid->addWidget(by, 6, 1, Qt::AlignLeft);
    return group;
}

// ----------------------------------------------------------------------------------------
// Settings

CamSettings TForm_cam::settings() const {
    CamSettings s;
    for (std::size_t i = 0; i < 6; ++i) {
        // The sliders run from 0 to 255, so the cast to a byte loses nothing.
        s.target1.hsv[i] = static_cast<uint8_t>(obj1Bars[i]->value());
        s.target2.hsv[i] = static_cast<uint8_t>(obj2Bars[i]->value());
    }
    s.target1.smooth = sSlider_obj1_by->position();
    s.target2.smooth = sSlider_obj2_by->position();
    return s;
}

// A changed slider value updates its "Val" label through valueChanged; an unchanged one emits
// nothing, and its label is right already.
void TForm_cam::setSettings(const CamSettings& s) {
    for (std::size_t i = 0; i < 6; ++i) {
        obj1Bars[i]->setValue(s.target1.hsv[i]);
        obj2Bars[i]->setValue(s.target2.hsv[i]);
    }
    sSlider_obj1_by->setPosition(s.target1.smooth);
    sSlider_obj2_by->setPosition(s.target2.smooth);
}

TrackingParams TForm_cam::trackingParams() const {
    const CamSettings s = settings();
    TrackingParams p;
    // A negative index would wrap in the cast, -1 becoming 255, so it is raised to 0, the original
    // image.
    p.display = static_cast<uint8_t>(std::max(0, RzRadioGroup_show->itemIndex()));
    p.target1 = s.target1;
    p.target2 = s.target2;
    return p;
}

void TForm_cam::Read_Set() {
    const IniFile ini(ctx_.dataDir + QString::fromLatin1(zyr::settings_file::kRx2));
    setSettings(readCamSet(ini.lookup()));
}

void TForm_cam::Save_Set() {
    // Only CAMSET is written; the user-frame sections of the file stay as they are.
    IniFile ini(ctx_.dataDir + QString::fromLatin1(zyr::settings_file::kRx2));
    ini.setEntries(camSetEntries(settings()));
    ini.save(ctx_.log);
}

// ----------------------------------------------------------------------------------------
// Reports and the two ticks

void TForm_cam::startReportServer() {
    server_ = new MessageServer(reportLength, this);
    server_->setSinglePeer(true);
    connect(server_, &MessageServer::peerRefused, this,
            [this] { ctx_.log(tr("已有视觉程序连接，新的视觉程序连接被拒绝")); });
    connect(server_, &MessageServer::message, this, [this](const QByteArray& m) {
        AnlReceiveData(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(m.constData()), std::size_t(m.size())));
    });
    if (server_->listen(socketPath(kReportSocketName))) return;
    // Without its report socket the camera feature cannot work; the program goes on.
    const QString text = tr("Server 建立失败! %1").arg(server_->errorCode());
    ctx_.log(text + QStringLiteral(" ") + server_->errorString());
    lbl_pipiestates->setText(text);
    btn_open_cam->setEnabled(false);
    btn_set_cam_param->setEnabled(false);
    sSlider_cam_control->setEnabled(false);
}

bool TForm_cam::reportServerListening() const { return server_ && server_->isListening(); }

void TForm_cam::AnlReceiveData(std::span<const uint8_t> bytes) {
    const auto report = parseReport(bytes);
    if (!report) return;
    applyReport(state_, *report);
    startGate_.reported(*report);
    tim_report_timeout->start();
    if (stale_) {
        stale_ = false;
        lbl_cam_timeout->hide();
        lbl_cam_timeout->clear();
    }
    // A report without an image size: the camera program could not open the camera.
    const bool failed = report->width == 0 || report->height == 0;
    if (failed && !cameraFailed_) lbl_pipiestates->setText(tr("摄像头打开失败!"));
    cameraFailed_ = failed;
    emit reportTaken(*report);
}

void TForm_cam::tim_pipesendTimer() {
    nbe_obj1_x->setValue(state_.OBJ1_X);
    nbe_obj1_y->setValue(state_.OBJ1_Y);
    nbe_obj2_x->setValue(state_.OBJ2_X);
    nbe_obj2_y->setValue(state_.OBJ2_Y);
    nbe_dist->setValue(double(state_.OBJ1_OBJ2_DIST));
    nbe_window_width->setValue(state_.WINDOW_WIDTH);
    nbe_window_height->setValue(state_.WINDOW_HEIGHT);
    // Moves the marker before the redraw, so the picture and the numbers show the same state.
    placeMarker(dxScene1->graph(), scene_, state_);
    dxScene1->redrawIfChanged();
    // One message a tick: a second send would give up the first while it was still under way. The
    // tracking parameters therefore wait while a start is wanted.
    if (startGate_.wantsStart())
        SendCommand_02();
    else
        SendCommand_01();
}

void TForm_cam::reportsTimedOut() {
    // The camera program died or hangs: the frames go on saying that neither target is
    // found, so the flight controller does not chase the last position.
    stale_ = true;
    loseTargets(state_);
    lbl_cam_timeout->setText(tr("视觉数据超时"));
    lbl_cam_timeout->show();
    ctx_.log(tr("视觉数据超时"));
}

// On a running timer the new interval counts from this call; an idle timer stays idle.
void TForm_cam::setReportTimeout(int ms) { tim_report_timeout->setInterval(ms); }

void TForm_cam::tim_sendcommandTimer() {
    // Built from state_ whether or not a camera program is running, so after a timeout the frames
    // carry the lost targets.
    const Bytes frame = cameraFrame(state_);
    ctx_.sendPeriodicFrame(frame[2], frame, kTickMs);  // without a link the frame is dropped
}

// Sends the full parameters, read from the controls now. A moved slider thus needs no signal of
// its own, and a message that fails is made good by a later tick.
void TForm_cam::SendCommand_01() { PipeClient_TX(trackingMessage(trackingParams())); }

// The + 1 keeps generation 0 apart from the default tag 0 of the other messages: generation 0 goes
// out as tag 1, and showSendResult turns it back into 0.
void TForm_cam::SendCommand_02() {
    // Tagged with the request it serves, so that only its arrival counts for the gate.
    PipeClient_TX(cameraStartMessage(RzRadioGroup_cam_num->itemIndex(), RzRadioGroup_fbl->itemIndex()),
                  startGate_.generation() + 1);
}

// Files the request without sending. The pipe tick reads camera and resolution when it sends, so
// several changes within one tick go out as one start with the last choice, and nothing goes out
// until the open button has started that tick.
void TForm_cam::requestCameraStart() { startGate_.request(); }

void TForm_cam::SendCommand_FA() { PipeClient_TX(closeMessage()); }
void TForm_cam::SendCommand_FB() { PipeClient_TX(imageSettingsMessage()); }

// Callers pass temporaries that end with the call, so the span must not be used after send()
// returns.
void TForm_cam::PipeClient_TX(std::span<const uint8_t> message, uint64_t tag) { sender_->send(message, tag); }

void TForm_cam::setSendTimeout(int ms) { sender_->setTimeout(ms); }

void TForm_cam::showSendResult(const SendResult& r) {
    QString text;
    switch (r.kind) {
        case SendResult::Ok:
            if (r.tag != 0) startGate_.delivered(r.tag - 1);
            // While the camera program says it has no camera, that stays on the label.
            if (!cameraFailed_) lbl_pipiestates->setText(QStringLiteral("write %1 Bytes").arg(r.bytes));
            return;
        case SendResult::NotFound:
            text = tr("未发现发送数据连接! %1");
            break;
        case SendResult::ConnectFailed:
            text = tr("建立发送数据连接失败! %1");
            break;
        case SendResult::WriteFailed:
            text = tr("发送数据失败! %1");
            break;
    }
    lbl_pipiestates->setText(text.arg(r.code));
}

void TForm_cam::setCamControl(bool on) { sSlider_cam_control->setPosition(on); }
bool TForm_cam::camControl() const { return sSlider_cam_control->position(); }

// ----------------------------------------------------------------------------------------
// Buttons and closing

void TForm_cam::setCompanion(const QString& program, const QStringList& arguments) {
    // Takes effect at the next press of the open button; an empty program brings back the search
    // for the installed one.
    program_ = program;
    arguments_ = arguments;
}

void TForm_cam::btn_open_camClick() {
    // Every press starts the camera afresh: a new copy of the program has none open, and the
    // camera or resolution may have changed.
    requestCameraStart();
    tim_pipesend->start();
    const QString program = program_.isEmpty() ? zyr::companionProgram(QStringLiteral("zyrgs-cam")) : program_;
    if (program.isEmpty()) {
        ctx_.log(tr("zyrgs-cam 未找到: %1").arg(zyr::companionFolders().join(QStringLiteral(", "))));
        return;
    }
    // A second press starts a second copy, as the first one may have been closed; but only
    // a few at once, each holds a camera and a window.
    if (runningCompanions() >= kMaxCompanions) {
        ctx_.log(tr("已有 %1 个视觉程序在运行，不再启动新的视觉程序").arg(kMaxCompanions));
        return;
    }
    auto* p = new QProcess(this);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) ctx_.log(tr("zyrgs-cam 启动失败: %1").arg(p->errorString()));
    });
    // The companion speaks the station's language.
    p->start(program, arguments_ + QStringList{QStringLiteral("--lang"), zyr::languageCode(zyr::currentLanguage())});
    companions_.push_back(p);
}

int TForm_cam::runningCompanions() const {
    return int(std::count_if(companions_.begin(), companions_.end(),
                             [](const QProcess* p) { return p->state() != QProcess::NotRunning; }));
}

void TForm_cam::btn_helpClick() { ctx_.openHelp(QStringLiteral("HELP_CAM.pdf")); }

// The ticks stop before the close command goes out, because a tick's send would give up a close
// still under way. Settings are saved even when the report socket was never created.
void TForm_cam::formClose() {
    tim_pipesend->stop();
    tim_sendcommand->stop();
    tim_report_timeout->stop();
    // A program that takes connections gets the close before this returns.
    if (reportServerListening()) SendCommand_FA();
    Save_Set();
}
