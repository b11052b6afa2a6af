// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of a child's graded sheets, newest first: when, which sheet, what filled it,
// the ○ of the rows answered, the time, and whether it was a correction; a sheet picked
// can be deleted (the window asks for the child's name first).

#include "records/RecordBook.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace keisan::records {

class SheetList final : public QDialog {
    Q_OBJECT

public:
    // As many of the latest sheets as a parent looks through.
    static constexpr int kShown = 500;

    SheetList(RecordBook& book, const QString& child, QWidget* parent);
    void reload();
    QTreeWidget* list() const { return list_; }

Q_SIGNALS:
    void deleteAsked(const SheetEntry& sheet);

private:
    RecordBook& book_;
    QString child_;
    QList<SheetEntry> sheets_;
    QTreeWidget* list_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace keisan::records
