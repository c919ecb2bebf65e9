// Collects the messages of the program's zyrgs.* diagnostic categories under given
// QT_LOGGING_RULES while it lives; the rules and the message handler are put back after.
#pragma once

#include <QLoggingCategory>
#include <QStringList>

#include <mutex>

namespace zyr::test {

class CategoryLog {
public:
    explicit CategoryLog(const QString& rules) {
        QLoggingCategory::setFilterRules(rules);
        current = this;
        previous_ = qInstallMessageHandler(&CategoryLog::handle);
    }
    ~CategoryLog() {
        qInstallMessageHandler(previous_);
        current = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines() {
        std::lock_guard lock(m_);
        return lines_;
    }
    bool has(const QString& category, const QString& start) {
        for (const QString& l : lines())
            if (l.startsWith(category + QLatin1String(": ") + start)) return true;
        return false;
    }

private:
    // Other messages go on to the handler that was there before (the suites' own checks).
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        if (!current || !category.startsWith(QLatin1String("zyrgs."))) {
            if (current && current->previous_) current->previous_(type, context, message);
            return;
        }
        std::lock_guard lock(current->m_);
        current->lines_ << category + QLatin1String(": ") + message;
    }
    static inline CategoryLog* current = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::mutex m_;
    QStringList lines_;
};

}  // namespace zyr::test
