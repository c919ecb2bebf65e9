// TForm_rx1, the basic send/receive terminal page ("基本收发"): a receive view of every
// byte on the link, in hex or as text, and five send boxes sent as text or as hex digits;
// box 1 can be sent repeatedly by a millisecond timer.
#pragma once

#include <array>

#include "terminal/rx1_settings_core.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTimer;
class ReceiveView;
class SendBox;

class TForm_rx1 : public PageForm {
    Q_OBJECT
public:
    explicit TForm_rx1(const PageContext& context, QWidget* parent = nullptr);

    // Moves received text (8-bit, system code page) into the receive view, appended at the
    // end; the view follows the end when it was scrolled there. The view keeps the newest text only (see
    // view_text_core.h). The status refresh tick hands it the station's pending text.
    void showReceived(const QByteArray& text);
    // "清除缓存".
    void clearReceived();
    // Recomputes whether the receive road echoes to this page: the page is showing (active
    // tab or floated) or "始终收码显示" is ticked. Runs whenever the page's showing changes.
    void updateEchoOption();

    // Send box N (1..5) as its format says, through the link's text sender.
    bool sendBox(int number);

    void Read_Set();
    void Save_Set();
    void closeQuery() override;
    void formClose() override;

    QString settingsPath() const;

    QPlainTextEdit* edt_rx1 = nullptr;
    QWidget* RzSizePanel1 = nullptr;
    std::array<SendBox*, zyr::terminal::kSendBoxes> sendBoxes{};
    QLabel* RzLabel1 = nullptr;
    QSpinBox* Edit_commtx1time = nullptr;
    QCheckBox* ckb_commtx1autosend = nullptr;
    QTimer* tim_autosend = nullptr;
    QGroupBox* grp_set = nullptr;
    QRadioButton* rdb_commrx1hex = nullptr;
    QRadioButton* rdb_commrx1chr = nullptr;
    QCheckBox* chk_rx1_on = nullptr;

protected:
    void showingChanged(bool showing) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ckb_commtx1autosendClick(bool checked);
    void layoutSendColumn();

    PageContext ctx_;
    ReceiveView* view_ = nullptr;  // edt_rx1
    QSplitter* splitter_ = nullptr;
    QWidget* sendColumn_ = nullptr;
};
