// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every test program shares: a main that runs on the offscreen platform unless
// another one is set, a clock moved by hand, a sound that only counts, and lookup of
// controls by their design names.

#include "core/Clock.h"
#include "ui/AlertSound.h"
#include "ui/Look.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace keisan::test {

class ManualClock final : public studytime::Clock {
public:
    QTime now() const override { return time; }
    void advance(int seconds) { time = time.addSecs(seconds); }
    QTime time{9, 30, 0};
};

class CountingSound final : public AlertSound {
public:
    void play() override { ++count; }
    int count = 0;
};

template <typename T = QWidget>
T* control(const QWidget* window, const QString& name) {
    T* w = window ? window->findChild<T*>(name) : nullptr;
    if (!w) qWarning("no control %s", qPrintable(name));
    return w;
}

inline QString indexed(const char* base, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i); }

inline QRect twipsRect(int x, int y, int w, int h) { return QRect(twips(x), twips(y), twips(w), twips(h)); }

// A property of a window (of the root window, for none) as the X server holds it
// (xprop's line for it); empty off X11.
inline QString xProperty(const QWidget* window, const char* atom) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                QStringList(window ? QStringList{QStringLiteral("-id"), QString::number(window->winId())}
                                   : QStringList{QStringLiteral("-root")})
                    << QLatin1String(atom));
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

// Runs xdotool, which sends input through the X server as a person's mouse and keys
// give it, while the program goes on taking events; true when it did what it was told.
inline bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted()) return false;
    return QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 10000) &&
           tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}
inline QStringList moveTo(QPoint at) {
    // No --sync: it waits for a motion that never comes when the pointer is there already;
    // the server takes the motion before the click all the same.
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}
// A left click at the middle of a control, through the X server.
inline bool realClick(const QWidget* control) {
    return control && xdotool(moveTo(control->mapToGlobal(control->rect().center()))
                              << QStringLiteral("click") << QStringLiteral("1"));
}

// Shows a window (when it is not shown) and makes it the active one, so that clicks
// and keys reach it as a user's would.
inline bool activate(QWidget* window) {
    if (!window) return false;
    if (!window->isVisible()) window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Where a box without the focus shows its text from: its picture against those of a
// plain line edit of the same window, font, colours, alignment and size, unseen, holding
// the same text, scrolled to the start (its caret there) and to the end. "start" or
// "end" when the box looks like one of them, else a note of what it looks like.
inline QString shownFrom(QLineEdit* box) {
    const auto picture = [box](bool start) {
        QLineEdit plain(box->text(), box->window());
        plain.setFont(box->font());
        plain.setPalette(box->palette());
        plain.setAlignment(box->alignment());
        plain.resize(box->size());
        plain.setCursorPosition(start ? 0 : int(plain.text().size()));
        return plain.grab().toImage();
    };
    const QImage shown = box->grab().toImage(), start = picture(true), end = picture(false);
    if (start == end) return QStringLiteral("the whole text, which fits");
    if (shown == start) return QStringLiteral("start");
    if (shown == end) return QStringLiteral("end");
    return QStringLiteral("neither start nor end");
}

}  // namespace keisan::test

#define KEISAN_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char* argv[]) {                                                               \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv);                                                                \
        keisan::setUpApplication();                                                                  \
        TestObject tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                        \
    }
