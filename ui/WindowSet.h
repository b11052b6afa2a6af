// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The set of open windows. It owns the one open sheet window, the study-time window
// (created once, then only hidden and shown) and the browser windows, and carries out
// every open, close, navigation and quit. Windows are registered as factories, so a
// window asks for "the addition window" without knowing its class.

#include "core/Sheet.h"
#include "ui/PracticeKeeper.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QProcess;

namespace keisan {

class ClickGuard;

class WindowSet final : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;
    using BrowserFactory = std::function<QWidget*(const QString& startingAddress)>;
    // A browser process is started with its window built but unseen, and shows it when
    // told: the process may be started at the press of a home-page button and its window
    // shown at the click, so that the process starts while the button is held down.
    using BrowserProcessStarter = std::function<QProcess*(const QString& startingAddress)>;
    using BrowserProcessShower = std::function<void(QProcess*)>;

    explicit WindowSet(QString homePage, QObject* parent = nullptr);
    ~WindowSet() override;

    void registerSheet(Sheet sheet, Factory factory);
    void registerStudyTime(Factory factory);
    void registerPractice(PracticeWindow window, Factory factory);
    // A browser window is made in this process by a factory, or started in a process of
    // its own by a starter; the one registered last is used.
    void registerBrowser(BrowserFactory factory);
    void registerBrowserProcess(BrowserProcessStarter starter, BrowserProcessShower shower);

    // Opens the times-table window, the start-up window. Once it has been painted,
    // every other sheet window is built and rendered once, unseen, and dropped.
    void start();
    // Closes the sheet window `from` (after its handler returns) and opens `to` afresh;
    // nothing when `from` is not the open sheet window. The second click of a double
    // click that began in `from` does nothing in the windows it opened.
    void navigate(QWidget* from, Sheet to);
    // Creates the study-time window the first time; afterwards shows it again.
    void openStudyTime();
    // Creates the practice window the first time; afterwards shows it again, raised.
    // Nothing when none is registered.
    void openPractice(PracticeWindow window);
    // One more browser window at the home-page address; nothing when none can be made.
    void openBrowser();
    // A home-page button is pressed: the browser process that its click will show is
    // started now. A press that ends without a click (released off the button) ends that
    // process unseen, once the release has been handled.
    void pressBrowser();
    void releaseBrowser();
    // Ends the program at once, with every window, once the ending check (when set)
    // lets it; false when it does not. A signal's ending asks nothing.
    enum class Asking { Check, NoCheck };
    bool quit(Asking asking = Asking::Check);
    // Asked before 終わる or a closed sheet window ends the program.
    void setEndingCheck(std::function<bool()> mayEnd) { mayEnd_ = std::move(mayEnd); }

    QWidget* sheet() const { return sheet_; }
    QWidget* studyTime() const { return studyTime_; }
    QWidget* practice(PracticeWindow window) const { return practice_[static_cast<int>(window)]; }
    QList<QWidget*> browsers() const;
    // The browser processes still running, each with its one window.
    QList<QProcess*> browserProcesses() const;

Q_SIGNALS:
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(Sheet sheet);
    void prepare(int next);
    void endBrowserProcesses();
    QProcess* startBrowserProcess();

    QString homePage_;
    std::array<Factory, kSheetCount> sheetFactories_{};
    Factory studyTimeFactory_;
    std::array<Factory, 2> practiceFactories_{};
    BrowserFactory browserFactory_;
    BrowserProcessStarter browserStarter_;
    BrowserProcessShower browserShower_;
    bool pressStarted_ = false;   // a press has started a process for its click
    QPointer<QProcess> pressed_;  // that process, its window not yet shown
    QPointer<QWidget> sheet_;
    QPointer<QWidget> studyTime_;
    std::array<QPointer<QWidget>, 2> practice_{};
    QList<QPointer<QWidget>> browsers_;
    QList<QProcess*> browserProcesses_;  // children of the set
    ClickGuard* clickGuard_ = nullptr;
    bool ending_ = false;
    std::function<bool()> mayEnd_;
    bool prepared_ = false;
};

}  // namespace keisan
