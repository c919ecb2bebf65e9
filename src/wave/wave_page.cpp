#include "wave/wave_page.h"
#include "ui/shell_events.h"

#include <QDate>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

#include "protocol/number_text.h"
#include "protocol/station.h"
#include "ui/station_events.h"
#include "ui/whole_file.h"
#include "wave/wave_chart.h"
#include "wave/wave_chart_file.h"
#include "wave/wave_csv_core.h"
#include "wave/wave_curve.h"
#include "wave/wave_legend_item.h"
#include "wave/waveset2_form.h"
#include "wave/waveset_form.h"

using zyr::wave::AxisRange;
using zyr::wave::kSlots;

namespace {

const QColor kRunningColor(0, 128, 255);
const QColor kStoppedColor(255, 128, 0);

QString buttonStyle(const QColor& c) {
    return QStringLiteral("QPushButton{background-color:%1;color:white;border:1px solid #888;padding:0 6px;}")
        .arg(c.name());
}

// The readout pattern is "0.00": the locale's decimal mark, no thousands separators.
QString valueText(double v) {
    QString t = QString::fromStdString(zyr::fixedText(v, 2));
    t.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return t;
}

}  // namespace

TForm_wave::TForm_wave(const PageContext& context, QWidget* parent)
    : PageForm(context, parent), ctx_(context), view_(ctx_.station.WAVE1_Scroll_Enable) {
    buildUi();
    wireChart();
    connect(&ctx_.events, &StationEvents::wavePointStaged, this, &TForm_wave::addPoint);
    connect(&ctx_.shell, &ShellEvents::refreshTick, this, [this] {
        if (ctx_.station.wave.Wave_Show_Enable) upkeep();
    });
    connect(&ctx_.shell, &ShellEvents::clearRequested, this, &TForm_wave::clearAll);
    Read_Set();
    ctx_.station.WAVE1_Scroll_Enable = true;
    ctx_.station.wave.Wave_Show_Enable = false;
    chart1_changewavename();
    applyView();
}

TForm_wave::~TForm_wave() {
    // The full-screen window has no parent, so it must be deleted here. The chart is taken back
    // first, because deleting the window would delete the chart as its child.
    if (fullScreen_) {
        leaveFullScreen();
        delete fullScreen_;
    }
}

void TForm_wave::buildUi() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    chart_ = new WaveChart(this);
    chart_->setObjectName(QStringLiteral("chart1"));
    chart_->setBackground(Qt::white);
    chart_->axisRect()->setMinimumMargins(QMargins(0, 5, 5, 0));
    for (QCPAxis* ax : {chart_->xAxis, chart_->yAxis}) {
        ax->grid()->setPen(QPen(QColor(211, 211, 211), 0, Qt::SolidLine));
        ax->grid()->setSubGridPen(QPen(QColor(235, 235, 235), 0, Qt::DotLine));
        ax->grid()->setSubGridVisible(true);
    }
    for (int i = 0; i < kSlots; ++i) {
        auto* c = new WaveCurve(chart_->xAxis, chart_->yAxis, &stores_[static_cast<std::size_t>(i)]);
        c->setPen(QPen(QColor::fromRgb(zyr::wave::W_COLOR[static_cast<std::size_t>(i)]), 1));
        c->setName(QStringLiteral("Series%1").arg(i + 1));
        c->setVisible(i == 0);
        curves_[static_cast<std::size_t>(i)] = c;
    }
    // The legend goes below the plot area, ten entries a row when the chart is wide enough
    // (fewer rows on a narrow one: the chart's width never depends on the legend).
    QCPLegend* legend = chart_->legend;
    chart_->axisRect()->insetLayout()->take(legend);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, false);
    legend->setWrap(10);
    legend->setBrush(Qt::NoBrush);
    legend->setBorderPen(Qt::NoPen);
    legend->setRowSpacing(0);
    legend->setColumnSpacing(6);
    for (int i = 0; i < kSlots; ++i) {
        auto* item = new WaveLegendItem(legend, curves_[static_cast<std::size_t>(i)], i);
        legendItems_[static_cast<std::size_t>(i)] = item;
        legend->addItem(item);
    }
    legend->setVisible(false);
    setLegendShown(true);
    chart_->setMinimumWidth(320);
    chart_->installEventFilter(this);
    lay->addWidget(chart_, 1);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(20);
    auto* hb = new QHBoxLayout(bar);
    hb->setContentsMargins(0, 0, 0, 0);
    hb->setSpacing(2);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, bar);
        b->setObjectName(QLatin1StringView(name));
        b->setFixedHeight(20);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btn_wave_type_fc = button("btn_wave_type_fc", tr("开始显示"));
    btn_wave_type_fc->setStyleSheet(buttonStyle(kStoppedColor));
    btn_wave_type_fc->setMinimumWidth(72);
    hb->addWidget(btn_wave_type_fc);
    for (QLineEdit** e : {&val_x, &val_y}) {
        *e = new QLineEdit(valueText(0), bar);
        (*e)->setReadOnly(true);
        (*e)->setFixedSize(72, 20);
        hb->addWidget(*e);
    }
    val_x->setObjectName(QStringLiteral("val_x"));
    val_y->setObjectName(QStringLiteral("val_y"));
    scr_wave_b = new QScrollBar(Qt::Horizontal, bar);
    scr_wave_b->setObjectName(QStringLiteral("scr_wave_b"));
    scr_wave_b->setRange(0, 0);
    scr_wave_b->setPageStep(2);
    hb->addWidget(scr_wave_b, 1);
    RzNumericEdit_wave_pagenum = new QSpinBox(bar);
    RzNumericEdit_wave_pagenum->setObjectName(QStringLiteral("RzNumericEdit_wave_pagenum"));
    RzNumericEdit_wave_pagenum->setRange(zyr::wave::WaveViewCore::kMinPagenum, zyr::wave::WaveViewCore::kMaxPagenumBox);
    RzNumericEdit_wave_pagenum->setKeyboardTracking(false);
    RzNumericEdit_wave_pagenum->setButtonSymbols(QAbstractSpinBox::NoButtons);
    RzNumericEdit_wave_pagenum->setFixedSize(60, 20);
    hb->addWidget(RzNumericEdit_wave_pagenum);
    btn_showval = button("btn_showval", tr("数值显示"));
    btn_chart_save = button("btn_chart_save", tr("保存"));
    btn_chart_read = button("btn_chart_read", tr("读取"));
    btn_chart_showall = button("btn_chart_showall", tr("全显"));
    btn_chart_fullscreen = button("btn_chart_fullscreen", tr("全屏"));
    btn_chart_set = button("btn_chart_set", tr("设置 "));
    btn_chart_set->setStyleSheet(buttonStyle(kRunningColor));
    for (QPushButton* b :
         {btn_showval, btn_chart_save, btn_chart_read, btn_chart_showall, btn_chart_fullscreen, btn_chart_set})
        hb->addWidget(b);
    lay->addWidget(bar);
}

void TForm_wave::wireChart() {
    connect(chart_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        val_x->setText(valueText(chart_->xAxis->pixelToCoord(e->position().x())));
        val_y->setText(valueText(chart_->yAxis->pixelToCoord(e->position().y())));
    });
    connect(chart_, &WaveChart::mouseLeft, this, [this] {
        val_x->setText(valueText(0));
        val_y->setText(valueText(0));
    });
    connect(chart_, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent*) { chart1DblClick(); });
    connect(chart_, &WaveChart::zoomRectDrawn, this, &TForm_wave::chart1Zoom);
    connect(chart_, &WaveChart::undoZoomRequested, this, [this] { chart1UndoZoom(false); });
    connect(chart_, &WaveChart::wheelTurned, this, &TForm_wave::chart1MouseWheel);
    connect(chart_, &WaveChart::legendEntryRightClicked, this, &TForm_wave::openSlotDialog);
    connect(chart_, &WaveChart::legendEntryClicked, this, [this](int slot) {
        setSlotVisible(slot, !slotVisible(slot));
        // Visibility decides which curves the automatic axes must cover, so the axes have to be
        // fitted again and a plain replot would not do.
        applyView();
    });
    connect(chart_, &WaveChart::curveCtrlClicked, this, [this](WaveCurve* c) {
        // Labels do not affect the axis ranges, so a replot is enough here.
        c->setLabelsShown(!c->labelsShown());
        chart_->replot(QCustomPlot::rpQueuedReplot);
    });
    connect(chart_, &WaveChart::contextMenuWanted, this, &TForm_wave::showContextMenu);
    // This signal also fires when applyView() moves the bar from code; syncing_ tells the two
    // cases apart.
    connect(scr_wave_b, &QScrollBar::valueChanged, this, &TForm_wave::scrollMoved);
    connect(RzNumericEdit_wave_pagenum, &QSpinBox::editingFinished, this, &TForm_wave::Pagenum_change);
    connect(btn_wave_type_fc, &QPushButton::clicked, this, &TForm_wave::btn_wave_type_fcClick);
    connect(btn_showval, &QPushButton::clicked, this, &TForm_wave::btn_showvalClick);
    connect(btn_chart_save, &QPushButton::clicked, this, &TForm_wave::btn_chart_saveClick);
    connect(btn_chart_read, &QPushButton::clicked, this, &TForm_wave::btn_chart_readClick);
    connect(btn_chart_showall, &QPushButton::clicked, this, &TForm_wave::btn_chart_showallClick);
    connect(btn_chart_fullscreen, &QPushButton::clicked, this, &TForm_wave::btn_chart_fullscreenClick);
    connect(btn_chart_set, &QPushButton::clicked, this, &TForm_wave::btn_chart_setClick);
}

// Station events ---------------------------------------------------------------------------

void TForm_wave::addPoint(int slot, int32_t x, float y) {
    // A point for a slot outside 0 to kSlots - 1 is dropped without a message.
    if (slot < 0 || slot >= kSlots) return;
    stores_[static_cast<std::size_t>(slot)].append(x, y);
    // Nothing is drawn here, so many points between two ticks cost a single repaint.
    dirty_ = true;
}

void TForm_wave::upkeep() {
    // The view is asked on each tick even when no point has come in, because the counter alone can
    // move it. If it stood still and nothing is dirty, the repaint is skipped.
    const bool moved = view_.upkeep(ctx_.station.wave.WAVE_XCNT);
    if (moved || dirty_) applyView();
}

void TForm_wave::clearAll() {
    for (auto& s : stores_) s.clear();
    ctx_.station.wave.WAVE_XCNT = 0;
    // The stores are already empty at this point, so the undo works with a largest x of 0.
    chart1UndoZoom(true);
    view_.clearScroll();
    applyView();
}

void TForm_wave::closeQuery() {
    // The zooms are taken back before saving, so Save_Set() runs with the page number that the
    // undo puts in the box and not with the one of a zoomed view.
    chart1UndoZoom(true);
    Save_Set();
}

void TForm_wave::formClose() {
    // The program ends: the full-screen chart closes with it.
    if (fullScreen_ && fullScreen_->isVisible()) {
        leaveFullScreen();
        fullScreen_->hide();
    }
    chart1UndoZoom(true);
    Save_Set();
}

// View --------------------------------------------------------------------------------------

void TForm_wave::applyView() {
    // Changing the bar can emit valueChanged, which would come back through scrollMoved() and
    // alter view_ halfway through this update. The flag makes that handler return at once.
    syncing_ = true;
    // The maximum goes first because the bar clamps its value to its range: setting 500 while the
    // bar still ends at 300 would leave it at 300.
    scr_wave_b->setMaximum(view_.scrollMax);
    scr_wave_b->setPageStep(view_.scrollPage);
    scr_wave_b->setValue(view_.scrollPos);
    syncing_ = false;
    dirty_ = false;
    fitAxes();
    // A queued replot lets several calls within one round of the event loop share one repaint.
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

// Unlike applyView(), this leaves the scroll bar alone and repaints before it returns.
void TForm_wave::replotNow() {
    dirty_ = false;
    fitAxes();
    chart_->replot(QCustomPlot::rpImmediateRefresh);
}

void TForm_wave::scrollMoved(int value) {
    if (syncing_) return;
    view_.setPosition(value);
    applyView();
}

// The flag is needed because x can be negative: if the only filled store ends at -5 the result is
// -5, where a plain maximum with 0 would give 0. Hidden slots count too, and 0 is returned when
// there are no points.
double TForm_wave::largestX() const {
    bool any = false;
    int32_t m = 0;
    for (const auto& s : stores_) {
        if (s.empty()) continue;
        m = any ? std::max(m, s.lastX()) : s.lastX();
        any = true;
    }
    return any ? m : 0;
}

void TForm_wave::fitAxes() {
    QCPAxis* x = chart_->xAxis;
    QCPAxis* y = chart_->yAxis;
    // The bottom axis is settled before the left one, because the left fit looks only at values
    // inside the bottom range.
    if (view_.bottomAuto) {
        bool found = false;
        double lo = 0, hi = 0;
        for (const WaveCurve* c : curves_) {
            if (!c->visible() || c->store().empty()) continue;
            const double a = c->store().firstX(), b = c->store().lastX();
            lo = found ? std::min(lo, a) : a;
            hi = found ? std::max(hi, b) : b;
            found = true;
        }
        // When all points share one x the range would be empty, so one unit is added: points at 7
        // are shown from 7 to 8. With no visible points the axis keeps its old range.
        if (found) x->setRange(lo, hi > lo ? hi : lo + 1);
    } else {
        x->setRange(view_.bottom.lo, view_.bottom.hi);
    }
    if (view_.leftAuto) {
        zyr::wave::MinMax mm;
        const QCPRange kr = x->range();
        for (const WaveCurve* c : curves_)
            if (c->visible()) mm.add(c->store().valueRange(kr.lower, kr.upper));
        if (mm.valid()) {
            double lo = mm.min, hi = mm.max;
            // A flat curve has no height to scale, so it gets one unit on each side: a constant 5
            // is shown from 4 to 6.
            if (hi - lo <= 0) {
                lo -= 1;
                hi += 1;
            }
            // Ten pixels of room above and below the curves.
            const int h = chart_->axisRect()->height();
            // The curves get h - 20 pixels, so ten pixels are worth (hi - lo) * 10 / (h - 20).
            // With a height of 220 and values from 0 to 100 the pad is 5 and the axis runs from -5
            // to 105. At 40 pixels or less there is no pad, which also keeps the divisor above
            // zero.
            const double pad = h > 40 ? (hi - lo) * 10.0 / (h - 20) : 0;
            y->setRange(lo - pad, hi + pad);
        }
    } else {
        y->setRange(view_.left.lo, view_.left.hi);
    }
}

AxisRange TForm_wave::shownLeft() const {
    const QCPRange r = chart_->yAxis->range();
    return {r.lower, r.upper};
}

void TForm_wave::Pagenum_change() {
    view_.pagenumChange(RzNumericEdit_wave_pagenum->value(), ctx_.station.wave.WAVE_XCNT);
    applyView();
}

// setValue() does not emit editingFinished, the signal that leads to Pagenum_change(), so writing
// the box from code does not feed back into view_.
void TForm_wave::setPagenumBox(int value) { RzNumericEdit_wave_pagenum->setValue(value); }

int TForm_wave::pagenumBox() const { return RzNumericEdit_wave_pagenum->value(); }

void TForm_wave::chart1Zoom(const QRect& px) {
    const AxisRange b{chart_->xAxis->pixelToCoord(px.left()), chart_->xAxis->pixelToCoord(px.right())};
    // Pixel rows grow downwards, so the bottom edge of the rectangle gives the lower value.
    const AxisRange l{chart_->yAxis->pixelToCoord(px.bottom()), chart_->yAxis->pixelToCoord(px.top())};
    view_.zoom(b, l, largestX());
    // The zoom can change the page number, and the box has to follow it.
    setPagenumBox(view_.pagenum);
    // The replot is only queued here, so the x range set below still reaches the screen with it.
    applyView();
    // The zoom keeps the rectangle's own x range, not the rounded page.
    if (!view_.bottomAuto) chart_->xAxis->setRange(b.lo, b.hi);
}

void TForm_wave::chart1UndoZoom(bool all) {
    view_.undoZoom(largestX(), all);
    setPagenumBox(view_.pagenum);
    applyView();
}

void TForm_wave::chart1MouseWheel(bool up, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is not a key the user holds down, so it must not count as a modifier.
    modifiers &= ~Qt::KeypadModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool other = modifiers != Qt::NoModifier && !ctrl;
    // Shift, Alt and combinations such as Ctrl+Shift do nothing; only the plain wheel and Ctrl
    // alone go through.
    if (other) return;
    view_.wheel(shownLeft(), up, ctrl, false);
    applyView();
}

void TForm_wave::chart1DblClick() {
    setLegendShown(!legendShown());
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

// Buttons -----------------------------------------------------------------------------------

void TForm_wave::btn_wave_type_fcClick() {
    bool& on = ctx_.station.wave.Wave_Show_Enable;
    on = !on;
    btn_wave_type_fc->setText(on ? tr("停止显示") : tr("开始显示"));
    btn_wave_type_fc->setStyleSheet(buttonStyle(on ? kRunningColor : kStoppedColor));
    // Stopped: the upkeep no longer runs, so the points of the last tick are drawn now.
    if (!on && dirty_) applyView();
}

void TForm_wave::btn_chart_showallClick() {
    view_.showAllClicked(chart_->xAxis->range().upper);
    applyView();
}

void TForm_wave::btn_showvalClick() {
    // The values are part of the legend entries, so the legend is brought back in case a double
    // click has hidden it.
    setLegendShown(true);
    showValues_ = !showValues_;
    for (WaveLegendItem* item : legendItems_) item->setShowValue(showValues_);
    fitLegend();
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

void TForm_wave::btn_chart_saveClick() {
    QString time = QLocale::system().timeFormat(QLocale::LongFormat);
    // Without the time zone, which a file name does not need.
    time.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*"))).remove(QStringLiteral("()"));
    const std::string name = zyr::wave::proposedChartName(
        QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString(),
        QLocale::system().toString(QTime::currentTime(), time.trimmed()).toStdString());
    const QString chosen = QFileDialog::getSaveFileName(this, tr("保存"), ctx_.dataDir + QString::fromStdString(name),
                                                        QStringLiteral("*.tee (*.tee)"));
    if (chosen.isEmpty()) return;
    const QString path = QString::fromStdString(zyr::wave::withChartExtension(chosen.toStdString()));
    QString error;
    if (!saveChart(path, &error)) showMessage(tr("保存波形文件失败：%1").arg(error));
}

void TForm_wave::btn_chart_readClick() {
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("读取"), ctx_.dataDir, QStringLiteral("*.tee (*.tee)"));
    if (chosen.isEmpty()) return;
    QString error;
    if (!readChart(chosen, &error)) showMessage(tr("读取波形文件失败：%1").arg(error));
}

void TForm_wave::btn_chart_fullscreenClick() {
    if (!fullScreen_) {
        // A window of the page's own: it goes with the page, and it never keeps the program
        // running once the main window has closed.
        fullScreen_ = new QWidget(this, Qt::Window);
        fullScreen_->setAttribute(Qt::WA_QuitOnClose, false);
        fullScreen_->setObjectName(QStringLiteral("WaveFullScreen"));
        fullScreen_->setWindowTitle(floatTitle());
        auto* l = new QVBoxLayout(fullScreen_);
        l->setContentsMargins(0, 0, 0, 0);
        fullScreen_->installEventFilter(this);
    }
    fullScreen_->layout()->addWidget(chart_);
    fullScreen_->showFullScreen();
    applyView();
}

void TForm_wave::fitLegend() {
    QCPLegend* legend = chart_->legend;
    // Starting at 1 keeps the divisor below positive.
    int widest = 1;
    for (QCPLayoutElement* item : legendItems_) widest = std::max(widest, item->minimumOuterSizeHint().width());
    const int spacing = legend->columnSpacing();
    const QMargins m = legend->margins();
    const int room = chart_->width() - m.left() - m.right();
    // A row of n entries has n - 1 gaps, so the spacing is added to both sides of the division.
    // With 1000 pixels of room, a widest entry of 120 and a spacing of 6 this is 1006 / 126, so 7
    // entries.
    const int perRow = std::clamp((room + spacing) / (widest + spacing), 1, 10);
    // Most size changes leave the row length alone, and the entries then need no new arrangement.
    if (perRow == legend->wrap()) return;
    legend->setWrap(perRow);
    // The second argument moves the existing entries into the new wrap, which setWrap() alone
    // would apply only to entries added later.
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
}

bool TForm_wave::eventFilter(QObject* watched, QEvent* event) {
    // Before the chart lays itself out for its new size.
    if (watched == chart_ && event->type() == QEvent::Resize) fitLegend();
    if (watched == fullScreen_) {
        // Both ways out of full screen return the chart first. Escape is consumed and the window
        // is hidden here, while a close event is passed on so that Qt can finish closing the
        // window.
        const bool esc = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (esc || event->type() == QEvent::Close) {
            leaveFullScreen();
            if (esc) fullScreen_->hide();
            return esc;
        }
    }
    return PageForm::eventFilter(watched, event);
}

void TForm_wave::leaveFullScreen() {
    // The destructor calls this for a window that may have been left already, so a chart that is
    // back on the page is not inserted again.
    if (chart_->parentWidget() == this) return;
    // Index 0 puts the chart back above the button bar with the same stretch that buildUi() gave
    // it.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, chart_, 1);
    applyView();
}

void TForm_wave::btn_chart_setClick() {
    TForm_waveset dlg(this);
    dlg.exec();
}

void TForm_wave::openSlotDialog(int slot, const QPoint& globalPos) {
    // The slot is recorded before the dialog is built, so it is already in place when the dialog's
    // constructor runs.
    CLICKED_LEGENDNUM = slot;
    TForm_waveset2 dlg(this);
    dlg.move(globalPos);
    dlg.exec();
}

void TForm_wave::showMessage(const QString& text) {
    ctx_.log(text);
    // open() returns at once, so the box has to live on the heap and delete itself when it is
    // closed.
    auto* box = new QMessageBox(QMessageBox::Warning, floatTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("msg_wave"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TForm_wave::showContextMenu(const QPoint& globalPos) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu_chart"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* undo = menu->addAction(tr("撤销缩放"), this, [this] { chart1UndoZoom(false); });
    undo->setEnabled(view_.zoomed());
    menu->addSeparator();
    auto exportAs = [this](const QString& filter, const QString& suffix) {
        QString path = QFileDialog::getSaveFileName(this, tr("导出图片"), ctx_.dataDir, filter);
        if (path.isEmpty()) return;
        if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
        QString error;
        if (!exportPicture(path, &error)) showMessage(tr("导出图片失败：%1").arg(error));
    };
    menu->addAction(tr("导出图片(PNG)..."), this,
                    [exportAs] { exportAs(QStringLiteral("PNG (*.png)"), QStringLiteral(".png")); });
    menu->addAction(tr("导出图片(PDF)..."), this,
                    [exportAs] { exportAs(QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf")); });
    menu->addAction(tr("导出CSV..."), this, [this] {
        QString path = QFileDialog::getSaveFileName(this, tr("导出CSV"), ctx_.dataDir, QStringLiteral("CSV (*.csv)"));
        if (path.isEmpty()) return;
        if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) path += QStringLiteral(".csv");
        QString error;
        if (!exportCsv(path, &error)) showMessage(tr("导出CSV失败：%1").arg(error));
    });
    menu->popup(globalPos);
}

bool TForm_wave::exportCsv(const QString& path, QString* error) {
    std::vector<zyr::wave::CsvSlot> columns;
    for (int slot = 0; slot < kSlots; ++slot)
        if (slotVisible(slot)) columns.push_back({curve(slot)->name().toStdString(), &store(slot)});
    QSaveFile file(path);
    auto fail = [&](const QString& why) {
        if (error) *error = tr("%1：%2").arg(path, why);
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    const bool written = zyr::wave::writeWaveCsv(columns, [&file](std::string_view block) {
        return file.write(block.data(), static_cast<qint64>(block.size())) == static_cast<qint64>(block.size());
    });
    // commit() does not see the last buffered write fail: the flush is checked first.
    if (!written || !file.flush()) return fail(file.errorString());
    if (!file.commit()) return fail(file.errorString());
    return true;
}

bool TForm_wave::exportPicture(const QString& path, QString* error) {
    fitAxes();
    auto fail = [&](const QString& why) {
        if (error) *error = tr("%1：%2").arg(path, why);
        return false;
    };
    // The chart library writes straight to a file name and says nothing of a failed write:
    // the picture is drawn into a scratch file first, then copied whole to its place.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return fail(scratch.errorString());
    const bool pdf = path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    const QString drawn = scratch.filePath(pdf ? QStringLiteral("chart.pdf") : QStringLiteral("chart.png"));
    if (!(pdf ? chart_->savePdf(drawn) : chart_->savePng(drawn))) return fail(tr("无法生成图片"));
    QFile in(drawn);
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    const QByteArray bytes = in.readAll();
    if (bytes.isEmpty()) return fail(tr("无法生成图片"));
    QString why;
    if (!zyr::ui::writeWholeFile(path, bytes, why)) return fail(why);
    return true;
}

zyr::WaveStaging& TForm_wave::staging() { return ctx_.station.wave; }

// Slot properties ---------------------------------------------------------------------------

QColor TForm_wave::slotColor(int slot) const { return curve(slot)->pen().color(); }

// The pen is changed as a copy so that its width and style survive. Nothing is repainted here; the
// caller has to ask for that.
void TForm_wave::setSlotColor(int slot, const QColor& c) {
    QPen p = curve(slot)->pen();
    p.setColor(c);
    curve(slot)->setPen(p);
}

bool TForm_wave::slotVisible(int slot) const { return curve(slot)->visible(); }
void TForm_wave::setSlotVisible(int slot, bool on) { curve(slot)->setVisible(on); }
// Widths are held per slot, but this reports the one of slot 0.
int TForm_wave::lineWidth() const { return curve(0)->pen().width(); }

void TForm_wave::setLineWidth(int slot, int width) {
    QPen p = curve(slot)->pen();
    p.setWidth(width);
    curve(slot)->setPen(p);
}

// This too speaks for slot 0 alone, while the setter works on one given slot.
bool TForm_wave::drawAllPoints() const { return curve(0)->drawAllPoints(); }
void TForm_wave::setDrawAllPoints(int slot, bool on) { curve(slot)->setDrawAllPoints(on); }
QColor TForm_wave::backColor() const { return backColor_; }
void TForm_wave::setBackColor(const QColor& c) {
    backColor_ = c;
    chart_->setBackground(c);
}
bool TForm_wave::legendShown() const { return chart_->legend->visible(); }

void TForm_wave::setLegendShown(bool on) {
    QCPLegend* legend = chart_->legend;
    // Placing a legend that is already in the grid, or taking one that is not, must be avoided, so
    // an unchanged state ends here.
    if (legend->visible() == on) return;
    QCPLayoutGrid* grid = chart_->plotLayout();
    if (on) {
        grid->addElement(1, 0, legend);
        // The tiny stretch factor leaves nearly all spare height to the plot in row 0.
        grid->setRowStretchFactor(1, 0.001);
    } else {
        grid->take(legend);
        // take() leaves an empty row behind. simplify() removes it, so the plot gets the full
        // height.
        grid->simplify();
    }
    legend->setVisible(on);
}

void TForm_wave::chart1_changewavename() {
    for (int i = 0; i < kSlots; ++i)
        curve(i)->setName(
            QString::fromUtf8(zyr::wave::channelName(ctx_.station.wave.WAVE_NAME_SET[static_cast<std::size_t>(i)])));
}

// Chart files -------------------------------------------------------------------------------

bool TForm_wave::saveChart(const QString& path, QString* error) {
    WaveChartData d;
    d.background = backColor();
    std::array<const zyr::wave::WaveStore*, kSlots> stores{};
    for (int i = 0; i < kSlots; ++i) {
        WaveChartSlot& s = d.entries[static_cast<std::size_t>(i)];
        s.title = curve(i)->name();
        s.color = slotColor(i);
        s.lineWidth = curve(i)->pen().width();
        s.visible = slotVisible(i);
        s.drawAllPoints = curve(i)->drawAllPoints();
        // The points are not copied into d; save() reads them through these pointers.
        stores[static_cast<std::size_t>(i)] = &stores_[static_cast<std::size_t>(i)];
    }
    return WaveChartFile::save(path, d, stores, error);
}

bool TForm_wave::readChart(const QString& path, QString* error) {
    WaveChartData d;
    // load() fills d only on success, so a failed read returns before anything on the page has
    // changed.
    if (!WaveChartFile::load(path, &d, error)) return false;
    setBackColor(d.background);
    for (int i = 0; i < kSlots; ++i) {
        WaveChartSlot& s = d.entries[static_cast<std::size_t>(i)];
        zyr::wave::WaveStore& st = stores_[static_cast<std::size_t>(i)];
        st.clear();
        st.reserve(s.x.size());
        // load() has checked that x never falls from one point to the next, so the points are
        // appended in the order the store needs.
        for (std::size_t k = 0; k < s.x.size(); ++k) st.append(s.x[k], s.y[k]);
        curve(i)->setName(s.title);
        setSlotColor(i, s.color);
        setLineWidth(i, s.lineWidth);
        setSlotVisible(i, s.visible);
        setDrawAllPoints(i, s.drawAllPoints);
    }
    // This comes after the loop because largestX() scans the newly filled stores. The counter
    // takes the value that chartRead() returns, so it belongs to the loaded points and not to the
    // previous ones.
    ctx_.station.wave.WAVE_XCNT = view_.chartRead(largestX());
    applyView();
    return true;
}
