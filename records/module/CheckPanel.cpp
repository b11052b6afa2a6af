// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckPanel.h"

#include "core/CardCheck.h"
#include "ui/CheckTablePainter.h"
#include "ui/SheetPrinter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace keisan::records {
namespace {

constexpr int kInset = 4;

QRectF tableArea(const QWidget& widget) { return QRectF(widget.rect()).adjusted(kInset, kInset, -kInset, -kInset); }

// The table, the cell picked outlined; a click on a cell picks it, elsewhere none.
class TableView final : public QWidget {
public:
    TableView(const CheckPanel& panel, std::function<void(std::optional<CheckCell>)> picked, QWidget* parent)
        : QWidget(parent), panel_(panel), picked_(std::move(picked)) {
        setObjectName(QStringLiteral("checkTable"));
        setAccessibleName(QStringLiteral("検定表"));
        setMinimumSize(320, 340);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        paintCheckTable(painter, tableArea(*this), panel_.stamps(), panel_.child());
        if (const std::optional<CheckCell> cell = panel_.picked()) {
            painter.setPen(QPen(QColor(30, 90, 220), 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(checkCellRect(tableArea(*this), *cell).adjusted(1, 1, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        for (const CheckCell cell : allCheckCells())
            if (checkCellRect(tableArea(*this), cell).contains(event->position())) return picked_(cell);
        picked_(std::nullopt);
    }

private:
    const CheckPanel& panel_;
    std::function<void(std::optional<CheckCell>)> picked_;
};

}  // namespace

CheckPanel::CheckPanel(RecordBook& book, QWidget* parent)
    : QGroupBox(QStringLiteral("九九けんてい（検定表）"), parent), book_(book) {
    setObjectName(QStringLiteral("checkPanel"));
    auto* layout = new QVBoxLayout(this);
    table_ = new TableView(
        *this, [this](std::optional<CheckCell> cell) { pick(cell); }, this);
    layout->addWidget(table_, 0, Qt::AlignLeft);
    auto* hint =
        new QLabel(QStringLiteral("はなまるをクリックしてえらぶと、消せます（もういちど けんていするとき）。"), this);
    hint->setWordWrap(true);
    hint->setMargin(2);
    layout->addWidget(hint);
    auto* row = new QHBoxLayout;
    takeBack_ = new QPushButton(QStringLiteral("はなまるを消す..."), this);
    takeBack_->setObjectName(QStringLiteral("takeBackStamp"));
    print_ = new QPushButton(QStringLiteral("検定表を印刷..."), this);
    print_->setObjectName(QStringLiteral("printCheckTable"));
    print_->setEnabled(false);
    connect(takeBack_, &QPushButton::clicked, this, &CheckPanel::askToTakeBack);
    connect(print_, &QPushButton::clicked, this, &CheckPanel::print);
    row->addWidget(takeBack_);
    row->addWidget(print_);
    row->addStretch(1);
    layout->addLayout(row);
    said_ = new QLabel(this);
    said_->setObjectName(QStringLiteral("checkSaid"));
    said_->setWordWrap(true);
    said_->setMargin(2);
    said_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(said_);
    pick(std::nullopt);
}

void CheckPanel::setServices(const ParentsServices& services) {
    printer_ = services.sheetPrinter;
    print_->setEnabled(printer_ && !child_.isEmpty());
}

void CheckPanel::showFor(const QString& child) {
    if (child != child_) {
        picked_.reset();
        said_->clear();
    }
    child_ = child;
    stamps_ = child.isEmpty() ? QList<CheckStamp>{} : book_.checkStamps(child);
    print_->setEnabled(printer_ && !child_.isEmpty());
    pick(picked_);
}

QRect CheckPanel::cellRect(CheckCell cell) const { return checkCellRect(tableArea(*table_), cell).toAlignedRect(); }

void CheckPanel::pick(std::optional<CheckCell> cell) {
    picked_ = cell;
    takeBack_->setEnabled(cell && stampOf(stamps_, *cell));
    table_->update();
}

void CheckPanel::askToTakeBack() {
    if (!picked_ || !stampOf(stamps_, *picked_) || !gate_) return;
    const CheckCell cell = *picked_;
    const QString child = child_;
    gate_(QStringLiteral("はなまるを消す"),
          QStringLiteral("%1さんの検定表から、「%2」のはなまるを消します。").arg(child, checkCellName(cell)),
          [this, child, cell] {
              const bool done = book_.takeBackStamp(child, cell);
              showFor(child);
              say(done ? QStringLiteral("「%1」のはなまるを消しました。もういちど けんていできます。")
                             .arg(checkCellName(cell))
                       : QStringLiteral("「%1」のはなまるを消せませんでした。").arg(checkCellName(cell)));
          });
}

void CheckPanel::print() {
    if (!printer_ || child_.isEmpty()) return;
    const QList<CheckStamp> stamps = stamps_;
    const QString child = child_;
    printer_->printPages(
        window(), QStringLiteral("九九けんてい"),
        [stamps, child](QPagedPaintDevice& device) { return paintCheckPages(device, stamps, child); },
        PrintRequest::Preview);
}

void CheckPanel::say(const QString& text) { said_->setText(text); }

}  // namespace keisan::records
