// The group "回放" of the program-settings page: choose a capture, play it as the replay
// link, and steer it (speed, pause, position). It drives the link manager's replay link;
// the main window opens and closes the link for it.
#pragma once

#include <QGroupBox>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace zyr {
class LinkManager;
}

class ReplayBar : public QGroupBox {
    Q_OBJECT
public:
    // Items of cbb_replay_speed and their factors (0: as fast as possible).
    static constexpr int kSpeeds[] = {1, 2, 4, 8, 0};
    // Steps of the position slider per second of capture.
    static constexpr int kSliderStepsPerSecond = 10;

    explicit ReplayBar(QWidget* parent = nullptr);

    // Follows this manager's replay link from now on.
    void bind(zyr::LinkManager* links);
    // Shows where the replay stands (the refresh timer runs it every 200 ms).
    void refresh();

    QLineEdit* edt_replay_file = nullptr;
    QPushButton* btn_replay_browse = nullptr;
    QPushButton* btn_replay_open = nullptr;  // "开始回放" / "停止回放"
    QComboBox* cbb_replay_speed = nullptr;
    QPushButton* btn_replay_pause = nullptr;  // checkable: "暂停" / "继续"
    QSlider* tbr_replay_pos = nullptr;
    QLabel* lbl_replay_pos = nullptr;

signals:
    // The user asked to start the replay of this file, or to stop it.
    void startRequested(const QString& file);
    void stopRequested();

private:
    void applySpeed();
    void applyPause(bool paused);
    void jump();

    zyr::LinkManager* links_ = nullptr;
    QTimer refresh_;
};
