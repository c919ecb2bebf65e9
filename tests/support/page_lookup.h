// The window's live page of one class, found among the application's widgets (a floated
// page is a window of its own, so it is not always below the main window).
#pragma once

#include <QApplication>
#include <QWidget>

template <class Page>
Page* livePage() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = dynamic_cast<Page*>(w)) return p;
    return nullptr;
}
