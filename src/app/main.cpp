// zyrgs: the ground station window.
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

#include "app/exit_signals.h"
#include "app/main_settings.h"
#include "app/main_window.h"
#include "app/start_options.h"
#include "scene3d/scene_gl_widget.h"
#include "ui/install_paths.h"
#include "ui/language.h"
#include "zyrgs_version.h"

int main(int argc, char** argv) {
    // --version, --help and --paths work without a display, so they are answered before
    // the application (which needs one) exists.
    {
        QStringList raw;
        for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
        raw = zyr::app::withoutQtArguments(raw);
        const zyr::app::StartOptions early = zyr::app::parseStartOptions(raw, {});
        if (!early.problem.isEmpty()) {
            std::fprintf(stderr, "zyrgs: %s\n\n%s", qPrintable(early.problem), qPrintable(zyr::app::startUsageText()));
            return 2;
        }
        if (early.version) {
            std::printf("zyrgs %s\n", zyr::kVersion);
            return 0;
        }
        if (early.help) {
            std::fputs(qPrintable(zyr::app::startUsageText()), stdout);
            return 0;
        }
        if (early.paths) {
            // The program's own folder is known once an application object exists.
            QCoreApplication core(argc, argv);
            for (const QString& dir : zyr::companionFolders()) std::printf("companions: %s\n", qPrintable(dir));
            for (const QString& dir : zyr::dataFolders()) std::printf("data: %s\n", qPrintable(dir));
            return 0;
        }
    }
    SceneGlWidget::preferLeanSoftwareRenderer();
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(zyr::kVersion));
    // Ties the window to its desktop entry (Wayland app id, the task bar's icon).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(zyr::kAppId));
    // The application name names folders on disk and stays as it is.
    QApplication::setApplicationName(QStringLiteral("ZYR_GSZYR科创地面站"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const zyr::app::StartOptions options = zyr::app::parseStartOptions(args, qEnvironmentVariable("ZYR_GS_DATA_DIR"));
    if (!options.problem.isEmpty()) {
        std::fprintf(stderr, "zyrgs: %s\n", qPrintable(options.problem));
        return 2;
    }
    // The interface language, before anything shows a text: --lang, else the stored choice.
    const QString language = main_settings::languageForStart(options.language, options.dataDir);
    QString languageError;
    if (!zyr::installTranslation(zyr::resolveLanguage(language), &languageError))
        std::fprintf(stderr, "zyrgs: %s\n", qPrintable(languageError));
    // The display name is shown (window titles, dialogs).
    QApplication::setApplicationDisplayName(QCoreApplication::translate("main", "ZYR_GSZYR科创地面站"));
    // Installed before the window exists: a signal that comes during the start is handled
    // once the event loop runs, through the close button's path like any other.
    ExitSignals exitSignals;
    TForm_main window(options);
    QObject::connect(&exitSignals, &ExitSignals::received, &window, [&window](int signo) {
        if (window.closeOnRequest(QCoreApplication::translate("main", "收到%1").arg(ExitSignals::name(signo)), true))
            QCoreApplication::quit();
    });
    // The desktop session ends: nobody is there to answer a question, so running work stops.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager&) {
            if (window.closeOnRequest(QCoreApplication::translate("main", "桌面会话结束"), false))
                QCoreApplication::quit();
        },
        Qt::DirectConnection);
    window.placeOnScreen(QGuiApplication::primaryScreen());
    window.show();
    if (options.quitAfterMs >= 0) QTimer::singleShot(options.quitAfterMs, &window, &QWidget::close);
    return app.exec();
}
