// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace keisan::records {

SheetList::SheetList(RecordBook& book, const QString& child, QWidget* parent)
    : QDialog(parent), book_(book), child_(child) {
    setObjectName(QStringLiteral("sheetListDialog"));
    setWindowTitle(QStringLiteral("%1さんのシート").arg(child));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("sheets"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("シート"), QStringLiteral("出題"),
                            QStringLiteral("○"), QStringLiteral("秒"), QString()});
    layout->addWidget(list_, 1);
    auto* row = new QHBoxLayout;
    delete_ = new QPushButton(QStringLiteral("このシートを消す..."), this);
    delete_->setObjectName(QStringLiteral("deleteSheet"));
    delete_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("とじる"), this);
    close->setObjectName(QStringLiteral("closeSheets"));
    row->addWidget(delete_);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Only a sheet the parent picked.
    connect(list_, &QTreeWidget::itemSelectionChanged, delete_,
            [this] { delete_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (list_->selectedItems().isEmpty()) return;
        const int at = list_->indexOfTopLevelItem(list_->selectedItems().first());
        if (at >= 0 && at < sheets_.size()) emit deleteAsked(sheets_[at]);
    });
    reload();
    resize(list_->header()->length() + 60, 480);
}

void SheetList::reload() {
    sheets_ = book_.sheets(child_, kShown);
    list_->clear();
    for (const SheetEntry& s : std::as_const(sheets_)) {
        const QString time = s.milliseconds >= 0 ? QString::number(s.milliseconds / 1000.0, 'f', 1) : QString();
        auto* item =
            new QTreeWidgetItem(list_, {s.gradedAt.toString(QStringLiteral("yyyy-MM-dd H:mm")), sheetName(s.sheet),
                                        s.filledBy, QStringLiteral("%1/%2").arg(s.right).arg(s.rows), time,
                                        s.correction ? QStringLiteral("なおし") : QString()});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < list_->columnCount(); ++c) list_->resizeColumnToContents(c);
    list_->clearSelection();
    delete_->setEnabled(false);
}

}  // namespace keisan::records
