// A caption that can be double-clicked: underlined, with a hint, and blinking while the
// pointer is over it so the operator sees it does something.
#pragma once

#include <QLabel>

class QTimer;

class BlinkLabel : public QLabel {
    Q_OBJECT
public:
    BlinkLabel(const QString& text, const QString& hint, QWidget* parent = nullptr);
    bool blinking() const;
    static constexpr int blinkInterval = 300;

signals:
    void doubleClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void toggle();
    QTimer* blink_ = nullptr;
    bool dim_ = false;
};
