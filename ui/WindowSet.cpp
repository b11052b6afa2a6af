// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSet.h"

#include "ClickGuard.h"
#include "Placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTimer>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace keisan {

WindowSet::WindowSet(QString homePage, QObject* parent) : QObject(parent), homePage_(std::move(homePage)) {}

WindowSet::~WindowSet() {
    endBrowserProcesses();
    delete sheet_;
    delete studyTime_;
    for (const auto& b : std::as_const(browsers_)) delete b;
}

void WindowSet::registerSheet(Sheet sheet, Factory factory) {
    sheetFactories_[std::size_t(sheet)] = std::move(factory);
}

void WindowSet::registerStudyTime(Factory factory) { studyTimeFactory_ = std::move(factory); }

void WindowSet::registerBrowser(BrowserFactory factory) {
    browserFactory_ = std::move(factory);
    browserStarter_ = nullptr;
    browserShower_ = nullptr;
}

void WindowSet::registerBrowserProcess(BrowserProcessStarter starter, BrowserProcessShower shower) {
    browserStarter_ = std::move(starter);
    browserShower_ = std::move(shower);
    browserFactory_ = nullptr;
}

void WindowSet::start() {
    if (!clickGuard_) clickGuard_ = new ClickGuard(this);
    open(Sheet::TimesTable);
}

// The first paint of a sheet window pays costs that are the process's, not the
// window's: the image-format plugins that the style loads for a group-box frame, the
// font engines and glyphs of sizes not yet used, the style's cached bevels. Paid on a
// navigation click, they took the new window past one frame; paid here, one window per
// turn of the event loop while the child looks at the first window, they are not paid
// again. The rendering goes into an image of the screen's format, so that the caches
// filled are the ones the screen's painting uses.
void WindowSet::prepare(int next) {
    constexpr Sheet order[] = {Sheet::Multiplication, Sheet::Subtraction, Sheet::Addition, Sheet::Division};
    if (ending_) return;
    if (next >= int(std::size(order))) {
#ifdef __GLIBC__
        malloc_trim(0);  // the heap pages that the dropped windows used go back to the system
#endif
        return;
    }
    const Factory& make = sheetFactories_[std::size_t(order[next])];
    if (make) {
        std::unique_ptr<QWidget> w(make());
        const qreal ratio = w->devicePixelRatioF();
        QImage image((QSizeF(w->size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        w->render(&image);
    }
    QTimer::singleShot(0, this, [this, next] { prepare(next + 1); });
}

void WindowSet::open(Sheet sheet) {
    const Factory& make = sheetFactories_[std::size_t(sheet)];
    if (!make) return;
    QWidget* w = make();
    sheet_ = w;
    w->installEventFilter(this);
    placeCentred(w);
    w->show();
}

void WindowSet::navigate(QWidget* from, Sheet to) {
    // A window already left (hidden, its deletion pending) may still get the clicks
    // that were queued for it; they must not open a second sheet window.
    if (!from || from != sheet_) return;
    from->removeEventFilter(this);
    from->hide();
    from->deleteLater();  // the handler that asked is still running
    sheet_ = nullptr;
    if (clickGuard_) clickGuard_->arm();
    open(to);
}

namespace {

// A window manager that ignores the frame hints may have minimised it, and show() alone
// does not undo that; with no taskbar the child could not find it.
void showAgain(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
}

}  // namespace

void WindowSet::openStudyTime() {
    if (!studyTime_) {
        if (!studyTimeFactory_) return;
        studyTime_ = studyTimeFactory_();
        studyTime_->installEventFilter(this);
    }
    showAgain(studyTime_);
}

void WindowSet::registerPractice(PracticeWindow window, Factory factory) {
    practiceFactories_[static_cast<int>(window)] = std::move(factory);
}

void WindowSet::openPractice(PracticeWindow window) {
    QPointer<QWidget>& open = practice_[static_cast<int>(window)];
    if (!open) {
        const Factory& factory = practiceFactories_[static_cast<int>(window)];
        if (!factory) return;
        open = factory();
        if (!open) return;
    }
    showAgain(open);
    open->activateWindow();
}

void WindowSet::openBrowser() {
    if (browserStarter_) {
        // The process its press started (or tried to), or one started now.
        QProcess* process = std::exchange(pressStarted_, false) ? pressed_.data() : startBrowserProcess();
        pressed_ = nullptr;
        if (!process || process->state() == QProcess::NotRunning) return;
        browserProcesses_.append(process);
        browserShower_(process);
        return;
    }
    if (!browserFactory_) return;
    browsers_.removeAll(nullptr);
    if (QWidget* w = browserFactory_(homePage_)) browsers_.append(w);
}

void WindowSet::pressBrowser() {
    if (!browserStarter_ || pressStarted_ || ending_) return;
    pressStarted_ = true;
    pressed_ = startBrowserProcess();
}

void WindowSet::releaseBrowser() {
    // A click follows its release at once, in the same handling of the mouse release
    // (and of a key, or a click made by code); one that has not come by the next turn
    // of the event loop is not coming.
    QTimer::singleShot(0, this, [this, unseen = pressed_] {
        if (!pressStarted_ || pressed_ != unseen) return;  // clicked, or pressed again
        pressStarted_ = false;
        if (QProcess* process = std::exchange(pressed_, nullptr).data()) process->kill();
    });
}

// A browser process that has started, or nothing; it is dropped once it has ended (its
// window closed, or never shown) or failed to start.
QProcess* WindowSet::startBrowserProcess() {
    QProcess* process = browserStarter_(homePage_);
    if (!process) return nullptr;
    process->setParent(this);
    const auto gone = [this, process] {
        browserProcesses_.removeOne(process);
        process->deleteLater();
    };
    // A shown window whose process dies (a crash, the system out of memory, a kill) is
    // simply gone: the drill says nothing (it is the child's, and the next home-page
    // press opens a window as ever); the log gets one line.
    connect(process, &QProcess::finished, this, [this, process, gone](int status, QProcess::ExitStatus how) {
        if (browserProcesses_.contains(process) && (how == QProcess::CrashExit || status != 0))
            qWarning("a browser window's process ended unexpectedly (%s); its window is gone",
                     how == QProcess::CrashExit ? "killed" : qPrintable(QStringLiteral("status %1").arg(status)));
        gone();
    });
    connect(process, &QProcess::errorOccurred, this, [gone](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) gone();
    });
    if (process->state() == QProcess::NotRunning) {
        gone();
        return nullptr;
    }
    return process;
}

QList<QProcess*> WindowSet::browserProcesses() const { return browserProcesses_; }

// The browser processes go with the program, at once, with their windows (and the
// engine's processes under them, which end with their browser process).
void WindowSet::endBrowserProcesses() {
    QList<QProcess*> processes = std::exchange(browserProcesses_, {});
    if (QProcess* unseen = pressed_.data()) processes.append(unseen);
    pressed_ = nullptr;
    for (QProcess* process : processes) {
        process->disconnect(this);
        process->kill();
    }
    for (QProcess* process : processes) process->waitForFinished(1000);
}

QList<QWidget*> WindowSet::browsers() const {
    QList<QWidget*> alive;
    for (const auto& b : browsers_) {
        if (b) alive.append(b);
    }
    return alive;
}

bool WindowSet::quit(Asking asking) {
    if (!ending_ && asking == Asking::Check && mayEnd_ && !mayEnd_()) return false;
    ending_ = true;
    endBrowserProcesses();
    for (QWidget* w : browsers()) w->hide();
    if (studyTime_) studyTime_->hide();
    for (QWidget* w : practice_)
        if (w) w->hide();
    if (sheet_) sheet_->hide();
    Q_EMIT ended();
    QCoreApplication::exit(0);
    return true;
}

bool WindowSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == sheet_ && !prepared_) {
        prepared_ = true;
        QTimer::singleShot(0, this, [this] { prepare(0); });  // after this paint is on the screen
    }
    if (event->type() == QEvent::Close && !ending_) {
        if (watched == studyTime_) {
            // The study-time window is never closed: its start time must last.
            event->ignore();
            studyTime_->hide();
            return true;
        }
        if (watched == sheet_) {
            // A sheet window closed by the window manager ends the program, as its
            // quit button would; nothing is saved anyway.
            if (quit()) return false;
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace keisan
