#include "app/display_guard.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace velmic {

namespace {

// A message handler is a plain function, so what it passes messages on to
// is kept where it can reach it; only one guard exists at a time.
QtMessageHandler& previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void guardMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // While the application is made, the only fatal message is that no
        // platform plugin could open a display; its advice to reinstall the
        // program is beside the point.
        const QString sentence =
            noDisplaySentence(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"));
        std::fprintf(stderr, "%s\n", qPrintable(sentence));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (previousHandler() != nullptr) {
        previousHandler()(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

QString noDisplaySentence(const QString& x11Display, const QString& waylandDisplay) {
    if (x11Display.isEmpty() && waylandDisplay.isEmpty())
        return QStringLiteral(
            "velmic: the window cannot be shown: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).");
    return QStringLiteral("velmic: the window cannot be shown: no display could be opened.");
}

DisplayGuard::DisplayGuard() { previousHandler() = qInstallMessageHandler(guardMessages); }

DisplayGuard::~DisplayGuard() { qInstallMessageHandler(previousHandler()); }

}  // namespace velmic
