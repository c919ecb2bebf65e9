#include "radiolocation/radiolocation_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "scene3d/scene_view.h"
#include "ui/named_widgets.h"
#include "ui/radio_group.h"
#include "ui/scroll_panel.h"
#include "ui/shell_events.h"
#include "ui/station_events.h"

using namespace zyr::radiolocation;

namespace {

constexpr qint64 kShortestImage = 1001;  // an image of 1000 bytes or fewer cannot be a module image

using zyr::ui::button;

QCheckBox* checkBox(const QString& name, const QString& caption) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
}

// The spin box rounds to two decimals, so a received 3.456 is shown, and reported by value(), as
// 3.46.
QDoubleSpinBox* numberEdit(const char* name, double min, double max) {
    auto* e = new QDoubleSpinBox;
    e->setObjectName(QLatin1String(name));
    e->setDecimals(2);
    e->setRange(min, max);
    return e;
}

// The usual ranges of the edits a read-back fills. A module may report more (its fields are
// wider): the edit then widens to show the value as received, so writing back never sends a
// silently clamped one.
constexpr double kRoomMin = 1, kRoomMax = 300;
// 655.35 is 65535 hundredths, the same cap takeSettings applies, so the two have to change
// together.
constexpr double kAntDelayMin = 0, kAntDelayMax = 655.35;
constexpr double kOffsetMin = -1000, kOffsetMax = 1000;
constexpr int kRunModeMax = 2, kFilterMax = 10;

// The range is set first, because setValue would clamp v to the old one. A width of 450 gives the
// range 1 to 450, and a later 20 brings back 1 to 300. Narrowing the range may itself fire
// valueChanged with a clamped number and overwrite env_; v is a copy, so the right value still
// follows.
void showValue(QDoubleSpinBox* e, double v, double min, double max) {
    e->setRange(std::min(min, v), std::max(max, v));
    e->setValue(v);
}

// Same order for the sliders: a run mode of 7 widens 0 to 2 into 0 to 7, and the next ordinary
// value narrows it again.
void showValue(QSlider* t, int v, int max) {
    t->setRange(std::min(0, v), std::max(max, v));
    t->setValue(v);
}

QSlider* trackBar(const char* name, int max) {
    auto* t = new QSlider(Qt::Horizontal);
    t->setObjectName(QLatin1String(name));
    t->setRange(0, max);
    // Qt's default page step of 10 would cross either bar in one click; 1 makes a click beside the
    // handle move a single notch.
    t->setPageStep(1);
    t->setTickPosition(QSlider::TicksBelow);
    return t;
}

// A track bar with a two-line caption at each end.
QWidget* trackRow(QSlider* bar, const QString& left, const QString& right) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* a = new QLabel(left);
    auto* b = new QLabel(right);
    a->setAlignment(Qt::AlignCenter);
    b->setAlignment(Qt::AlignCenter);
    l->addWidget(a);
    l->addWidget(bar, 1);
    l->addWidget(b);
    return w;
}

}  // namespace

TForm_radiolocation::~TForm_radiolocation() {
    ctx_.events.setTakesModuleSettings(StationEvents::ModuleSettings::Location, false);
}

TForm_radiolocation::TForm_radiolocation(const PageContext& context, QWidget* parent)
    : PageForm(context, parent), ctx_(context) {
    setWindowTitle(tr("无线定位"));
    firmwareFolders_ = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/zyrgs/firmware")), ctx_.dataDir};

    auto* root = new QHBoxLayout(this);
    // The settings scroll on a low screen rather than make the page taller than it.
    root->addWidget(new ScrollPanel(buildSettingsPanel()));
    root->addWidget(buildViewPanel(), 1);

    connect(num_width, &QDoubleSpinBox::valueChanged, this, &TForm_radiolocation::widthChanged);
    connect(num_length, &QDoubleSpinBox::valueChanged, this, &TForm_radiolocation::lengthChanged);
    connect(nbe_antdelay, &QDoubleSpinBox::valueChanged, this, [this] { lengthChanged(num_length->value()); });
    connect(btn_read_set, &QPushButton::clicked, this,
            [this] { ctx_.commands.DATA_SEND_COMMAND_02(zyr::cmd::REQ_LOCATION_SET); });
    connect(btn_default_set, &QPushButton::clicked, this,
            [this] { ctx_.commands.DATA_SEND_COMMAND_02(zyr::cmd::REQ_RESTORE_DEFAULTS); });
    connect(btn_write_set, &QPushButton::clicked, this, &TForm_radiolocation::writeSettings);
    connect(btn_binup, &QPushButton::clicked, this, &TForm_radiolocation::btn_binupClick);
    connect(&ctx_.events, &StationEvents::locationSettingsReceived, this, &TForm_radiolocation::environmentRead);
    connect(&ctx_.events, &StationEvents::locationSettings2Received, this, &TForm_radiolocation::advancedRead);
    ctx_.events.setTakesModuleSettings(StationEvents::ModuleSettings::Location, true);
    // Without a link the settings shown may be stale: write waits for the next read.
    connect(&ctx_.shell, &ShellEvents::linkClosed, this, [this] {
        haveEnvironment_ = haveAdvanced_ = false;
        updateWriteButton();
    });
    connect(&ctx_.events, &StationEvents::anchorBitsChanged, this,
            [this](int bits) { DwmAnchorActive = static_cast<uint8_t>(bits); });

    ct_ui = new QTimer(this);
    ct_ui->setObjectName(QStringLiteral("ct_ui"));
    ct_ui->setInterval(kUiIntervalMs);
    // The tick costs nothing while the page cannot be seen; showing it catches up at once.
    connect(ct_ui, &QTimer::timeout, this, [this] {
        if (showing_) ct_uiTimer();
    });
    ct_ui->start();

    SetChange();
    chk_out_dist->setChecked(true);  // the page starts with distances and position ticked
    chk_out_loc->setChecked(true);
    lengthChanged(num_length->value());
    widthChanged(num_width->value());
    ct_uiTimer();
}

QWidget* TForm_radiolocation::buildSettingsPanel() {
    auto* panel = new QWidget;
    panel->setMaximumWidth(470);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);

    rgp_dwmMode = new RadioGroup(QStringLiteral("rgp_dwmMode"), tr("模块工作模式"), {tr("基站"), tr("定位点")});
    rgp_dwmAnchorLocation = new RadioGroup(
        QStringLiteral("rgp_dwmAnchorLocation"), tr("基站位置"),
        {tr("前左-FL"), tr("前右-FR"), tr("后左-BL"), tr("后右-BR"), tr("高度1-ALT1"), tr("高度2-ALT2")}, 3);
    l->addWidget(rgp_dwmMode);
    l->addWidget(rgp_dwmAnchorLocation);

    auto* room = new QGridLayout;
    num_width = numberEdit("num_width", kRoomMin, kRoomMax);
    num_length = numberEdit("num_length", kRoomMin, kRoomMax);
    room->addWidget(new QLabel(tr("空间宽度（左右基站的距离/米）")), 0, 0);
    room->addWidget(num_width, 0, 1);
    room->addWidget(new QLabel(tr("空间长度（前后基站的距离/米）")), 1, 0);
    room->addWidget(num_length, 1, 1);
    l->addLayout(room);

    auto* anchors = new QGroupBox(tr("基站使能（只勾选使用到的基站）"));
    anchors->setObjectName(QStringLiteral("grp_anchor_enable"));
    auto* al = new QGridLayout(anchors);
    const QString names[6] = {tr("前左 FL"), tr("前右 FR"),           tr("后左 BL"),
                              tr("后右 BR"), QStringLiteral("ALT 1"), QStringLiteral("ALT 2")};
    for (int i = 0; i < 6; ++i) {
        chk_anchor[static_cast<std::size_t>(i)] = checkBox(QStringLiteral("chk_anchor_%1").arg(i), names[i]);
        al->addWidget(chk_anchor[static_cast<std::size_t>(i)], i / 3, i % 3);
    }
    l->addWidget(anchors);
    l->addWidget(buildAdvancedGroup());

    btn_read_set = button("btn_read_set", tr("读取配置"));
    btn_default_set = button("btn_default_set", tr("恢复默认"));
    btn_write_set = button("btn_write_set", tr("写入配置"));
    btn_binup = button("btn_binup", tr("固件升级v1.11"));
    btn_write_set->setEnabled(false);
    auto* buttons = new QGridLayout;
    buttons->addWidget(btn_read_set, 0, 0);
    buttons->addWidget(btn_write_set, 0, 1);
    buttons->addWidget(btn_default_set, 1, 0);
    buttons->addWidget(btn_binup, 1, 1);
    l->addLayout(buttons);
    l->addStretch(1);
    return panel;
}

QGroupBox* TForm_radiolocation::buildAdvancedGroup() {
    grp_exset = new QGroupBox(tr("高级设置(不推荐修改以下设置)"));
    grp_exset->setObjectName(QStringLiteral("grp_exset"));
    grp_exset->installEventFilter(this);
    auto* g = new QGridLayout(grp_exset);

    trb_runmode = trackBar("trb_runmode", kRunModeMax);
    trb_filter = trackBar("trb_filter", kFilterMax);
    g->addWidget(trackRow(trb_runmode, tr("高频率\n近距离"), tr("低频率\n远距离")), 0, 0, 1, 4);
    g->addWidget(trackRow(trb_filter, tr("实时性\n延迟低"), tr("平滑性\n延迟高")), 1, 0, 1, 4);

    nbe_antdelay = numberEdit("nbe_antdelay", kAntDelayMin, kAntDelayMax);  // the module's 16-bit hundredths
    cbb_uart_b = new QComboBox;
    cbb_uart_b->setObjectName(QStringLiteral("cbb_uart_b"));
    cbb_uart_b->setEditable(true);
    cbb_uart_b->addItems({QStringLiteral("115200"), QStringLiteral("256000"), QStringLiteral("500000")});
    g->addWidget(new QLabel(tr("校准系数")), 2, 0);
    g->addWidget(nbe_antdelay, 2, 1);
    g->addWidget(new QLabel(tr("串口速率")), 2, 2);
    g->addWidget(cbb_uart_b, 2, 3);

    const char* offsetNames[3] = {"num_offset_x", "num_offset_y", "num_offset_z"};
    const QString offsetCaptions[3] = {tr("X轴补偿"), tr("Y轴补偿"), tr("Z轴补偿")};
    auto* offsets = new QHBoxLayout;
    for (std::size_t i = 0; i < 3; ++i) {
        num_offset[i] = numberEdit(offsetNames[i], kOffsetMin, kOffsetMax);
        num_offset[i]->setEnabled(false);
        offsets->addWidget(new QLabel(offsetCaptions[i]));
        offsets->addWidget(num_offset[i]);
    }
    g->addLayout(offsets, 3, 0, 1, 4);

    chk_ins = checkBox(QStringLiteral("chk_ins"), tr("启用惯性融合"));
    chk_ins->setEnabled(false);
    g->addWidget(chk_ins, 4, 0, 1, 2);

    auto* out = new QGroupBox(tr("输出报文"));
    out->setObjectName(QStringLiteral("grp_out"));
    chk_out_dist = checkBox(QStringLiteral("chk_out_dist"), tr("测距数据"));
    chk_out_dist_d = checkBox(QStringLiteral("chk_out_dist_d"), tr("测距差分"));
    chk_out_loc = checkBox(QStringLiteral("chk_out_loc"), tr("位置数据"));
    chk_out_loc_d = checkBox(QStringLiteral("chk_out_loc_d"), tr("位置差分"));
    chk_out_dist_d->setEnabled(false);
    chk_out_loc_d->setEnabled(false);
    auto* ol = new QHBoxLayout(out);
    for (QCheckBox* c : {chk_out_dist, chk_out_dist_d, chk_out_loc, chk_out_loc_d}) ol->addWidget(c);
    g->addWidget(out, 5, 0, 1, 4);

    // Locked until the operator confirms the warning.
    trb_runmode->setEnabled(false);
    nbe_antdelay->setEnabled(false);
    cbb_uart_b->setEnabled(false);
    return grp_exset;
}

QWidget* TForm_radiolocation::buildViewPanel() {
    auto* panel = new QWidget;
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    dxScene1 = new SceneView;
    dxScene1->setObjectName(QStringLiteral("dxScene1"));
    scene_ = buildLocationScene(dxScene1->graph());
    dxScene1->rig() = scene_.rig;
    l->addWidget(dxScene1, 1);

    // Distances, paired with their captions by name.
    const char* captions[9] = {"D_FL:", "D_FR:", "D_BR:", "D_BL:", "D_A1:", "D_A2:", "L_X:", "L_Y:", "L_Z:"};
    const char* names[9] = {"lbl_d_fl", "lbl_d_fr", "lbl_d_br", "lbl_d_bl", "lbl_d_a1",
                            "lbl_d_a2", "lbl_l_x",  "lbl_l_y",  "lbl_l_z"};
    // Three readings a row, in reading order, so the view keeps to half a small window.
    auto* values = new QGridLayout;
    for (std::size_t i = 0; i < 9; ++i) {
        auto* value = new QLabel;
        value->setObjectName(QLatin1String(names[i]));
        value->setMinimumWidth(56);
        lbl_value[i] = value;
        const int row = static_cast<int>(i / 3), col = static_cast<int>(i % 3) * 2;
        values->addWidget(new QLabel(QLatin1String(captions[i])), row, col);
        values->addWidget(value, row, col + 1);
    }
    values->setColumnStretch(6, 1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(tr("基站状态:")));
    for (std::size_t i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QStringLiteral(" A:%1").arg(i + 1));
        b->setObjectName(QStringLiteral("btn_anchor_state_%1").arg(i + 1));
        b->setFlat(true);
        b->setAutoFillBackground(true);
        b->setFocusPolicy(Qt::NoFocus);
        // As wide as its caption: six of them share half a small window.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
        btn_anchor_state[i] = b;
        row2->addWidget(b);
    }
    row2->addStretch(1);
    l->addLayout(values);
    l->addLayout(row2);

    connect(dxScene1, &SceneView::mousePressed, this, [this](const QPoint& pos, Qt::MouseButton) { Down = pos; });
    connect(dxScene1, &SceneView::mouseMoved, this, [this](const QPoint& pos, Qt::MouseButtons buttons) {
        if (!(buttons & Qt::RightButton)) return;
        scene_.rig.orbit(dxScene1->graph(), static_cast<float>(pos.x() - Down.x()),
                         static_cast<float>(pos.y() - Down.y()));
        Down = pos;
        dxScene1->redraw();
    });
    connect(dxScene1, &SceneView::wheelTurned, this, [this](int delta) {
        zoomCamera(dxScene1->graph(), scene_, delta);
        dxScene1->redraw();
    });
    return panel;
}

// Returning true ends the handling of the double click here; other events go on to PageForm.
bool TForm_radiolocation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grp_exset && event->type() == QEvent::MouseButtonDblClick) {
        askAdvanced();
        return true;
    }
    return PageForm::eventFilter(watched, event);
}

void TForm_radiolocation::askAdvanced() {
    if (question_) return;
    auto* box = new QMessageBox(
        QMessageBox::Information, tr("警告：请不要随意修改如下设置！"),
        tr("不推荐更改此设置，可能造成模块无法工作，修改前，请认真阅读模块手册，确定了解相关设置后，再进行修改。"
           "确定要进行修改吗？"),
        QMessageBox::Ok | QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("advancedQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box] {
        question_ = nullptr;
        if (box->standardButton(box->clickedButton()) != QMessageBox::Ok) return;
        ctx_.events.messageBox(tr("注意：必须保证所有模块的高级设置完全相同，才可以正常工作！").toStdString());
        trb_runmode->setEnabled(true);
        nbe_antdelay->setEnabled(true);
        cbb_uart_b->setEnabled(true);
    });
    question_ = box;
    box->open();
}

// Stores the width at once, which is why LocationInputs has no field for it: takeSettings finds it
// in env_. The length comes from its edit, so the scene shows the two numbers on the page.
void TForm_radiolocation::widthChanged(double value) {
    env_.DwmWidth = static_cast<float>(value);
    setRoom(dxScene1->graph(), scene_, env_.DwmWidth, static_cast<float>(num_length->value()));
    dxScene1->redraw();
}

// Counterpart of widthChanged. It also runs when nbe_antdelay changes, and then simply stores and
// draws the length already shown.
void TForm_radiolocation::lengthChanged(double value) {
    env_.DwmLength = static_cast<float>(value);
    setRoom(dxScene1->graph(), scene_, static_cast<float>(num_width->value()), env_.DwmLength);
    dxScene1->redraw();
}

void TForm_radiolocation::RoundCube_SetScale(float scale) {
    // The full name is needed: inside the class, the plain name finds this one-argument member and
    // hides the free function.
    zyr::radiolocation::RoundCube_SetScale(dxScene1->graph(), scene_, scale);
    dxScene1->redraw();
}

// Refills the controls from env_ and adv_ together, so edits that have not been written are lost
// even when only one half was read; width and length survive an advanced read, being in env_
// already. A DwmMode other than 1 or 2 leaves the mode selection as it was.
void TForm_radiolocation::SetChange() {
    if (env_.DwmMode == 2)
        rgp_dwmMode->setItemIndex(0);
    else if (env_.DwmMode == 1)
        rgp_dwmMode->setItemIndex(1);
    rgp_dwmAnchorLocation->setItemIndex(locationItemFor(env_.DwmAnchorLocation));
    // Both lines must stay ahead of nbe_antdelay. A change there calls lengthChanged with the
    // number in num_length, and if that were still the old one, it would overwrite the length just
    // read into env_.
    showValue(num_width, env_.DwmWidth, kRoomMin, kRoomMax);
    showValue(num_length, env_.DwmLength, kRoomMin, kRoomMax);
    showValue(trb_runmode, adv_.DwmRunMode, kRunModeMax);
    showValue(trb_filter, adv_.DwmFilterMode, kFilterMax);
    showValue(nbe_antdelay, adv_.DwmAntDelay, kAntDelayMin, kAntDelayMax);
    // Bit i ticks box i: 0x05 ticks FL and BL and clears the other four.
    for (std::size_t i = 0; i < 6; ++i) chk_anchor[i]->setChecked(adv_.DwmAnchorEnable & (1u << i));
    cbb_uart_b->setEditText(QString::number(adv_.DwmUartBaud));
    chk_out_dist->setChecked(adv_.DwmOutDist);
    chk_out_dist_d->setChecked(adv_.DwmOutDist_D);
    chk_out_loc->setChecked(adv_.DwmOutLoc);
    chk_out_loc_d->setChecked(adv_.DwmOutLoc_D);
    showValue(num_offset[0], adv_.DwmOffset_X(), kOffsetMin, kOffsetMax);
    showValue(num_offset[1], adv_.DwmOffset_Y(), kOffsetMin, kOffsetMax);
    showValue(num_offset[2], adv_.DwmOffset_Z(), kOffsetMin, kOffsetMax);
    chk_ins->setChecked(false);
}

// Collects the controls, lets takeSettings turn them into fields, and sends both frames from those
// fields. It does not check haveEnvironment_ or haveAdvanced_ itself; only the button's state does
// that.
bool TForm_radiolocation::writeSettings() {
    LocationInputs in;
    in.modeItem = rgp_dwmMode->itemIndex() == 0 ? 0 : 1;
    in.locationItem = std::max(0, rgp_dwmAnchorLocation->itemIndex());
    in.runMode = trb_runmode->value();
    in.filterMode = trb_filter->value();
    in.antDelay = nbe_antdelay->value();
    for (std::size_t i = 0; i < 6; ++i) in.anchors[i] = chk_anchor[i]->isChecked();
    in.baudText = cbb_uart_b->currentText().toStdString();
    in.enableIns = chk_ins->isChecked();
    in.reports = {chk_out_dist->isChecked(), chk_out_dist_d->isChecked(), chk_out_loc->isChecked(),
                  chk_out_loc_d->isChecked()};
    const std::optional<Taken> t = takeSettings(in, env_, adv_);
    // Leaves before env_ and adv_ are assigned, so a bad baud text changes nothing and sends
    // nothing.
    if (!t) {
        ctx_.events.messageBox(zyr::badBaudMessage(in.baudText));
        return false;
    }
    // The fields are taken over before sending, since both send methods build their frames from
    // them. They keep the new values even if a send fails.
    env_ = t->env;
    adv_ = t->adv;
    // Shows on the page what takeSettings added by itself, so the ticks agree with the frames.
    if (t->tickFrontLeft) chk_anchor[0]->setChecked(true);
    if (t->tickDistances) chk_out_dist->setChecked(true);
    // Two separate results, because joining the calls with && would skip the second frame whenever
    // the first one failed.
    const bool first = DATA_SEND_RadioLocationSet();
    const bool second = DATA_SEND_RadioLocationSet2();
    return first && second;
}

// Sends env_ as it stands and does not look at the controls, so writeSettings has to store the
// selections first.
bool TForm_radiolocation::DATA_SEND_RadioLocationSet() {
    const std::vector<uint8_t> f = buildEnvironmentFrame(env_);
    return ctx_.commands.DATA_SEND_BYTES(f);
}

bool TForm_radiolocation::DATA_SEND_RadioLocationSet2() {
    const std::vector<uint8_t> f = buildAdvancedFrame(adv_);
    return ctx_.commands.DATA_SEND_BYTES(f);
}

void TForm_radiolocation::environmentRead(const zyr::LocationSettings& s) {
    env_ = s;
    warnOutside(tr("空间宽度"), s.DwmWidth, kRoomMin, kRoomMax);
    warnOutside(tr("空间长度"), s.DwmLength, kRoomMin, kRoomMax);
    SetChange();
    haveEnvironment_ = true;
    updateWriteButton();
}

void TForm_radiolocation::advancedRead(const zyr::LocationSettings2& s) {
    adv_ = s;
    warnOutside(tr("运行模式"), s.DwmRunMode, 0, kRunModeMax);
    warnOutside(tr("滤波等级"), s.DwmFilterMode, 0, kFilterMax);
    SetChange();
    haveAdvanced_ = true;
    updateWriteButton();
}

void TForm_radiolocation::updateWriteButton() {
    btn_write_set->setEnabled(haveEnvironment_ && haveAdvanced_);
    btn_write_set->setToolTip(haveEnvironment_ && haveAdvanced_ ? QString()
                              : haveAdvanced_    ? tr("还缺模块的基本设置（0x3A），请读取配置")
                              : haveEnvironment_ ? tr("还缺模块的高级设置（0x3B），请读取配置")
                                                 : tr("请先读取配置"));
}

void TForm_radiolocation::warnOutside(const QString& what, double value, double min, double max) {
    if (value >= min && value <= max) return;
    ctx_.log(tr("警告：无线定位模块读回的%1为%2，超出%3～%4，按收到的值显示").arg(what).arg(value).arg(min).arg(max));
}

void TForm_radiolocation::ct_uiTimer() {
    const zyr::Telemetry& t = ctx_.station.snap;
    placeTag(dxScene1->graph(), scene_, t.RADIO_LOC_X, t.RADIO_LOC_Y);
    const float values[9] = {t.RADIO_DIST_FL, t.RADIO_DIST_FR, t.RADIO_DIST_BR, t.RADIO_DIST_BL, t.RADIO_ALT_L_1,
                             t.RADIO_ALT_L_2, t.RADIO_LOC_X,   t.RADIO_LOC_Y,   t.RADIO_LOC_Z};
    for (std::size_t i = 0; i < 9; ++i) lbl_value[i]->setText(QString::fromStdString(valueText(values[i])));
    const QColor lit = palette().color(QPalette::Highlight);
    const QColor dark(128, 128, 128);
    for (std::size_t i = 0; i < 6; ++i) {
        QPalette p = btn_anchor_state[i]->palette();
        p.setColor(QPalette::Button, (DwmAnchorActive >> i) & 1 ? lit : dark);
        btn_anchor_state[i]->setPalette(p);
    }
    // A frame only when the tag or the room moved: the view is otherwise drawn already.
    dxScene1->redrawIfChanged();
}

void TForm_radiolocation::showingChanged(bool showing) {
    showing_ = showing;
    if (!showing) return;
    ct_uiTimer();
    lengthChanged(num_length->value());
    widthChanged(num_width->value());
}

void TForm_radiolocation::btn_binupClick() {
    QByteArray image;
    for (const QString& folder : firmwareFolders_) {
        if (folder.isEmpty()) continue;
        QFile f(QDir(folder).filePath(QLatin1String(kFirmwareFile)));
        if (f.open(QIODevice::ReadOnly)) {
            image = f.readAll();
            break;
        }
    }
    if (image.size() < kShortestImage) {
        ctx_.events.messageBox(tr("固件读取出错，请联系ZYR科创官方店铺客服获取模块固件！").toStdString());
        return;
    }
    ctx_.showPage(QStringLiteral("Form_binup"));
    handToUpgradePage(image, tr("ZYR无线定位模块固件v1.1"));
}

void TForm_radiolocation::handToUpgradePage(const QByteArray& image, const QString& fileName) {
    // The upgrade page takes it through its loader (LoadBinStream) on its upgrade tab.
    emit ctx_.shell.upgradeImageOffered(image, fileName);
}
