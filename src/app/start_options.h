// Command-line options of the program.
#pragma once

#include <QString>
#include <QStringList>

namespace zyr::app {

struct StartOptions {
    // "-fast" as the very first argument (exact case): skip the splash, the route-planning
    // pipe, the HID search, the automatic serial port choice and the status refresh.
    bool fast = false;
    // --demo: start the built-in simulated device on UDP loopback and connect to it.
    bool demo = false;
    // --data-dir DIR (or ZYR_GS_DATA_DIR): the program data folder instead of the one under
    // the documents folder.
    QString dataDir;
    // --replay FILE: play this capture as the link once the window is up.
    QString replayFile;
    // A message for the user about arguments that were not understood.
    QString problem;
};

// `args` are the program's arguments without the program name.
StartOptions parseStartOptions(const QStringList& args, const QString& envDataDir);

}  // namespace zyr::app
