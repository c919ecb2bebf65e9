#include "start_options.h"

namespace zyr::app {

StartOptions parseStartOptions(const QStringList& args, const QString& envDataDir) {
    StartOptions o;
    o.dataDir = envDataDir;
    o.fast = !args.isEmpty() && args.first() == QLatin1String("-fast");
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--demo")) {
            o.demo = true;
        } else if (a == QLatin1String("--data-dir")) {
            if (i + 1 < args.size()) o.dataDir = args[++i];
            else o.problem = QStringLiteral("--data-dir needs a folder");
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            o.dataDir = a.mid(11);
        } else if (a == QLatin1String("--replay")) {
            if (i + 1 < args.size()) o.replayFile = args[++i];
            else o.problem = QStringLiteral("--replay needs a capture file");
        } else if (a.startsWith(QLatin1String("--replay="))) {
            o.replayFile = a.mid(9);
        }
    }
    return o;
}

}  // namespace zyr::app
