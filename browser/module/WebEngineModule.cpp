// SPDX-License-Identifier: GPL-3.0-or-later
// The web view on Qt WebEngine, built as a module that the browser process loads for its
// window. Pages are held in an off-the-record profile (nothing is written to disk);
// downloads and pop-up windows that a page asks for are refused, and so is every file a
// page asks for (no file chooser); a local page reads no other local file. Nothing a
// page does may stop its window: its dialogs block nothing (PageDialogs), only the
// addresses of AddressPolicy are opened, whatever leads there, and a page whose script
// never yields can still be left.
#include "PageDialogs.h"
#include "browser/AddressPolicy.h"
#include "browser/ProcessTree.h"
#include "browser/WebView.h"
#include "ui/QtDialogs.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>
#include <csignal>

namespace keisan::browser {
namespace {

// A page whose navigations keep to the policy, whoever starts them, that gets no file
// from the disk, and whose alert(), confirm() and prompt() are its window's PageDialogs.
class EnginePage final : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile* profile, AddressPolicy policy, QObject* parent)
        : QWebEnginePage(profile, parent), policy_(std::move(policy)) {}

    const AddressPolicy& policy() const { return policy_; }
    PageDialogs& dialogs() { return dialogs_; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return policy_.follows(url, isMainFrame) && QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    // A child's browser offers no file chooser: a page's file input gets no file.
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

    void javaScriptAlert(const QUrl& origin, const QString& message) override { dialogs_.alert(origin, message); }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
        return dialogs_.confirm(origin, message);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override {
        return dialogs_.prompt(origin, message, defaultValue, result);
    }

private:
    AddressPolicy policy_;
    // The browser window: the page is a child of its view.
    PageDialogs dialogs_{[this]() -> QWidget* {
        const auto* view = qobject_cast<QWidget*>(parent());
        return view ? view->window() : nullptr;
    }};
};

// The view as a child's browser shows it: its context menu holds only 戻る, 進む, 再表示
// and コピー; local files dropped on it are refused (a file input would take them); and
// when its page process has ended, a message over the page says so.
class ChildsView final : public QWebEngineView {
public:
    explicit ChildsView(QWidget* parent) : QWebEngineView(parent) {
        ended_ = new QLabel(this);
        ended_->setObjectName(QStringLiteral("pageEnded"));
        ended_->setText(
            QStringLiteral("このページは表示できなくなりました。\n"
                           "「再表示」ボタンを押すと、もう一度表示します。"));
        ended_->setAlignment(Qt::AlignCenter);
        ended_->setWordWrap(true);
        ended_->setAutoFillBackground(true);
        ended_->hide();
    }

    // What the menu's 戻る, 進む and 再表示 ask for: the same as the toolbar's buttons.
    std::function<void(QWebEnginePage::WebAction)> act;

    void showEnded(bool shown) {
        ended_->setGeometry(rect());
        ended_->setVisible(shown);
        if (shown) ended_->raise();
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const auto add = [this, menu](const QString& text, QWebEnginePage::WebAction action, bool enabled) {
            QAction* item = menu->addAction(text);
            item->setEnabled(enabled);
            connect(item, &QAction::triggered, this, [this, action] {
                if (action == QWebEnginePage::Copy)
                    page()->triggerAction(action);
                else if (act)
                    act(action);
            });
        };
        const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
        add(QStringLiteral("戻る"), QWebEnginePage::Back, history()->canGoBack());
        add(QStringLiteral("進む"), QWebEnginePage::Forward, history()->canGoForward());
        add(QStringLiteral("再表示"), QWebEnginePage::Reload, true);
        menu->addSeparator();
        add(QStringLiteral("コピー"), QWebEnginePage::Copy, request && !request->selectedText().isEmpty());
        menu->popup(event->globalPos());
    }
    void resizeEvent(QResizeEvent* event) override {
        QWebEngineView::resizeEvent(event);
        ended_->setGeometry(rect());
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (carriesLocalFiles(event->mimeData()))
            event->ignore();
        else
            QWebEngineView::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (carriesLocalFiles(event->mimeData()))
            event->ignore();
        else
            QWebEngineView::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent* event) override {
        if (carriesLocalFiles(event->mimeData()))
            event->ignore();
        else
            QWebEngineView::dropEvent(event);
    }

private:
    static bool carriesLocalFiles(const QMimeData* data) {
        if (!data) return false;
        const QList<QUrl> urls = data->urls();
        return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    }

    QLabel* ended_ = nullptr;
};

// Loading is the engine's own state: from a navigation's start to its end, as
// loadingChanged reports it. A same-page navigation (another #fragment, an in-page link,
// back and forward between such addresses) starts no load and ends when the view's
// address changes; a page process that ends, ends its loading. Between a request of
// ours and the engine's first word on it, a few milliseconds, the view counts as busy;
// a request that the engine never answers stops counting after a second.
//
// Leaving a page (an address, 戻る, 進む, 再表示, ﾎｰﾑ, 検索) asks its page process first
// for a sign of life, a script in a world of our own that it runs between the page's
// tasks, within a few milliseconds. A page whose script never yields (for(;;){}, a
// loop of window.open or alert) cannot answer, and a navigation into that process would
// wait on it for ever: so a process that has not answered within kSignOfLife is ended,
// and the navigation goes on in a fresh one. Meanwhile the page's dialogs are held.
class EngineView final : public WebView {
public:
    EngineView(QWidget* parent, QWebEngineProfile* profile, const AddressPolicy& policy)
        : view_(new ChildsView(parent)) {
        page_ = new EnginePage(profile, policy, view_);
        view_->setPage(page_);
        view_->act = [this](QWebEnginePage::WebAction action) {
            switch (action) {
            case QWebEnginePage::Back: goBack(); break;
            case QWebEnginePage::Forward: goForward(); break;
            case QWebEnginePage::Reload: refresh(); break;
            default: break;
            }
        };
        QObject::connect(page_, &QWebEnginePage::loadingChanged, &context_, [this](const QWebEngineLoadingInfo& info) {
            requested_.invalidate();
            loading_ = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
            if (loading_) view_->showEnded(false);
            if (!loading_) arrived();
        });
        QObject::connect(page_, &QWebEnginePage::urlChanged, &context_, [this](const QUrl&) {
            requested_.invalidate();
            if (!loading_) arrived();  // a same-page navigation
        });
        QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, &context_, [this] { pageProcessEnded(); });
        // The page stays where it was: the window shows its address again.
        page_->dialogs().stayed = [this] {
            requested_.invalidate();
            arrived();
        };
    }
    ~EngineView() override {
        if (!view_) return;
        view_->act = nullptr;
        page_->dialogs().stayed = nullptr;
    }

    QWidget* widget() override { return view_; }

    bool navigate(const QString& address) override {
        const QUrl url = QUrl::fromUserInput(address);
        if (!view_ || !page_->policy().opens(url)) return false;
        leave([this, url] { view_->load(url); });
        return true;
    }
    bool goBack() override { return step(&QWebEngineHistory::canGoBack, &QWebEngineView::back); }
    bool goForward() override { return step(&QWebEngineHistory::canGoForward, &QWebEngineView::forward); }
    bool refresh() override {
        if (!view_) return false;
        leave([this] { view_->reload(); });
        return true;
    }
    bool stop() override {
        if (!view_) return false;
        leaving_ = nullptr;  // a navigation still waiting for the page's answer is not made
        view_->stop();
        return true;
    }
    bool goHome() override { return navigate(QStringLiteral(KEISAN_WEB_START_PAGE)); }
    bool goSearch() override { return navigate(QStringLiteral(KEISAN_WEB_SEARCH_PAGE)); }

    std::optional<bool> busy() const override {
        if (!view_) return std::nullopt;
        constexpr qint64 kUnanswered = 1000;  // ms
        return loading_ || (requested_.isValid() && requested_.elapsed() < kUnanswered);
    }
    std::optional<QString> title() const override {
        if (!view_) return std::nullopt;
        return view_->title();
    }
    std::optional<QString> address() const override {
        if (!view_) return std::nullopt;
        return view_->url().toString();
    }
    void close(std::function<void()> done) override {
        leaving_ = nullptr;
        if (view_)
            page_->dialogs().endDialogs(std::move(done));
        else
            done();
    }

private:
    static constexpr int kSignOfLife = 500;       // ms within which a page process answers
    static constexpr int kEndUnconfirmed = 1000;  // ms after which an ended process counts as ended

    void requested() { requested_.start(); }
    void arrived() {
        if (navigationFinished) navigationFinished(view_->url().toString());
        if (loadEnded) loadEnded();
    }
    bool step(bool (QWebEngineHistory::*can)() const, void (QWebEngineView::*operation)()) {
        if (!view_ || !(view_->history()->*can)()) return false;
        // The entry to go to, fixed now: a second step would go one further.
        const QWebEngineHistoryItem item =
            operation == &QWebEngineView::back ? view_->history()->backItem() : view_->history()->forwardItem();
        leave([this, item] { view_->history()->goToItem(item); });
        return true;
    }

    // Makes go, a navigation away from the page shown, once the page's process has
    // answered, or once it has been ended for not answering. A later navigation asked
    // for meanwhile takes the place of an earlier one.
    void leave(std::function<void()> go) {
        requested();
        leaving_ = std::move(go);
        if (asking_ != 0) return;
        const qint64 pid = page_->renderProcessPid();
        if (pid <= 0) {  // no page process (yet, or any more): nothing to wait for
            proceed();
            return;
        }
        const int question = asking_ = ++questions_;
        page_->dialogs().holdDialogs(true);
        const QPointer<QObject> alive(&context_);
        page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                             [this, alive, question](const QVariant&) {
                                 if (alive && asking_ == question) proceed();
                             });
        QTimer::singleShot(kSignOfLife, &context_, [this, question, pid] {
            if (asking_ == question) endPageProcess(pid);
        });
    }
    void proceed() {
        asking_ = 0;
        ending_ = false;
        page_->dialogs().holdDialogs(false);
        if (std::function<void()> go = std::exchange(leaving_, nullptr)) {
            requested();
            go();
        }
    }
    // The page process has not answered: unless it is gone already or the navigation
    // has been given up (中止), it is ended, and the navigation made once it has.
    void endPageProcess(qint64 pid) {
        if (!leaving_ || pid != page_->renderProcessPid() || !isEngineProcessOf(pid, getpid())) {
            proceed();
            return;
        }
        asking_ = -1;  // a late answer counts no more
        ending_ = true;
        ::kill(pid_t(pid), SIGKILL);
        QTimer::singleShot(kEndUnconfirmed, &context_, [this] {
            if (ending_) proceed();
        });
    }
    void pageProcessEnded() {
        requested_.invalidate();
        loading_ = false;
        page_->dialogs().dropDialogs();
        if (leaving_ && asking_ != 0) {
            // Ended by us, or on its own while a navigation waited for it: the navigation
            // goes on at once, in a fresh process.
            asking_ = -1;
            ending_ = true;
            QTimer::singleShot(0, &context_, [this] {
                if (ending_) proceed();
            });
            return;
        }
        asking_ = 0;
        ending_ = false;
        page_->dialogs().holdDialogs(false);
        view_->showEnded(true);
        if (loadEnded) loadEnded();
    }

    QObject context_;  // of every connection and timer: none outlives the view's object
    QPointer<ChildsView> view_;
    EnginePage* page_ = nullptr;  // the view's child
    bool loading_ = false;
    QElapsedTimer requested_;
    std::function<void()> leaving_;  // the navigation waiting for the page process
    int questions_ = 0;
    int asking_ = 0;  // the question waiting for an answer; 0 for none, -1 while ending
    bool ending_ = false;
};

class WebEngineModule final : public QObject, public WebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KEISAN_WEB_VIEW_FACTORY_IID)
    Q_INTERFACES(keisan::browser::WebViewFactory)
public:
    std::unique_ptr<WebView> create(QWidget* parent, const QStringList& localFolders) override {
        if (!profile_) {
            // Chromium will not start as root with its sandbox; any other user keeps it.
            if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            profile_ = new QWebEngineProfile(this);  // no storage name: off the record
            profile_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
            // Every new window a page asks for is refused: it asks for none.
            profile_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
            // A page's colour input opens Qt's colour dialog.
            speakJapaneseInQtDialogs();
            connect(profile_, &QWebEngineProfile::downloadRequested, this,
                    [](QWebEngineDownloadRequest* download) { download->cancel(); });
        }
        return std::make_unique<EngineView>(parent, profile_, AddressPolicy(localFolders));
    }

private:
    QWebEngineProfile* profile_ = nullptr;
};

}  // namespace
}  // namespace keisan::browser

#include "WebEngineModule.moc"
