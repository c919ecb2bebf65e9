/*
 * Builds a grid of checkable buttons in an exclusive group and uses the group's ids as tab
 * indexes. Clicks and setCurrentIndex both end in the group's toggle signal, the one place where
 * currentChanged is emitted.
 */
#include "terminal/tab_strip.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

TabStrip::TabStrip(const QString& objectName, int count, int perRow, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    setObjectName(objectName);
    group_->setExclusive(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    for (int i = 0; i < count; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::number(i + 1));
        b->setCheckable(true);
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setObjectName(objectName + QStringLiteral("_tab") + QString::number(i + 1));
        // Ids start at 0 while captions start at 1, so the tab "3" reports index 2.
        group_->addButton(b, i);
        grid->addWidget(b, i / perRow, i % perRow);
    }
    // Checked before the connection is made, so construction emits no currentChanged.
    if (count > 0) group_->button(0)->setChecked(true);
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // A move toggles two buttons, the old one off and the new one on; only the second is
        // reported.
        if (on) emit currentChanged(id);
    });
}

int TabStrip::count() const { return static_cast<int>(group_->buttons().size()); }

int TabStrip::currentIndex() const { return group_->checkedId(); }

void TabStrip::setCurrentIndex(int index) {
    // An index without a tab is ignored, and choosing the current tab emits nothing.
    if (QAbstractButton* b = group_->button(index)) b->setChecked(true);
}

QToolButton* TabStrip::tab(int index) const { return qobject_cast<QToolButton*>(group_->button(index)); }
