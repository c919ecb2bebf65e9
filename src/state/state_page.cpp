#include "state/state_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "protocol/command_sender.h"
#include "protocol/number_text.h"
#include "protocol/station.h"
#include "scene3d/scene_view.h"
#include "state/altitude_scale.h"
#include "state/attitude_indicator.h"
#include "state/blink_label.h"
#include "state/state_core.h"
#include "ui/language.h"
#include "ui/shell_switches.h"

using namespace zyr::views;

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }
QString fixed(double v, int decimals) { return text(zyr::fixedText(v, decimals)); }

// Sizes in pixels. The handle width is both given to the splitter and subtracted when the first
// split is computed, so the two uses must agree.
constexpr int kSidePanelWidth = 448;
constexpr int kSizeBarWidth = 7;
constexpr int kAltPanelWidth = 64;
constexpr int kBottomHeight = 217;

// The index into these tables is also the index into prs_rc, nbe_rc and the rc array in
// tim_uiTimer. Reordering one without the others would show a channel under the wrong caption. The
// lower-case names become the ends of object names, such as prs_rc_thr.
const char* const kRcNames[10] = {"thr", "yaw", "rol", "pit", "aux1", "aux2", "aux3", "aux4", "aux5", "aux6"};
const char* const kRcCaptions[10] = {"THR", "YAW", "ROL", "PIT", "AUX1", "AUX2", "AUX3", "AUX4", "AUX5", "AUX6"};

// The group has no parent yet; it gets one when buildBottom adds it to the row's layout.
QGroupBox* group(const QString& title, const QString& name) {
    auto* g = new QGroupBox(title);
    g->setObjectName(name);
    return g;
}

QGridLayout* compactGrid(QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    return grid;
}

}  // namespace

TForm_state::TForm_state(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildTop();
    root->addWidget(splitter, 1);
    root->addWidget(buildBottom());

    tim_ui = new QTimer(this);
    tim_ui->setObjectName(QStringLiteral("tim_ui"));
    tim_ui->setInterval(50);
    connect(tim_ui, &QTimer::timeout, this, &TForm_state::tim_uiTimer);
    tim_ui->start();
    dxScene1->setRealtime(true);
    connect(&ctx_.switches, &ShellSwitches::model3dChanged, this, [this](int index) {
        if (index >= 0) setModel(index);
    });
}

TForm_state::~TForm_state() = default;

void TForm_state::buildTop() {
    splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("splitter_state"));
    splitter->setHandleWidth(kSizeBarWidth);
    // Dragging the handle stops at each side's minimum width instead of folding that side away.
    splitter->setChildrenCollapsible(false);

    dxScene1 = new SceneView;
    dxScene1->setObjectName(QStringLiteral("dxScene1"));
    dxScene1->setMinimumSize(120, 120);
    // The scene is built inside the view's own graph, and the returned handles in scene_ are what
    // the refresh, the model choice and the camera handlers use later. This has to precede the rig
    // assignment below, which takes its value from scene_.
    scene_ = buildFlightStateScene(dxScene1->graph());
    dxScene1->rig() = scene_.rig;
    connect(dxScene1, &SceneView::mousePressed, this, &TForm_state::dxScene1MouseDown);
    connect(dxScene1, &SceneView::mouseMoved, this, &TForm_state::dxScene1MouseMove);
    connect(dxScene1, &SceneView::wheelTurned, this, &TForm_state::dxScene1MouseWheel);

    RzSizePanel1 = new QWidget;
    RzSizePanel1->setObjectName(QStringLiteral("RzSizePanel1"));
    // Leaves at least 60 pixels for the attitude indicator beside the fixed 64 pixel altitude
    // panel.
    RzSizePanel1->setMinimumWidth(kAltPanelWidth + 60);
    auto* side = new QHBoxLayout(RzSizePanel1);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    RzPanel_dpy = new QWidget;
    RzPanel_dpy->setObjectName(QStringLiteral("RzPanel_dpy"));
    // A plain QWidget does not paint its palette's window colour unless this is set; the dark
    // colour shows around the square indicator.
    RzPanel_dpy->setAutoFillBackground(true);
    QPalette pal = RzPanel_dpy->palette();
    pal.setColor(QPalette::Window, QColor(52, 55, 61));
    RzPanel_dpy->setPalette(pal);
    // The indicator inside this panel is in no layout, since it must stay square and centred. The
    // filter catches the panel's resizes, and eventFilter then places the indicator by hand.
    RzPanel_dpy->installEventFilter(this);
    AbVCInd = new AttitudeIndicator(RzPanel_dpy);
    AbVCInd->setObjectName(QStringLiteral("AbVCInd"));
    RzPanel_alt = new QWidget;
    RzPanel_alt->setObjectName(QStringLiteral("RzPanel_alt"));
    RzPanel_alt->setFixedWidth(kAltPanelWidth);
    auto* altLayout = new QVBoxLayout(RzPanel_alt);
    altLayout->setContentsMargins(0, 0, 0, 0);
    iSlidingScale_alt_prs = new AltitudeScale;
    iSlidingScale_alt_prs->setObjectName(QStringLiteral("iSlidingScale_alt_prs"));
    altLayout->addWidget(iSlidingScale_alt_prs);
    side->addWidget(RzPanel_dpy, 1);
    side->addWidget(RzPanel_alt);

    // Adding the widgets makes the splitter their parent, and so their owner. Index 0 is the 3D
    // view and index 1 the instruments, an order that the stretch factors below and setSizes in
    // showEvent depend on.
    splitter->addWidget(dxScene1);
    splitter->addWidget(RzSizePanel1);
    // Extra width from a larger window goes to the 3D view, while the instruments keep the width
    // the operator gave them.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
}

QWidget* TForm_state::buildBottom() {
    pnl1 = new QWidget;
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* row = new QHBoxLayout(pnl1);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(4);
    // The five groups must be in the row before its minimum height is read below, or the panel's
    // fixed height would not allow for them. The second arguments share out the width, 5 : 4 : 4 :
    // 5 : 5.
    row->addWidget(buildStatusGroup(), 5);
    row->addWidget(buildReceiverGroup(), 4);
    row->addWidget(buildMotorGroup(), 4);
    row->addWidget(buildSensorGroup(), 5);
    row->addWidget(buildGpsGroup(), 5);
    // Never lower than its groups need, whatever the font.
    pnl1->setFixedHeight(std::max(kBottomHeight, row->minimumSize().height()));
    return pnl1;
}

QLabel* TForm_state::tile(QGridLayout* grid, int row, int col, const QString& caption, const QString& valueName,
                          const QString& initial) {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(
        QStringLiteral("QFrame { background: #23262b; border-radius: 4px; }"
                       "QLabel { background: transparent; }"));
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(0);
    auto* cap = new QLabel(caption);
    cap->setAlignment(Qt::AlignCenter);
    cap->setStyleSheet(QStringLiteral("color: #9fc8ff; font-size: 11px;"));
    auto* value = new QLabel(initial);
    if (!valueName.isEmpty()) value->setObjectName(valueName);
    value->setAlignment(Qt::AlignCenter);
    // Words take more room than numbers: the flight mode and arming tiles of the English
    // interface ("Disarmed" against "锁定") show them smaller, so the bottom row keeps its width.
    const bool words =
        !initial.isEmpty() && initial.front().isLetter() && zyr::currentLanguage() == zyr::UiLanguage::English;
    value->setStyleSheet(QStringLiteral("color: #ffffff; font-size: %1px; font-weight: bold;").arg(words ? 14 : 19));
    v->addWidget(cap);
    v->addWidget(value, 1);
    grid->addWidget(frame, row, col);
    return value;
}

// Makes a field for display alone: read-only, and out of the tab order, so it never takes the
// keyboard focus. The caller places it in a grid, which gives it a parent.
QLineEdit* TForm_state::numberField(const QString& name) {
    auto* e = new QLineEdit(QStringLiteral("0"));
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(48);
    e->setMaximumHeight(18);
    return e;
}

QProgressBar* TForm_state::percentBar(const QString& name) {
    auto* b = new QProgressBar;
    b->setObjectName(name);
    b->setRange(0, 100);
    b->setValue(0);
    // The text is set literally instead of with the bar's own percent placeholder, because the
    // refresh may show a number that the bar's position cannot reach, such as a motor at 105%.
    b->setFormat(QStringLiteral("0%"));
    b->setAlignment(Qt::AlignCenter);
    b->setMaximumHeight(15);
    b->setMinimumWidth(50);
    return b;
}

QGroupBox* TForm_state::buildStatusGroup() {
    auto* g = group(tr("飞控状态"), QStringLiteral("RzGroupBox5"));
    auto* grid = compactGrid(g);
    grid->setVerticalSpacing(4);
    RzLabel_flymodel = tile(grid, 0, 0, tr("飞行模式"), QStringLiteral("RzLabel_flymodel"), text(flyModelText(0)));
    RzLabel_armed = tile(grid, 0, 1, tr("锁定状态"), QStringLiteral("RzLabel_armed"), text(armedText(false)));
    tile(grid, 0, 2, tr("GPS状态"), QString(), QStringLiteral("NO"));
    RzLabel_fast_alt = tile(grid, 1, 0, tr("高度"), QStringLiteral("RzLabel_fast_alt"));
    RzLabel_fast_speed_hor = tile(grid, 1, 1, tr("水平速度"), QStringLiteral("RzLabel_fast_speed_hor"));
    RzLabel_fast_speed_ver = tile(grid, 1, 2, tr("垂直速度"), QStringLiteral("RzLabel_fast_speed_ver"));
    RzLabel_fast_rol = tile(grid, 2, 0, QStringLiteral("ROL"), QStringLiteral("RzLabel_fast_rol"));
    RzLabel_fast_pit = tile(grid, 2, 1, QStringLiteral("PIT"), QStringLiteral("RzLabel_fast_pit"));
    RzLabel_fast_yaw = tile(grid, 2, 2, QStringLiteral("YAW"), QStringLiteral("RzLabel_fast_yaw"));
    return g;
}

QGroupBox* TForm_state::buildReceiverGroup() {
    auto* g = group(tr("接收机"), QStringLiteral("RzGroupBox1"));
    g->setToolTip(tr("飞机接收到的控制数据"));
    auto* grid = compactGrid(g);
    // Ten rows: without spacing they fit the 217-pixel bottom panel.
    grid->setVerticalSpacing(0);
    for (int i = 0; i < 10; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(kRcCaptions[i])), i, 0);
        prs_rc[i] = percentBar(QStringLiteral("prs_rc_") + QLatin1String(kRcNames[i]));
        nbe_rc[i] = numberField(QStringLiteral("nbe_rc_") + QLatin1String(kRcNames[i]));
        grid->addWidget(prs_rc[i], i, 1);
        grid->addWidget(nbe_rc[i], i, 2);
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    return g;
}

QGroupBox* TForm_state::buildMotorGroup() {
    auto* g = group(tr("电机输出"), QStringLiteral("RzGroupBox2"));
    auto* grid = compactGrid(g);
    for (int i = 0; i < 8; ++i) {
        const QString k = QString::number(i + 1);
        grid->addWidget(new QLabel(QStringLiteral("M") + k), i, 0);
        prs_moto[i] = percentBar(QStringLiteral("prs_moto_") + k);
        nbe_moto[i] = numberField(QStringLiteral("nbe_moto_") + k);
        grid->addWidget(prs_moto[i], i, 1);
        grid->addWidget(nbe_moto[i], i, 2);
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    grid->setRowStretch(8, 1);
    return g;
}

QGroupBox* TForm_state::buildSensorGroup() {
    auto* g = group(tr("传感器数据"), QStringLiteral("RzGroupBox3"));
    auto* grid = compactGrid(g);
    const char* const names[9] = {"acc_x", "acc_y", "acc_z", "gyr_x", "gyr_y", "gyr_z", "mag_x", "mag_y", "mag_z"};
    const char* const captions[9] = {"ACC-X", "ACC-Y", "ACC-Z", "GYR-X", "GYR-Y", "GYR-Z", "MAG-X", "MAG-Y", "MAG-Z"};
    for (int i = 0; i < 9; ++i) {
        QLabel* caption = nullptr;
        if (i == 0)
            caption = RzLabel19 = new BlinkLabel(QStringLiteral("ACC-X"), tr("双击校准加速度计"));
        else if (i == 3)
            caption = RzLabel22 = new BlinkLabel(QStringLiteral("GYR-X"), tr("双击校准陀螺仪"));
        else if (i == 6)
            caption = RzLabel27 = new BlinkLabel(QStringLiteral("MAG-X"), tr("双击校准磁罗盘"));
        else
            caption = new QLabel(QString::fromLatin1(captions[i]));
        grid->addWidget(caption, i, 0);
        nbe_sensor[i] = numberField(QStringLiteral("nbe_") + QLatin1String(names[i]));
        grid->addWidget(nbe_sensor[i], i, 1);
    }
    RzLabel19->setObjectName(QStringLiteral("RzLabel19"));
    RzLabel22->setObjectName(QStringLiteral("RzLabel22"));
    RzLabel27->setObjectName(QStringLiteral("RzLabel27"));
    connect(RzLabel19, &BlinkLabel::doubleClicked, this, &TForm_state::RzLabel19DblClick);
    connect(RzLabel22, &BlinkLabel::doubleClicked, this, &TForm_state::RzLabel22DblClick);
    connect(RzLabel27, &BlinkLabel::doubleClicked, this, &TForm_state::RzLabel27DblClick);

    auto right = [&](int row, const QString& caption, const QString& name, QLineEdit*& field) {
        grid->addWidget(new QLabel(caption), row, 2);
        field = numberField(name);
        field->setText(QStringLiteral("0.00"));
        grid->addWidget(field, row, 3);
    };
    right(0, tr("气压高度"), QStringLiteral("nbe_alt_prs"), nbe_alt_prs);
    right(1, tr("超声高度"), QStringLiteral("nbe_alt_csb"), nbe_alt_csb);
    right(2, tr("速度-X"), QStringLiteral("nbe_speed_x"), nbe_speed_x);
    right(3, tr("速度-Y"), QStringLiteral("nbe_speed_y"), nbe_speed_y);
    right(4, tr("速度-Z"), QStringLiteral("nbe_speed_z"), nbe_speed_z);
    right(5, tr("电压"), QStringLiteral("nbe_votage"), nbe_votage);
    right(6, tr("电流"), QStringLiteral("nbe_current"), nbe_current);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return g;
}

QGroupBox* TForm_state::buildGpsGroup() {
    auto* g = group(tr("GPS信息"), QStringLiteral("RzGroupBox4"));
    auto* grid = compactGrid(g);
    grid->setVerticalSpacing(6);
    auto row = [&](int r, const QString& caption, const QString& name, const QString& initial) {
        grid->addWidget(new QLabel(caption), r, 0);
        QLineEdit* e = numberField(name);
        e->setMaximumHeight(22);
        // Room for a full coordinate with its 14 decimals.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-180.00000000000000")) + 14);
        e->setText(initial);
        grid->addWidget(e, r, 1);
        return e;
    };
    nbe_gps_lng = row(0, tr("经度"), QStringLiteral("nbe_gps_lng"), fixed(0, 14));
    nbe_gps_lat = row(1, tr("纬度"), QStringLiteral("nbe_gps_lat"), fixed(0, 14));
    row(2, tr("定位状态"), QStringLiteral("gpsFixField"), QStringLiteral("3D-FIX"));
    nbe_gps_svnum = row(3, tr("卫星数量"), QStringLiteral("nbe_gps_svnum"), QStringLiteral("0"));
    nbe_gps_rta = row(4, tr("回航角"), QStringLiteral("nbe_gps_rta"), fixed(0, 2));
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    return g;
}

// Real-time drawing can be switched off while the page stays visible; tim_uiTimer then asks the
// view for a redraw on each tick. The next call of showingChanged sets it again to match the
// page's visibility.
void TForm_state::setRealtime(bool on) { dxScene1->setRealtime(on); }

// Redraws explicitly so that the new model appears even when real-time drawing is off.
void TForm_state::setModel(int index) {
    showModel(dxScene1->graph(), scene_, index);
    dxScene1->redraw();
}

void TForm_state::tim_uiTimer() {
    const zyr::Telemetry& t = ctx_.station.snap;
    // Nothing new since the last refresh (no link, or a device that stopped sending): the
    // texts and instruments show it already, and formatting some fifty numbers twenty times a
    // second is most of what an idle window costs. Equal bytes are equal values; values that
    // compare equal with other bytes (a signed zero) only cost a refresh.
    static_assert(std::is_trivially_copyable_v<zyr::Telemetry>, "the snapshot is compared as bytes");
    if (shownValid_ && std::memcmp(&t, &shown_, sizeof t) == 0) {
        if (!dxScene1->realtime()) dxScene1->redrawIfChanged();
        return;
    }
    std::memcpy(&shown_, &t, sizeof t);
    shownValid_ = true;
    RzLabel_flymodel->setText(text(flyModelText(t.FLY_MODEL)));
    RzLabel_armed->setText(text(armedText(t.FLY_ARMED)));

    RzLabel_fast_alt->setText(fixed(t.ALT_USE, 1));
    RzLabel_fast_speed_hor->setText(fixed(t.PLANE_SPEED_HOR, 1));
    RzLabel_fast_speed_ver->setText(fixed(t.PLANE_SPEED_VER, 1));
    RzLabel_fast_rol->setText(fixed(t.ANGLE_X, 1));
    RzLabel_fast_pit->setText(fixed(t.ANGLE_Y, 1));
    RzLabel_fast_yaw->setText(fixed(t.ANGLE_Z, 1));

    // A turn smaller than a pixel of the view is not drawn.
    if (attitudeMovesAPixel(drawnAttitude_, t.ANGLE_X, t.ANGLE_Y, t.ANGLE_Z, dxScene1->width(), dxScene1->height())) {
        setAttitude(dxScene1->graph(), scene_.Dummy_roate, t.ANGLE_X, t.ANGLE_Y, t.ANGLE_Z);
        drawnAttitude_ = {t.ANGLE_X, t.ANGLE_Y, t.ANGLE_Z, true};
    }
    if (!dxScene1->realtime()) dxScene1->redrawIfChanged();  // real-time drawing picks it up itself

    AbVCInd->setRoll(t.ANGLE_X);
    AbVCInd->setPitch(t.ANGLE_Y);
    AbVCInd->setCourse(t.ANGLE_Z);
    iSlidingScale_alt_prs->setPosition(t.ALT_USE);
    AbVCInd->setSkyColor(t.FLY_ARMED ? QApplication::palette().color(QPalette::Highlight)
                                     : AttitudeIndicator::restSkyColor());
    nbe_votage->setText(fixed(t.PLANE_VOTAGE, 2));

    const int32_t rc[10] = {t.RC_THROT, t.RC_YAW,  t.RC_ROLL, t.RC_PITCH, t.RC_AUX1,
                            t.RC_AUX2,  t.RC_AUX3, t.RC_AUX4, t.RC_AUX5,  t.RC_AUX6};
    for (int i = 0; i < 10; ++i) {
        nbe_rc[i]->setText(QString::number(rc[i]));
        const int percent = calrcpercent(rc[i]);
        prs_rc[i]->setValue(percent);
        prs_rc[i]->setFormat(QString::number(percent) + QLatin1Char('%'));
    }

    const int32_t moto[8] = {t.MOTO_PWM_1, t.MOTO_PWM_2, t.MOTO_PWM_3, t.MOTO_PWM_4,
                             t.MOTO_PWM_5, t.MOTO_PWM_6, t.MOTO_PWM_7, t.MOTO_PWM_8};
    for (int i = 0; i < 8; ++i) nbe_moto[i]->setText(QString::number(moto[i]));
    for (int i = 0; i < 8; ++i) {
        // The percentage is shown unclamped in the text; the bar itself cannot pass its ends.
        const int percent = motorPercent(moto[i]);
        prs_moto[i]->setValue(std::clamp(percent, 0, 100));
        prs_moto[i]->setFormat(QString::number(percent) + QLatin1Char('%'));
    }

    const int32_t sensors[9] = {t.ACC_X, t.ACC_Y, t.ACC_Z, t.GYRO_X, t.GYRO_Y, t.GYRO_Z, t.MAG_X, t.MAG_Y, t.MAG_Z};
    for (int i = 0; i < 9; ++i) nbe_sensor[i]->setText(QString::number(sensors[i]));
    nbe_alt_prs->setText(fixed(t.ALT_BAR, 2));
    nbe_alt_csb->setText(fixed(t.ALT_CSB, 2));
    nbe_speed_x->setText(fixed(t.PLANE_SPEED_X, 2));
    nbe_speed_y->setText(fixed(t.PLANE_SPEED_Y, 2));
    nbe_speed_z->setText(fixed(t.PLANE_SPEED_Z, 2));
    nbe_votage->setText(fixed(t.PLANE_VOTAGE, 2));
    nbe_current->setText(fixed(t.PLANE_CURRENT, 2));

    const zyr::T_Gps_Data& gps = t.Gps_Data;
    nbe_gps_lng->setText(fixed(gps.Lng, 14));
    nbe_gps_lat->setText(fixed(gps.Lat, 14));
    nbe_gps_svnum->setText(QString::number(gps.Svn));
    nbe_gps_rta->setText(fixed(gps.RtA, 2));

    ctx_.setGpsCell(text(gpsCellText(gps.Sta, gps.Svn)));
}

// Brings the camera back to the fixed starting yaw, so a yaw the operator set by dragging does not
// outlast hiding and showing the page.
void TForm_state::FormShow() {
    scene_.rig.setYaw(dxScene1->graph(), kShowYaw);
    dxScene1->redraw();
}

void TForm_state::showEvent(QShowEvent* event) {
    PageForm::showEvent(event);
    shownValid_ = false;               // the next refresh shows everything again
    if (event->spontaneous()) return;  // a window coming back from the task bar is not a show
    if (!sized_) {
        // The side panel starts 448 pixels wide; the 3D view takes the rest.
        sized_ = true;
        const int total = std::max(splitter->width(), kSidePanelWidth + 200);
        splitter->setSizes({total - kSidePanelWidth - kSizeBarWidth, kSidePanelWidth});
    }
    FormShow();
}

// Records the position for any button, as the starting point for a drag that may follow.
void TForm_state::dxScene1MouseDown(const QPoint& pos, Qt::MouseButton) { Down = pos; }

void TForm_state::dxScene1MouseMove(const QPoint& pos, Qt::MouseButtons buttons) {
    // Only a drag with the right button turns the camera; other moves leave Down as it was.
    if (!(buttons & Qt::RightButton)) return;
    scene_.rig.orbit(dxScene1->graph(), float(pos.x() - Down.x()), float(pos.y() - Down.y()));
    // Moves the reference point along, so each event passes on just the step since the last one.
    // From (100, 100) to (104, 97) the camera gets 4 and -3; without this line the whole distance
    // would be added again at every move.
    Down = pos;
    dxScene1->redraw();
}

// Passes the wheel's delta on unchanged; the rig decides how far it zooms. The redraw makes the
// step visible without waiting for the next refresh.
void TForm_state::dxScene1MouseWheel(int wheelDelta) {
    scene_.rig.zoom(dxScene1->graph(), wheelDelta);
    dxScene1->redraw();
}

// The double-clicks start the same calibrations as the setup page's buttons, through the
// command sender, whether or not that page exists.
void TForm_state::RzLabel19DblClick() { ctx_.commands.DATA_SEND_COMMAND_01(zyr::cmd::CAL_ACC); }
void TForm_state::RzLabel22DblClick() { ctx_.commands.DATA_SEND_COMMAND_01(zyr::cmd::CAL_GYRO); }
void TForm_state::RzLabel27DblClick() { ctx_.commands.DATA_SEND_COMMAND_01(zyr::cmd::CAL_MAG); }

// Shown: the 50 ms refresh and the 3D view's real-time drawing run; hidden: they stop.
void TForm_state::showingChanged(bool showing) {
    if (showing)
        tim_ui->start();
    else
        tim_ui->stop();
    // Goes through the same setter as outside callers, so becoming visible turns real-time drawing
    // on even if it had been switched off before.
    setRealtime(showing);
}

// Places the indicator as the largest centred square the layout rule allows. A panel of 384 x 300
// gives side 300 at left 42 and top 0.
void TForm_state::RzSizePanel1Resize() {
    // The altitude scale follows the side panel's height through its layout.
    const IndicatorRect r = indicatorLayout(RzPanel_dpy->width(), RzPanel_dpy->height());
    AbVCInd->setGeometry(r.left, r.top, r.side, r.side);
}

bool TForm_state::eventFilter(QObject* watched, QEvent* event) {
    // Only observes the event: the base class decides the result, so the panel still handles its
    // own resize. Comparing the watched object keeps resizes of other filtered objects from moving
    // the indicator.
    if (watched == RzPanel_dpy && event->type() == QEvent::Resize) RzSizePanel1Resize();
    return PageForm::eventFilter(watched, event);
}
