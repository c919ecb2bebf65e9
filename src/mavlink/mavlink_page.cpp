#include "mavlink/mavlink_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/shell_switches.h"
#include "ui/station_events.h"

namespace {
constexpr int kRows = 10;
constexpr int kColumns = 100;
constexpr int kColumnWidth = 120;
constexpr int kGridHeight = 217;

// Creates the item on first use and reuses it afterwards, so a refresh only changes text. The grid
// owns the item after setItem(); the flags leave out editing.
QTableWidgetItem* cell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        grid->setItem(row, column, item);
    }
    return item;
}
}  // namespace

TForm_mavlink::TForm_mavlink(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    setWindowTitle(QStringLiteral("MavLink"));

    auto* lbl_xhqd = new QLabel(tr("信号强度"));
    lbl_xhqd->setObjectName(QStringLiteral("lbl_xhqd"));
    RzProgressBar_xhqd = new QProgressBar;
    RzProgressBar_xhqd->setObjectName(QStringLiteral("RzProgressBar_xhqd"));
    RzProgressBar_xhqd->setRange(0, 100);
    RzProgressBar_xhqd->setValue(0);
    RzProgressBar_xhqd->setFormat(QStringLiteral("%p%"));
    auto* lbl_crc = new QLabel(tr("校验错误"));
    lbl_crc->setObjectName(QStringLiteral("lbl_crc"));
    lbl_crc_errors = new QLabel(QStringLiteral("0"));
    lbl_crc_errors->setObjectName(QStringLiteral("lbl_crc_errors"));
    lbl_crc_errors->setMinimumWidth(80);

    auto* top = new QHBoxLayout;
    top->addWidget(lbl_xhqd);
    top->addWidget(RzProgressBar_xhqd, 1);
    top->addSpacing(24);
    top->addWidget(lbl_crc);
    top->addWidget(lbl_crc_errors);

    RzStringGrid_mavdata = new QTableWidget(kRows, kColumns);
    RzStringGrid_mavdata->setObjectName(QStringLiteral("RzStringGrid_mavdata"));
    RzStringGrid_mavdata->horizontalHeader()->hide();
    RzStringGrid_mavdata->verticalHeader()->hide();
    RzStringGrid_mavdata->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    RzStringGrid_mavdata->verticalHeader()->setDefaultSectionSize(20);
    RzStringGrid_mavdata->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RzStringGrid_mavdata->setSelectionMode(QAbstractItemView::SingleSelection);
    RzStringGrid_mavdata->setFixedHeight(kGridHeight);
    connect(RzStringGrid_mavdata, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        const QTableWidgetItem* item = RzStringGrid_mavdata->item(row, column);
        RzStringGrid_mavdata->setToolTip(item ? item->text() : QString());
    });

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addStretch(1);
    root->addWidget(RzStringGrid_mavdata);

    tmr_mavlink = new QTimer(this);
    tmr_mavlink->setObjectName(QStringLiteral("tmr_mavlink"));
    tmr_mavlink->setInterval(kTimerIntervalMs);
    connect(tmr_mavlink, &QTimer::timeout, this, &TForm_mavlink::tmr_mavlinkTimer);
    // The display timer follows the shell's "MAVLink" switch.
    connect(&ctx_.switches, &ShellSwitches::mavlinkChanged, this, [this](bool on) {
        if (on)
            tmr_mavlink->start();
        else
            tmr_mavlink->stop();
    });

    connect(&ctx_.events, &StationEvents::mavlinkChunkReceived, this, [this](QByteArrayView chunk) {
        monitor_.MAV_DATA_ANL(
            std::span(reinterpret_cast<const uint8_t*>(chunk.data()), static_cast<std::size_t>(chunk.size())));
    });
}

// Items run down ten rows, then move on by a name and value column pair: k = 13 lands in row 3
// with its name in column 2 and its value in column 3.
void TForm_mavlink::Grid_Show() {
    const auto items = zyr::mavlink::gridItems(monitor_);
    for (int k = 0; k < static_cast<int>(items.size()); ++k) {
        const int row = k % kRows, column = 2 * (k / kRows);
        const auto& item = items[static_cast<std::size_t>(k)];
        cell(RzStringGrid_mavdata, row, column)->setText(QString::fromLatin1(item.name));
        cell(RzStringGrid_mavdata, row, column + 1)->setText(QString::fromStdString(item.value));
    }
}

void TForm_mavlink::tmr_mavlinkTimer() {
    Grid_Show();
    // tick() changes the score as well as returning the percentage, so it is called once per
    // timeout; another call would make the bar recover faster. From a score of 100, full strength
    // takes 50 timeouts without new losses.
    RzProgressBar_xhqd->setValue(monitor_.tick());
    lbl_crc_errors->setText(QString::number(monitor_.checksumErrors));
}
