// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PDF's text read back as poppler's tools (pdftotext, pdfinfo, pdffonts) print it, and
// its words.

#include <QString>
#include <QStringList>

namespace keisan::support {

// What a poppler tool prints for the file, or nothing when it fails.
QString poppler(const QString& tool, const QStringList& arguments);
// The text of one page (from 1), as pdftotext reads it.
QString pageText(const QString& pdf, int page);
// The words of a text, in order.
QStringList tokens(const QString& text);
// The words sorted, as one line, a score ("/ 6") one word: a page's words compare
// whatever order the tool reads them in.
QString sortedTokens(const QString& text);

}  // namespace keisan::support
