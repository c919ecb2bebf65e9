/*
 * Builds radio buttons whose group ids equal their positions in the item list, so index reads,
 * selection changes and click reports share one numbering.
 */
#include "choice_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

ChoiceGroup::ChoiceGroup(const QString& objectName, const QString& title, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
    setObjectName(objectName);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    // Rounds up so a partly filled last column still fits: 5 items in 2 columns give 3 rows, and
    // item 3 lands at row 0, column 1. Needs columns to be nonzero.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(objectName + QStringLiteral("_") + QString::number(i));
        group_->addButton(b, i);
        // Items run down the columns, as in a radio group of several columns.
        grid->addWidget(b, i % rows, i / rows);
    }
    connect(group_, &QButtonGroup::idClicked, this, &ChoiceGroup::itemClicked);
}

int ChoiceGroup::itemIndex() const { return group_->checkedId(); }

void ChoiceGroup::setItemIndex(int index) {
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted
        // for that one call.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QRadioButton* ChoiceGroup::item(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }
