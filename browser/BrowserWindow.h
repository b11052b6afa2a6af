// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser window: a toolbar, an address box with this window's history (newest
// first, each address once) and a web view. A 5 ms busy timer shows "作業中..." in the
// caption while a page loads and the page's title once it has. Every step that the
// view cannot carry out is skipped.

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QTimer;
class QToolBar;

namespace keisan::browser {

class WebView;

class BrowserWindow final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString StartingAddress READ startingAddress WRITE setStartingAddress)
public:
    // The window takes a view made for it (its widget a child of the window, or none).
    using ViewMaker = std::function<std::unique_ptr<WebView>(QWidget* parent)>;
    // What a toolbar button does.
    enum class Step { Back, Forward, Stop, Refresh, Home, Search };
    explicit BrowserWindow(const ViewMaker& makeView);
    ~BrowserWindow() override;

    QString startingAddress() const { return startingAddress_; }
    void setStartingAddress(const QString& address) { startingAddress_ = address; }

    // The Load step: shows the window and, with a starting address, goes there.
    void load();

    // Shows a word to the user over the web view (why the page went, say) until the
    // next navigation.
    void showNotice(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void busyTick();
    void listClick();
    void refused();
    void toolbarClick(Step step);
    void showEmptyCaptionEmpty();
    void layOut();
    void showTitle();
    void updateHistory();

    std::unique_ptr<WebView> view_;
    QString startingAddress_;
    bool closing_ = false;
    QToolBar* toolbar_ = nullptr;    // tbToolBar
    QWidget* panel_ = nullptr;       // picAddress
    QLabel* label_ = nullptr;        // lblAddress
    QComboBox* address_ = nullptr;   // cboAddress
    QWidget* viewWidget_ = nullptr;  // brwWebBrowser
    QLabel* notice_ = nullptr;       // over the view, while there is something to say
    QTimer* timer_ = nullptr;        // timTimer
};

}  // namespace keisan::browser
