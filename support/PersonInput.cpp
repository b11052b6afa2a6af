// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonInput.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace keisan::support {

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted()) return false;
    return QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 10000) &&
           tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QStringList moveTo(QPoint at) {
    // No --sync: it waits for a motion that never comes when the pointer is there already;
    // the server takes the motion before the click all the same.
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

bool realClick(const QWidget* control) {
    return control && xdotool(moveTo(control->mapToGlobal(control->rect().center()))
                              << QStringLiteral("click") << QStringLiteral("1"));
}

bool pressAt(QWidget* widget, QPoint at, Qt::MouseButton button) {
    if (!widget) return false;
    if (onX())
        return xdotool(moveTo(widget->mapToGlobal(at))
                       << QStringLiteral("click")
                       << (button == Qt::RightButton ? QStringLiteral("3") : QStringLiteral("1")));
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, at));
    return true;
}

QPoint fillPoint(const QWidget* window) {
    for (int y = window->height() - 4; y > 0; y -= 6)
        for (int x = 4; x < window->width(); x += 6)
            if (!window->childAt(x, y)) return {x, y};
    return {};
}

bool press(QWidget* control, Qt::MouseButton button) {
    if (!control) return false;
    if (onX()) return pressAt(control, control->rect().center(), button);
    QTest::mouseClick(control, button);
    return true;
}

bool activate(QWidget* window) {
    if (!window) return false;
    if (!window->isVisible()) window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

QString xProperty(const QWidget* window, const char* atom) {
    if (!onX()) return {};
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                QStringList(window ? QStringList{QStringLiteral("-id"), QString::number(window->winId())}
                                   : QStringList{QStringLiteral("-root")})
                    << QLatin1String(atom));
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

QStringList loadedFiles(pid_t pid) {
    QFile maps(pid ? QStringLiteral("/proc/%1/maps").arg(pid) : QStringLiteral("/proc/self/maps"));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly)) return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = int(line.lastIndexOf('/'));
        if (slash < 0) continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash + 1));
        if (!files.contains(file)) files << file;
    }
    return files;
}

bool loaded(const QString& library, pid_t pid) {
    const QStringList files = loadedFiles(pid);
    return std::any_of(files.begin(), files.end(), [&library](const QString& f) { return f.contains(library); });
}

}  // namespace keisan::support
