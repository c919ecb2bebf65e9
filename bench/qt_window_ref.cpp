// The reference for the window's start-up and memory figures: a plain Qt window of the
// window's size with a few labels and buttons, no code of ours. Shown, then closed the
// given milliseconds later (default 1), as `zyrgs -fast --quit-after-ms MS` does.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "plain_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int ms = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1;
    QWidget w;
    fillPlainWindow(w);
    w.show();
    QTimer::singleShot(ms, &w, &QWidget::close);
    return app.exec();
}
