// SPDX-License-Identifier: GPL-3.0-or-later
// The records module: the record file behind the RecordModule interface, and the
// parents' window over it.
#include "records/RecordModule.h"
#include "records/module/RecordFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace keisan::records {
namespace {

// The parents' window: recording on or off, and what is wrong, if anything.
class SettingsWindow final : public QWidget {
public:
    // The box shows what the book says, not what was clicked: after a toggle it is set from
    // book.recording() again, and the label takes the book's current problem. The handler holds
    // the book by reference, so the book has to outlive the window.
    SettingsWindow(RecordBook& book, QWidget* over) : QWidget(over, Qt::Window) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("おうちの人へ"));
        auto* layout = new QVBoxLayout(this);
        auto* on = new QCheckBox(QStringLiteral("記録をつける"), this);
        on->setObjectName(QStringLiteral("recording"));
        on->setChecked(book.recording());
        auto* problem = new QLabel(book.problem(), this);
        problem->setObjectName(QStringLiteral("problem"));
        problem->setWordWrap(true);
        layout->addWidget(on);
        layout->addWidget(problem);
        connect(on, &QCheckBox::toggled, this, [&book, on, problem](bool checked) {
            book.setRecording(checked);
            // If the book stays off after a click to on, this unticks the box, which emits toggled
            // once more with false. That inner call finds box and book agreeing, changes nothing,
            // and the chain ends.
            on->setChecked(book.recording());
            problem->setText(book.problem());
        });
    }
};

class RecordsPlugin final : public QObject, public RecordModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KEISAN_RECORD_MODULE_IID)
    Q_INTERFACES(keisan::records::RecordModule)

public:
    std::unique_ptr<RecordStore> openStore(const QString& file) override { return std::make_unique<RecordFile>(file); }

    void openParentsWindow(RecordBook& book, QWidget* over) override {
        if (window_) {
            window_->show();
            window_->raise();
            window_->activateWindow();
            return;
        }
        window_ = new SettingsWindow(book, over);
        window_->show();
    }

private:
    // Closing the window deletes it, and so does deleting its parent. The QPointer then turns
    // null, so the next openParentsWindow builds a new window instead of raising a deleted one.
    QPointer<QWidget> window_;
};

}  // namespace
}  // namespace keisan::records

#include "RecordsPlugin.moc"
