// Buttons and labels made with their objectName: every named control of a page is found by
// its name (tests, screen readers, tools), so it gets it where it is made.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace zyr::ui {

inline QPushButton* button(const QString& objectName, const QString& caption, QWidget* parent = nullptr) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

inline QLabel* label(const QString& objectName, const QString& text, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

}  // namespace zyr::ui
