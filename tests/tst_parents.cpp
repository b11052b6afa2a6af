// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' window over a record book that holds made-up summaries: its controls do
// what they say when clicked and typed into (keys go to whatever has the focus after the
// click), deleting takes the child's name typed (in either width), the CSV dialog shows and keeps
// nothing of other programs, the record's problem is said at the top, and every text of
// the window and of its drawings is whole inside its frame or cell at desktop fonts of
// 10, 11 and 14 points, with no record, a year's and ten years'. "だれがするの？" takes the
// child clicked, or keeps the current one, and gives the focus back. The child's practice
// against the clock is graphed with its best and goal, the goals are kept as the parent
// sets them, and a fact right but slow has a look of its own in the maps.
#include "TestSupport.h"
#include "records/module/CalendarView.h"
#include "records/module/CheckPanel.h"
#include "records/module/ChildChooser.h"
#include "records/module/FactMapView.h"
#include "records/module/ParentsWindow.h"
#include "records/module/PracticeGraph.h"
#include "records/module/PracticePanel.h"
#include "records/module/ProblemText.h"
#include "records/module/ReportPage.h"
#include "records/module/SampleSummaries.h"
#include "records/module/SheetGraph.h"
#include "records/module/SheetList.h"
#include "support/ParentsDriver.h"
#include "support/PdfText.h"
#include "ui/CheckTablePainter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>

using namespace keisan;
using namespace keisan::records;
using namespace keisan::test;

Q_DECLARE_METATYPE(keisan::records::SampleRecord)
Q_DECLARE_METATYPE(keisan::records::FactState)
Q_DECLARE_METATYPE(keisan::records::PracticeSeries)

namespace {

const QDate kToday(2026, 12, 24);

template <typename T>
T* shown(const char* name = nullptr) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* t = qobject_cast<T*>(w);
        if (t && t->isVisible() && (!name || t->objectName() == QLatin1String(name))) return t;
    }
    return nullptr;
}

int distance(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Whether the image holds anything but the fill on the ring `inset` pixels inside the rect.
bool inkOnRing(const QImage& image, QRectF rect, double inset, QRgb fill) {
    const qreal ratio = image.devicePixelRatio();
    const QRect ring = QRectF(rect.topLeft() * ratio, rect.size() * ratio)
                           .adjusted(inset * ratio, inset * ratio, -inset * ratio, -inset * ratio)
                           .toAlignedRect()
                           .adjusted(0, 0, -1, -1);
    for (int x = ring.left(); x <= ring.right(); ++x)
        for (int y : {ring.top(), ring.bottom()})
            if (distance(image.pixel(x, y), fill) > 60) return true;
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        for (int x : {ring.left(), ring.right()})
            if (distance(image.pixel(x, y), fill) > 60) return true;
    return false;
}

// What is wrong with how a label or a button draws its text: ink in the column or row
// just inside its frame, or more lines than it may take.
QString cutInk(QWidget* control, int inset, QPalette::ColorRole fillRole, QPalette::ColorRole textRole, int lines = 1) {
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QRgb fill = control->palette().color(fillRole).rgb();
    const int threshold = std::max(48, distance(control->palette().color(textRole).rgb(), fill) / 3);
    const int first = int(inset * ratio), lastX = image.width() - 1 - first, lastY = image.height() - 1 - first;
    int top = image.height(), bottom = -1;
    bool edge = false;
    for (int y = first; y <= lastY; ++y) {
        for (int x = first; x <= lastX; ++x) {
            if (distance(image.pixel(x, y), fill) <= threshold) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            edge = edge || x == first || x == lastX || y == first || y == lastY;
        }
    }
    const QString text = control->property("text").toString();
    if (bottom < 0) return text + QStringLiteral(": no ink");
    if (edge) return text + QStringLiteral(": ink at the edge");
    if ((bottom - top + 1) / ratio > lines * QFontMetrics(control->font()).height() + 1)
        return text + QStringLiteral(": more than %1 line(s)").arg(lines);
    return {};
}

// A child's practice: an older たし算 百ます grid and the current one (tried once before the
// older one, and twice on its first day), a ひき算 百ます, a たし算 十ます, a run with no time, and two stacks of
// cards.
QList<PracticeEntry> somePractice() {
    QList<PracticeEntry> runs;
    const auto add = [&runs](PracticeKind kind, Sheet sheet, int size, const char* set, const char* name, int day,
                             int hour, qint64 seconds) {
        runs.append({.id = runs.size() + 1,
                     .at = QDateTime(QDate(2026, 12, day), QTime(hour, 0)),
                     .kind = kind,
                     .sheet = sheet,
                     .set = QString::fromLatin1(set),
                     .setName = QString::fromUtf8(name),
                     .size = size,
                     .milliseconds = seconds < 0 ? -1 : seconds * 1000,
                     .wrong = 0,
                     .answers = size,
                     .oral = false,
                     .check = std::nullopt,
                     .passed = false});
    };
    const PracticeKind grid = PracticeKind::Grid, cards = PracticeKind::Cards;
    add(grid, Sheet::Addition, 100, "a100-2", "たし算 百ます", 1, 9, 160);  // the grid, once before
    add(grid, Sheet::Addition, 100, "a100-1", "たし算 百ます", 1, 17, 150);
    add(grid, Sheet::Addition, 100, "a100-1", "たし算 百ます", 2, 17, 140);
    add(grid, Sheet::Addition, 100, "a100-1", "たし算 百ます", 3, 17, 130);
    add(cards, Sheet::TimesTable, 9, "dan7", "7の段 さがり", 10, 18, 40);
    add(cards, Sheet::TimesTable, 81, "bara", "九九 バラ", 11, 18, 200);
    add(cards, Sheet::TimesTable, 9, "dan7", "7の段 さがり", 12, 18, 30);
    add(grid, Sheet::Addition, 100, "a100-2", "たし算 百ます", 15, 17, 125);
    add(grid, Sheet::Addition, 100, "a100-2", "たし算 百ます", 15, 18, 120);
    add(grid, Sheet::Subtraction, 100, "s100-1", "ひき算 百ます", 16, 17, 100);
    add(grid, Sheet::Addition, 10, "a10-1", "たし算 十ます", 16, 18, 14);
    add(grid, Sheet::Addition, 100, "a100-2", "たし算 百ます", 16, 19, -1);
    add(grid, Sheet::Addition, 100, "a100-2", "たし算 百ます", 17, 17, 118);
    return runs;
}

QList<PracticeDot> dots(const QList<std::pair<int, qint64>>& days) {
    QList<PracticeDot> list;
    for (const auto& [day, seconds] : days) list.append({QDate(2026, 12, day), seconds * 1000});
    return list;
}

// A control of the window's drawings scrolled into sight, as a parent scrolls to it.
void scrollTo(QWidget* control) {
    // Where the layouts put it after what was shown last, and after what the scroll
    // brings into view has been painted (the practice part reads the record then): a
    // parent clicks once the window has settled.
    QPoint was;
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(control);
                break;
            }
        }
        QTest::qWait(20);
        const QPoint now = control->mapToGlobal(QPoint());
        if (round > 0 && now == was) break;
        was = now;
    }
}

// The wheel turned up a notch over a control: through the X server on X, as Qt's own
// event to the control elsewhere (where it goes no further).
void wheelUpOver(QWidget* control) {
    const QPoint centre = control->rect().center();
    if (onX()) {
        QVERIFY(xdotool(moveTo(control->mapToGlobal(centre)) << QStringLiteral("click") << QStringLiteral("4")));
    } else {
        QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(control, &wheel);
    }
    QCoreApplication::processEvents();
}

// A choice from a combo box as a parent makes it: a click on the box, then on the item.
void choose(QComboBox* box, int row) {
    scrollTo(box);
    click(box);
    QTRY_VERIFY(box->view()->isVisible());
    QAbstractItemView* list = box->view();
    // A person reads the list before the second click; one at once would end the first.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    clickAt(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
    QTRY_VERIFY(!list->isVisible());
}

// A time typed into a time box, with the box's own focus after a click, and Enter.
void typeTime(QSpinBox* box, const QString& text) {
    scrollTo(box);
    click(box);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

}  // namespace

class ParentsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void recordingTurnsOnAndOff();
    void comingBackReadsTheRecordAgain();
    void childrenAreAddedRenamedAndPicked();
    void deletingTakesTheNameTyped_data();
    void deletingTakesTheNameTyped();
    void sheetsListedAndDeleted();
    void checkTableTakesAStampBack();
    void csvGoesWhereTheParentSays();
    void csvThatFailsSaysWhy();
    void problemIsSaidAtTheTop();
    void emptyOnlyWhenTheRecordWasRead_data();
    void emptyOnlyWhenTheRecordWasRead();
    void printHandsOverTheSummary();
    void practiceGraphs_data();
    void practiceGraphs();
    void practiceShownForTheChild();
    void goalsAreKept();
    void practiceWindowsOpen();
    void slowFactsAreMarked_data();
    void slowFactsAreMarked();
    void statesDifferWithoutColour();
    void mapsShowTheRecord();
    void calendarWeeksStartOnMonday_data();
    void calendarWeeksStartOnMonday();
    void textsAreWhole_data();
    void textsAreWhole();
    void reportStaysOnItsPage_data();
    void reportStaysOnItsPage();
    void chooserAsksWhoPractises_data();
    void chooserAsksWhoPractises();

private:
    void open(SampleRecord record);
    std::unique_ptr<SampleBook> book;
    std::unique_ptr<ParentsWindow> window;
    QFont desktopFont;
};

void ParentsTest::init() {
    desktopFont = QApplication::font();
    open(SampleRecord::OneYear);
}

void ParentsTest::cleanup() {
    window.reset();
    book.reset();
    QApplication::setFont(desktopFont);
}

void ParentsTest::open(SampleRecord record) {
    window.reset();
    book = std::make_unique<SampleBook>(record);
    window = std::make_unique<ParentsWindow>(*book);
    window->setToday(kToday);
    QVERIFY(activate(window.get()));
}

void ParentsTest::recordingTurnsOnAndOff() {
    auto* box = control<QCheckBox>(window.get(), QStringLiteral("recording"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("記録をつける"));
    QVERIFY(!box->isChecked());
    clickAt(box, QPoint(box->height() / 2, box->height() / 2));  // on the box, where a parent clicks
    QVERIFY(book->recording());
    QVERIFY(box->isChecked());
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!book->recording());
    QVERIFY(!box->isChecked());
}

// What another window changed in the record meanwhile shows when the parent comes back.
void ParentsTest::comingBackReadsTheRecordAgain() {
    auto* box = control<QCheckBox>(window.get(), QStringLiteral("recording"));
    QVERIFY(box && !box->isChecked());
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    QVERIFY(activate(&elsewhere));
    QTRY_VERIFY(!window->isActiveWindow());
    book->setRecording(true);
    QVERIFY(!box->isChecked());
    QVERIFY(activate(window.get()));
    QTRY_VERIFY(box->isChecked());
}

void ParentsTest::childrenAreAddedRenamedAndPicked() {
    auto* list = control<QListWidget>(window.get(), QStringLiteral("children"));
    auto* name = control<QLineEdit>(window.get(), QStringLiteral("childName"));
    auto* add = control<QPushButton>(window.get(), QStringLiteral("addChild"));
    auto* rename = control<QPushButton>(window.get(), QStringLiteral("renameChild"));
    QVERIFY(list && name && add && rename);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("こども"));

    typeInto(name, QStringLiteral("はなこ"));
    click(add);
    QCOMPARE(book->children(), (QStringList{QStringLiteral("こども"), QStringLiteral("はなこ")}));
    QCOMPARE(list->count(), 2);
    QVERIFY(name->text().isEmpty());
    QCOMPARE(book->currentChild(), QStringLiteral("こども"));  // adding picks nobody

    // A name taken, and none at all, add nobody.
    typeInto(name, QStringLiteral("はなこ"));
    click(add);
    QCOMPARE(book->children().size(), 2);
    QVERIFY(control<QLabel>(window.get(), QStringLiteral("said"))->text().contains(QStringLiteral("もうあります")));
    typeInto(name, QStringLiteral("   "));
    click(add);
    QCOMPARE(book->children().size(), 2);

    // Enter in the name box adds too. Before any record, the parent is told that names
    // are kept once recording is on.
    book->keeps = false;
    typeInto(name, QStringLiteral("taro"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(book->children().size(), 3);
    QVERIFY(control<QLabel>(window.get(), QStringLiteral("said"))->text().contains(QStringLiteral("記録をつける")));
    book->keeps = true;

    // A click on a name makes that child the current one, and the summary is theirs.
    clickAt(list->viewport(), list->visualItemRect(list->item(1)).center());
    QCOMPARE(book->currentChild(), QStringLiteral("はなこ"));
    QCOMPARE(window->summary().child, QStringLiteral("はなこ"));
    QCOMPARE(window->summary().sheetsEver, 0);
    // The arrow keys, given to the list that has the focus, pick too.
    QCOMPARE(QApplication::focusWidget(), list->viewport()->parentWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(book->currentChild(), QStringLiteral("こども"));
    QVERIFY(window->summary().sheetsEver > 0);

    typeInto(name, QStringLiteral("いちろう"));
    click(rename);
    QCOMPARE(book->children(),
             (QStringList{QStringLiteral("いちろう"), QStringLiteral("はなこ"), QStringLiteral("taro")}));
    QCOMPARE(book->currentChild(), QStringLiteral("いちろう"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("いちろう"));
    QCOMPARE(window->summary().child, QStringLiteral("いちろう"));
    // Renaming to a name taken changes nothing.
    typeInto(name, QStringLiteral("taro"));
    click(rename);
    QCOMPARE(book->currentChild(), QStringLiteral("いちろう"));
}

// The child's name as stored, and as the parent types it: full-width and half-width
// forms of the same letters are the same name.
void ParentsTest::deletingTakesTheNameTyped_data() {
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("deletes");
    const QString kodomo = QStringLiteral("こども");
    QTest::newRow("nothing typed") << kodomo << QString() << false;
    QTest::newRow("a part of the name") << kodomo << QStringLiteral("こど") << false;
    QTest::newRow("the name and more") << kodomo << QStringLiteral("こどもx") << false;
    QTest::newRow("keys a child hits") << kodomo << QStringLiteral("asdf") << false;
    QTest::newRow("the name") << kodomo << kodomo << true;
    QTest::newRow("spaces round the name") << kodomo << QStringLiteral(" こども　") << true;
    const QString fullWidth = QStringLiteral("ゆい（2年）"), halfWidth = QStringLiteral("ゆい(2年)");
    QTest::newRow("half-width parentheses") << fullWidth << halfWidth << true;
    QTest::newRow("full-width parentheses") << halfWidth << fullWidth << true;
    QTest::newRow("a full-width digit") << halfWidth << QStringLiteral("ゆい(２年)") << true;
    QTest::newRow("another year") << fullWidth << QStringLiteral("ゆい(3年)") << false;
    QTest::newRow("half-width letters") << QStringLiteral("Ｙｕｉ") << QStringLiteral("Yui") << true;
    QTest::newRow("full-width letters") << QStringLiteral("Yui") << QStringLiteral("Ｙｕｉ") << true;
    QTest::newRow("small letters") << QStringLiteral("Yui") << QStringLiteral("yui") << false;
    QTest::newRow("half-width katakana") << QStringLiteral("ユイ") << QStringLiteral("ﾕｲ") << true;
    QTest::newRow("katakana for hiragana") << QStringLiteral("ゆい") << QStringLiteral("ユイ") << false;
}

void ParentsTest::deletingTakesTheNameTyped() {
    QFETCH(QString, child);
    QFETCH(QString, typed);
    QFETCH(bool, deletes);
    if (child != book->currentChild()) {
        QVERIFY(book->renameChild(book->currentChild(), child));
        window->refresh();
    }
    QPushButton* remove = deleteButton(*window);
    QVERIFY(remove);
    QCOMPARE(remove->text(), QStringLiteral("記録を消す"));
    // Clicks, keys and Enter do nothing before the name is there.
    QDialog* dialog = askToDelete(*window);
    QVERIFY(dialog && dialog->isVisible());
    QLineEdit* box = confirmName(dialog);
    QPushButton* confirm = confirmDelete(dialog);
    QVERIFY(box && confirm);
    QVERIFY(!confirm->isEnabled());
    click(confirm);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(book->deleted.isEmpty());
    if (!typed.isEmpty()) typeInto(box, typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter presses no button
    QVERIFY(book->deleted.isEmpty());
    QCOMPARE(confirm->isEnabled(), deletes);
    click(confirm);
    QCOMPARE(book->deleted, deletes ? QStringList{child} : QStringList{});
    if (deletes) {
        QTRY_VERIFY(!window->deleteDialog());
        QCOMPARE(window->summary().sheetsEver, 0);
        QVERIFY(control<QLabel>(window.get(), QStringLiteral("heading"))->text().contains(QStringLiteral("まだ")));
    } else {
        click(cancelDelete(dialog));
        QTRY_VERIFY(!window->deleteDialog());
        QVERIFY(book->deleted.isEmpty());
        QVERIFY(window->summary().sheetsEver > 0);
    }
}

// The list of sheets, and a sheet deleted from it behind the typed name; a child removed
// behind the same gate.
void ParentsTest::sheetsListedAndDeleted() {
    click(control<QPushButton>(window.get(), QStringLiteral("sheetList")));
    SheetList* list = nullptr;
    QTRY_VERIFY((list = window->findChild<SheetList*>()) && list->isVisible());
    QTreeWidget* sheets = list->list();
    QVERIFY(sheets->topLevelItemCount() > 0);
    const int before = sheets->topLevelItemCount();
    auto* remove = control<QPushButton>(list, QStringLiteral("deleteSheet"));
    QVERIFY(!remove->isEnabled());
    const QRect first = sheets->visualItemRect(sheets->topLevelItem(0));
    QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {}, first.center());
    QVERIFY(remove->isEnabled());
    click(remove);
    QTRY_VERIFY(window->deleteDialog() && window->deleteDialog()->isVisible());
    QDialog* gate = window->deleteDialog();
    QCOMPARE(gate->objectName(), QStringLiteral("deleteSheetDialog"));
    typeInto(control<QLineEdit>(gate, QStringLiteral("confirmName")), book->currentChild());
    click(control<QPushButton>(gate, QStringLiteral("confirmDelete")));
    QCOMPARE(book->deletedSheets.size(), 1);
    QTRY_COMPARE(sheets->topLevelItemCount(), before - 1);
    list->close();

    QVERIFY(book->addChild(QStringLiteral("ゆい")));
    window->refresh();
    const QString child = book->currentChild();
    click(control<QPushButton>(window.get(), QStringLiteral("removeChild")));
    QTRY_VERIFY(window->deleteDialog() && window->deleteDialog()->isVisible());
    gate = window->deleteDialog();
    typeInto(control<QLineEdit>(gate, QStringLiteral("confirmName")), child);
    click(control<QPushButton>(gate, QStringLiteral("confirmDelete")));
    QCOMPARE(book->children(), QStringList{QStringLiteral("ゆい")});
}

// The child's 検定表 as the record keeps it: a stamp is taken back only once a stamped cell
// is clicked and the child's name typed, and the table printed then has the stamps left.
void ParentsTest::checkTableTakesAStampBack() {
    const QString child = book->currentChild();
    const CheckCell sagari{7, CheckOrder::Sagari}, agari{7, CheckOrder::Agari};
    book->stamps.insert(child, {{{2, CheckOrder::Agari}, QDate(2026, 12, 1), 21000},
                                {sagari, QDate(2026, 12, 20), 27000},
                                {{0, CheckOrder::Tooshi}, QDate(2026, 12, 22), 95000}});
    RecordingPrinter printer;
    window->setServices({.sheetPrinter = &printer, .openSheet = [] { return nullptr; }, .openPractice = {}});
    window->refresh();
    CheckPanel* panel = checkPanel(*window);
    QVERIFY(panel);
    QCOMPARE(panel->stamps().size(), 3);

    // The はなまる is drawn in the stamped cell and none in the one beside it.
    const QImage drawn = panel->table()->grab().toImage();
    auto redIn = [&](CheckCell cell) {
        const QRect area = panel->cellRect(cell);
        int red = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = drawn.pixelColor(QPointF(x, y).toPoint() * drawn.devicePixelRatio());
                red += c.red() > 180 && c.green() < 110 && c.blue() < 110;
            }
        return red;
    };
    QVERIFY(redIn(sagari) > 20);
    QCOMPARE(redIn(agari), 0);

    auto* takeBack = control<QPushButton>(panel, QStringLiteral("takeBackStamp"));
    QVERIFY(takeBack && !takeBack->isEnabled());
    clickAt(panel->table(), panel->cellRect(agari).center());
    QCOMPARE(panel->picked(), std::optional<CheckCell>(agari));
    QVERIFY(!takeBack->isEnabled());  // nothing to take back there
    clickAt(panel->table(), panel->cellRect(sagari).center());
    QCOMPARE(panel->picked(), std::optional<CheckCell>(sagari));
    QVERIFY(takeBack->isEnabled());
    click(takeBack);
    QDialog* gate = nullptr;
    QTRY_VERIFY((gate = window->deleteDialog()) && gate->isVisible());
    QCOMPARE(gate->objectName(), QStringLiteral("takeBackDialog"));
    QVERIFY(gate->findChild<QLabel*>()->text().contains(QStringLiteral("「7の段 さがり」")));
    QPushButton* confirm = confirmDelete(gate);
    typeInto(confirmName(gate), QStringLiteral("こど"));
    QVERIFY(!confirm->isEnabled());
    click(confirm);
    QVERIFY(book->takenBack.isEmpty());
    typeInto(confirmName(gate), child);
    click(confirm);
    QCOMPARE(book->takenBack, QList<CheckCell>{sagari});
    QTRY_VERIFY(!window->deleteDialog());
    QCOMPARE(panel->stamps().size(), 2);
    QVERIFY(!stampOf(panel->stamps(), sagari));
    QVERIFY(!takeBack->isEnabled());
    QVERIFY(control<QLabel>(panel, QStringLiteral("checkSaid"))->text().contains(QStringLiteral("消しました")));

    click(control<QPushButton>(panel, QStringLiteral("printCheckTable")));
    QCOMPARE(printer.pagePrints.size(), 1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("check.pdf"));
    {
        QPdfWriter pdf(file);
        QVERIFY(printer.pagePrints[0].paint(pdf));
    }
    const QString page = pageText(file, 1);
    QVERIFY2(page.contains(child) && page.contains(QStringLiteral("12/1")) && page.contains(QStringLiteral("12/22")),
             qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("12/20")), qPrintable(page));
}

void ParentsTest::csvGoesWhereTheParentSays() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString config = QDir::homePath() + QStringLiteral("/.config/QtProject.conf");
    click(control<QPushButton>(window.get(), QStringLiteral("saveCsv")));
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = shown<QFileDialog>()));
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->labelText(QFileDialog::Accept), QStringLiteral("保存(&S)"));  // Qt's own words, in Japanese
    // Only the folder it opened in: nothing of another program's.
    for (const QString& folder : dialog->history())
        QVERIFY2(folder == dialog->directory().absolutePath(), qPrintable(folder));
    for (const QUrl& place : dialog->sidebarUrls())
        QVERIFY2(place.toLocalFile().startsWith(QDir::homePath()), qPrintable(place.toString()));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("こども-2026-12-24.csv"));
    const QString file = folder.filePath(QStringLiteral("記録.csv"));
    typeInto(name, file);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!shown<QFileDialog>());
    QCOMPARE(book->csvWritten, QStringList{QStringLiteral("こども|") + file});
    QVERIFY(QFile::exists(file));
    QVERIFY(control<QLabel>(window.get(), QStringLiteral("said"))->text().contains(file));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!QFile::exists(config), "the file dialog kept its settings");
}

void ParentsTest::csvThatFailsSaysWhy() {
    QTemporaryDir folder;
    book->csvFails = {Fault::DiskFullSaving, {}};
    click(control<QPushButton>(window.get(), QStringLiteral("saveCsv")));
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = shown<QFileDialog>()));
    typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), folder.filePath(QStringLiteral("a.csv")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = window->findChild<QMessageBox*>(QStringLiteral("csvFailed"))));
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), problemText(book->csvFails));
    box->close();
}

void ParentsTest::problemIsSaidAtTheTop() {
    auto* problem = control<QLabel>(window.get(), QStringLiteral("problem"));
    QVERIFY(problem);
    QVERIFY(!problem->isVisible());
    book->problem_ = {Fault::Busy, {}};
    // Anything the parent does reads the record again.
    auto* recording = control<QCheckBox>(window.get(), QStringLiteral("recording"));
    clickAt(recording, QPoint(recording->height() / 2, recording->height() / 2));
    QVERIFY(problem->isVisible());
    QCOMPARE(problem->text(), problemText(book->problem_));
    for (QWidget* other : window->findChildren<QWidget*>()) {
        if (other->isVisible() && other != problem && other->parentWidget() == window.get())
            QVERIFY2(other->y() > problem->y(), qPrintable(other->objectName()));
    }
    QCOMPARE(cutInk(problem, problem->margin() - 1, QPalette::Window, QPalette::WindowText, 3), QString());
    book->problem_ = {};
    window->refresh();
    QVERIFY(!problem->isVisible());
}

// A record that cannot be read (the folder closed, a newer program's file) is not called
// empty; one read that holds nothing is.
void ParentsTest::emptyOnlyWhenTheRecordWasRead_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("heading");
    const QString empty = QStringLiteral("こどもさんの記録は、まだありません。");
    const QString unread = QStringLiteral("記録を、いまは読めません。");
    QTest::newRow("no problem") << int(Fault::None) << empty;
    QTest::newRow("another program writes it") << int(Fault::HeldByAnotherProgram) << empty;
    QTest::newRow("disk full") << int(Fault::DiskFull) << empty;
    QTest::newRow("folder cannot be searched") << int(Fault::FolderNotReadable) << unread;
    QTest::newRow("newer program's file") << int(Fault::Newer) << unread;
    QTest::newRow("another keisan holds it") << int(Fault::Busy) << unread;
    QTest::newRow("another user's file") << int(Fault::NotTheUsersFile) << unread;
}

void ParentsTest::emptyOnlyWhenTheRecordWasRead() {
    QFETCH(int, fault);
    QFETCH(QString, heading);
    open(SampleRecord::Empty);
    book->problem_ = {Fault(fault), QStringLiteral("/home/a/.local/share/keisan")};
    window->refresh();
    QCOMPARE(control<QLabel>(window.get(), QStringLiteral("heading"))->text(), heading);
    const bool read = heading.contains(QStringLiteral("まだ"));
    QStringList said;
    for (auto* shown : window->findChildren<QLabel*>()) said << shown->text();
    QCOMPARE(said.contains(QStringLiteral("この30日はありません。")), read);
    QTRY_VERIFY(window->findChild<QLabel*>(QStringLiteral("nothingDue")));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("nothingDue"))->text().contains(QStringLiteral("読めません")),
             !read);
}

void ParentsTest::printHandsOverTheSummary() {
    auto* print = control<QPushButton>(window.get(), QStringLiteral("printReport"));
    QVERIFY(print);
    QCOMPARE(print->text(), QStringLiteral("印刷..."));
    QVERIFY(!print->isEnabled());  // no way to print given
    QStringList printed;
    window->setPrintReport([&printed](QWidget* over, const ChildSummary& summary) {
        printed << QStringLiteral("%1 %2 %3").arg(over->windowTitle(), summary.child).arg(summary.sheetsEver);
    });
    click(print);
    QCOMPARE(printed, QStringList{QStringLiteral("おうちの人へ こども 1650")});
}

// The graphs of a child's times: the current grid over its fourteen days, all grids of
// the operation and size, a stack; each with its runs, best and goal, drawn inside the
// plot with the goal's line where its time is.
void ParentsTest::practiceGraphs_data() {
    QTest::addColumn<PracticeSeries>("series");
    QTest::addColumn<QList<PracticeDot>>("runs");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<qint64>("best");
    QTest::addColumn<QStringList>("keys");
    const QList<PracticeEntry> runs = somePractice();
    QTest::newRow("the current grid") << currentGridSeries(runs, Sheet::Addition, 100, 90'000, kToday)
                                      << dots({{15, 125}, {15, 120}, {17, 118}}) << QDate(2026, 12, 15)
                                      << QDate(2026, 12, 28) << 118'000LL
                                      << QStringList{QStringLiteral("じこベスト 1分58秒"),
                                                     QStringLiteral("めあて 1分30秒")};
    QTest::newRow("all grids") << allGridsSeries(runs, Sheet::Addition, 100, 90'000, kToday)
                               << dots({{1, 160}, {1, 150}, {2, 140}, {3, 130}, {15, 125}, {15, 120}, {17, 118}})
                               << QDate(2026, 12, 1) << kToday << 118'000LL
                               << QStringList{QStringLiteral("じこベスト 1分58秒"), QStringLiteral("めあて 1分30秒")};
    QTest::newRow("a stack") << stackSeries(runs, QStringLiteral("dan7"), kToday) << dots({{10, 40}, {12, 30}})
                             << QDate(2026, 12, 10) << kToday << 30'000LL
                             << QStringList{QStringLiteral("じこベスト 30秒")};
    QTest::newRow("no runs") << stackSeries(runs, QStringLiteral("dan3"), kToday) << QList<PracticeDot>{} << kToday
                             << kToday << -1LL << QStringList{};
}

void ParentsTest::practiceGraphs() {
    QFETCH(PracticeSeries, series);
    QFETCH(QList<PracticeDot>, runs);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(qint64, best);
    QFETCH(QStringList, keys);
    QCOMPARE(series.runs, runs);
    QCOMPARE(series.first, first);
    QCOMPARE(series.last, last);
    QCOMPARE(series.best, best);
    const PracticeGraphLayout layout = layOutPracticeGraph(series, QApplication::font());
    QStringList texts;
    for (const PracticeText& text : layout.texts) texts << text.text;
    for (const QString& key : keys) QVERIFY2(texts.contains(key), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("かかった時間")) && texts.contains(QStringLiteral("日にち")));
    QVERIFY(layout.topMilliseconds >= std::max(series.goal, series.best));
    for (const PracticeDot& dot : series.runs) {
        QVERIFY(layout.plot.contains(dotPlace(layout, series, dot)));
        QVERIFY(texts.contains(practiceTimeText(layout.ticks.last())));
    }
    // Dots left to right by day, lower for a shorter time.
    for (qsizetype i = 1; i < series.runs.size(); ++i) {
        const QPointF before = dotPlace(layout, series, series.runs[i - 1]),
                      now = dotPlace(layout, series, series.runs[i]);
        QCOMPARE(before.x() < now.x(), series.runs[i - 1].day < series.runs[i].day);
        QCOMPARE(before.y() < now.y(), series.runs[i - 1].milliseconds > series.runs[i].milliseconds);
    }
    // The goal's line, drawn where its time stands.
    if (series.goal > 0) {
        PracticeGraph graph;
        graph.setSeries(series);
        graph.resize(graph.sizeHint());
        const QImage image = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = image.devicePixelRatio();
        const QPointF goal = dotPlace(layout, series, {series.first, series.goal});
        int green = 0;
        for (double x = layout.plot.left() + 2; x < layout.plot.right() - 2; x += 1)
            green += distance(image.pixel((QPointF(x, goal.y()) * ratio).toPoint()), qRgb(0, 158, 115)) < 60;
        QVERIFY2(green > layout.plot.width() / 2, qPrintable(QString::number(green)));
    }
}

// The child's practice in the window: read once the panel is painted, the latest grid's
// graphs first, a stack picked from the list, and a run kept since shown when the window
// is read again.
void ParentsTest::practiceShownForTheChild() {
    book->runs.insert(book->currentChild(), somePractice());
    book->goalsKept.insert(book->currentChild(), {.grade = 3});
    book->practiceReads = 0;
    auto unseen = std::make_unique<ParentsWindow>(*book);
    QCOMPARE(book->practiceReads, 0);
    unseen.reset();
    window->refresh();
    PracticePanel* panel = window->practice();
    scrollTo(panel);
    QTRY_VERIFY(panel->upToDate());
    QStringList names;
    for (const PracticeChoice& choice : panel->choices()) names << choice.name;
    QCOMPARE(names,
             (QStringList{QStringLiteral("百ます計算　たし算 十ます"), QStringLiteral("百ます計算　たし算 百ます"),
                          QStringLiteral("百ます計算　ひき算 百ます"), QStringLiteral("九九カード　7の段 さがり"),
                          QStringLiteral("九九カード　九九 バラ")}));
    auto* choice = control<QComboBox>(window.get(), QStringLiteral("practiceChoice"));
    QCOMPARE(choice->currentText(), names[1]);
    QCOMPARE(panel->currentGraph()->series().runs, dots({{15, 125}, {15, 120}, {17, 118}}));
    QCOMPARE(panel->currentGraph()->series().goal, 90'000);
    QCOMPARE(panel->allGraph()->series().runs.size(), 7);
    QVERIFY(panel->allGraph()->isVisible());

    choose(choice, 3);
    QCOMPARE(panel->currentGraph()->series().runs, dots({{10, 40}, {12, 30}}));
    QCOMPARE(panel->currentGraph()->series().best, 30'000);
    QVERIFY(!panel->allGraph()->isVisible());

    // A stack done again, and the window read again as coming back to it does.
    QList<PracticeEntry> more = book->runs.value(book->currentChild());
    PracticeEntry again = *std::find_if(more.begin(), more.end(),
                                        [](const PracticeEntry& run) { return run.set == QStringLiteral("dan7"); });
    again.at = QDateTime(kToday, QTime(18, 0));
    again.milliseconds = 26'000;
    more.append(again);
    book->runs.insert(book->currentChild(), more);
    window->refresh();
    QTRY_VERIFY(panel->upToDate());
    QCOMPARE(choice->currentText(), names[3]);
    QCOMPARE(panel->currentGraph()->series().runs, dots({{10, 40}, {12, 30}, {24, 26}}));
    QCOMPARE(panel->currentGraph()->series().best, 26'000);
}

// The 学年 and the goals as a parent sets them: each change kept at once, the 百ます goal
// the 学年's until typed, the graph's goal line with it.
void ParentsTest::goalsAreKept() {
    book->runs.insert(book->currentChild(), somePractice());
    book->goalsKept.clear();
    window->refresh();
    PracticePanel* panel = window->practice();
    scrollTo(panel);
    QTRY_VERIFY(panel->upToDate());
    const QString child = book->currentChild();
    auto* hundred = control<QSpinBox>(window.get(), QStringLiteral("gridGoal100"));
    QCOMPARE(hundred->text(), QStringLiteral("なし"));  // no 学年 yet
    QCOMPARE(panel->currentGraph()->series().goal, -1);
    // A parent scrolling the window past the boxes changes nothing in them.
    scrollTo(hundred);
    auto* bar = window->findChild<QScrollArea*>(QStringLiteral("drawings"))->verticalScrollBar();
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    wheelUpOver(hundred);
    // (Qt hands a wheel it did not get from the platform to no other widget.)
    if (onX()) QTRY_VERIFY(bar->value() < scrolled);
    scrollTo(control<QComboBox>(window.get(), QStringLiteral("grade")));
    wheelUpOver(control<QComboBox>(window.get(), QStringLiteral("grade")));
    QVERIFY(book->goalsSet.isEmpty());

    choose(control<QComboBox>(window.get(), QStringLiteral("grade")), 5);
    QCOMPARE(book->goalsKept.value(child).grade, 5);
    QCOMPARE(hundred->text(), QStringLiteral("1分20秒"));
    QCOMPARE(panel->currentGraph()->series().goal, 80'000);

    typeTime(hundred, QStringLiteral("１分１０秒"));
    QCOMPARE(book->goalsKept.value(child).gridGoalMilliseconds, (std::array<qint64, 3>{-1, -1, 70'000}));
    QCOMPARE(panel->currentGraph()->series().goal, 70'000);
    // なし goes back to the 学年's, as the record keeps a goal of none.
    typeTime(hundred, QStringLiteral("なし"));
    QCOMPARE(book->goalsKept.value(child).gridGoalMilliseconds, PracticeGoals{}.gridGoalMilliseconds);
    QCOMPARE(hundred->text(), QStringLiteral("1分20秒"));
    typeTime(hundred, QStringLiteral("70"));
    QCOMPARE(book->goalsKept.value(child).gridGoalMilliseconds[2], 70'000);
    typeTime(control<QSpinBox>(window.get(), QStringLiteral("danSeconds")), QStringLiteral("45"));
    typeTime(control<QSpinBox>(window.get(), QStringLiteral("tooshiSeconds")), QStringLiteral("1分25秒"));
    QCOMPARE(book->goalsKept.value(child).danSeconds, 45);
    QCOMPARE(book->goalsKept.value(child).tooshiSeconds, 85);
    // Beyond the limits the box keeps its time.
    typeTime(control<QSpinBox>(window.get(), QStringLiteral("danSeconds")), QStringLiteral("5"));
    QCOMPARE(book->goalsKept.value(child).danSeconds, 45);

    scrollTo(control<QPushButton>(window.get(), QStringLiteral("goalsByGrade")));
    click(control<QPushButton>(window.get(), QStringLiteral("goalsByGrade")));
    QCOMPARE(book->goalsKept.value(child).gridGoalMilliseconds, PracticeGoals{}.gridGoalMilliseconds);
    QCOMPARE(hundred->text(), QStringLiteral("1分20秒"));
    QCOMPARE(book->goalsKept.value(child).danSeconds, 45);

    // Read again, the window shows what was kept; a record that cannot keep it says so.
    window->refresh();
    QCOMPARE(control<QComboBox>(window.get(), QStringLiteral("grade"))->currentText(), QStringLiteral("5年"));
    book->keepsGoals = false;
    typeTime(hundred, QStringLiteral("2分"));
    QVERIFY(control<QLabel>(window.get(), QStringLiteral("practiceSaid"))->isVisible());
}

void ParentsTest::practiceWindowsOpen() {
    auto* grid = control<QPushButton>(window.get(), QStringLiteral("openHundredGrid"));
    auto* cards = control<QPushButton>(window.get(), QStringLiteral("openCards"));
    QVERIFY(grid && cards);
    QVERIFY(!grid->isEnabled() && !cards->isEnabled());  // nothing to open them with
    QList<PracticeWindow> opened;
    window->setServices({.sheetPrinter = nullptr,
                         .openSheet = [] { return nullptr; },
                         .openPractice = [&opened](PracticeWindow w) { opened << w; }});
    // The panel reads the practice kept once it is painted; a parent clicks what is shown then.
    scrollTo(grid);
    QTRY_VERIFY(window->practice()->upToDate());
    scrollTo(grid);
    click(grid);
    scrollTo(cards);
    click(cards);
    QCOMPARE(opened, (QList<PracticeWindow>{PracticeWindow::HundredGrid, PracticeWindow::Cards}));
}

// A fact answered right lately but slowly the last time is known, not yet fluent: it has
// a look of its own, and ◎ keeps its rule.
void ParentsTest::slowFactsAreMarked_data() {
    QTest::addColumn<QList<bool>>("marks");  // lastAttempts
    QTest::addColumn<QList<RecentAttempt>>("recent");
    QTest::addColumn<FactState>("state");
    const QDate day(2026, 12, 20);
    const auto at = [&day](int days, bool right, qint64 ms) {
        return RecentAttempt{.day = day.addDays(days), .right = right, .milliseconds = ms};
    };
    const QList<bool> allRight{true, true, true};
    QTest::newRow("right, fast once") << allRight << QList{at(0, true, 5000), at(1, true, 2500)} << FactState::Right;
    QTest::newRow("right, slow last") << allRight << QList{at(0, true, 2000), at(1, true, 3200)} << FactState::Slow;
    QTest::newRow("right at 3 s exactly")
        << allRight << QList{at(0, true, 9000), at(1, true, 3000)} << FactState::Right;
    QTest::newRow("right, time unknown") << allRight << QList{at(0, true, 9000), at(1, true, -1)} << FactState::Right;
    QTest::newRow("slow once, fluent still")
        << allRight << QList{at(0, true, 2000), at(1, true, 2000), at(2, true, 4000)} << FactState::Fluent;
    QTest::newRow("slow after a miss") << QList<bool>{false, true} << QList{at(0, false, 2000), at(1, true, 4000)}
                                       << FactState::Shaky;
    QTest::newRow("slow and wrong") << QList<bool>{true, false} << QList{at(0, true, 2000), at(1, false, 4000)}
                                    << FactState::Wrong;
}

void ParentsTest::slowFactsAreMarked() {
    QFETCH(QList<bool>, marks);
    QFETCH(QList<RecentAttempt>, recent);
    QFETCH(FactState, state);
    const FactStats stats{.lastAttempts = marks, .recent = recent, .attempts = int(marks.size()), .wrong = 0};
    QCOMPARE(stateOf(&stats), state);
    // The map shows it so, and its legend says what it means.
    ChildSummary summary = window->summary();
    const Fact fact{FactKind::TimesTable, QStringLiteral("7"), QStringLiteral("8")};
    summary.maps[0].facts.insert(fact, stats);
    auto* map = window->findChild<FactMapView*>(QStringLiteral("factMap0"));
    map->setMap(summary.maps[0]);
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const FactCell cell = map->layout().cells[6 * 9 + 7];
    QCOMPARE(cell.fact, fact);
    const qreal ratio = image.devicePixelRatio();
    QImage drawn = image.copy(QRectF(cell.rect.topLeft() * ratio, cell.rect.size() * ratio).toRect());
    drawn.setDevicePixelRatio(ratio);
    QImage expected(drawn.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(ratio);
    expected.fill(map->palette().color(QPalette::Window));
    QPainter painter(&expected);
    paintCell(painter, QRectF(QPointF(0, 0), cell.rect.size()), lookOf(state), factText(fact, false), map->font());
    painter.end();
    QCOMPARE(drawn, expected);
    const QStringList legend = [this] {
        QStringList texts;
        for (auto* label : window->findChildren<QLabel*>()) texts << label->text();
        return texts;
    }();
    QVERIFY(legend.contains(lookOf(FactState::Slow).legend));
}

// Every two states of a fact look different in grey alone: for a parent who tells no
// colours apart the map still reads, and a fact never tried is plainly not one got right.
void ParentsTest::statesDifferWithoutColour() {
    const QFont font = QApplication::font();
    QList<QImage> cells;
    for (int state = 0; state < kFactStateCount; ++state) {
        const QRectF rect = layOutFactMap(FactKind::TimesTable, font).cells.first().rect;
        QImage image(rect.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintCell(painter, QRectF(QPointF(0, 0), rect.size()), lookOf(FactState(state)), QStringLiteral("7×8"), font);
        painter.end();
        cells << image;
    }
    for (int a = 0; a < kFactStateCount; ++a) {
        for (int b = a + 1; b < kFactStateCount; ++b) {
            // The fill's lightness or the mark: most of the cell, or the mark's ink.
            int differ = 0;
            for (int y = 0; y < cells[a].height(); ++y)
                for (int x = 0; x < cells[a].width(); ++x)
                    differ += qAbs(qGray(cells[a].pixel(x, y)) - qGray(cells[b].pixel(x, y))) > 40;
            QVERIFY2(
                differ > cells[a].width() * cells[a].height() / 10,
                qPrintable(QStringLiteral("%1 and %2").arg(lookOf(FactState(a)).legend, lookOf(FactState(b)).legend)));
        }
    }
}

// The map of the record drawn: each cell in the look of its fact's state, the calendar's
// days and the にがて as the summary has them.
void ParentsTest::mapsShowTheRecord() {
    auto* map = window->findChild<FactMapView*>(QStringLiteral("factMap0"));
    QVERIFY(map);
    const ChildSummary& summary = window->summary();
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    int untried = 0;
    for (const FactCell& cell : map->layout().cells) {
        const auto found = summary.maps[0].facts.constFind(cell.fact);
        const FactState state = stateOf(found == summary.maps[0].facts.constEnd() ? nullptr : &*found);
        untried += state == FactState::Untried;
        // The cell's fill, just inside its border at the left, halfway down.
        const QPoint inside = (QPointF(cell.rect.left() + 2, cell.rect.center().y()) * ratio).toPoint();
        QVERIFY2(distance(image.pixel(inside), lookOf(state).fill.rgb()) < 30, qPrintable(factText(cell.fact)));
    }
    QCOMPARE(untried, 3);  // 9 × 7 to 9 × 9 in the year's record
    QCOMPARE(map->layout().cells.size(), 81);
    auto* calendar = window->findChild<CalendarView*>();
    QVERIFY(calendar);
    const CalendarLayout days = calendar->layout();
    QCOMPARE(days.cells.size(), 35);
    QCOMPARE(days.cells.last().day.date, kToday);
    QCOMPARE(days.cells.last().day.sheets, summary.lastFiveWeeks.last().sheets);
    const QList<QLabel*> weak = window->findChildren<QLabel*>(QStringLiteral("weakFact"));
    QCOMPARE(weak.size(), std::min<qsizetype>(10, summary.missedLately.size()));
    QCOMPARE(weak.first()->text(), factText(summary.missedLately.first().fact));
}

void ParentsTest::calendarWeeksStartOnMonday_data() {
    QTest::addColumn<QDate>("today");
    QTest::newRow("a Monday") << QDate(2026, 12, 21);
    QTest::newRow("a Wednesday") << QDate(2026, 12, 23);
    QTest::newRow("a Sunday") << QDate(2026, 12, 27);
}

// The weekdays from 月 to 日 over the columns, every day under its own, a row a week
// with today's the last; the grid's places outside the 35 days hold nothing.
void ParentsTest::calendarWeeksStartOnMonday() {
    QFETCH(QDate, today);
    window->setToday(today);
    auto* calendar = window->findChild<CalendarView*>();
    QVERIFY(calendar);
    const CalendarLayout days = calendar->layout();
    const QStringList weekdays{QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"), QStringLiteral("木"),
                               QStringLiteral("金"), QStringLiteral("土"), QStringLiteral("日")};
    QCOMPARE(days.weekdays, weekdays);
    QCOMPARE(days.cells.size(), 35);
    QCOMPARE(days.cells.last().day.date, today);
    const auto columnOf = [&days](const QRectF& rect) {
        for (int column = 0; column < 7; ++column) {
            const QRectF& head = days.header[column];
            if (rect.left() >= head.left() && rect.right() <= head.right()) return column;
        }
        return -1;
    };
    // A week's days share a row, the weeks go down oldest first, today's is the last.
    QMap<QDate, double> rows;  // a week's Monday, its row's top
    for (const CalendarCell& cell : days.cells) {
        const QString date = cell.day.date.toString(Qt::ISODate);
        QVERIFY2(columnOf(cell.rect) == cell.day.date.dayOfWeek() - 1, qPrintable(date));
        const QDate monday = cell.day.date.addDays(1 - cell.day.date.dayOfWeek());
        QVERIFY2(rows.value(monday, cell.rect.top()) == cell.rect.top(), qPrintable(date));
        rows.insert(monday, cell.rect.top());
    }
    const QList<double> tops = rows.values();
    QVERIFY(std::adjacent_find(tops.begin(), tops.end(), std::greater_equal<>()) == tops.end());
    // Six rows of seven places whatever the weekday; those before the 35 days and after
    // today hold nothing.
    QCOMPARE(days.blanks.size(), 6 * 7 - 35);
    QCOMPARE(std::count_if(days.blanks.begin(), days.blanks.end(),
                           [&tops](const QRectF& blank) { return blank.top() == tops.last(); }),
             7 - today.dayOfWeek());
    for (const QRectF& blank : days.blanks) QVERIFY(blank.top() <= tops.last());
    const QImage image = calendar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    for (const QRectF& blank : days.blanks) {
        const QRect inside =
            QRectF(blank.topLeft() * ratio, blank.size() * ratio).toAlignedRect().adjusted(3, 3, -3, -3);
        const QRgb fill = image.pixel(inside.topLeft());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                QVERIFY2(distance(image.pixel(x, y), fill) < 30, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
}

void ParentsTest::textsAreWhole_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<SampleRecord>("record");
    for (double points : {10.0, 11.0, 14.0}) {
        QTest::addRow("no record, %g points", points) << points << SampleRecord::Empty;
        QTest::addRow("a year, %g points", points) << points << SampleRecord::OneYear;
        QTest::addRow("ten years, %g points", points) << points << SampleRecord::TenYears;
    }
}

void ParentsTest::textsAreWhole() {
    QFETCH(double, points);
    QFETCH(SampleRecord, record);
    window.reset();
    QApplication::setFont(japaneseFont({points}));
    open(record);
    book->problem_ = {Fault::DamagedCannotMoveAside, QStringLiteral("/home/たろう/.local/share/keisan")};
    window->refresh();
    QStringList faults;
    for (int tab = 0; tab < kMappedKindCount; ++tab) {
        window->findChild<QTabWidget*>(QStringLiteral("factMaps"))->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (auto* label : window->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(window.get()) || label->text().isEmpty()) continue;
            const int lines = label->wordWrap() ? 3 : 1;
            // The column before the text's margin: the text never reaches it.
            if (const QString fault = cutInk(label, label->frameWidth() + label->margin() - 1, label->backgroundRole(),
                                             label->foregroundRole(), lines);
                !fault.isEmpty())
                faults << fault;
        }
        for (auto* button : window->findChildren<QPushButton*>()) {
            if (const QString fault = cutInk(button, 2, QPalette::Button, QPalette::ButtonText); !fault.isEmpty())
                faults << fault;
        }
        // Each cell's text inside the cell's padding.
        auto* map = window->findChild<FactMapView*>(QStringLiteral("factMap%1").arg(tab));
        const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double pad = cellPadding(map->font());
        for (const FactCell& cell : map->layout().cells) {
            const auto found = map->map().facts.constFind(cell.fact);
            const QRgb fill = lookOf(stateOf(found == map->map().facts.constEnd() ? nullptr : &*found)).fill.rgb();
            if (inkOnRing(image, cell.rect, pad - 1, fill))
                faults << QStringLiteral("map cell %1").arg(factText(cell.fact));
        }
    }
    auto* calendar = window->findChild<CalendarView*>();
    const QImage days = calendar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double pad = cellPadding(calendar->font());
    for (const CalendarCell& cell : calendar->layout().cells) {
        if (inkOnRing(days, cell.rect, pad - 1, shadeFill(dayShade(cell.day)).rgb()))
            faults << QStringLiteral("calendar %1").arg(cell.day.date.toString(Qt::ISODate));
    }
    // The graph's texts: none reaches the graph's edge, none runs into a plot.
    auto* graph = window->findChild<SheetGraph*>();
    const QImage plots = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb behind = graph->palette().color(QPalette::Window).rgb();
    if (inkOnRing(plots, QRectF(graph->rect()), 0, behind)) faults << QStringLiteral("graph edge");
    const GraphLayout laid = graph->layout();
    for (const GraphText& text : laid.texts) {
        const QRectF ink = QFontMetricsF(graph->font()).boundingRect(text.rect, int(text.alignment), text.text);
        if (!QRectF(graph->rect()).contains(ink) || ink.intersects(laid.timePlot) || ink.intersects(laid.scorePlot))
            faults << QStringLiteral("graph text %1").arg(text.text);
    }
    // Every time a time box takes fits in its box, not only its ends.
    for (auto* box : window->findChildren<QSpinBox*>()) {
        const QSignalBlocker quiet(box);
        const int was = box->value();
        const auto* edit = box->findChild<QLineEdit*>();
        for (int value = box->minimum(); value <= box->maximum(); ++value) {
            box->setValue(value);
            if (QFontMetrics(edit->font()).horizontalAdvance(box->text()) > edit->contentsRect().width() - 4) {
                faults << QStringLiteral("time box %1").arg(box->text());
                break;
            }
        }
        box->setValue(was);
    }
    // The practice graphs' texts, once the runs are read, as the sheets' graph's.
    window->findChild<QScrollArea*>(QStringLiteral("drawings"))->ensureWidgetVisible(window->practice());
    QTRY_VERIFY(window->practice()->upToDate());
    for (PracticeGraph* practice : {window->practice()->currentGraph(), window->practice()->allGraph()}) {
        if (!practice->isVisibleTo(window.get())) continue;
        const QImage drawn = practice->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (inkOnRing(drawn, QRectF(practice->rect()), 0, practice->palette().color(QPalette::Window).rgb()))
            faults << QStringLiteral("practice graph edge");
        const PracticeGraphLayout laid = practice->layout();
        for (const PracticeText& text : laid.texts) {
            const QRectF ink = QFontMetricsF(practice->font()).boundingRect(text.rect, int(text.alignment), text.text);
            if (!QRectF(practice->rect()).contains(ink) || ink.intersects(laid.plot))
                faults << QStringLiteral("practice graph text %1").arg(text.text);
        }
    }
    // "だれがするの？" with a long name, and one longer than the screen is wide.
    QVERIFY(book->addChild(QStringLiteral("ながいなまえのこども（３年２組）&Ｗ")));
    QVERIFY(book->addChild(QString(80, QChar(u'ぬ'))));
    ChildChooser chooser(*book, nullptr, window.get());
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QVERIFY(chooser.frameGeometry().width() <= chooser.screen()->availableGeometry().width());
    for (auto* label : chooser.findChildren<QLabel*>())
        if (const QString fault = cutInk(label, label->frameWidth() + label->margin() - 1, label->backgroundRole(),
                                         label->foregroundRole());
            !fault.isEmpty())
            faults << fault;
    for (auto* button : chooser.findChildren<QPushButton*>())
        if (const QString fault = cutInk(button, 2, QPalette::Button, QPalette::ButtonText); !fault.isEmpty())
            faults << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void ParentsTest::reportStaysOnItsPage_data() {
    QTest::addColumn<SampleRecord>("record");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("due");  // what the にがて says, its spaces left out
    const QString sevenEight = QStringLiteral("7×8はこ1きのうにまちがい");
    QTest::newRow("no record") << SampleRecord::Empty << QStringLiteral("はなこ")
                               << QStringLiteral("きょうくりかえす問題はありません。");
    QTest::newRow("a year") << SampleRecord::OneYear << QStringLiteral("はなこ") << sevenEight;
    QTest::newRow("ten years, a long name")
        << SampleRecord::TenYears
        << QStringLiteral("じゅげむじゅげむごこうのすりきれかいじゃりすいぎょのすいぎょうまつ") << sevenEight;
}

// The report on an A4 page at 150 dots an inch inside margins of 15 mm: all of it inside
// the margins, and most of the page used. Printed to a PDF, it reads whole: the title
// with a long name, the にがて of the day with a due fact's box, the line to sign
// and the box for a comment; and the maps' labels are of a size read on paper.
void ParentsTest::reportStaysOnItsPage() {
    QFETCH(SampleRecord, record);
    QFETCH(QString, child);
    QFETCH(QString, due);
    const ChildSummary summary = sampleSummary(record, child, kToday);
    SampleBook records(record);
    records.answers.insert(child, sampleAttempts(record, kToday));
    const QList<review::FactState> schedule = reportSchedule(records, child, kToday);

    QImage page(1240, 1754, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QRectF area(89, 89, 1240 - 178, 1754 - 178);
    {
        QPainter painter(&page);
        paintReport(painter, area, summary, schedule);
    }
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    QVERIFY2(area.contains(QRectF(ink)),
             qPrintable(
                 QStringLiteral("ink over %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    QVERIFY(ink.width() > area.width() * 0.95);
    QVERIFY(ink.height() > area.height() * 0.95);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
        QPainter painter(&pdf);
        paintReport(painter, QRectF(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size()), summary,
                    schedule);
    }
    const auto pdftotext = [&file](const QString& how) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {how, file, QStringLiteral("-")});
        return p.waitForFinished(30000) && p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    };
    const QRegularExpression spaces(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
    const QString text = pdftotext(QStringLiteral("-raw")).remove(spaces);
    for (QString whole :
         {reportTitle(summary), QStringLiteral("にがて（くりかえす問題）"), due, QStringLiteral("この30日のまちがい"),
          QStringLiteral("おうちの人のサイン"), QStringLiteral("ひとこと")})
        QVERIFY2(text.contains(whole.remove(spaces)), qPrintable(whole + u'\n' + text));
    // "1×1", the first cell: its word box as tall as type of 7 points at least.
    const QRegularExpressionMatch cell =
        QRegularExpression(QStringLiteral("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">1×1<"))
            .match(pdftotext(QStringLiteral("-bbox")));
    QVERIFY(cell.hasMatch());
    QVERIFY2(cell.captured(2).toDouble() - cell.captured(1).toDouble() >= 7, qPrintable(cell.captured(0)));
}

// Over a window whose box has the focus, as a sheet's first answer box has it: a click on
// a name takes that child; Enter takes the current child, Escape and closing keep it.
void ParentsTest::chooserAsksWhoPractises_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("child");
    QTest::newRow("a click on a name") << QStringLiteral("click on たろう") << QStringLiteral("たろう");
    QTest::newRow("Enter") << QStringLiteral("Enter") << QStringLiteral("はなこ");
    QTest::newRow("Escape") << QStringLiteral("Escape") << QStringLiteral("はなこ");
    QTest::newRow("closed") << QStringLiteral("close") << QStringLiteral("はなこ");
}

void ParentsTest::chooserAsksWhoPractises() {
    QFETCH(QString, answer);
    QFETCH(QString, child);
    window.reset();
    QVERIFY(book->addChild(QStringLiteral("はなこ")) && book->addChild(QStringLiteral("たろう")));
    book->setCurrentChild(QStringLiteral("はなこ"));
    QWidget sheet;
    auto* box = new QLineEdit(&sheet);
    box->setFocus();
    QVERIFY(activate(&sheet));
    QCOMPARE(QApplication::focusWidget(), box);

    QPointer<ChildChooser> chooser = new ChildChooser(*book, nullptr, &sheet);
    const auto closed = qScopeGuard([&chooser] { delete chooser; });
    chooser->show();
    QTRY_COMPARE(QApplication::activeWindow(), chooser.data());
    QCOMPARE(QApplication::activeModalWidget(), chooser.data());
    QCOMPARE(chooser->windowTitle(), QStringLiteral("だれがするの？"));
    QCOMPARE(control<QLabel>(chooser.data(), QStringLiteral("heading"))->text(), QStringLiteral("だれがするの？"));
    int below = -1;
    for (const QString& name : book->children()) {
        QPushButton* button = chooser->buttonOf(name);
        QVERIFY(button);
        QCOMPARE(button->text(), name);
        QVERIFY(button->y() > below);
        below = button->y();
        QVERIFY(button->height() >= 48);
        QCOMPARE(button->font().families(), japaneseFont({}).families());
    }
    QCOMPARE(chooser->findChildren<QPushButton*>().size(), 3);
    QCOMPARE(QApplication::focusWidget(), chooser->buttonOf(QStringLiteral("はなこ")));
    QVERIFY(chooser->buttonOf(QStringLiteral("はなこ"))->isDefault());

    if (answer == QStringLiteral("click on たろう"))
        click(chooser->buttonOf(QStringLiteral("たろう")));
    else if (answer == QLatin1String("close"))
        chooser->close();
    else
        QTest::keyClick(QApplication::focusWidget(),
                        answer == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
    QTRY_VERIFY(!chooser);
    QCOMPARE(book->currentChild(), child);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QVERIFY(sheet.isActiveWindow());
}

KEISAN_TEST_MAIN(ParentsTest)
#include "tst_parents.moc"
