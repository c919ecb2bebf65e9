/*
 * Fills a group box with radio buttons whose ids equal their list positions, and reports both user
 * clicks and changes made by code through itemClicked.
 */
#include "radio_group.h"

#include <QBoxLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& objectName, const QString& caption, const QStringList& items, QWidget* parent,
                       Qt::Orientation orientation)
    : QGroupBox(caption, parent) {
    setObjectName(objectName);
    QBoxLayout* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                                        : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        buttons_.addButton(b, i);
        layout->addWidget(b);
    }
    if (!items.isEmpty()) buttons_.button(0)->setChecked(true);
    connect(&buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

// An unknown index or the item already selected does nothing. Otherwise the signal is emitted by
// hand, because QButtonGroup's idClicked does not fire for setChecked.
void RadioGroup::setItemIndex(int index) {
    QAbstractButton* b = buttons_.button(index);
    if (!b || b->isChecked()) return;
    b->setChecked(true);
    emit itemClicked(index);
}

QString RadioGroup::itemText() const {
    const QAbstractButton* b = buttons_.checkedButton();
    return b ? b->text() : QString();
}
