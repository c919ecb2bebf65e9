// A strip of numbered tabs laid out on as many rows as needed (the user-frame page's frame
// and container choosers). The current tab moves on click or by setCurrentIndex, and
// currentChanged reports the new index after it has moved.
#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

class TabStrip : public QWidget {
    Q_OBJECT
public:
    // Tabs "1" .. `count`, `perRow` to a row.
    TabStrip(const QString& objectName, int count, int perRow, QWidget* parent = nullptr);

    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QToolButton* tab(int index) const;

signals:
    void currentChanged(int index);

private:
    QButtonGroup* group_;
};
