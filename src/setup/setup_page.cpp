#include "setup/setup_page.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "protocol/ui_text.h"
#include "setup/pid_file_core.h"
#include "setup/six_face_picture.h"
#include "ui/named_widgets.h"
#include "ui/shell_events.h"
#include "ui/whole_file.h"

using namespace zyr::setup;

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr std::array<const char*, 3> kTermNames = {"p", "i", "d"};
constexpr int kSixFacePauseMs = 2000;
constexpr int kWriterPollMs = 50;

using zyr::ui::button;

}  // namespace

TForm_set::TForm_set(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    setWindowTitle(tr("ZYR地面站-飞控设置"));

    // The PID table across the whole width, the calibrations and the flight modes below it.
    auto* lower = new QHBoxLayout;
    lower->addWidget(buildCalibrationGroup(), 1);
    lower->addWidget(buildModeGroup(), 2);

    auto* root = new QVBoxLayout(this);
    root->addWidget(buildPidGroup(), 1);
    root->addLayout(lower);
    root->addWidget(buildBottomBar());

    sixFaceTimer_ = new QTimer(this);
    sixFaceTimer_->setSingleShot(true);
    // The device expects the faces at least this far apart: a coarse timer may fire early.
    sixFaceTimer_->setTimerType(Qt::PreciseTimer);
    sixFaceTimer_->setInterval(kSixFacePauseMs);
    connect(sixFaceTimer_, &QTimer::timeout, this, &TForm_set::sixFacePauseOver);

    writerPoll_ = new QTimer(this);
    writerPoll_->setInterval(kWriterPollMs);
    connect(writerPoll_, &QTimer::timeout, this, &TForm_set::pollWriter);

    connect(&ctx_.shell, &ShellEvents::linkClosed, this, [this] {
        writeAllowed_ = false;
        updateWriteButton();
    });
    connect(&ctx_.events, &StationEvents::pidFrameReceived, this, &TForm_set::showReadBack);
}

TForm_set::~TForm_set() = default;

std::optional<PageForm::RunningWork> TForm_set::runningWork() const {
    if (!writerBusy_) return std::nullopt;
    return RunningWork{tr("PID参数写入"), tr("飞控中的PID参数表只写入了一部分，需要重新写入")};
}

void TForm_set::formClose() {
    writerPoll_->stop();
    ctx_.commands.stopWriter();
}

QWidget* TForm_set::buildPidGroup() {
    grp_pid = new QGroupBox(tr("PID设置"));
    grp_pid->setObjectName(QStringLiteral("grp_pid"));
    grp_pid->setStyleSheet(
        QStringLiteral("QSpinBox[pidChanged=\"true\"] { background-color: #ffe39a; font-weight: bold; }"));
    auto* outer = new QVBoxLayout(grp_pid);
    auto* blocks = new QHBoxLayout;
    outer->addLayout(blocks);
    for (int block = 0; block < 3; ++block) {
        auto* grid = new QGridLayout;
        for (int t = 0; t < kPidTerms; ++t) {
            auto* head = new QLabel(QString::fromLatin1(kTermNames[static_cast<std::size_t>(t)]).toUpper());
            head->setAlignment(Qt::AlignCenter);
            grid->addWidget(head, 0, 2 + t);
        }
        for (int row = 0; row < 6; ++row) {
            const int g = block * 6 + row + 1;
            auto* number = new QLabel(QString::number(g));
            number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* name = new QLineEdit(qs(zyr::uiText("SetupCore", std::string(pidGroupName(g)))));
            name->setReadOnly(true);
            name->setFocusPolicy(Qt::NoFocus);
            name->setFixedWidth(76);
            grid->addWidget(number, row + 1, 0);
            grid->addWidget(name, row + 1, 1);
            for (int t = 0; t < kPidTerms; ++t) {
                const int cell = (g - 1) * kPidTerms + t;
                auto* e = new QSpinBox;
                e->setObjectName(
                    QStringLiteral("spe_pid_%1_%2").arg(g).arg(QLatin1String(kTermNames[static_cast<std::size_t>(t)])));
                e->setRange(0, kPidMax);
                e->setSingleStep(1);
                e->setValue(0);
                e->setMinimumWidth(66);
                connect(e, &QSpinBox::valueChanged, this, [this, cell] { markChanged(cell); });
                edits_[static_cast<std::size_t>(cell)] = e;
                grid->addWidget(e, row + 1, 2 + t);
            }
        }
        grid->setVerticalSpacing(12);
        grid->setRowStretch(7, 1);
        blocks->addLayout(grid);
        if (block < 2) blocks->addSpacing(10);
    }
    outer->addStretch(1);

    auto* extras = new QHBoxLayout;
    btn_export_pid = button("btn_export_pid", tr("导出PID…"));
    btn_import_pid = button("btn_import_pid", tr("导入PID…"));
    prb_write = new QProgressBar;
    prb_write->setObjectName(QStringLiteral("prb_write"));
    prb_write->setRange(0, 6);
    prb_write->setFormat(tr("写入飞控 %v/%m"));
    prb_write->setVisible(false);
    extras->addWidget(btn_export_pid);
    extras->addWidget(btn_import_pid);
    extras->addSpacing(20);
    extras->addWidget(prb_write, 1);
    extras->addStretch(0);
    outer->addLayout(extras);
    connect(btn_export_pid, &QPushButton::clicked, this, &TForm_set::btn_export_pidClick);
    connect(btn_import_pid, &QPushButton::clicked, this, &TForm_set::btn_import_pidClick);
    return grp_pid;
}

QWidget* TForm_set::buildCalibrationGroup() {
    grp_cal = new QGroupBox(tr("传感器校准"));
    grp_cal->setObjectName(QStringLiteral("grp_cal"));
    auto* box = new QGridLayout(grp_cal);
    btn_cal_gyr = button("btn_cal_gyr", tr("陀螺仪校准"));
    btn_cal_acc = button("btn_cal_acc", tr("加速度校准"));
    btn_cal_mag = button("btn_cal_mag", tr("罗盘校准"));
    btn_cal_bar = button("btn_cal_bar", tr("气压计校准"));
    btn_cal_acc6 = button("btn_cal_acc6", tr("6面校准"));
    const std::pair<QPushButton*, uint8_t> oneShot[] = {{btn_cal_gyr, cmd::kCalGyr},
                                                        {btn_cal_acc, cmd::kCalAcc},
                                                        {btn_cal_mag, cmd::kCalMag},
                                                        {btn_cal_bar, cmd::kCalBar}};
    for (const auto& [b, value] : oneShot) {
        connect(b, &QPushButton::clicked, this, [this, v = value] { ctx_.commands.DATA_SEND_COMMAND_01(v); });
        box->addWidget(b, box->count() / 2, box->count() % 2);
    }
    connect(btn_cal_acc6, &QPushButton::clicked, this, &TForm_set::btn_cal_acc6Click);
    box->addWidget(btn_cal_acc6, 2, 0, 1, 2);
    for (QPushButton* b : {btn_cal_gyr, btn_cal_acc, btn_cal_mag, btn_cal_bar, btn_cal_acc6}) b->setMinimumHeight(30);
    return grp_cal;
}

QWidget* TForm_set::buildModeGroup() {
    // Shown as the device's mode switches are laid out; nothing reads or sends them.
    grp_mode = new QGroupBox(tr("飞行模式"));
    grp_mode->setObjectName(QStringLiteral("grp_mode"));
    auto* grid = new QGridLayout(grp_mode);
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(QStringLiteral("AUX%1").arg(r + 1)), r, 0);
        auto* s = new QSlider(Qt::Horizontal);
        s->setObjectName(QStringLiteral("trb_aux%1").arg(r + 1));
        s->setRange(1000, 2000);
        s->setMinimumWidth(100);
        aux[static_cast<std::size_t>(r)] = s;
        grid->addWidget(s, r, 1);
        for (int m = 0; m < 3; ++m) {
            auto* c = new QComboBox;
            c->addItems({tr("模式1"), tr("模式2"), tr("模式3")});
            c->setCurrentIndex(m);
            auxModes[static_cast<std::size_t>(r)][static_cast<std::size_t>(m)] = c;
            grid->addWidget(c, r, 2 + m);
        }
    }
    return grp_mode;
}

QWidget* TForm_set::buildBottomBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    btn_read_set = button("btn_read_set", tr("读取飞控"));
    btn_write_set = button("btn_write_set", tr("写入飞控"));
    btn_reset = button("btn_reset", tr("恢复默认值"));
    btn_write_set->setEnabled(false);
    for (QPushButton* b : {btn_read_set, btn_write_set, btn_reset}) {
        b->setMinimumHeight(32);
        row->addWidget(b, 1);
    }
    connect(btn_read_set, &QPushButton::clicked, this, &TForm_set::btn_read_setClick);
    connect(btn_write_set, &QPushButton::clicked, this, &TForm_set::btn_write_setClick);
    connect(btn_reset, &QPushButton::clicked, this, &TForm_set::btn_resetClick);
    return bar;
}

QSpinBox* TForm_set::pidEdit(int group, int term) const {
    if (group < 1 || group > kPidGroups || term < 0 || term >= kPidTerms) return nullptr;
    return edits_[static_cast<std::size_t>((group - 1) * kPidTerms + term)];
}

int TForm_set::pidEditValue(int group, int term) const {
    const QSpinBox* e = pidEdit(group, term);
    return e ? e->value() : 0;
}

zyr::PidTable TForm_set::pidTable() const {
    zyr::PidTable table{};
    for (int g = 0; g < kPidGroups; ++g)
        for (int t = 0; t < kPidTerms; ++t)
            table[static_cast<std::size_t>(g)][static_cast<std::size_t>(t)] =
                static_cast<uint16_t>(pidEditValue(g + 1, t));
    return table;
}

void TForm_set::showReadBack(int n, const zyr::PidTable& table) {
    // Frame n carries groups 3n-2 .. 3n. What the device holds is no change of the operator's.
    for (int g = 3 * n - 2; g <= 3 * n; ++g) {
        for (int t = 0; t < kPidTerms; ++t) {
            QSpinBox* e = pidEdit(g, t);
            if (!e) continue;
            const int cell = (g - 1) * kPidTerms + t;
            const int value = table[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(t)];
            baseline_[static_cast<std::size_t>(cell)] = value;
            e->setValue(value);
            markChanged(cell);
        }
    }
}

bool TForm_set::pidEditChanged(int group, int term) const {
    const QSpinBox* e = pidEdit(group, term);
    return e && e->property("pidChanged").toBool();
}

void TForm_set::markChanged(int cell) {
    QSpinBox* e = edits_[static_cast<std::size_t>(cell)];
    const bool changed = e->value() != baseline_[static_cast<std::size_t>(cell)];
    if (e->property("pidChanged").toBool() == changed) return;
    e->setProperty("pidChanged", changed);
    // Qt does not evaluate property selectors again when a dynamic property changes; removing and
    // reapplying the style makes the new colour appear.
    e->style()->unpolish(e);
    e->style()->polish(e);
}

void TForm_set::updateWriteButton() { btn_write_set->setEnabled(writeAllowed_ && !writerBusy_); }

void TForm_set::btn_read_setClick() {
    if (!ctx_.commands.DATA_SEND_COMMAND_02(cmd::kReadPid)) return;
    writeAllowed_ = true;
    updateWriteButton();
}

void TForm_set::btn_write_setClick() {
    // One writer at a time: while one runs the button is disabled and a click does nothing.
    if (writerBusy_ || ctx_.commands.writerRunning()) return;
    if (!ctx_.station.Link_OK.load()) return;  // the writer would not start
    writing_ = pidTable();
    ctx_.commands.DATA_SEND_SET(writing_);
    writerBusy_ = true;
    prb_write->setValue(0);
    prb_write->setVisible(true);
    updateWriteButton();
    writerPoll_->start();
}

void TForm_set::pollWriter() {
    const zyr::CommandSender::WriterProgress p = ctx_.commands.writerProgress();
    prb_write->setValue(p.acknowledged);
    if (p.running) return;
    writerPoll_->stop();
    writerBusy_ = false;
    if (p.acknowledged == 6) {
        // The device holds what was written: those values are no longer changes.
        for (int i = 0; i < kCells; ++i) {
            baseline_[static_cast<std::size_t>(i)] =
                writing_[static_cast<std::size_t>(i / kPidTerms)][static_cast<std::size_t>(i % kPidTerms)];
            markChanged(i);
        }
    }
    updateWriteButton();
}

// PID table file ------------------------------------------------------------------------

bool TForm_set::exportPid(const QString& path, QString& error) const {
    const std::string text = zyr::setup::pidTableJson(pidTable());
    // Whole or not at all: a full disk leaves the old file, never an empty one.
    return zyr::ui::writeWholeFile(path, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), error);
}

bool TForm_set::importPid(const QString& path, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    std::string why;
    // The whole file is checked before any edit changes, so a bad file leaves the page untouched.
    const auto table = zyr::setup::parsePidTableJson(f.readAll().toStdString(), why);
    if (!table) {
        error = QString::fromStdString(why);
        return false;
    }
    // Goes through the normal valueChanged path and leaves baseline_ alone: a file value of 120
    // over a device value of 100 shows as a change. Nothing is sent until the write button is
    // used.
    for (int g = 0; g < kPidGroups; ++g)
        for (int t = 0; t < kPidTerms; ++t)
            pidEdit(g + 1, t)->setValue((*table)[static_cast<std::size_t>(g)][static_cast<std::size_t>(t)]);
    return true;
}

void TForm_set::btn_export_pidClick() {
    const QString path = QFileDialog::getSaveFileName(this, tr("导出PID"), ctx_.dataDir + QStringLiteral("pid.json"),
                                                      QStringLiteral("PID (*.json)"));
    if (path.isEmpty()) return;
    QString error;
    if (exportPid(path, error))
        ctx_.log(tr("PID参数已导出：%1").arg(path));
    else
        QMessageBox::warning(this, tr("导出PID"), tr("无法写入 %1：%2").arg(path, error));
}

void TForm_set::btn_import_pidClick() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("导入PID"), ctx_.dataDir, QStringLiteral("PID (*.json)"));
    if (path.isEmpty()) return;
    QString error;
    if (importPid(path, error)) {
        ctx_.log(tr("PID参数已导入：%1").arg(path));
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, tr("导入PID"),
                                tr("%1：%2").arg(QFileInfo(path).fileName(), error), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Sends the command only and leaves the edits and their baseline as they are.
void TForm_set::btn_resetClick() { ctx_.commands.DATA_SEND_COMMAND_02(cmd::kRestoreDefaults); }

// Six-face calibration ----------------------------------------------------------------------
// Each question is a window-modal box opened without a nested event loop, and the pause
// between faces is a timer, so the receive road and the window keep running throughout.

void TForm_set::setSixFacePause(int ms) { sixFaceTimer_->setInterval(ms); }

void TForm_set::btn_cal_acc6Click() {
    // A second start is refused while a sequence runs. The button comes back in sixFaceAnswered,
    // after a cancel or the last face.
    if (!sixFace_.start()) return;
    btn_cal_acc6->setEnabled(false);
    askSixFace();
}

void TForm_set::askSixFace() {
    const int k = sixFace_.step();
    auto* box = new QMessageBox(QMessageBox::NoIcon, qs(sixFaceCaption(k)), qs(sixFaceText(k)),
                                QMessageBox::Ok | QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("sixFaceBox"));
    box->setIconPixmap(sixFacePicture(k, 160));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for each way of closing the box. Anything but OK, Cancel included, counts as
    // a refusal and ends the sequence.
    connect(box, &QMessageBox::finished, this,
            [this, box] { sixFaceAnswered(box->standardButton(box->clickedButton()) == QMessageBox::Ok); });
    sixFaceBox_ = box;
    box->open();
}

void TForm_set::sixFaceAnswered(bool ok) {
    sixFaceBox_ = nullptr;
    // answer() requires an open question; a box that closes after the sequence was reset, or
    // during a pause, must send nothing.
    if (!sixFace_.running() || sixFace_.paused()) return;
    const SixFaceSequence::Outcome out = sixFace_.answer(ok);
    ctx_.commands.DATA_SEND_COMMAND_01(out.command);
    // After OK on face 2 the command is 0x22 and the timer starts; after face 6 or a refusal the
    // sequence is idle, so a new one may start.
    if (out.pauseThenNext)
        sixFaceTimer_->start();
    else
        btn_cal_acc6->setEnabled(true);
}

void TForm_set::sixFacePauseOver() {
    // Must come first: it raises step_, which askSixFace reads for the caption, text and picture.
    sixFace_.pauseOver();
    askSixFace();
}
