// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "だれがするの？": asked at start when the record keeps two children or more, so that a
// sibling's sheets do not go into another child's record. A large button for each child,
// in the record's order and the sheets' face. A click on a name makes that child the
// current one and closes the window; Enter takes the current child, whose button has the
// focus; Escape or closing the window keeps the current child. The window closes at the
// click, and the click guard swallows the rest of a double or triple click wherever it
// lands. The window it was shown over gets the focus back.

#include "records/RecordBook.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace keisan {
class ClickGuard;
}

namespace keisan::records {

class ChildChooser final : public QDialog {
    Q_OBJECT

public:
    // Modal, deleted once closed. `guard` may be null, `over` too.
    ChildChooser(RecordBook& book, ClickGuard* guard, QWidget* over);

    // The button of a child of the record; null for any other name.
    QPushButton* buttonOf(const QString& child) const;

    void done(int result) override;

private:
    RecordBook& book_;
    ClickGuard* guard_;
    QPointer<QWidget> over_;
};

}  // namespace keisan::records
