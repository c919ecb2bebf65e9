// zyrgs-cam: the camera tracking companion of the station. Started by the station's camera
// page; talks to it over two local sockets.
//
//   zyrgs-cam [--source test|FILE] [--headless] [--frame-interval MS] [--lang en|zh]
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "cam/cam_program.h"
#include "cam/cam_window.h"
#include "ui/language.h"

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--headless") headless = true;
    // Without a window no display is needed.
    std::unique_ptr<QCoreApplication> app(headless ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("zyrgs-cam"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tracks two coloured targets and reports them to the station."));
    parser.addHelpOption();
    const QCommandLineOption source(
        QStringLiteral("source"),
        QStringLiteral("'test' for a synthetic scene, or a video file, instead of the camera."),
        QStringLiteral("test|FILE"));
    const QCommandLineOption noWindow(QStringLiteral("headless"), QStringLiteral("Run without a window."));
    const QCommandLineOption interval(QStringLiteral("frame-interval"),
                                      QStringLiteral("Milliseconds between images of the synthetic scene or a file."),
                                      QStringLiteral("MS"), QStringLiteral("33"));
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Interface language: en or zh (default: the ZYRGS_LANG environment variable, else zh)."),
        QStringLiteral("en|zh"));
    parser.addOptions({source, noWindow, interval, lang});
    parser.process(*app);

    // The language comes before the window: the option, else the environment, else Chinese.
    zyr::installLanguageChoice("zyrgs-cam", parser.isSet(lang) ? parser.value(lang) : QString());

    zyr::cam::CamOptions options;
    options.source = parser.value(source).toStdString();
    bool ok = false;
    const int ms = parser.value(interval).toInt(&ok);
    if (ok && ms >= 0) options.frameIntervalMs = ms;

    zyr::cam::CamProgram program(options);
    std::unique_ptr<zyr::cam::CamWindow> window;
    if (!headless) {
        window = std::make_unique<zyr::cam::CamWindow>();
        program.setDisplay(window.get());
        window->show();
    }
    QObject::connect(&program, &zyr::cam::CamProgram::closeRequested, app.get(), &QCoreApplication::quit);
    if (!program.start()) return 1;
    return app->exec();
}
