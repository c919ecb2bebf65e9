// The program's diagnostic categories, for a log a user can send about a link problem. All
// are off by default below warnings; QT_LOGGING_RULES switches them on, for example
//
//   QT_LOGGING_RULES="zyrgs.*=true" zyrgs 2> zyrgs.log        everything
//   QT_LOGGING_RULES="zyrgs.link=true" zyrgs                   the links, each chunk in hex
//
//   zyrgs.link      links opened, closed and failed, each chunk received and sent, UDP peers
//   zyrgs.protocol  each frame the receive road accepts or rejects, bytes that start no frame
//   zyrgs.capture   raw-data captures started, ended and dropping
//   zyrgs.log       every line of the log pane, as it is shown there
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcProtocol)
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
Q_DECLARE_LOGGING_CATEGORY(lcLog)
