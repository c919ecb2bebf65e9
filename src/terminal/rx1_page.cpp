#include "terminal/rx1_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "protocol/station.h"
#include "terminal/receive_view.h"
#include "terminal/send_box.h"
#include "ui/ini_file.h"
#include "ui/scroll_panel.h"
#include "ui/settings_files.h"
#include "ui/shell_events.h"
#include "ui/station_events.h"

using namespace zyr::terminal;

namespace {}  // namespace

TForm_rx1::TForm_rx1(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    // Left: the receive view in a resizable side panel; right: the send column.
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setHandleWidth(7);
    splitter_->setChildrenCollapsible(false);
    RzSizePanel1 = new QWidget(splitter_);
    RzSizePanel1->setObjectName(QStringLiteral("RzSizePanel1"));
    auto* panelLayout = new QVBoxLayout(RzSizePanel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    view_ = new ReceiveView(QStringLiteral("edt_rx1"), RzSizePanel1);
    edt_rx1 = view_;
    panelLayout->addWidget(view_);

    sendColumn_ = new QWidget(splitter_);
    sendColumn_->setObjectName(QStringLiteral("pnl_send"));
    sendColumn_->setMinimumWidth(260);
    for (int i = 0; i < kSendBoxes; ++i) {
        sendBoxes[i] = new SendBox(i + 1, sendColumn_);
        connect(sendBoxes[i]->send, &QPushButton::clicked, this, [this, i] { sendBox(i + 1); });
    }

    // Box 1's auto-send controls.
    RzLabel1 = new QLabel(tr("  间隔"), sendBoxes[0]);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    Edit_commtx1time = new QSpinBox(sendBoxes[0]);
    Edit_commtx1time->setObjectName(QStringLiteral("Edit_commtx1time"));
    Edit_commtx1time->setRange(kAutoSendMinMs, kAutoSendMaxMs);
    Edit_commtx1time->setValue(100);
    Edit_commtx1time->setSuffix(QStringLiteral(" ms"));
    ckb_commtx1autosend = new QCheckBox(tr("自动发送"), sendBoxes[0]);
    ckb_commtx1autosend->setObjectName(QStringLiteral("ckb_commtx1autosend"));
    QHBoxLayout* row = sendBoxes[0]->controlRow();
    row->insertWidget(2, RzLabel1);
    row->insertWidget(3, Edit_commtx1time);
    row->insertWidget(4, ckb_commtx1autosend);
    // A precise timer: a 1 ms interval fires about every millisecond, not every 5 to 20.
    tim_autosend = new QTimer(this);
    tim_autosend->setObjectName(QStringLiteral("tim_autosend"));
    tim_autosend->setTimerType(Qt::PreciseTimer);
    connect(tim_autosend, &QTimer::timeout, sendBoxes[0]->send, &QPushButton::click);
    connect(ckb_commtx1autosend, &QCheckBox::toggled, this, &TForm_rx1::ckb_commtx1autosendClick);

    grp_set = new QGroupBox(tr("接收设置"), sendColumn_);
    grp_set->setObjectName(QStringLiteral("grp_set"));
    rdb_commrx1hex = new QRadioButton(tr("HEX格式"), grp_set);
    rdb_commrx1hex->setObjectName(QStringLiteral("rdb_commrx1hex"));
    rdb_commrx1hex->setChecked(true);
    rdb_commrx1chr = new QRadioButton(tr("CHR格式"), grp_set);
    rdb_commrx1chr->setObjectName(QStringLiteral("rdb_commrx1chr"));
    chk_rx1_on = new QCheckBox(tr("始终收码显示"), grp_set);
    chk_rx1_on->setObjectName(QStringLiteral("chk_rx1_on"));
    auto* setLayout = new QHBoxLayout(grp_set);
    setLayout->setContentsMargins(6, 4, 6, 4);
    setLayout->addWidget(rdb_commrx1hex);
    setLayout->addWidget(rdb_commrx1chr);
    setLayout->addStretch(1);
    setLayout->addWidget(chk_rx1_on);
    grp_set->setFixedHeight(grp_set->sizeHint().height());
    sendColumn_->installEventFilter(this);
    // The column is laid out by hand: its least size is what its boxes need, and it scrolls
    // when the page is lower than that.
    // The boxes share the height equally, so each needs the room of the tallest.
    QSize least(260, 0);
    for (const SendBox* box : sendBoxes) {
        least.setWidth(std::max(least.width(), box->minimumSizeHint().width()));
        least.setHeight(std::max(least.height(), box->minimumSizeHint().height()));
    }
    least.setHeight(least.height() * kSendBoxes + grp_set->height());
    least.setWidth(std::max(least.width(), grp_set->minimumSizeHint().width()));
    sendColumn_->setMinimumSize(least);

    splitter_->addWidget(RzSizePanel1);
    splitter_->addWidget(new ScrollPanel(sendColumn_));
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    splitter_->setSizes({520, 380});
    // Resizing the side panel repaints the receive view.
    connect(splitter_, &QSplitter::splitterMoved, view_->viewport(), qOverload<>(&QWidget::update));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    connect(rdb_commrx1chr, &QRadioButton::toggled, this,
            [this](bool on) { ctx_.station.options.rdb_commrx1chr = on; });
    connect(chk_rx1_on, &QCheckBox::toggled, this, &TForm_rx1::updateEchoOption);
    connect(&ctx_.shell, &ShellEvents::refreshTick, this, [this] {
        std::string& pending = ctx_.station.RX1_SHOW_TEMP;
        if (pending.empty()) return;
        showReceived(QByteArray::fromStdString(pending));
        pending.clear();
    });
    connect(&ctx_.shell, &ShellEvents::clearRequested, this, &TForm_rx1::clearReceived);

    Read_Set();
    updateEchoOption();
}

QString TForm_rx1::settingsPath() const { return ctx_.dataDir + QLatin1String(zyr::settings_file::kRx1); }

void TForm_rx1::showReceived(const QByteArray& text) {
    if (text.isEmpty()) return;
    view_->insertReceived(text);
}

void TForm_rx1::clearReceived() { view_->clearView(); }

// One of the three conditions is enough. A page that is neither showing nor floating turns the
// echo off unless the box is ticked.
void TForm_rx1::updateEchoOption() {
    ctx_.station.options.terminalEcho = ctx_.isShowing(this) || isFloating() || chk_rx1_on->isChecked();
}

// Returns false without sending for a number outside 1..5; otherwise the result is that of
// sendStr. Box 3 is sendBoxes[2].
bool TForm_rx1::sendBox(int number) {
    if (number < 1 || number > kSendBoxes) return false;
    const SendBox* box = sendBoxes[number - 1];
    // The box's lines go out separated by CR LF, in the system's 8-bit code page.
    QString text = box->text();
    // AB and CD on two lines become AB, CR, LF, CD. The replacement is made for a hex box too,
    // before its flag is passed on.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ctx_.sendStr(text.toLocal8Bit(), box->isHex());
}

// std::max keeps the interval at 1 or more, because a QTimer at 0 would fire on each pass of the
// event loop.
void TForm_rx1::ckb_commtx1autosendClick(bool checked) {
    if (checked) {
        // The interval is taken now; a later change of the edit counts at the next tick of the box.
        tim_autosend->start(std::max(1, Edit_commtx1time->value()));
    } else {
        tim_autosend->stop();
    }
}

void TForm_rx1::Read_Set() {
    const IniFile ini(settingsPath());
    const Rx1Settings s = readRx1Settings(ini.lookup());
    for (int i = 0; i < kSendBoxes; ++i) {
        sendBoxes[i]->setHex(s.txHex[i]);
        sendBoxes[i]->setText(QString::fromUtf8(s.txText[i]));
    }
    Edit_commtx1time->setValue(s.txInterval);
    rdb_commrx1hex->setChecked(s.rxHex);
    rdb_commrx1chr->setChecked(!s.rxHex);
    // The option is also written directly: toggled fires on a change alone, and with the hex
    // format stored the text button stays unticked, so its handler would not run.
    ctx_.station.options.rdb_commrx1chr = !s.rxHex;
}

// Reads the widgets, not a kept copy, so a text typed but not yet sent is stored as well.
void TForm_rx1::Save_Set() {
    Rx1Settings s;
    for (int i = 0; i < kSendBoxes; ++i) {
        s.txHex[i] = sendBoxes[i]->isHex();
        s.txText[i] = sendBoxes[i]->text().toStdString();
    }
    s.txInterval = Edit_commtx1time->value();
    s.rxHex = rdb_commrx1hex->isChecked();
    IniFile ini(settingsPath());
    ini.setEntries(rx1SettingsEntries(s));
    ini.save(ctx_.log);
}

void TForm_rx1::closeQuery() { Save_Set(); }

void TForm_rx1::formClose() { Save_Set(); }

// The filter only watches: the event is passed on, so the column still handles its own resize.
bool TForm_rx1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sendColumn_ && event->type() == QEvent::Resize) layoutSendColumn();
    return PageForm::eventFilter(watched, event);
}

// Each send box gets an equal share of what the receive settings leave of the column.
void TForm_rx1::layoutSendColumn() {
    // With a column 703 high and settings 50 high, each box gets 653 / 5 = 130. The boxes end at
    // 650, and the 3 spare pixels lie above the settings, which start at 653. The divisor 5 has to
    // follow kSendBoxes.
    const int width = sendColumn_->width();
    const int setHeight = grp_set->height();
    // Rounded down, so the last box never runs into the receive settings.
    const int boxHeight = (sendColumn_->height() - setHeight) / 5;
    for (int i = 0; i < kSendBoxes; ++i) sendBoxes[i]->setGeometry(0, i * boxHeight, width, boxHeight);
    grp_set->setGeometry(0, sendColumn_->height() - setHeight, width, setHeight);
}

void TForm_rx1::changeEvent(QEvent* event) {
    // Floating and docking change the parent: the echo follows.
    if (event->type() == QEvent::ParentChange) updateEchoOption();
    PageForm::changeEvent(event);
}

// The argument can be ignored because updateEchoOption works out the state itself; repeated calls
// from several events give the same result.
void TForm_rx1::showingChanged(bool) { updateEchoOption(); }

void TForm_rx1::showEvent(QShowEvent* event) {
    PageForm::showEvent(event);
    updateEchoOption();
}

void TForm_rx1::hideEvent(QHideEvent* event) {
    PageForm::hideEvent(event);
    updateEchoOption();
}
