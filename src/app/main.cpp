// zyrgs: the ground station window.
#include <QApplication>
#include <QScreen>

#include <cstdio>

#include "main_window.h"
#include "start_options.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZYR_GSZYR科创地面站"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZYR_GSZYR科创地面站"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const zyr::app::StartOptions options = zyr::app::parseStartOptions(args, qEnvironmentVariable("ZYR_GS_DATA_DIR"));
    if (!options.problem.isEmpty()) {
        std::fprintf(stderr, "zyrgs: %s\n", qPrintable(options.problem));
        return 2;
    }
    TForm_main window(options);
    window.placeOnScreen(QGuiApplication::primaryScreen());
    window.show();
    return app.exec();
}
