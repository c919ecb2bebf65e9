// TForm_rx2, the advanced receive page ("高级收码"): the editor of the ten user-frame
// layouts and the twenty data containers, the two receive switches, the listing of frames
// (edt_rx2) and the values of the chosen container (edt_datashow).
//
// The controls edit one frame slot and one container slot; the one-shot save timer commits
// them (frame_editor_core.h), copies the tables into the station for the decoder and writes
// RX2SET.INI. The timer starts at "保存设置", at a click in "数据来源" or "数据位置" and at a
// change of either tab strip; a change while it runs joins that commit.
#pragma once

#include <array>

#include "terminal/frame_editor_core.h"
#include "terminal/rx2_settings_core.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class OnOffSlider;
class QTimer;
class QWidget;
class RadioGroup;
class ReceiveView;
class TabStrip;

class TForm_rx2 : public PageForm {
    Q_OBJECT
public:
    explicit TForm_rx2(const PageContext& context, QWidget* parent = nullptr);

    // Status refresh: when either text is not empty, pending frame text into edt_rx2 and
    // container values into edt_datashow, one insertion each, then both scroll to their ends.
    void showReceived(const QByteArray& frames, const QByteArray& data);
    // "清除缓存": empties edt_rx2.
    void clearReceived();

    // The stored tables and texts as the last commit (or the file) left them.
    const zyr::terminal::Rx2Settings& settings() const { return settings_; }
    int Last_FrameSetNum() const { return editor_.Last_FrameSetNum; }
    int Last_DataSetNum() const { return editor_.Last_DataSetNum; }

    void Read_Set();
    void Save_Set();
    QString settingsPath() const;

    QPlainTextEdit* edt_rx2 = nullptr;
    QPlainTextEdit* edt_datashow = nullptr;
    QWidget* pnl1 = nullptr;
    QGroupBox* RzGroupBox1 = nullptr;
    TabStrip* TabControl_framenum = nullptr;
    QCheckBox* ckb_framenable = nullptr;
    QCheckBox* ckb_frameshowenable = nullptr;
    QLabel* RzLabel1 = nullptr;
    QLabel* lbl_frame_fun = nullptr;
    std::array<QComboBox*, zyr::kUserValues> cbb_frame_datatype{};  // cbb_frame_datatype_1 .. _30
    QPushButton* btn_set_save = nullptr;
    QGroupBox* RzGroupBox2 = nullptr;
    TabStrip* TabControl_datanum = nullptr;
    RadioGroup* rdg_data_from = nullptr;
    RadioGroup* rdg_data_addr = nullptr;
    OnOffSlider* sSlider_funframeshow = nullptr;
    OnOffSlider* sSlider_errcodeshow = nullptr;
    QTimer* tmr_save = nullptr;

private:
    QWidget* buildFrameGroup();
    QWidget* buildDataGroup();
    void startCommit();
    void tmr_saveTimer();
    void showFrameControls(int k, const zyr::terminal::FrameControls& c);
    void showDataControls(const zyr::terminal::DataControls& c);
    zyr::terminal::FrameControls frameControls() const;
    zyr::terminal::DataControls dataControls() const;
    void publishTables();

    PageContext ctx_;
    zyr::terminal::Rx2Settings settings_;
    zyr::terminal::FrameEditor editor_{settings_};
    ReceiveView* rxView_ = nullptr;
    ReceiveView* dataView_ = nullptr;
};
