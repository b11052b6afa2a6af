// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own dialogs as the program shows them: in Japanese, as the rest of the program
// speaks, and keeping nothing of what a parent did in them.

class QFileDialog;
class QString;
class QWidget;

namespace keisan {

// Installs Qt's Japanese translation of its dialogs' texts (qtbase_ja), once in the
// process, whichever part of the program asks first; says so once in the category
// keisan.ui when it is missing.
void speakJapaneseInQtDialogs();

// Qt's user settings, where its file dialog keeps the folders it showed, its side bar and
// its view (QtProject.conf, shared by every Qt program), go where no file can be made.
// Call before a file dialog is made: it reads them as it is made.
void keepQtSettingsNowhere();

// Qt's own file dialog, never the desktop's (which shows the bookmarks of other programs
// and adds the file to the desktop's list of recent files), made with Qt's settings
// nowhere and with no history.
QFileDialog* fileDialogKeepingNothing(QWidget* parent, const QString& caption, const QString& file,
                                      const QString& filter);

}  // namespace keisan
