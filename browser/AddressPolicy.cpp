// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddressPolicy.h"

#include <QDir>
#include <QFileInfo>

namespace keisan::browser {
namespace {

// A local file's path as the file system resolves it: links and ".." followed.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    // Empty for a path that does not exist; the fallback then folds ".." by text alone, so a
    // missing file still gets an absolute path to compare.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

AddressPolicy::AddressPolicy(const QStringList& localFolders) {
    for (const QString& folder : localFolders)
        if (!folder.isEmpty()) folders_ << resolved(folder);
}

QString AddressPolicy::folderOf(const QString& address) {
    const QUrl url(address);
    // Empty for an address that is not local, which the constructor leaves out of the folders.
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).absolutePath() : QString();
}

bool AddressPolicy::inFolders(const QUrl& url) const {
    // A file: address that names a host is refused even when its path lies in a folder.
    if (!url.isLocalFile() || !url.host().isEmpty()) return false;
    const QString path = resolved(url.toLocalFile());
    // The added slash keeps /a/docs from matching /a/docs2/x.
    for (const QString& folder : folders_)
        if (path == folder || path.startsWith(folder + u'/')) return true;
    return false;
}

bool AddressPolicy::opens(const QUrl& url) const {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    return scheme == QLatin1String("file") && inFolders(url);
}

bool AddressPolicy::follows(const QUrl& url, bool mainFrame) const {
    if (opens(url)) return true;
    // The page itself gets no more than opens() allows; the schemes below serve frames only.
    if (mainFrame) return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("about") || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

}  // namespace keisan::browser
