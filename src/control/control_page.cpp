#include "control/control_page.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "control/control_settings_core.h"
#include "control/sdl_joystick_input.h"
#include "ui/ini_file.h"
#include "ui/radio_group.h"
#include "ui/scroll_panel.h"
#include "ui/settings_files.h"
#include "ui/shell_switches.h"

using namespace zyr::control;

namespace {

// Also given to sendPeriodicFrame as the frame period, so the timer and the declared period cannot
// drift apart.
constexpr int kTickMs = 20;
constexpr int kDevicePollMs = 500;
constexpr int kRawPollMs = 200;

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString suffix(int ch) { return qs(channelName(ch)).toLower(); }
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The keys bound to joystick buttons: Z or Space = button 1, X or Enter = button 2, F2 =
// button 9. -1 for any other key.
int keyButton(int key) {
    // Results count from zero: button 1 is returned as 0 and button 9 as 8, the index that
    // latch_.press takes.
    switch (key) {
        case Qt::Key_Z:
        case Qt::Key_Space:
            return 0;
        case Qt::Key_X:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 1;
        case Qt::Key_F2:
            return 8;
        default:
            return -1;
    }
}

// Where the focused widget uses the key itself: it types in an editable text field, Space or
// Enter click a focused button, and a dialog takes every key. A read-only view (the
// terminal's receive view, the log pane) uses none of them.
bool keyUsedByFocus(const QWidget* w, int key) {
    // Modeless dialogs count as well as modal ones, so answering the mapping confirmation with
    // Enter or Space does not also press a joystick button.
    if (QApplication::activeModalWidget() || qobject_cast<const QDialog*>(QApplication::activeWindow())) return true;
    if (!w) return false;
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(w)) return !e->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    // A focused button leaves Z, X and F2 unused, so those still count as joystick buttons while
    // it has the focus.
    if (qobject_cast<const QAbstractButton*>(w))
        return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    return false;
}

}  // namespace

TForm_control::TForm_control(const PageContext& context, QWidget* parent, std::unique_ptr<JoystickInput> input)
    : PageForm(context, parent),
      ctx_(context),
      input_(input ? std::move(input) : std::make_unique<SdlJoystickInput>()) {
    setWindowTitle(tr("ZYR地面站-摇杆控制"));

    auto* root = new QVBoxLayout(this);
    lbl_joy_lost = new QLabel;
    lbl_joy_lost->setObjectName(QStringLiteral("lbl_joy_lost"));
    lbl_joy_lost->setAlignment(Qt::AlignCenter);
    lbl_joy_lost->setWordWrap(true);
    lbl_joy_lost->setStyleSheet(
        QStringLiteral("background: #d00000; color: white; font-weight: bold; padding: 6px; border-radius: 3px;"));
    lbl_joy_lost->hide();
    root->addWidget(lbl_joy_lost);
    root->addWidget(buildChannelGroup());
    // The mapping table keeps its layout and scrolls when the page is smaller than it.
    root->addWidget(new ScrollPanel(buildMappingGroup(), nullptr, true), 1);
    grp_joy_raw = new QGroupBox(tr("摇杆原始数据"));
    grp_joy_raw->setObjectName(QStringLiteral("grp_joy_raw"));
    auto* raw = new QHBoxLayout(grp_joy_raw);
    for (int a = 0; a < kAxes; ++a) {
        auto* l = new QLabel;
        l->setObjectName(QStringLiteral("lbl_joy_raw_") + qs(axisName(a)).toLower());
        l->setMinimumWidth(90);
        lbl_joy_raw[at(a)] = l;
        raw->addWidget(l);
    }
    raw->addStretch(1);
    root->addWidget(grp_joy_raw);
    root->addWidget(buildJoystickBar());

    tim_updata = new QTimer(this);
    tim_updata->setObjectName(QStringLiteral("tim_updata"));
    tim_updata->setInterval(kTickMs);
    // The device sees the frames' rhythm: keep the 20 ms period as even as the system allows.
    tim_updata->setTimerType(Qt::PreciseTimer);
    connect(tim_updata, &QTimer::timeout, this, &TForm_control::tim_updataTimer);
    connect(&ctx_.switches, &ShellSwitches::flyControlChanged, this, &TForm_control::setFlyControl);

    tim_devices = new QTimer(this);
    tim_devices->setInterval(kDevicePollMs);
    connect(tim_devices, &QTimer::timeout, this, [this] {
        handleInputChanges(input_->update());
        showRawAxes();
    });
    tim_devices->start();

    Read_Control_Set();
    showDevices();
    showRawAxes();
    if (!input_->available()) ctx_.log(tr("摇杆输入不可用：%1").arg(QString::fromStdString(input_->errorString())));

    qApp->installEventFilter(this);
}

// The filter goes first, so no application event can reach it while the latch and the other
// members are being destroyed.
TForm_control::~TForm_control() { qApp->removeEventFilter(this); }

QGroupBox* TForm_control::buildChannelGroup() {
    grp1 = new QGroupBox(tr("控制数据"));
    grp1->setObjectName(QStringLiteral("grp1"));
    auto* grid = new QGridLayout(grp1);
    for (int ch = 0; ch < kChannels; ++ch) {
        auto* name = new QLabel(qs(channelName(ch)));
        name->setAlignment(Qt::AlignCenter);
        auto* bar = new QSlider(Qt::Vertical);
        bar->setObjectName(QStringLiteral("AdvTrackBar_") + suffix(ch));
        bar->setRange(VAL_MIN, VAL_MAX);
        bar->setValue(VAL_MIDDLE);
        bar->setMinimumHeight(140);
        bar->setTickPosition(QSlider::TicksBothSides);
        bar->setTickInterval(250);
        auto* val = new QLabel;
        val->setObjectName(QStringLiteral("lbl_val_") + suffix(ch));
        val->setAlignment(Qt::AlignCenter);
        val->setMinimumWidth(70);
        connect(bar, &QSlider::valueChanged, val, [val](int v) { val->setText(tr("Val： %1").arg(v)); });
        val->setText(tr("Val： %1").arg(VAL_MIDDLE));
        AdvTrackBar[at(ch)] = bar;
        lbl_val[at(ch)] = val;
        grid->addWidget(name, 0, ch);
        grid->addWidget(bar, 1, ch, Qt::AlignHCenter);
        grid->addWidget(val, 2, ch);
    }
    // Display only: the joystick moves the bars.
    grp1->setEnabled(false);
    return grp1;
}

QGroupBox* TForm_control::buildMappingGroup() {
    grp2 = new QGroupBox(tr("数据设置"));
    grp2->setObjectName(QStringLiteral("grp2"));
    auto* grid = new QGridLayout(grp2);
    grid->setVerticalSpacing(2);
    QStringList axes;
    for (int a = 0; a < kAxes; ++a) axes << qs(axisName(a));
    QStringList buttons;
    for (int b = 0; b < kButtons; ++b) buttons << QString::fromLatin1(buttonName(b));

    // Two halves side by side: THR .. AUX1 on the left, AUX2 .. AUX6 on the right.
    for (int ch = 0; ch < kChannels; ++ch) {
        const int row = ch < 5 ? ch : ch - 5;
        const int col = ch < 5 ? 0 : 7;
        grid->addWidget(new QLabel(qs(channelName(ch))), row, col);
        grid->addWidget(new QLabel(tr("摇杆数据")), row, col + 1);
        auto* joy = new QComboBox;
        joy->setObjectName(QStringLiteral("cbb_joy_") + suffix(ch));
        joy->addItems(axes);
        cbb_joy[at(ch)] = joy;
        grid->addWidget(joy, row, col + 2);
        auto* rev = new QCheckBox(tr("数据反向"));
        rev->setObjectName(QStringLiteral("chk_joy_f_") + suffix(ch));
        chk_joy_f[at(ch)] = rev;
        grid->addWidget(rev, row, col + 3);
        connect(joy, &QComboBox::currentIndexChanged, this, &TForm_control::mappingEdited);
        connect(rev, &QCheckBox::toggled, this, &TForm_control::mappingEdited);
        if (ch < AUX1) continue;
        const int a = ch - AUX1;
        auto* type =
            new RadioGroup(QStringLiteral("rdg_control_type_") + suffix(ch), tr("控制方式"), {tr("摇杆"), tr("按键")});
        rdg_control_type[at(a)] = type;
        grid->addWidget(type, row, col + 4);
        grid->addWidget(new QLabel(tr("按键数据")), row, col + 5);
        auto* btn = new QComboBox;
        btn->setObjectName(QStringLiteral("cbb_button_") + suffix(ch));
        btn->addItems(buttons);
        cbb_button[at(a)] = btn;
        grid->addWidget(btn, row, col + 6);
        connect(type, &RadioGroup::itemIndexChanged, this, &TForm_control::mappingEdited);
        connect(btn, &QComboBox::currentIndexChanged, this, &TForm_control::mappingEdited);
    }
    grid->setColumnMinimumWidth(6, 16);
    grid->setColumnStretch(13, 1);
    grp2->setEnabled(false);
    return grp2;
}

QWidget* TForm_control::buildJoystickBar() {
    auto* bar = new QWidget;
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    lbl_joy_name = new QLabel;
    lbl_joy_name->setObjectName(QStringLiteral("lbl_joy_name"));
    lbl_joy_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbl_joy_state = new QLabel;
    lbl_joy_state->setObjectName(QStringLiteral("lbl_joy_state"));
    lbl_joy_state->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    cbb_joy_device = new QComboBox;
    cbb_joy_device->setObjectName(QStringLiteral("cbb_joy_device"));
    cbb_joy_device->setMinimumWidth(220);
    // Space and Enter are joystick buttons on this page: the picker and the button below
    // take no keyboard focus, so those keys never open or press them.
    cbb_joy_device->setFocusPolicy(Qt::NoFocus);
    connect(cbb_joy_device, &QComboBox::activated, this, &TForm_control::cbb_joy_deviceActivated);
    btn_edit_map = new QPushButton(tr("编辑映射"));
    btn_edit_map->setObjectName(QStringLiteral("btn_edit_map"));
    btn_edit_map->setFocusPolicy(Qt::NoFocus);
    connect(btn_edit_map, &QPushButton::clicked, this, &TForm_control::btn_edit_mapClick);
    // Joysticks are picked up while the program runs, so there is no need to plug one in
    // before starting it.
    lbl17 = new QLabel(tr("注意：摇杆插入后即可使用，无需重新打开地面站。"));
    lbl17->setObjectName(QStringLiteral("lbl17"));
    rdg_joy_lost =
        new RadioGroup(QStringLiteral("rdg_joy_lost"), tr("摇杆断开时"), {tr("回中继续发送"), tr("停止发送")});
    rdg_joy_lost->setToolTip(
        tr("回中继续发送：摇杆通道回到1500，控制帧照常发送。\n"
           "停止发送：关闭飞行控制，不再发送控制帧，由飞控自身的失控保护接管；"
           "摇杆重新插入后，需再次打开“飞行控制”才会发送。"));
    connect(rdg_joy_lost, &RadioGroup::itemIndexChanged, this, [this](int index) {
        if (showingMapping_ || index < 0 || index == mapping_.onLost) return;
        mapping_.onLost = index;
        Save_Control_Set();
    });

    grid->addWidget(new QLabel(tr("选择摇杆")), 0, 0);
    grid->addWidget(cbb_joy_device, 0, 1);
    grid->addWidget(lbl_joy_name, 0, 2);
    grid->addWidget(lbl_joy_state, 0, 3);
    grid->addWidget(btn_edit_map, 0, 5);
    grid->addWidget(lbl17, 1, 0, 1, 4);
    grid->addWidget(rdg_joy_lost, 1, 4, 1, 2);
    grid->setColumnStretch(4, 1);
    return bar;
}

// ----------------------------------------------------------------------------------------
// Settings

void TForm_control::Read_Control_Set() {
    const IniFile ini(QDir(ctx_.dataDir).filePath(QString::fromLatin1(zyr::settings_file::kControl)));
    mapping_ = readControlSet(ini.lookup());
    showMapping();
}

void TForm_control::Save_Control_Set() {
    IniFile ini(QDir(ctx_.dataDir).filePath(QString::fromLatin1(zyr::settings_file::kControl)));
    ini.setEntries(controlSetEntries(mapping_));
    ini.save(ctx_.log);
}

void TForm_control::formClose() {
    // Both timers stop before the save, so no further tick or device poll is started. sending_
    // keeps its value, which setFlyControl allows for.
    tim_updata->stop();
    tim_devices->stop();
    Save_Control_Set();
}

void TForm_control::showMapping() {
    // Each setter below can fire mappingEdited. Without this flag the first one would read widgets
    // not yet filled, overwrite mapping_ with their old contents and save that to the file.
    showingMapping_ = true;
    for (int ch = 0; ch < kChannels; ++ch) {
        cbb_joy[at(ch)]->setCurrentIndex(mapping_.axis[at(ch)]);
        chk_joy_f[at(ch)]->setChecked(mapping_.reverse[at(ch)]);
    }
    for (int a = 0; a < kAuxChannels; ++a) {
        rdg_control_type[at(a)]->setItemIndex(mapping_.auxType[at(a)]);
        cbb_button[at(a)]->setCurrentIndex(mapping_.auxButton[at(a)]);
    }
    rdg_joy_lost->setItemIndex(mapping_.onLost);
    showingMapping_ = false;
}

void TForm_control::mappingEdited() {
    if (showingMapping_) return;
    // All widgets are gathered into a copy whichever one changed, so one comparison decides
    // whether anything has to be stored.
    ControlMapping m = mapping_;
    for (int ch = 0; ch < kChannels; ++ch) {
        // The list's text names the axis; an item that names none keeps the stored choice.
        const int axis = axisIndex(cbb_joy[at(ch)]->currentText().toStdString());
        if (axis >= 0) m.axis[at(ch)] = axis;
        m.reverse[at(ch)] = chk_joy_f[at(ch)]->isChecked();
    }
    for (int a = 0; a < kAuxChannels; ++a) {
        const int type = rdg_control_type[at(a)]->itemIndex();
        // A negative index means no item is selected; the stored type then stays, as it does for
        // an unknown button name below.
        if (type >= 0) m.auxType[at(a)] = type;
        const int button = buttonIndex(cbb_button[at(a)]->currentText().toStdString());
        if (button >= 0) m.auxButton[at(a)] = button;
    }
    // Picking the value that is already set ends here without writing the file.
    if (m == mapping_) return;
    mapping_ = m;
    Save_Control_Set();
}

bool TForm_control::mappingUnlocked() const { return grp2->isEnabled(); }

void TForm_control::btn_edit_mapClick() {
    if (mappingUnlocked()) {
        setMappingUnlocked(false);
        return;
    }
    if (editBox_) return;
    // Opened without a nested event loop: the control ticks go on while it is asked.
    editBox_ = new QMessageBox(QMessageBox::Question, tr("编辑映射"),
                               tr("修改摇杆映射会改变各通道的控制来源，修改后立即保存到ControlSet.INI。确定要编辑吗？"),
                               QMessageBox::Yes | QMessageBox::No, this);
    editBox_->setDefaultButton(QMessageBox::No);
    editBox_->setAttribute(Qt::WA_DeleteOnClose);
    connect(editBox_, &QMessageBox::finished, this, [this](int result) {
        if (result == QMessageBox::Yes) setMappingUnlocked(true);
    });
    editBox_->open();
}

void TForm_control::setMappingUnlocked(bool unlocked) {
    grp2->setEnabled(unlocked);
    btn_edit_map->setText(unlocked ? tr("锁定映射") : tr("编辑映射"));
}

// ----------------------------------------------------------------------------------------
// Control

void TForm_control::setFlyControl(bool on) {
    if (on != flyControl() || on != sending_) {
        sending_ = on;
        if (on) {
            // A button held when control starts is not a press.
            handleInputChanges(input_->update());
            latch_.prime(input_->readings().down);
            tim_devices->stop();
            tim_updata->start();
        } else {
            tim_updata->stop();
            tim_devices->start();
        }
        if (lost_) showLost();
    }
    // The shell's "飞行控制" shows the page's state, whoever changed it.
    ctx_.switches.setFlyControl(on);
}

// Tells whether the timer runs, which after formClose can differ from sending_.
bool TForm_control::flyControl() const { return tim_updata->isActive(); }

// The track bars are the only store of the channel values: ticks start from them, frames are built
// from them, and no second copy is kept.
Channels TForm_control::channels() const {
    Channels c{};
    for (int ch = 0; ch < kChannels; ++ch) c[at(ch)] = AdvTrackBar[at(ch)]->value();
    return c;
}

void TForm_control::setChannels(const Channels& c) {
    // The sliders hold values to their range, so a result of 2100 would be stored, shown and sent
    // as 2000.
    for (int ch = 0; ch < kChannels; ++ch) AdvTrackBar[at(ch)]->setValue(c[at(ch)]);
}

void TForm_control::tim_updataTimer() {
    // Changes are handled before the latch and the mapping, so a joystick lost in this tick has
    // its channels reset before the new values are worked out.
    handleInputChanges(input_->update());
    latch_.update(input_->readings().down);
    // The current values go in and are updated in place, so a channel that controlTick leaves
    // alone keeps its last value.
    Channels c = channels();
    controlTick(mapping_, input_->readings(), latch_, c);
    setChannels(c);
    showRawAxes();
    // Checked again at the end because a loss handled at the top of this tick may have switched
    // control off; no frame must follow then. With control off, a direct call still moves the
    // bars.
    if (sending_) Send_control_data();
}

void TForm_control::Send_control_data() {
    // Read back from the bars rather than passed in, so the frame carries exactly what the page
    // shows.
    const ControlFrame frame = buildControlFrame(channels());
    ctx_.sendPeriodicFrame(frame[2], frame, kTickMs);
}

// ----------------------------------------------------------------------------------------
// Joysticks

void TForm_control::handleInputChanges(const JoystickInput::Changes& c) {
    if (!c.devicesChanged && !c.lost && !c.picked) return;
    if (c.lost) {
        latch_.clear();
        Channels rest = channels();
        restChannels(mapping_, rest);
        setChannels(rest);
        lbl_joy_state->setText(tr("摇杆已断开"));
        ctx_.log(tr("摇杆已断开，摇杆通道已回到中位%1").arg(VAL_MIDDLE));
        if (sending_) {
            lost_ = true;
            // Stopping hands the aircraft to its own link-loss failsafe; a joystick plugged
            // in again sends nothing until the operator switches control on again.
            if (mapping_.onLost == kOnLostStop) {
                setFlyControl(false);
                emit flyControlChanged(false);
            }
            showLost();
        }
    }
    if (c.picked) {
        lbl_joy_state->clear();
        latch_.prime(input_->readings().down);
        ctx_.log(tr("摇杆已连接：%1").arg(QString::fromStdString(input_->current().name)));
        joystickBack();
    }
    showDevices();
}

void TForm_control::showRawAxes() {
    const JoyReadings& r = input_->readings();
    for (int a = 0; a < kAxes; ++a) {
        const QString text = QStringLiteral("%1: %2").arg(qs(axisName(a))).arg(r.raw[at(a)]);
        // Unchanged labels are left alone, since this runs on every control tick.
        if (lbl_joy_raw[at(a)]->text() != text) lbl_joy_raw[at(a)]->setText(text);
    }
}

// The raw axes follow the joystick five times a second while the page is seen; otherwise
// only plugging in and pulling out are looked for, twice a second.
void TForm_control::showingChanged(bool showing) { tim_devices->setInterval(showing ? kRawPollMs : kDevicePollMs); }

void TForm_control::showLost() {
    const QString text = sending_ ? tr("摇杆已断开！摇杆通道已回中%1，控制帧继续发送。").arg(VAL_MIDDLE)
                                  : tr("摇杆已断开！已停止发送控制帧，由飞控的失控保护接管。");
    lbl_joy_lost->setText(text);
    lbl_joy_lost->show();
    ctx_.setAlert(text);
}

void TForm_control::joystickBack() {
    // With no loss recorded, the alert is not touched, so picking a joystick in normal use does
    // not reset it.
    if (!lost_) return;
    lost_ = false;
    lbl_joy_lost->hide();
    ctx_.setAlert(QString());
}

void TForm_control::showDevices() {
    const JoystickDevice cur = input_->current();
    cbb_joy_device->clear();
    for (const JoystickDevice& d : input_->devices()) {
        cbb_joy_device->addItem(QString::fromStdString(d.name), d.id);
        if (d.id == cur.id) cbb_joy_device->setCurrentIndex(cbb_joy_device->count() - 1);
    }
    if (cur.id < 0) cbb_joy_device->setCurrentIndex(-1);
    if (!input_->available())
        lbl_joy_name->setText(tr("摇杆输入不可用"));
    else if (cur.id < 0)
        lbl_joy_name->setText(tr("未使用摇杆"));
    else
        lbl_joy_name->setText(
            tr("摇杆：%1  GUID：%2").arg(QString::fromStdString(cur.name), QString::fromStdString(cur.guid)));
}

void TForm_control::cbb_joy_deviceActivated(int index) {
    const int32_t id = cbb_joy_device->itemData(index).toInt();
    if (id == input_->current().id) return;
    if (input_->select(id)) {
        lbl_joy_state->clear();
        latch_.prime(input_->readings().down);
        ctx_.log(tr("使用摇杆：%1").arg(QString::fromStdString(input_->current().name)));
        joystickBack();
    }
    showDevices();
}

// ----------------------------------------------------------------------------------------
// Keyboard

bool TForm_control::eventFilter(QObject* watched, QEvent* event) {
    // Each key press reaches the program's window once before it goes to the focused widget;
    // watching the window sees it exactly once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType() && sending_ &&
        QGuiApplication::applicationState() == Qt::ApplicationActive) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int button = keyButton(key->key());
        // Auto-repeat is skipped, so holding Z counts as one press. Space on a focused button
        // clicks that button and never reaches the latch, whereas F2 there is latched as button 8.
        if (button >= 0 && !key->isAutoRepeat() && !keyUsedByFocus(QApplication::focusWidget(), key->key()))
            latch_.press(button);
    }
    // The key is only observed: the base class decides the result, so a latched press can still
    // reach the focused widget.
    return PageForm::eventFilter(watched, event);
}
