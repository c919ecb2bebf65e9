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
    // --version, --help: print and leave before any window opens.
    bool version = false;
    bool help = false;
    // --paths: print the folders searched for companion programs and data files, and leave.
    bool paths = false;
    // --quit-after-ms MS: close the window (as its close button does, settings saved) MS
    // milliseconds after it is shown; -1 = never. For start-up checks of an installed program.
    int quitAfterMs = -1;
    // --lang zh|en|system: the interface language for this start, over the stored choice;
    // empty when not given.
    QString language;
    // --replay FILE: play this capture as the link once the window is up.
    QString replayFile;
    // A message for the user about arguments that were not understood: an unknown option, a
    // missing or bad value, an argument that is not an option. The program then prints it with
    // the usage text and leaves with status 2.
    QString problem;
};

// `args` are the program's arguments without the program name.
StartOptions parseStartOptions(const QStringList& args, const QString& envDataDir);

// `args` without the options every Qt program takes (-platform NAME, -style NAME, -reverse, ...),
// which the application object consumes itself: for looking at the arguments before it exists.
QStringList withoutQtArguments(const QStringList& args);

// The text --help prints.
QString startUsageText();

}  // namespace zyr::app
