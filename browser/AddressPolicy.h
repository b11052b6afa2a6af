// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which addresses a browser window opens. The engine's browser part runs inside the
// program, and its internal pages (chrome:, view-source:, ...) include debugging pages
// that crash or hang it, taking the child's sheet with them. So the address box, the
// toolbar and the home-page buttons open only web addresses (http:, https:) and local
// files inside the folders given (the page for parents' own). Whatever leads a page
// elsewhere (a link, a redirect, a script, a form) is held to the same rule, so that no
// way leads where typing cannot (Qt's own resources under qrc:, say); a frame inside a
// page may also hold what a page makes of its own (about:blank, data:, blob:).

#include <QStringList>
#include <QUrl>

namespace keisan::browser {

class AddressPolicy {
public:
    explicit AddressPolicy(const QStringList& localFolders = {});

    // An address asked for by the user or the program.
    bool opens(const QUrl& url) const;
    // A navigation that a page or the server leads to (a link, a redirect, a script, a
    // form), of the page itself or of a frame inside it.
    bool follows(const QUrl& url, bool mainFrame = true) const;

    // The folder of a local page's address, the one place it may open other files.
    static QString folderOf(const QString& address);

private:
    bool inFolders(const QUrl& url) const;

    QStringList folders_;  // absolute, clean, without a closing "/"
};

}  // namespace keisan::browser
