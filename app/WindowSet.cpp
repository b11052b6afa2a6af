#include "WindowSet.h"

#include "Design.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace keisan {

WindowSet::WindowSet(QString homePage, QObject* parent)
    : QObject(parent), homePage_(std::move(homePage)) {}

WindowSet::~WindowSet() {
    delete sheet_;
    delete studyTime_;
    for (const auto& b : std::as_const(browsers_)) delete b;
}

void WindowSet::registerSheet(Sheet sheet, Factory factory) {
    sheetFactories_[std::size_t(sheet)] = std::move(factory);
}

void WindowSet::registerStudyTime(Factory factory) {
    studyTimeFactory_ = std::move(factory);
}

void WindowSet::registerBrowser(BrowserFactory factory) {
    browserFactory_ = std::move(factory);
}

void WindowSet::start() {
    open(Sheet::TimesTable);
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
    open(to);
}

void WindowSet::openStudyTime() {
    if (!studyTime_) {
        if (!studyTimeFactory_) return;
        studyTime_ = studyTimeFactory_();
        studyTime_->installEventFilter(this);
    }
    studyTime_->show();
    studyTime_->raise();
}

void WindowSet::openBrowser() {
    if (!browserFactory_) return;
    browsers_.removeAll(nullptr);
    if (QWidget* w = browserFactory_(homePage_)) browsers_.append(w);
}

QList<QWidget*> WindowSet::browsers() const {
    QList<QWidget*> alive;
    for (const auto& b : browsers_) {
        if (b) alive.append(b);
    }
    return alive;
}

void WindowSet::quit() {
    ending_ = true;
    for (QWidget* w : browsers()) w->hide();
    if (studyTime_) studyTime_->hide();
    if (sheet_) sheet_->hide();
    Q_EMIT ended();
    QCoreApplication::exit(0);
}

bool WindowSet::eventFilter(QObject* watched, QEvent* event) {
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
            quit();
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace keisan
