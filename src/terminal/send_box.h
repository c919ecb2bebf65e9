// One send box of the terminal page: group "发送N" with its text (mmo_txN), the CHR / HEX
// choice (rdb_commtxNchr, rdb_commtxNhex) and the send button (btn_commtxN).
#pragma once

#include <QGroupBox>

class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class SendBox : public QGroupBox {
    Q_OBJECT
public:
    // `number` is 1..5.
    SendBox(int number, QWidget* parent = nullptr);

    bool isHex() const;
    void setHex(bool hex);
    QString text() const;
    void setText(const QString& text);
    // The row under the text that holds the format buttons and the send button; box 1 adds
    // its auto-send controls there.
    QHBoxLayout* controlRow() const { return row_; }

    QPlainTextEdit* memo = nullptr;
    QRadioButton* chr = nullptr;
    QRadioButton* hex = nullptr;
    QPushButton* send = nullptr;

private:
    QHBoxLayout* row_ = nullptr;
};
