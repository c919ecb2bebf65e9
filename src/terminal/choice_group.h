// A titled group of radio buttons with an item index ("数据来源", "数据位置").
// itemClicked reports a click by the user; setItemIndex does not.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class ChoiceGroup : public QGroupBox {
    Q_OBJECT
public:
    ChoiceGroup(const QString& objectName, const QString& title, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    int itemIndex() const;
    // -1 (or any index outside the items) clears the selection.
    void setItemIndex(int index);
    QRadioButton* item(int index) const;

signals:
    void itemClicked(int index);

private:
    QButtonGroup* group_;
};
