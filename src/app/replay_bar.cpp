#include "app/replay_bar.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "capture/capture_format.h"
#include "link/link_manager.h"
#include "link/replay_link.h"

namespace {

// Whole minutes and seconds, fractions dropped: 754,900,000 microseconds give 754 s and "12:34".
// Minutes do not roll over into hours, so 3,725 s shows as "62:05".
QString clockText(uint64_t micros) {
    const uint64_t s = micros / 1'000'000;
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

ReplayBar::ReplayBar(QWidget* parent) : QGroupBox(tr("回放"), parent) {
    setObjectName(QStringLiteral("gpb_replay"));
    auto* grid = new QGridLayout(this);
    edt_replay_file = new QLineEdit(this);
    edt_replay_file->setObjectName(QStringLiteral("edt_replay_file"));
    edt_replay_file->setPlaceholderText(tr("记录文件 (*.zyrcap)"));
    btn_replay_browse = new QPushButton(QStringLiteral("..."), this);
    btn_replay_browse->setObjectName(QStringLiteral("btn_replay_browse"));
    btn_replay_open = new QPushButton(tr("开始回放"), this);
    btn_replay_open->setObjectName(QStringLiteral("btn_replay_open"));
    cbb_replay_speed = new QComboBox(this);
    cbb_replay_speed->setObjectName(QStringLiteral("cbb_replay_speed"));
    cbb_replay_speed->addItems(
        {QStringLiteral("1×"), QStringLiteral("2×"), QStringLiteral("4×"), QStringLiteral("8×"), tr("最快")});
    btn_replay_pause = new QPushButton(tr("暂停"), this);
    btn_replay_pause->setObjectName(QStringLiteral("btn_replay_pause"));
    btn_replay_pause->setCheckable(true);
    tbr_replay_pos = new QSlider(Qt::Horizontal, this);
    tbr_replay_pos->setObjectName(QStringLiteral("tbr_replay_pos"));
    lbl_replay_pos = new QLabel(QStringLiteral("00:00 / 00:00"), this);
    lbl_replay_pos->setObjectName(QStringLiteral("lbl_replay_pos"));

    grid->addWidget(edt_replay_file, 0, 0, 1, 3);
    grid->addWidget(btn_replay_browse, 0, 3);
    grid->addWidget(btn_replay_open, 0, 4);
    grid->addWidget(tbr_replay_pos, 1, 0, 1, 2);
    grid->addWidget(lbl_replay_pos, 1, 2);
    grid->addWidget(cbb_replay_speed, 1, 3);
    grid->addWidget(btn_replay_pause, 1, 4);

    connect(btn_replay_browse, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, tr("打开记录文件"), edt_replay_file->text(),
                                                       tr("记录文件 (*.zyrcap);;所有文件 (*)"));
        if (!f.isEmpty()) edt_replay_file->setText(f);
    });
    connect(btn_replay_open, &QPushButton::clicked, this, [this] {
        if (links_ && links_->replayLink())
            emit stopRequested();
        else
            emit startRequested(edt_replay_file->text());
    });
    connect(cbb_replay_speed, &QComboBox::currentIndexChanged, this, [this] { applySpeed(); });
    connect(btn_replay_pause, &QPushButton::toggled, this, [this](bool on) { applyPause(on); });
    // A jump happens when the slider is let go, or moved by keys or clicks on its track.
    connect(tbr_replay_pos, &QSlider::sliderReleased, this, [this] { jump(); });
    connect(tbr_replay_pos, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove) QTimer::singleShot(0, this, [this] { jump(); });
    });
    refresh_.setInterval(200);
    connect(&refresh_, &QTimer::timeout, this, &ReplayBar::refresh);
    refresh();
}

// Call once, with a manager that is not null: a second call would add another set of connections.
void ReplayBar::bind(zyr::LinkManager* links) {
    links_ = links;
    connect(links, &zyr::LinkManager::linkOpened, this, [this] {
        // A new replay starts at the speed and pause the bar shows.
        if (links_->replayLink()) {
            applySpeed();
            applyPause(btn_replay_pause->isChecked());
            refresh_.start();
        }
        refresh();
    });
    connect(links, &zyr::LinkManager::linkClosed, this, [this] {
        refresh_.stop();
        refresh();
    });
    connect(links, &zyr::LinkManager::replayStateChanged, this, &ReplayBar::refresh);
}

void ReplayBar::refresh() {
    zyr::ReplayLink* replay = links_ ? links_->replayLink() : nullptr;
    btn_replay_open->setText(replay ? tr("停止回放") : tr("开始回放"));
    btn_replay_pause->setText(btn_replay_pause->isChecked() ? tr("继续") : tr("暂停"));
    tbr_replay_pos->setEnabled(replay != nullptr);
    edt_replay_file->setEnabled(replay == nullptr);
    btn_replay_browse->setEnabled(replay == nullptr);
    if (!replay) {
        lbl_replay_pos->setText(QStringLiteral("00:00 / 00:00"));
        return;
    }
    const uint64_t duration = replay->duration();
    const uint64_t position = std::min(replay->position(), duration);
    tbr_replay_pos->setMaximum(static_cast<int>(duration * kSliderStepsPerSecond / 1'000'000));
    if (!tbr_replay_pos->isSliderDown())
        tbr_replay_pos->setValue(static_cast<int>(position * kSliderStepsPerSecond / 1'000'000));
    lbl_replay_pos->setText(clockText(position) + QStringLiteral(" / ") + clockText(duration));
}

void ReplayBar::applySpeed() {
    const int i = cbb_replay_speed->currentIndex();
    // The bounds also cover index -1, which a combo box gives when nothing is selected.
    if (links_ && links_->replayLink() && i >= 0 && i < static_cast<int>(std::size(kSpeeds)))
        links_->replayLink()->setSpeed(kSpeeds[i]);
}

// Without a replay this still refreshes the button's caption; bind passes the pause on when a
// replay opens.
void ReplayBar::applyPause(bool paused) {
    if (links_ && links_->replayLink()) links_->replayLink()->setPaused(paused);
    refresh();
}

void ReplayBar::jump() {
    if (!links_ || !links_->replayLink()) return;
    // Widened to 64 bits before multiplying: a value of 3000 already gives 3,000,000,000, beyond a
    // 32-bit int. Multiplying before dividing keeps fractions of a second.
    links_->replayLink()->seek(static_cast<uint64_t>(tbr_replay_pos->value()) * 1'000'000 / kSliderStepsPerSecond);
    refresh();
}
