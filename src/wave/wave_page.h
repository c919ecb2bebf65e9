// TForm_wave, the waveform page ("数据波形"): 20 chart slots fed by the receive road, the
// paged view with its scroll bar, the bottom bar, chart files and WAVESET.INI.
#pragma once

#include <QColor>

#include <array>
#include <cstdint>

#include "protocol/wave_staging.h"
#include "ui/page_context.h"
#include "ui/page_form.h"
#include "wave/wave_channels_core.h"
#include "wave/wave_store_core.h"
#include "wave/wave_view_core.h"

class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class WaveChart;
class WaveCurve;
class WaveLegendItem;

class TForm_wave : public PageForm {
    Q_OBJECT
public:
    explicit TForm_wave(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_wave() override;

    // Shell interface ----------------------------------------------------------------------
    // A point flushed by the receive road into chart slot 0..19. Never repaints.
    void addPoint(int slot, int32_t x, float y);
    // Status refresh upkeep (runs only while the chart is running).
    void upkeep();
    // "清除缓存": all series cleared, x back to 0, zoom reset, scroll bar emptied.
    void clearAll();
    void closeQuery() override;
    void formClose() override;

    // Page operations ----------------------------------------------------------------------
    void Read_Set();
    void Save_Set();
    void chart1_changewavename();
    void Pagenum_change();
    void btn_wave_type_fcClick();
    void btn_chart_showallClick();
    void btn_showvalClick();
    void btn_chart_saveClick();
    void btn_chart_readClick();
    void btn_chart_fullscreenClick();
    // The full-screen window of the chart once it was made (hidden when not in use). Closing
    // it or Escape brings the chart back to the page.
    QWidget* fullScreenWindow() const { return fullScreen_; }
    void btn_chart_setClick();
    // The chart zoomed into a pixel rectangle of the plot area / undid its zoom (one step,
    // or all of it).
    void chart1Zoom(const QRect& pixels);
    void chart1UndoZoom(bool all = false);
    void chart1MouseWheel(bool up, Qt::KeyboardModifiers modifiers);
    void chart1DblClick();
    // Opens the slot dialog for a slot, at a screen position.
    void openSlotDialog(int slot, const QPoint& globalPos);

    // Chart files: false with a reason in `error`; reading leaves the chart untouched then.
    bool saveChart(const QString& path, QString* error = nullptr);
    bool readChart(const QString& path, QString* error = nullptr);
    // A picture of the chart as shown; PNG or PDF by the name's extension. Whole or not at
    // all: false with a reason naming the path in `error`, and an older file left as it was.
    bool exportPicture(const QString& path, QString* error = nullptr);
    // The points of the visible slots as CSV (wave_csv_core.h); false with a reason in `error`,
    // and no half-written file under `path` then.
    bool exportCsv(const QString& path, QString* error = nullptr);

    // State used by the dialogs and tests ---------------------------------------------------
    zyr::wave::WaveViewCore& view() { return view_; }
    // WAVE_NAME_SET, WAVE_ZOOM, WAVE_XCNT and Wave_Show_Enable live in the station.
    zyr::WaveStaging& staging();
    const zyr::wave::WaveStore& store(int slot) const { return stores_[static_cast<std::size_t>(slot)]; }
    WaveChart* chart() const { return chart_; }
    WaveCurve* curve(int slot) const { return curves_[static_cast<std::size_t>(slot)]; }
    WaveLegendItem* legendItem(int slot) const { return legendItems_[static_cast<std::size_t>(slot)]; }
    QColor slotColor(int slot) const;
    void setSlotColor(int slot, const QColor& c);
    bool slotVisible(int slot) const;
    void setSlotVisible(int slot, bool on);
    int lineWidth() const;  // of slot 0
    void setLineWidth(int slot, int width);
    bool drawAllPoints() const;  // of slot 0
    void setDrawAllPoints(int slot, bool on);
    QColor backColor() const;
    void setBackColor(const QColor& c);
    bool legendShown() const;
    bool legendShowsValues() const { return showValues_; }
    // Puts a page width into the page-width box (clamped to the box's range).
    void setPagenumBox(int value);
    int pagenumBox() const;
    // Mirrors the view state onto the chart and the scroll bar and schedules a repaint.
    void applyView();
    // Largest x of all slots, 0 when all are empty.
    double largestX() const;
    // Full repaint now (the status refresh does this at most every 50 ms).
    void replotNow();

    int CLICKED_LEGENDNUM = 0;

private:
    void buildUi();
    void wireChart();
    void scrollMoved(int value);
    void setLegendShown(bool on);
    // Wraps the legend to as many entries a row as the chart's width holds (ten at most).
    void fitLegend();
    void fitAxes();
    void showMessage(const QString& text);
    void showContextMenu(const QPoint& globalPos);
    zyr::wave::AxisRange shownLeft() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveFullScreen();

    PageContext ctx_;
    zyr::wave::WaveViewCore view_;
    std::array<zyr::wave::WaveStore, zyr::wave::kSlots> stores_;
    std::array<WaveCurve*, zyr::wave::kSlots> curves_{};
    std::array<WaveLegendItem*, zyr::wave::kSlots> legendItems_{};
    WaveChart* chart_ = nullptr;
    QWidget* fullScreen_ = nullptr;
    bool dirty_ = false;
    bool showValues_ = false;
    bool syncing_ = false;
    QColor backColor_ = Qt::white;

    QPushButton* btn_wave_type_fc = nullptr;
    QLineEdit* val_x = nullptr;
    QLineEdit* val_y = nullptr;
    QScrollBar* scr_wave_b = nullptr;
    QSpinBox* RzNumericEdit_wave_pagenum = nullptr;
    QPushButton* btn_showval = nullptr;
    QPushButton* btn_chart_save = nullptr;
    QPushButton* btn_chart_read = nullptr;
    QPushButton* btn_chart_showall = nullptr;
    QPushButton* btn_chart_fullscreen = nullptr;
    QPushButton* btn_chart_set = nullptr;
};
