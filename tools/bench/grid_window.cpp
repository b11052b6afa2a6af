// SPDX-License-Identifier: GPL-3.0-or-later
// The 百ます計算 window alone, for the benchmark to type into from outside through its X
// server: keisan-bench-grid <file>. Once shown it writes where each cell's and おわり's
// centres are on the screen; when a grid is finished, the time and each cell's own time
// the window took from the input events, so that they are compared with the times the
// keys were sent.
#include "hundredgrid/GridCell.h"
#include "hundredgrid/HundredGridWindow.h"
#include "ui/Look.h"
#include "ui/PracticeKeeper.h"
#include "ui/SheetPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {

class FileKeeper final : public keisan::PracticeKeeper {
public:
    explicit FileKeeper(QFile& file) : file_(file) {}
    QString practisingChild() const override { return QStringLiteral("こども"); }
    void kept(const keisan::PracticeRun& run) override {
        QByteArray line = "kept " + QByteArray::number(run.milliseconds) + ' ' + QByteArray::number(run.wrong);
        for (const keisan::SheetRow& row : run.answers) line += ' ' + QByteArray::number(row.milliseconds);
        file_.write(line + '\n');
        file_.flush();
    }
    qint64 bestTime(const QString&) const override { return -1; }
    QList<keisan::PracticeEntry> runs(const QString&) const override { return {}; }
    QList<keisan::CheckStamp> checkStamps() const override { return {}; }
    keisan::PracticeGoals goals() const override { return {}; }

private:
    QFile& file_;
};

class NoPaper final : public keisan::SheetPrinter {
public:
    void print(QWidget*, const keisan::PrintedSheet&, keisan::PrintRequest) override {}
    void printPages(QWidget*, const QString&, const keisan::PaintPages&, keisan::PrintRequest) override {}
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    keisan::setUpApplication();
    if (argc < 2) return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    FileKeeper keeper(file);
    NoPaper paper;
    keisan::hundredgrid::HundredGridWindow window(keeper, paper);
    window.show();
    QTimer::singleShot(300, &window, [&] {
        QByteArray places;
        const auto centre = [](const QWidget* w) { return w->mapToGlobal(w->rect().center()); };
        for (const keisan::hundredgrid::GridCell* cell : window.cells()) {
            const QPoint at = centre(cell);
            places += "cell " + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) + ' ' +
                      window.grid().answer(cell->index()).toLatin1() + '\n';
        }
        const QPoint finish = centre(window.button(QStringLiteral("おわり")));
        places += "finish " + QByteArray::number(finish.x()) + ' ' + QByteArray::number(finish.y()) + "\nready\n";
        file.write(places);
        file.flush();
    });
    return QApplication::exec();
}
