// The program-settings page bound to what it sets: the link settings and device lists of
// the link manager, the receive road's switches, the shell's switches that pages follow,
// "记录原始数据", the replay group, the version button and labels, and the document buttons.
// The main window makes one when it docks the page.
#pragma once

#include <QObject>
#include <QString>

namespace zyr {
class CommandSender;
class LinkManager;
class Station;
struct LinkSettings;
}  // namespace zyr
namespace zyr::docs {
class DocumentOpener;
}
class ProgramSettingsPage;
class ShellEvents;
class ShellSwitches;
class StationEvents;
class QWidget;

class SettingsBinding : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ProgramSettingsPage& page;
        zyr::LinkManager& link;
        zyr::CommandSender& commands;
        zyr::Station& station;
        StationEvents& events;
        ShellEvents& shell;
        ShellSwitches& switches;
        zyr::docs::DocumentOpener& documents;
        QString dataDir;  // with a trailing separator
        QWidget* window;  // parent of the notice window
    };
    // Wires every control of the page, then fills the device lists.
    SettingsBinding(const Parts& parts, QObject* parent = nullptr);

    // The link settings as the page shows them.
    zyr::LinkSettings linkSettings() const;
    // The link button: the page's settings apply to an opening (not to a close).
    void btn_linkClick();
    // Plays the capture `file` as the link ("回放"), closing an open link first.
    void startReplay(const QString& file);

private:
    Parts p_;
};
