// The benches' reference window: plain Qt, no code of ours, the size of the station's window,
// with a few labels and a button.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

inline void fillPlainWindow(QWidget& w) {
    w.resize(1150, 700);
    auto* layout = new QVBoxLayout(&w);
    for (int i = 0; i < 8; ++i) layout->addWidget(new QLabel(QStringLiteral("标签 %1").arg(i)));
    layout->addWidget(new QPushButton(QStringLiteral("按钮")));
}
