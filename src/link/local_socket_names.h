// Where the station and its companion programs (camera, route planner) put their local
// sockets, one rule for all of them. On Unix a socket is a file: in a folder other users can
// write to, another user could create the name first and receive what the station sends, or
// feed it forged reports. So the sockets live in a folder only this user can enter:
//   - the user's runtime folder (XDG_RUNTIME_DIR) when it is set, is a real folder (not a
//     symbolic link), belongs to the user and has no group or other access;
//   - otherwise "zyrgs-<uid>" in the temporary folder, created with mode 0700. An existing
//     one is used only when it is a real folder, belongs to the user and has mode 0700;
//     anything else is refused with the reason, and the link stays off.
// On Windows the names are named pipes, which the servers restrict to the user.
#pragma once

#include <QString>

class QLocalServer;

namespace zyr {

// How long a local-socket connect may take, for the camera and route links alike. A
// program on the same machine answers at once; only a busy or hung one takes longer.
inline constexpr int kLocalConnectTimeoutMs = 500;

struct PrivateSocketFolder {
    QString path;   // the folder, empty when refused
    QString error;  // why it was refused
    bool ok() const { return !path.isEmpty(); }
};

// The rule above with its inputs given: the runtime folder ("" when unset), the temporary
// folder and the user id the folders must belong to.
PrivateSocketFolder privateSocketFolder(const QString& runtimeDir, const QString& tempDir, unsigned uid);
// The rule for this process: XDG_RUNTIME_DIR, the temporary folder, the real user id.
PrivateSocketFolder privateSocketFolder();

// The full name of the socket `name`. A name holding a '/' is a path already and is kept as
// given; a bare name goes into the private folder. Empty when the private folder is refused
// (see localSocketProblem()).
QString localSocketPath(const QString& name);
// Why localSocketPath() gives nothing, or "".
QString localSocketProblem();

// How listening on a local socket went.
struct LocalListen {
    bool ok = false;
    bool inUse = false;  // a live server already answers on the name
    int error = 0;       // a QAbstractSocket::SocketError, 0 when ok
    QString reason;      // the system's text (empty when inUse: each program words that itself)
};
// Every local server of the station and its companions starts here. `server` listens on
// `name`, restricted to this user. An empty name (no private folder) is refused with
// localSocketProblem(). Listening with access options creates the socket under a private
// name and moves it into place, which would silently take the name from a live server: a
// name that answers within kLocalConnectTimeoutMs is left to its owner; a socket left behind
// by a program that ended does not answer and is replaced.
LocalListen listenLocal(QLocalServer& server, const QString& name);

}  // namespace zyr
