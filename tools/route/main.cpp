// zyrgs-route: the route planner started by the ground station's "航线规划" button.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

#include "route/route_socket_names.h"
#include "route/route_window.h"
#include "route/tile_cache.h"
#include "ui/language.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zyrgs-route"));
    QApplication::setOrganizationName(QStringLiteral("zyrgs"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Route planner for the ZYR ground station"));
    parser.addHelpOption();
    const QCommandLineOption tiles(QStringLiteral("tiles"),
                                   QStringLiteral("Tile URL template with {z}, {x} and {y}; empty for none."),
                                   QStringLiteral("url"));
    const QCommandLineOption cache(QStringLiteral("cache-dir"), QStringLiteral("Folder of the tile cache."),
                                   QStringLiteral("dir"));
    const QCommandLineOption socket(
        QStringLiteral("socket"),
        QStringLiteral(
            "Socket the station forwards GPS frames to: a full path, or a name in the private socket folder."),
        QStringLiteral("name"));
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Interface language: en or zh (default: the ZYRGS_LANG environment variable, else zh)."),
        QStringLiteral("en|zh"));
    parser.addOptions({tiles, cache, socket, lang});
    parser.process(app);

    // The language comes before the window: the option, else the environment, else Chinese.
    zyr::installLanguageChoice("zyrgs-route", parser.isSet(lang) ? parser.value(lang) : QString());

    // The tile address is remembered between runs; a command-line value replaces it.
    QSettings settings;
    zyr::route::RouteWindowOptions o;
    o.tileTemplate = parser.isSet(tiles) ? parser.value(tiles) : settings.value(QStringLiteral("tiles")).toString();
    o.cacheDir =
        parser.isSet(cache)
            ? parser.value(cache)
            : QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("tiles"));
    // A bare name (as scripts may pass) goes into the private socket folder, where the
    // station looks for it; a full path is used as given.
    o.socketName = zyr::route::socketName(parser.isSet(socket) ? parser.value(socket)
                                                               : QString::fromLatin1(zyr::route::kPlannerSocket));
    // The tile cache's bound on disk in MB, kept in the settings ("tileCacheMB").
    const qint64 cacheMb = settings.value(QStringLiteral("tileCacheMB"), 500).toLongLong();
    if (cacheMb > 0) o.diskCacheBytes = cacheMb * 1000 * 1000;
    zyr::route::RouteWindow window(o);
    window.show();
    const int rc = QApplication::exec();
    settings.setValue(QStringLiteral("tiles"), window.tiles()->urlTemplate());
    return rc;
}
