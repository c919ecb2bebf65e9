// An on/off slider with the captions "On" and "Off" (also its text()). Before its position changes, by a
// click or by setPosition(), it announces the position it is about to take, so that a
// mirrored switch elsewhere follows it.
#pragma once

#include <QAbstractButton>

class OnOffSlider : public QAbstractButton {
    Q_OBJECT
public:
    OnOffSlider(const QString& objectName, bool on, QWidget* parent = nullptr);

    bool position() const { return isChecked(); }
    // Moves the slider as the user would: the about-to-change signal runs first, and only
    // when the position actually changes.
    void setPosition(bool on);
    // Captions other than "On" and "Off" (shown as text()).
    void setCaptions(const QString& onText, const QString& offText);
    QSize sizeHint() const override { return {64, 24}; }

signals:
    void aboutToChange(bool newPosition);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent*) override;

private:
    QString onText_ = QStringLiteral("On");
    QString offText_ = QStringLiteral("Off");
};
