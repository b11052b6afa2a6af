// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the browser window asks of a web view, and nothing more. The window talks only
// to this interface; the Qt WebEngine implementation lives in a module of its own
// (browser/module/), loaded by the browser process, so that the program itself never
// loads the engine.
// Every operation reports whether it could be done; a failing one changes nothing.

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace keisan::browser {

class WebView {
public:
    virtual ~WebView() = default;

    virtual QWidget* widget() = 0;

    virtual bool navigate(const QString& address) = 0;
    virtual bool goBack() = 0;
    virtual bool goForward() = 0;
    virtual bool refresh() = 0;
    virtual bool stop() = 0;
    virtual bool goHome() = 0;    // the view's own start page
    virtual bool goSearch() = 0;  // the view's own search page

    // Nothing when the view cannot tell.
    virtual std::optional<bool> busy() const = 0;
    virtual std::optional<QString> title() const = 0;    // of the current page
    virtual std::optional<QString> address() const = 0;  // full address of the current page

    // The window is closing: ends what the page shows of its own (its dialogs), and calls
    // done once the view may be deleted, which may be after the caller has returned.
    virtual void close(std::function<void()> done) { done(); }

    // Set by the window; the view calls them: navigationFinished when it has arrived at
    // an address, loadEnded when a load has ended (arrived, or its page process gone).
    std::function<void()> loadEnded;
    std::function<void(const QString& address)> navigationFinished;
};

// What the module offers: views as children of a window, which open local files only
// inside the folders given.
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    virtual std::unique_ptr<WebView> create(QWidget* parent, const QStringList& localFolders) = 0;
};

}  // namespace keisan::browser

#define KEISAN_WEB_VIEW_FACTORY_IID "org.keisan.WebViewFactory/1.1"
Q_DECLARE_INTERFACE(keisan::browser::WebViewFactory, KEISAN_WEB_VIEW_FACTORY_IID)
