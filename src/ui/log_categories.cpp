#include "ui/log_categories.h"

// Warnings and above by default: a user switches the rest on with QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcLink, "zyrgs.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcProtocol, "zyrgs.protocol", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCapture, "zyrgs.capture", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLog, "zyrgs.log", QtWarningMsg)
