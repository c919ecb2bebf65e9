/*
 * Keeps the selection in an exclusive button group whose button ids are the item indexes, so
 * index, text and count are read from the group and no second copy can drift. Clicks and selection
 * changes leave by separate signals, which lets a program change stay distinct from a user's.
 */
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& objectName, const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    setObjectName(objectName);
    auto* grid = new QGridLayout(this);
    const int n = static_cast<int>(items.size());
    // With `columns` 0, each item gets its own column; the floor of 1 keeps the division below
    // valid for an empty list.
    const int cols = columns > 0 ? columns : std::max(1, n);
    // Rounds up, so 7 items in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = std::max(1, (n + cols - 1) / cols);
    if (columns > 0) {
        grid->setContentsMargins(6, 2, 6, 2);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(0);
    }
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(objectName + QStringLiteral("_") + QString::number(i));
        group_->addButton(b, i);
        // Fills downwards first: with 3 rows, item 4 lands in row 1, column 1.
        grid->addWidget(b, i % rows, i / rows);
    }
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
    // A switch toggles two buttons, one off and one on; forwarding just the "on" reports it once.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) emit itemIndexChanged(id);
    });
}

// -1 while nothing is selected.
int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the moment. The toggle handler ignores "off", hence the explicit -1 report.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
        emit itemIndexChanged(-1);
    }
}

QString RadioGroup::itemText() const {
    const QAbstractButton* b = group_->checkedButton();
    return b ? b->text() : QString();
}

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton* RadioGroup::item(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }
