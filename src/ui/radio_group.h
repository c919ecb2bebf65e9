// A captioned group of radio buttons addressed by item index. The items run down the
// columns (one row when `columns` is 0); item i is named "<objectName>_<i>".
//
// itemClicked reports a click by the user. setItemIndex is the program's own change: it
// never reports a click, and reports itemIndexChanged only when the selection changed.
// An index outside the items clears the selection.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& objectName, const QString& caption, const QStringList& items, int columns = 0,
               QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText() const;
    int count() const;
    QRadioButton* item(int index) const;

signals:
    void itemClicked(int index);
    void itemIndexChanged(int index);

private:
    QButtonGroup* group_;
};
