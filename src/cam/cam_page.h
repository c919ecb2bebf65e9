// TForm_cam, the vision camera page ("CAM"): starts the camera tracking program, sends it
// the camera choice and the two targets' colour thresholds every 50 ms, takes its reports
// of the targets' positions, shows them (numbers and a marker in a small 3D scene), and
// while vision control is on forwards them to the flight controller in frame 0x20 every
// 50 ms. The reports arrive on a local socket the page serves on the user-interface thread,
// one camera program at a time; commands go out without the thread ever waiting on the
// program. When reports stop for longer than the report timeout, both targets count as not
// found (the frames go on, saying so) and the page shows "视觉数据超时" until reports return.
#pragma once

#include <QStringList>

#include <array>
#include <vector>

#include "cam/cam_core.h"
#include "cam/cam_scene_core.h"
#include "cam/cam_settings_core.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class OnOffSlider;
class QDoubleSpinBox;
class QLabel;
class QProcess;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class RadioGroup;
class SceneView;

namespace zyr::cam {
class MessageSender;
class MessageServer;
struct SendResult;
}  // namespace zyr::cam

class TForm_cam : public PageForm {
    Q_OBJECT
public:
    explicit TForm_cam(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_cam() override;

    static constexpr int kTickMs = 50;
    static constexpr int kReportTimeoutMs = 500;
    // Camera programs running at once; a press beyond starts none and says so.
    static constexpr int kMaxCompanions = 4;

    // The page's settings (CAMSET) as the controls show them, and back.
    zyr::cam::CamSettings settings() const;
    void setSettings(const zyr::cam::CamSettings& s);
    zyr::cam::TrackingParams trackingParams() const;
    void Read_Set();
    void Save_Set();

    const zyr::cam::TargetState& targets() const { return state_; }
    // AnlReceiveData: the bytes of one report message.
    void AnlReceiveData(std::span<const uint8_t> bytes);

    // The two ticks and the commands, as the timers and buttons run them.
    void tim_pipesendTimer();
    void tim_sendcommandTimer();
    void SendCommand_01();
    void SendCommand_02();
    void SendCommand_FA();
    void SendCommand_FB();
    // Starts sending one message to the camera program and returns; the result shows on
    // lbl_pipiestates when it is known. A send still under way is given up for this one.
    void PipeClient_TX(std::span<const uint8_t> message, uint64_t tag = 0);

    // Vision control on or off (the slider and the main settings page's "视觉控制").
    void setCamControl(bool on);
    bool camControl() const;

    // The camera program: found beside the program unless set; its arguments. Tests start
    // it with a synthetic scene and no window.
    void setCompanion(const QString& program, const QStringList& arguments);
    std::vector<QProcess*> companions() const { return companions_; }
    int runningCompanions() const;
    // How long one command may take to reach the camera program (one tick by default).
    void setSendTimeout(int ms);
    // How long without a report before the targets count as lost.
    void setReportTimeout(int ms);
    // No report for longer than the report timeout, and none since.
    bool reportsStale() const { return stale_; }
    // False when the report socket could not be created: the camera feature is disabled.
    bool reportServerListening() const;

    void formClose() override;

    // Controls, named as the settings and the tests know them.
    QTabWidget* RzPageControl1 = nullptr;
    std::array<QSlider*, 6> obj1Bars{};  // AdvTrackBar_h1_min .. AdvTrackBar_v1_max
    std::array<QSlider*, 6> obj2Bars{};  // AdvTrackBar_h2_min .. AdvTrackBar_v2_max
    OnOffSlider* sSlider_obj1_by = nullptr;
    OnOffSlider* sSlider_obj2_by = nullptr;
    RadioGroup* RzRadioGroup_show = nullptr;
    QDoubleSpinBox* nbe_obj1_x = nullptr;
    QDoubleSpinBox* nbe_obj1_y = nullptr;
    QDoubleSpinBox* nbe_obj2_x = nullptr;
    QDoubleSpinBox* nbe_obj2_y = nullptr;
    QDoubleSpinBox* nbe_window_width = nullptr;
    QDoubleSpinBox* nbe_window_height = nullptr;
    QDoubleSpinBox* nbe_dist = nullptr;
    SceneView* dxScene1 = nullptr;
    RadioGroup* RzRadioGroup_cam_num = nullptr;
    RadioGroup* RzRadioGroup_fbl = nullptr;
    QPushButton* btn_open_cam = nullptr;
    QPushButton* btn_set_cam_param = nullptr;
    OnOffSlider* sSlider_cam_control = nullptr;
    QLabel* lbl_pipiestates = nullptr;
    QPushButton* btn_help = nullptr;
    // The banner across the page while the camera program's reports are overdue.
    QLabel* lbl_cam_timeout = nullptr;
    QTimer* tim_pipesend = nullptr;
    QTimer* tim_sendcommand = nullptr;
    // Single shot, restarted by every report: it runs out when reports stop.
    QTimer* tim_report_timeout = nullptr;

    const zyr::cam::CamScene& scene() const { return scene_; }

signals:
    // A report was taken into the target state.
    void reportTaken(const zyr::cam::Report& report);

private:
    void btn_open_camClick();
    void btn_helpClick();
    void startReportServer();
    void showSendResult(const zyr::cam::SendResult& r);
    void reportsTimedOut();
    void requestCameraStart();
    QWidget* buildTargetGroup(int target);

    PageContext ctx_;
    zyr::cam::TargetState state_;
    zyr::cam::CamScene scene_;
    zyr::cam::MessageServer* server_ = nullptr;
    zyr::cam::MessageSender* sender_ = nullptr;
    zyr::cam::CameraStartGate startGate_;
    QString program_;
    QStringList arguments_;
    std::vector<QProcess*> companions_;
    bool stale_ = false;
    // The last report said the camera could not be opened (no image size): the label keeps
    // saying so until a report with an image arrives.
    bool cameraFailed_ = false;
};
