#include "route/route_launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include "ui/install_paths.h"
#include "ui/language.h"

namespace zyr::route {

QString plannerProgram(const QString& appFolder) {
    return companionProgram(QString::fromLatin1(kPlannerProgram), appFolder);
}

qint64 startRoutePlanner(const std::function<void(const QString&)>& log, const QString& program) {
    if (program.isEmpty()) {
        log(QCoreApplication::translate("RouteLauncher", "未找到航线规划程序 %1（已查找：%2）")
                .arg(QString::fromLatin1(kPlannerProgram), companionFolders().join(QStringLiteral("; "))));
        return 0;
    }
    qint64 pid = 0;
    QProcess process;
    process.setProgram(program);
    // The planner speaks the station's language.
    process.setArguments({QStringLiteral("--lang"), languageCode(currentLanguage())});
    if (!process.startDetached(&pid)) {
        log(QCoreApplication::translate("RouteLauncher", "航线规划程序无法启动：%1").arg(program));
        return 0;
    }
    return pid;
}

}  // namespace zyr::route
