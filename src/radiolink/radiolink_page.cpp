#include "radiolink/radiolink_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

#include "protocol/command_sender.h"
#include "protocol/frame.h"
#include "radiolink/radiolink_core.h"
#include "ui/named_widgets.h"
#include "ui/shell_events.h"
#include "ui/station_events.h"

using zyr::radiolink::RadioLinkInputs;

namespace {

using zyr::ui::button;

// A selection button: large, two lines, its face colour set by paintChoices().
QPushButton* choiceButton(const char* name, const QString& caption) {
    QPushButton* b = button(name, caption);
    b->setMinimumHeight(48);
    b->setAutoFillBackground(true);
    b->setFlat(true);
    return b;
}

QSlider* trackBar(const char* name, int max) {
    auto* t = new QSlider(Qt::Horizontal);
    t->setObjectName(QLatin1String(name));
    t->setRange(0, max);
    t->setTickPosition(QSlider::TicksBelow);
    t->setPageStep(1);
    return t;
}

}  // namespace

TForm_radiolink::~TForm_radiolink() {
    ctx_.events.setTakesModuleSettings(StationEvents::ModuleSettings::RadioLink, false);
}

TForm_radiolink::TForm_radiolink(const PageContext& context, QWidget* parent)
    : PageForm(context, parent), ctx_(context) {
    setWindowTitle(tr("ZYR数传模块"));

    auto* warn = new QLabel(tr(
        "注意：一对模块，必须是主发送主接收各一个，两个模块的空中速率、无线信道、模块地址必须相同，才可以正常通信！"));
    warn->setObjectName(QStringLiteral("lbl_attention"));
    warn->setWordWrap(true);
    warn->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));

    btn_setRead = button("btn_setRead", tr("读取模块设置"));
    btn_setWrite = button("btn_setWrite", tr("写入模块设置"));
    btn_setReSet = button("btn_setReSet", tr("恢复默认设置"));
    btn_binup = button("btn_binup", tr("更新模块固件"));
    btn_setWrite->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btn_setRead, btn_setWrite, btn_setReSet, btn_binup}) {
        b->setMinimumHeight(36);
        buttons->addWidget(b);
    }

    auto* addresses = new QHBoxLayout;
    addresses->addWidget(buildAddressGroup(true));
    addresses->addWidget(buildAddressGroup(false));

    // In reading order; the groups with long captions take the whole width, so the page fits
    // a small window without cutting them.
    auto* grid = new QGridLayout;
    grid->addWidget(buildModeGroup(), 0, 0);
    grid->addWidget(buildAirSpeedGroup(), 0, 1);
    grid->addWidget(buildChannelGroup(), 1, 0, 1, 2);
    grid->addWidget(buildRetransferGroup(), 2, 0, 1, 2);
    grid->addLayout(addresses, 3, 0, 1, 2);
    grid->addWidget(buildOtherGroup(), 4, 0, 1, 2);

    auto* root = new QVBoxLayout(this);
    root->addWidget(warn);
    root->addLayout(grid);
    root->addLayout(buttons);
    root->addStretch(1);

    connect(btn_txmode, &QPushButton::clicked, this, [this] { runMode_ = 1, paintChoices(); });
    connect(btn_rxmode, &QPushButton::clicked, this, [this] { runMode_ = 0, paintChoices(); });
    connect(btn_airspeed2m, &QPushButton::clicked, this, [this] { airSpeed_ = 0, paintChoices(); });
    connect(btn_airspeed1m, &QPushButton::clicked, this, [this] { airSpeed_ = 1, paintChoices(); });
    connect(btn_airspeed250k, &QPushButton::clicked, this, [this] { airSpeed_ = 2, paintChoices(); });
    connect(btn_setRead, &QPushButton::clicked, this,
            [this] { ctx_.commands.DATA_SEND_COMMAND_02(zyr::cmd::REQ_RADIOLINK_SET); });
    connect(btn_setReSet, &QPushButton::clicked, this,
            [this] { ctx_.commands.DATA_SEND_COMMAND_02(zyr::cmd::REQ_RESTORE_DEFAULTS); });
    connect(btn_setWrite, &QPushButton::clicked, this, [this] {
        SetGet([this](bool taken) {
            if (taken) DATA_SEND_RadioLinkSet();
        });
    });
    connect(&ctx_.events, &StationEvents::radioLinkSettingsReceived, this, &TForm_radiolink::settingsRead);
    ctx_.events.setTakesModuleSettings(StationEvents::ModuleSettings::RadioLink, true);
    // Settings come from the module: without a link they may be stale, so write waits for the
    // next read, as the setup page's write does.
    connect(&ctx_.shell, &ShellEvents::linkClosed, this, [this] { btn_setWrite->setEnabled(false); });

    SetChange();
}

QGroupBox* TForm_radiolink::buildModeGroup() {
    auto* g = new QGroupBox(tr("工作模式"));
    g->setObjectName(QStringLiteral("grp_mode"));
    btn_txmode = choiceButton("btn_txmode", tr("主发送：发送数据量大的一端用此模式。"));
    btn_rxmode = choiceButton("btn_rxmode", tr("主接收：发送数据量小的一端用此模式。"));
    auto* l = new QVBoxLayout(g);
    l->addWidget(btn_txmode);
    l->addWidget(btn_rxmode);
    return g;
}

QGroupBox* TForm_radiolink::buildAirSpeedGroup() {
    auto* g = new QGroupBox(tr("空中速率"));
    g->setObjectName(QStringLiteral("grp_airspeed"));
    btn_airspeed2m =
        choiceButton("btn_airspeed2m", tr("快速模式：2M  (推荐用此模式)\n数据传输最快，但稳定传输距离最近。"));
    btn_airspeed1m = choiceButton("btn_airspeed1m", tr("中速模式：1M\n数据传输速度居中，稳定传输距离居中。"));
    btn_airspeed250k = choiceButton("btn_airspeed250k", tr("慢速模式：250K\n数据传输速度最慢，但稳定传输距离最远。"));
    auto* l = new QVBoxLayout(g);
    l->addWidget(btn_airspeed2m);
    l->addWidget(btn_airspeed1m);
    l->addWidget(btn_airspeed250k);
    return g;
}

QGroupBox* TForm_radiolink::buildChannelGroup() {
    auto* g = new QGroupBox(tr("无线信道"));
    g->setObjectName(QStringLiteral("grp_channel"));
    trb_channel = trackBar("trb_channel", 125);
    trb_channel->setTickInterval(5);
    lbl_channel = new QLabel;
    lbl_channel->setMinimumWidth(32);
    connect(trb_channel, &QSlider::valueChanged, lbl_channel, [this](int v) { lbl_channel->setNum(v); });
    auto* l = new QHBoxLayout(g);
    l->addWidget(trb_channel, 1);
    l->addWidget(lbl_channel);
    return g;
}

QGroupBox* TForm_radiolink::buildRetransferGroup() {
    auto* g =
        new QGroupBox(tr("重发次数  (次数越少，传输越快，稳定性越低；次数越多，传输越慢，稳定性越高。推荐值：15)"));
    g->setObjectName(QStringLiteral("grp_ard"));
    trb_ard = trackBar("trb_ard", 15);
    lbl_ard = new QLabel;
    lbl_ard->setMinimumWidth(32);
    connect(trb_ard, &QSlider::valueChanged, lbl_ard, [this](int v) { lbl_ard->setNum(v); });
    auto* l = new QHBoxLayout(g);
    l->addWidget(trb_ard, 1);
    l->addWidget(lbl_ard);
    return g;
}

QGroupBox* TForm_radiolink::buildAddressGroup(bool local) {
    auto* g =
        new QGroupBox(local ? tr("模块地址：本地（推荐和对侧地址相同）") : tr("模块地址：对侧（推荐和本地地址相同）"));
    g->setObjectName(local ? QStringLiteral("grp_laddr") : QStringLiteral("grp_raddr"));
    g->setToolTip(local ? tr("模块本地地址，用于接收") : tr("模块对侧地址，用于发送"));
    auto* l = new QHBoxLayout(g);
    auto& edits = local ? nbe_laddr : nbe_raddr;
    for (std::size_t i = 0; i < 3; ++i) {
        auto* e = new QSpinBox;
        e->setObjectName(
            QStringLiteral("%1_%2").arg(local ? QStringLiteral("nbe_laddr") : QStringLiteral("nbe_raddr")).arg(i));
        e->setRange(0, 255);
        edits[i] = e;
        l->addWidget(e);
    }
    return g;
}

QGroupBox* TForm_radiolink::buildOtherGroup() {
    auto* g = new QGroupBox(tr("其他设置"));
    g->setObjectName(QStringLiteral("grp_other"));
    cbb_uart_baud = new QComboBox;
    cbb_uart_baud->setObjectName(QStringLiteral("cbb_uart_baud"));
    cbb_uart_baud->setEditable(true);
    cbb_uart_baud->addItems({QStringLiteral("115200"), QStringLiteral("256000"), QStringLiteral("500000")});
    chk_enable_uart =
        new QCheckBox(tr("使能串口  （注意：一定要在正确连接数传模块串口线之后，再使能串口，否则会影响通信稳定性。）"));
    chk_enable_uart->setObjectName(QStringLiteral("chk_enable_uart"));
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(tr("串口速率")), 0, 0);
    l->addWidget(cbb_uart_baud, 0, 1);
    l->addWidget(chk_enable_uart, 1, 0, 1, 2);
    return g;
}

void TForm_radiolink::paintChoices() {
    auto paint = [this](QPushButton* b, bool chosen) {
        QPalette p = b->palette();
        const QColor face = chosen ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button);
        p.setColor(QPalette::Button, face);
        p.setColor(QPalette::ButtonText,
                   chosen ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::ButtonText));
        b->setPalette(p);
        b->setBackgroundRole(QPalette::Button);
    };
    paint(btn_txmode, runMode_ == 1);
    paint(btn_rxmode, runMode_ != 1);
    paint(btn_airspeed2m, airSpeed_ == 0);
    paint(btn_airspeed1m, airSpeed_ == 1);
    paint(btn_airspeed250k, airSpeed_ != 0 && airSpeed_ != 1);
}

void TForm_radiolink::SetChange() {
    const zyr::RadioLinkSettings& s = settings_;
    runMode_ = s.RLink_RunMode == 1 ? 1 : 0;
    airSpeed_ = s.RLink_AirSpeed <= 2 ? s.RLink_AirSpeed : 2;
    paintChoices();
    const std::array<uint8_t, 3> local{s.RLink_LocalAddr_0, s.RLink_LocalAddr_1, s.RLink_LocalAddr_2};
    const std::array<uint8_t, 3> remote{s.RLink_RemoteAddr_0, s.RLink_RemoteAddr_1, s.RLink_RemoteAddr_2};
    for (std::size_t i = 0; i < 3; ++i) {
        nbe_laddr[i]->setValue(local[i]);
        nbe_raddr[i]->setValue(remote[i]);
    }
    trb_channel->setValue(s.RLink_RFChannel);
    trb_ard->setValue(s.RLink_ReTransferTimes);
    lbl_channel->setNum(trb_channel->value());
    lbl_ard->setNum(trb_ard->value());
    cbb_uart_baud->setEditText(QString::number(s.RLink_UartBaud));
    chk_enable_uart->setChecked(s.RLink_EnableUart);
}

void TForm_radiolink::SetGet(std::function<void(bool)> done) {
    RadioLinkInputs in;
    for (std::size_t i = 0; i < 3; ++i) {
        in.localAddr[i] = nbe_laddr[i]->value();
        in.remoteAddr[i] = nbe_raddr[i]->value();
    }
    auto finish = [this, done = std::move(done)](bool ok) {
        const bool taken = ok && takeNow();
        if (done) done(taken);
    };
    if (!zyr::radiolink::addressesDiffer(in)) {
        finish(true);
        return;
    }
    if (question_) return;  // already asked
    auto* box = new QMessageBox(QMessageBox::Information, tr("警告！！！"),
                                tr("本侧模块地址和对侧模块地址不同，不能正常通信，确定使用该设置吗？"),
                                QMessageBox::Ok | QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("addressQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, finish] {
        question_ = nullptr;
        const bool ok = box->standardButton(box->clickedButton()) == QMessageBox::Ok;
        finish(ok);
        // Settings that arrived while the operator was asked waited: confirmed, the typed
        // values stand; declined, the module's settings are shown.
        if (std::optional<zyr::RadioLinkSettings> read = std::exchange(readDuringQuestion_, std::nullopt))
            if (!ok) settingsRead(*read);
    });
    question_ = box;
    box->open();
}

bool TForm_radiolink::takeNow() {
    RadioLinkInputs in;
    in.runMode = static_cast<uint8_t>(runMode_);
    in.airSpeed = static_cast<uint8_t>(airSpeed_);
    for (std::size_t i = 0; i < 3; ++i) {
        in.localAddr[i] = nbe_laddr[i]->value();
        in.remoteAddr[i] = nbe_raddr[i]->value();
    }
    in.channel = trb_channel->value();
    in.retransfer = trb_ard->value();
    in.baudText = cbb_uart_baud->currentText().toStdString();
    in.enableUart = chk_enable_uart->isChecked();
    const std::optional<zyr::RadioLinkSettings> s = zyr::radiolink::takeSettings(in);
    if (!s) {
        ctx_.events.messageBox(zyr::badBaudMessage(in.baudText));
        return false;
    }
    settings_ = *s;
    return true;
}

bool TForm_radiolink::DATA_SEND_RadioLinkSet() {
    const std::vector<uint8_t> frame = zyr::radiolink::buildSettingsFrame(settings_);
    return ctx_.commands.DATA_SEND_BYTES(frame);
}

void TForm_radiolink::settingsRead(const zyr::RadioLinkSettings& s) {
    btn_setWrite->setEnabled(true);
    if (question_) {
        // The address question is open over what the operator typed: not replaced under it.
        readDuringQuestion_ = s;
        return;
    }
    settings_ = s;
    SetChange();
    btn_setWrite->setEnabled(true);
}

void TForm_radiolink::showingChanged(bool showing) {
    if (showing) SetGet([this](bool) { SetChange(); });
}
