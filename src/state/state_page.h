// TForm_state, the flight state page ("飞控状态"): the 3D attitude view, the attitude
// indicator and altitude scale, and the groups of live values, all refreshed from the
// station's snapshot by the page's 50 ms timer.
#pragma once

#include <QPoint>

#include <array>

#include "protocol/telemetry.h"
#include "state/state_scene_core.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class QTimer;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QWidget;
class QGroupBox;
class QGridLayout;
class AttitudeIndicator;
class AltitudeScale;
class BlinkLabel;
class SceneView;

class TForm_state : public PageForm {
    Q_OBJECT
public:
    explicit TForm_state(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_state() override;

    QTimer* tim_ui = nullptr;  // the page's 50 ms refresh

    // Real-time drawing of the 3D scene on or off (it follows the page's showing).
    void setRealtime(bool on);
    // Which aircraft model the 3D view shows: 0 "模型1", 1 "模型2".
    void setModel(int index);

    // The 3D view and the nodes of its scene (cameraz, camerax, Camera1, Dummy_roate and
    // the two models Dummy_plane_ld and Dummy_plane_jl).
    SceneView* dxScene1 = nullptr;
    const zyr::views::FlightStateScene& scene() const { return scene_; }

    // Handlers, public so the shell and tests can drive them like the events do.
    void tim_uiTimer();
    void FormShow();
    void dxScene1MouseDown(const QPoint& pos, Qt::MouseButton button);
    void dxScene1MouseMove(const QPoint& pos, Qt::MouseButtons buttons);
    void dxScene1MouseWheel(int wheelDelta);
    void RzLabel19DblClick();
    void RzLabel22DblClick();
    void RzLabel27DblClick();
    void RzSizePanel1Resize();

    // Down: the mouse position at the last press or drag step in the 3D view.
    QPoint down() const { return Down; }

protected:
    void showingChanged(bool showing) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTop();
    QWidget* buildBottom();
    QGroupBox* buildStatusGroup();
    QGroupBox* buildReceiverGroup();
    QGroupBox* buildMotorGroup();
    QGroupBox* buildSensorGroup();
    QGroupBox* buildGpsGroup();
    QLabel* tile(QGridLayout* grid, int row, int col, const QString& caption, const QString& valueName,
                 const QString& initial = QStringLiteral("0.0"));
    QLineEdit* numberField(const QString& name);
    QProgressBar* percentBar(const QString& name);

    PageContext ctx_;
    zyr::views::FlightStateScene scene_;
    zyr::views::DrawnAttitude drawnAttitude_;
    zyr::Telemetry shown_;  // the snapshot the last refresh showed
    bool shownValid_ = false;
    QPoint Down;
    bool sized_ = false;

public:
    // Named controls.
    QSplitter* splitter = nullptr;
    QWidget* RzSizePanel1 = nullptr;
    QWidget* RzPanel_dpy = nullptr;
    QWidget* RzPanel_alt = nullptr;
    AttitudeIndicator* AbVCInd = nullptr;
    AltitudeScale* iSlidingScale_alt_prs = nullptr;
    QWidget* pnl1 = nullptr;

    QLabel *RzLabel_flymodel = nullptr, *RzLabel_armed = nullptr, *RzLabel_fast_alt = nullptr;
    QLabel *RzLabel_fast_speed_hor = nullptr, *RzLabel_fast_speed_ver = nullptr;
    QLabel *RzLabel_fast_rol = nullptr, *RzLabel_fast_pit = nullptr, *RzLabel_fast_yaw = nullptr;

    std::array<QProgressBar*, 10> prs_rc{};  // THR, YAW, ROL, PIT, AUX1 .. AUX6
    std::array<QLineEdit*, 10> nbe_rc{};
    std::array<QProgressBar*, 8> prs_moto{};
    std::array<QLineEdit*, 8> nbe_moto{};
    std::array<QLineEdit*, 9> nbe_sensor{};  // acc x y z, gyr x y z, mag x y z
    QLineEdit *nbe_alt_prs = nullptr, *nbe_alt_csb = nullptr;
    QLineEdit *nbe_speed_x = nullptr, *nbe_speed_y = nullptr, *nbe_speed_z = nullptr;
    QLineEdit *nbe_votage = nullptr, *nbe_current = nullptr;
    QLineEdit *nbe_gps_lng = nullptr, *nbe_gps_lat = nullptr, *nbe_gps_svnum = nullptr, *nbe_gps_rta = nullptr;
    BlinkLabel *RzLabel19 = nullptr, *RzLabel22 = nullptr, *RzLabel27 = nullptr;
};
