// main() for GoogleTest suites that need a Qt application object. Widget suites build this
// file with ZYRGS_GUI_TESTS defined to get a QApplication; the others get a QCoreApplication.
#include <gtest/gtest.h>

#include <QDir>

#include <QTemporaryDir>
#include <string>
#include <string_view>

#ifdef ZYRGS_GUI_TESTS
#include <QApplication>

#include <cstdio>

#include "ui/language.h"
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

// Qt's warnings that an object is used from a thread it does not belong to. Each is a fault of
// ours (a timer, a socket or a child made on the wrong thread) that Qt only reports: here it
// fails the running test.
constexpr std::string_view kThreadAffinityWarnings[] = {
    "Cannot create children for a parent that is in a different thread",
    "Timers cannot be started from another thread",
    "Timers cannot be stopped from another thread",
    "Timers can only be used with threads started with QThread",
    "Socket notifiers cannot be enabled or disabled from another thread",
    "Cannot move objects with a parent",
    "Current thread is not the object's thread",
    "Cannot send events to objects owned by a different thread",
};

QtMessageHandler previousHandler = nullptr;

void failOnThreadAffinityWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        const std::string text = message.toStdString();
        for (std::string_view w : kThreadAffinityWarnings)
            if (text.find(w) != std::string::npos) ADD_FAILURE() << "Qt thread-affinity warning: " << text;
    }
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // Listing the tests (CTest does it at build time) needs no application and no display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--gtest_list_tests") {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    // A private runtime folder keeps Qt quiet and keeps tests away from the real one.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    previousHandler = qInstallMessageHandler(failOnThreadAffinityWarning);
    TestApplication app(argc, argv);
#ifdef ZYRGS_GUI_TESTS
    // ZYRGS_TEST_LANG=en runs a widget suite in English (the window fit suite runs in both).
    if (qEnvironmentVariable("ZYRGS_TEST_LANG") == QLatin1String("en")) {
        QString error;
        if (!zyr::installTranslation(zyr::UiLanguage::English, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
