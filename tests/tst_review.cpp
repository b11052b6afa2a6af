// SPDX-License-Identifier: GPL-3.0-or-later
// The にがて as a family uses it: the sheet windows filled from outside as their aids fill
// them; a month of a model child graded through the real windows into a real record, day
// by day, with the parents' window's due list read each morning and after the sheets; the
// にがて sheet saved as a PDF and read back; "シートに出す" clicked as a person clicks it,
// the sheet answered and graded, and the list that follows.
#include "TestSupport.h"
#include "core/NumericText.h"
#include "print/ModulePrinter.h"
#include "records/Recorder.h"
#include "records/module/ParentsWindow.h"
#include "records/module/ReviewPanel.h"
#include "records/module/SampleSummaries.h"
#include "support/ParentsDriver.h"
#include "support/PdfText.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace keisan;
using namespace keisan::support;
using records::FactMap;
using records::ParentsWindow;
using records::RecordStore;
using records::ReviewPanel;

namespace {

using Operands = QList<std::pair<QString, QString>>;

Operands operands(std::initializer_list<std::pair<int, int>> pairs) {
    Operands list;
    for (const auto& [l, r] : pairs) list.append({QString::number(l), QString::number(r)});
    return list;
}

// The question "シートに出す" asks before it writes over answers, once it is on the screen.
QMessageBox* replaceQuestion(const ParentsWindow& parents) {
    QMessageBox* box = nullptr;
    if (!QTest::qWaitFor([&] {
            return (box = parents.findChild<QMessageBox*>(QStringLiteral("reviewReplace"))) && box->isVisible();
        }) ||
        !QTest::qWaitForWindowExposed(box))
        return nullptr;
    return box;
}

// The heading of a kind's due facts: "きょうの九九（2問）".
QString dueHeading(const ParentsWindow& parents, FactKind kind) {
    auto* part = parents.review()->findChild<QWidget*>(QStringLiteral("reviewKind%1").arg(int(kind)));
    for (const QLabel* l : part ? part->findChildren<QLabel*>() : QList<QLabel*>())
        if (l->text().startsWith(QStringLiteral("きょうの"))) return l->text();
    return {};
}

// The model child: answers every fact right, except the weak ones, which it misses until
// it has answered each right on three separate days. After a sheet with a miss it looks
// at the answers and writes the right ones into the rows marked wrong, and grades again.
struct Child {
    QSet<QString> weak;
    QHash<QString, QSet<QDate>> rightOn;

    static QString key(Sheet sheet, const QString& left, const QString& right) {
        return left + (sheet == Sheet::Subtraction ? u'-' : sheet == Sheet::Addition ? u'+' : u'*') + right;
    }
    static int correct(Sheet sheet, int left, int right) {
        return sheet == Sheet::Subtraction ? left - right : sheet == Sheet::Addition ? left + right : left * right;
    }
    bool knows(const QString& fact) const { return !weak.contains(fact) || rightOn.value(fact).size() >= 3; }

    // Answers and grades the sheet as it stands; the facts missed, by key.
    QStringList work(Family& family, const QDate& day) {
        const Sheet sheet = family.current();
        activate(family.sheet());
        QStringList missed;
        QList<int> answers;
        for (int i = 0; i < family.shown().size(); ++i) {
            const QString fact = key(sheet, family.left(i)->text(), family.right(i)->text());
            const int right = correct(sheet, family.left(i)->text().toInt(), family.right(i)->text().toInt());
            answers << right;
            Program::type(family.answer(i), QString::number(knows(fact) ? right : right + 1));
        }
        family.click(family.button(Role::Grade));
        bool again = false;
        for (int i = 0; i < answers.size(); ++i) {
            const QString fact = key(sheet, family.left(i)->text(), family.right(i)->text());
            if (family.mark(i)->text() == wrongMark()) {
                missed << fact;
                Program::type(family.answer(i), QString::number(answers[i]));
                again = true;
            }
        }
        if (again) family.click(family.button(Role::Grade));
        for (int i = 0; i < answers.size(); ++i) {
            if (family.mark(i)->text() == rightMark())
                rightOn[key(sheet, family.left(i)->text(), family.right(i)->text())].insert(day);
        }
        return missed;
    }
};

}  // namespace

class ReviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fillsAsAnAid_data();
    void fillsAsAnAid();
    void aMonthOfAChild();
    void printedSheet();
    void onTheSheetByHand();
    void timesTableFacts_data();
    void timesTableFacts();
    void paperMarks();

private:
    QTemporaryDir home;
};

void ReviewTest::initTestCase() {
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
}

// Every test keeps its record in a data folder of its own.
void ReviewTest::init() {
    const QString data = home.filePath(QStringLiteral("data-%1").arg(QTest::currentTestFunction()));
    QDir(data).removeRecursively();
    QVERIFY(QDir().mkpath(data));
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
}

void ReviewTest::fillsAsAnAid_data() {
    QTest::addColumn<Sheet>("window");
    QTest::addColumn<Operands>("given");
    QTest::addColumn<bool>("taken");
    QTest::newRow("addition, three rows") << Sheet::Addition << operands({{8, 7}, {6, 9}, {3, 4}}) << true;
    QTest::newRow("subtraction, six rows")
        << Sheet::Subtraction << operands({{13, 6}, {12, 5}, {9, 3}, {7, 7}, {18, 9}, {11, 2}}) << true;
    QTest::newRow("multiplication, beyond the 九九") << Sheet::Multiplication << operands({{12, 7}, {7, 8}}) << true;
    QTest::newRow("addition, seven rows")
        << Sheet::Addition << operands({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}) << false;
    QTest::newRow("division: the levels set it") << Sheet::Division << operands({{56, 7}}) << false;
    QTest::newRow("times table, the 7 table")
        << Sheet::TimesTable << operands({{7, 3}, {7, 8}, {7, 1}, {7, 9}, {7, 5}, {7, 2}, {7, 7}, {7, 4}, {7, 6}})
        << true;
    QTest::newRow("times table, two tables")
        << Sheet::TimesTable << operands({{7, 3}, {7, 8}, {7, 1}, {7, 9}, {6, 5}, {7, 2}, {7, 7}, {7, 4}, {7, 6}})
        << false;
    QTest::newRow("times table, eight rows")
        << Sheet::TimesTable << operands({{7, 3}, {7, 8}, {7, 1}, {7, 9}, {7, 5}, {7, 2}, {7, 7}, {7, 4}}) << false;
}

// Written over a graded sheet with a row marked and a revealed answer: the operands from
// the first row on, the rest empty, every answer, mark and correct answer cleared, the
// marker where the child left it, the reveal button off; the next graded sheet says
// にがて filled it, at no step. Refused, nothing changes.
void ReviewTest::fillsAsAnAid() {
    QFETCH(Sheet, window);
    QFETCH(Operands, given);
    QFETCH(bool, taken);
    Program program;
    program.goTo(window);
    if (window == Sheet::TimesTable) {
        program.click(Role::Questions);
    } else if (window == Sheet::Division) {
        program.aid(QStringLiteral("初級"));
    } else {
        const auto buttons = designOf(window).buttons;
        const auto aid =
            std::find_if(buttons.begin(), buttons.end(), [](const ButtonRow& b) { return b.role == Role::Aid; });
        QVERIFY(aid != buttons.end());
        program.clickNamed(QLatin1String(aid->control.name));
        QTest::mouseClick(program.answer(2), Qt::LeftButton);
    }
    Program::type(program.answer(1), QStringLiteral("5"));
    program.click(Role::Grade);
    const QList<SheetRow> before = program.texts();
    const QString marker = program.marker() ? program.marker()->text() : QString();
    QAbstractButton* reveal = program.button(Role::Reveal);
    const bool revealBefore = reveal->isEnabled();
    auto* sheet = dynamic_cast<OpenSheet*>(program.sheet());
    QVERIFY(sheet);
    QCOMPARE(sheet->sheetKind(), window);

    QCOMPARE(sheet->fillOperands(given, QStringLiteral("にがて")), taken);
    if (!taken) {
        QCOMPARE(program.texts(), before);
        QCOMPARE(reveal->isEnabled(), revealBefore);
        return;
    }
    const QList<SheetRow> after = program.texts();
    for (int i = 0; i < program.rows(); ++i) {
        const SheetRow expected{.left = i < given.size() ? given[i].first : QString(),
                                .right = i < given.size() ? given[i].second : QString(),
                                .answer = {},
                                .mark = {},
                                .correct = {}};
        QCOMPARE(after[i], expected);
    }
    if (program.marker()) QCOMPARE(program.marker()->text(), marker);
    QVERIFY(!reveal->isEnabled());
    Program::type(program.answer(0), QStringLiteral("1"));
    program.click(Role::Grade);
    const GradedSheet graded = program.recorder.sheets.last();
    QCOMPARE(graded.filledBy, QStringLiteral("にがて"));
    QCOMPARE(graded.step, -1);
    QCOMPARE(graded.grading, Grading::Attempt);
}

// Weak facts: 8 + 7 and 13 - 6 first missed on day 1, 6 + 9 on day 3, 7 × 8 on day 1 (the 7
// table every day); every other fact is answered right. A fact first missed on day m is
// missed on m, m + 1 and m + 2 (with the right answer written in after each), then known:
// it is due on the mornings m + 1, m + 2, m + 3, m + 4, m + 7, m + 14 and m + 28, and
// nothing else ever is. Addition and subtraction are practised on the sheets that
// "シートに出す" writes; the 九九's due facts never make nine rows of one table, so that
// sheet is refused and the 7 table set by 出題 serves instead.
void ReviewTest::aMonthOfAChild() {
    Family family;
    QVERIFY(family.parents);
    family.parents->show();
    Child child;
    child.weak = {QStringLiteral("8+7"), QStringLiteral("13-6"), QStringLiteral("6+9"), QStringLiteral("7*8")};
    const QDate first(2027, 1, 1);
    const QHash<QString, int> firstMiss{{QStringLiteral("8 + 7"), 1},
                                        {QStringLiteral("13 - 6"), 1},
                                        {QStringLiteral("6 + 9"), 3},
                                        {QStringLiteral("7 × 8"), 1}};
    const auto dueOnDay = [&firstMiss](int day) {
        QStringList due;
        for (auto f = firstMiss.begin(); f != firstMiss.end(); ++f)
            for (int after : {1, 2, 3, 4, 7, 14, 28})
                if (day == f.value() + after) due << f.key();
        due.sort();
        return due;
    };
    const auto kindOf = [](const QString& text) {
        return text.contains(u'×')   ? FactKind::TimesTable
               : text.contains(u'+') ? FactKind::Addition
                                     : FactKind::Subtraction;
    };
    for (int day = 1; day <= 31; ++day) {
        const QDate date = first.addDays(day - 1);
        family.morning(date);
        const QStringList due = dueOnDay(day);
        QVERIFY2(dueFacts(*family.parents) == due,
                 qPrintable(QStringLiteral("day %1: %2, not %3")
                                .arg(day)
                                .arg(dueFacts(*family.parents).join(u','), due.join(u','))));
        if (due.isEmpty()) {
            const QString text = nothingDue(*family.parents);
            QVERIFY2(text.startsWith(QStringLiteral("きょうくりかえす問題はありません。")), qPrintable(text));
            if (day == 30)
                QVERIFY2(text.contains(QStringLiteral("あした")) && text.contains(QStringLiteral("6 + 9")),
                         qPrintable(text));
        }
        QSet<FactKind> kinds;
        for (const QString& fact : due) kinds.insert(kindOf(fact));

        if (day == 1 || day == 3) {  // ordinary sheets, typed by the parent
            family.goTo(Sheet::Addition);
            const Operands sums = day == 1 ? operands({{8, 7}, {3, 4}, {2, 5}, {4, 4}, {5, 1}, {1, 6}})
                                           : operands({{6, 9}, {3, 4}, {2, 5}, {4, 4}, {5, 1}, {1, 6}});
            for (int i = 0; i < sums.size(); ++i) {
                Program::type(family.left(i), sums[i].first);
                Program::type(family.right(i), sums[i].second);
            }
            child.work(family, date);
        }
        if (day == 1) {
            family.goTo(Sheet::Subtraction);
            const Operands differences = operands({{13, 6}, {9, 3}, {12, 5}, {7, 7}, {8, 2}, {6, 4}});
            for (int i = 0; i < differences.size(); ++i) {
                Program::type(family.left(i), differences[i].first);
                Program::type(family.right(i), differences[i].second);
            }
            child.work(family, date);
        }
        if (kinds.contains(FactKind::TimesTable)) {
            family.goTo(Sheet::TimesTable);
            family.backToParents();
            family.click(reviewButton(*family.parents, FactKind::TimesTable, "reviewFill"));
            QVERIFY2(reviewSaid(*family.parents).contains(QStringLiteral("同じ段の9問")),
                     qPrintable(reviewSaid(*family.parents)));
            if (kinds.contains(FactKind::Addition)) {  // the times table is open, not the addition window
                family.click(reviewButton(*family.parents, FactKind::Addition, "reviewFill"));
                QVERIFY2(reviewSaid(*family.parents).contains(QStringLiteral("たし算のシートが開いていない")),
                         qPrintable(reviewSaid(*family.parents)));
            }
        }
        for (const FactKind kind : {FactKind::Addition, FactKind::Subtraction}) {
            if (!kinds.contains(kind)) continue;
            family.goTo(keisan::sheetOf(kind));
            family.backToParents();
            const QList<Fact> facts = family.parents->review()->sheetOf(kind);
            family.click(reviewButton(*family.parents, kind, "reviewFill"));
            Operands expected;
            for (const Fact& fact : facts) expected.append({fact.left, fact.right});
            QCOMPARE(family.shown(), expected);
            child.work(family, date);
        }
        family.goTo(Sheet::TimesTable);
        for (int table = 0; table < 9 && family.left(0)->text() != QStringLiteral("7"); ++table)
            family.click(family.button(Role::Questions));
        QCOMPARE(family.left(0)->text(), QStringLiteral("7"));
        child.work(family, date);

        // Back in the parents' window: what was answered right today has moved on; what was
        // missed is due still.
        family.backToParents();
        QStringList still;
        for (const QString& fact : firstMiss.keys()) {
            QString key = fact;
            key.remove(u' ').replace(u'×', u'*');
            if (child.rightOn.value(key).contains(date) && child.rightOn.value(key).size() <= 3) still << fact;
        }
        still.sort();
        QCOMPARE(dueFacts(*family.parents), still);
    }
    QVERIFY2(nothingDue(*family.parents).contains(QStringLiteral("どれもおぼえました")),
             qPrintable(nothingDue(*family.parents)));
}

// The にがて sheet of one kind saved through the print module's PDF path: the day's due
// facts mixed with known ones as the schedule mixes them, on page 1 without answers and
// on page 2 with them; the child and the day on its lines and in its file's name.
void ReviewTest::printedSheet() {
    const QDate today(2027, 2, 10);
    records::SampleBook book(records::SampleRecord::OneYear);
    QList<Attempt>& answers = book.answers[book.currentChild()];
    const QDateTime long_ago(today.addDays(-40), QTime(17, 0));
    for (int l = 1; l <= 9; ++l)
        answers.append(
            {.fact = {FactKind::Addition, QString::number(l), QStringLiteral("4")}, .at = long_ago, .right = true});
    for (const auto& [l, r] : {std::pair{"8", "7"}, std::pair{"6", "9"}})
        answers.append({.fact = {FactKind::Addition, QLatin1String(l), QLatin1String(r)},
                        .at = QDateTime(today.addDays(-1), QTime(18, 0)),
                        .right = false});
    print::ModulePrinter printer;
    ParentsWindow parents(book);
    parents.setServices({.sheetPrinter = &printer, .openSheet = [] { return nullptr; }, .openPractice = {}});
    parents.setToday(today);
    QVERIFY(activate(&parents));
    QTRY_VERIFY(parents.review()->ready());
    QCOMPARE(dueFacts(parents), (QStringList{QStringLiteral("6 + 9"), QStringLiteral("8 + 7")}));
    const QList<Fact> facts = parents.review()->sheetOf(FactKind::Addition);
    QCOMPARE(facts.size(), 4);  // two due, two known

    QPushButton* print = reviewButton(parents, FactKind::Addition, "reviewPrint");
    QVERIFY(print && print->isEnabled());
    QVERIFY(press(print));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = print->findChild<QMenu*>()) && menu->isVisible());
    QAction* pdf = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("PDFで保存...")) pdf = action;
    QVERIFY(pdf);
    QVERIFY(pressAt(menu, menu->actionGeometry(pdf).center()));
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = parents.findChild<QFileDialog*>()) && dialog->isVisible());
    // Named for the child and the day, so that a brother's or sister's sheet of the same
    // day is a file of its own.
    QCOMPARE(dialog->selectedFiles().value(0),
             home.filePath(QStringLiteral("Documents/にがて-たし算-こども-2027-02-10.pdf")));
    const QString file = home.filePath(QStringLiteral("nigate.pdf"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    Program::type(name, file);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 20000);
    const QString info = poppler(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+にがて-たし算-こども 2027-02-10\\n"))),
             qPrintable(info));

    const QString heading = QStringLiteral("こどもさんのにがて（たし算）");
    QStringList problems, solved;
    for (const Fact& fact : facts) {
        problems << fact.left << QStringLiteral("+") << fact.right << QStringLiteral("=");
        solved << QString::number(fact.left.toInt() + fact.right.toInt());
    }
    const QStringList first = tokens(pageText(file, 1)), second = tokens(pageText(file, 2));
    QVERIFY2(first.contains(heading), qPrintable(first.join(u' ')));
    // The name and date lines filled in.
    QVERIFY2(first.contains(QStringLiteral("こども")), qPrintable(first.join(u' ')));
    QVERIFY2(pageText(file, 1).contains(QRegularExpression(QStringLiteral("\\b2\\s*月\\s*10\\s*日"))),
             qPrintable(pageText(file, 1)));
    for (const QString& answer : solved)
        QVERIFY2(!first.contains(answer) || problems.contains(answer), qPrintable(answer));
    QVERIFY2(second.contains(QStringLiteral("こたえ")), qPrintable(second.join(u' ')));
    // The rows in the sheet's order, on both pages.
    const auto rowsIn = [](const QStringList& words) {
        QStringList rows;
        for (qsizetype i = 0; i + 3 < words.size(); ++i)
            if (words[i + 1] == QStringLiteral("+") && words[i + 3] == QStringLiteral("="))
                rows << words[i] + u'+' + words[i + 2];
        return rows;
    };
    QStringList expected;
    for (const Fact& fact : facts) expected << fact.left + u'+' + fact.right;
    QCOMPARE(rowsIn(first), expected);
    QCOMPARE(rowsIn(second), expected);
    for (const QString& answer : solved) QVERIFY2(second.contains(answer), qPrintable(answer));
}

// On the user's path: a fact missed yesterday, the parents' window opened from the menu
// and set beside the addition window; "シートに出す" clicked, over yesterday's answer only
// once the parent says so in the question it asks, the child clicks into the answers and
// types them, clicks さいてんする, and the parent clicks back into the parents' window,
// which says nothing is due today and names the fact for tomorrow.
void ReviewTest::onTheSheetByHand() {
    Family family(ParentsWay::Menu);
    QVERIFY(family.parents);
    family.byHand = true;
    const QDate yesterday(2027, 3, 1), today = yesterday.addDays(1);
    family.now = QDateTime(yesterday, QTime(18, 0));
    activate(family.sheet());
    family.goTo(Sheet::Addition);
    Program::type(family.left(0), QStringLiteral("8"));
    Program::type(family.right(0), QStringLiteral("7"));
    Program::type(family.answer(0), QStringLiteral("14"));
    family.click(family.button(Role::Grade));
    QCOMPARE(family.mark(0)->text(), wrongMark());

    // Side by side, so that each click lands on the window it is meant for.
    const QRect screen = family.sheet()->screen()->availableGeometry();
    family.sheet()->move(screen.topLeft());
    family.parents->move(screen.left() + family.sheet()->frameGeometry().width() + 10, screen.top());
    family.parents->resize(std::min(family.parents->width(), screen.width() - family.parents->x()),
                           family.parents->height());
    family.morning(today);
    QVERIFY(QTest::qWaitForWindowExposed(family.parents.get()));
    QCOMPARE(dueFacts(*family.parents), QStringList{QStringLiteral("8 + 7")});
    // Yesterday's answer is on the sheet still: the parent is asked first, and いいえ keeps it.
    QPushButton* fill = reviewButton(*family.parents, FactKind::Addition, "reviewFill");
    QVERIFY(fill);
    QVERIFY(press(fill));
    QMessageBox* box = replaceQuestion(*family.parents);
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("こたえが書いてあります。けして にがてを出しますか？"));
    QVERIFY(press(box->button(QMessageBox::No)));
    QTRY_VERIFY(!family.parents->findChild<QMessageBox*>());
    QCOMPARE(family.answer(0)->text(), QStringLiteral("14"));
    QCOMPARE(family.mark(0)->text(), wrongMark());
    QCOMPARE(reviewSaid(*family.parents), QStringLiteral("シートは、そのままです。"));

    QVERIFY(press(fill));
    QVERIFY((box = replaceQuestion(*family.parents)));
    QVERIFY(press(box->button(QMessageBox::Yes)));
    QTRY_COMPARE(family.mark(0)->text(), QString());  // yesterday's sheet, filled over
    QCOMPARE(family.answer(0)->text(), QString());
    QCOMPARE(family.shown().size(), family.parents->review()->sheetOf(FactKind::Addition).size());
    QVERIFY2(reviewSaid(*family.parents).contains(QStringLiteral("8 + 7")) &&
                 reviewSaid(*family.parents).contains(QStringLiteral("前にあった 8 + 7 と、こたえ1つは、けしました。")),
             qPrintable(reviewSaid(*family.parents)));

    QVERIFY(activate(family.sheet()));
    family.sheet()->raise();
    for (int i = 0; i < family.shown().size(); ++i) {
        QVERIFY(press(family.answer(i)));
        QTRY_COMPARE(QApplication::focusWidget(), family.answer(i));
        QTest::keyClicks(QApplication::focusWidget(),
                         QString::number(family.left(i)->text().toInt() + family.right(i)->text().toInt()));
    }
    QVERIFY(press(family.button(Role::Grade)));
    QTRY_COMPARE(family.mark(0)->text(), rightMark());

    QVERIFY(press(family.parents->findChild<QLabel*>(QStringLiteral("heading"))));
    if (!onX()) activate(family.parents.get());  // no window manager to activate it
    QTRY_VERIFY(family.parents->isActiveWindow());
    QTRY_VERIFY(family.parents->review()->ready());
    QTRY_COMPARE(dueFacts(*family.parents), QStringList());
    const QString text = nothingDue(*family.parents);
    QVERIFY2(text.contains(QStringLiteral("あした")) && text.contains(QStringLiteral("8 + 7")), qPrintable(text));
}

void ReviewTest::timesTableFacts_data() {
    QTest::addColumn<Operands>("missed");  // yesterday, the rest of the sheets right
    QTest::addColumn<Operands>("right");
    QTest::addColumn<bool>("timesTableTakes");
    QTest::addColumn<QString>("timesTableSays");
    QTest::addColumn<int>("multiplicationRows");
    QTest::addColumn<QString>("multiplicationSays");
    QTest::newRow("two due, mixed with two known")
        << operands({{7, 6}, {7, 8}}) << operands({{3, 4}, {2, 5}, {6, 6}, {4, 8}}) << false
        << QStringLiteral(
               "九九のシートには同じ段の9問だけが出せます。きょうの九九のシートは、にがて2問と、おぼえた問題2問の、"
               "4問なので、かけ算のシートを開いてから もう一度おすか、にがてプリントで出してください。")
        << 4 << QStringLiteral("かけ算のシートに、九九のにがて2問と、おぼえた問題2問の、4問を出しました（");
    QTest::newRow("the whole 7 table due")
        << operands({{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}})
        << operands({{3, 4}, {2, 5}, {6, 6}}) << true << QStringLiteral("九九のシートに、にがて9問を出しました（") << 6
        << QStringLiteral("かけ算のシートに、九九のにがて9問のうち、6問を出しました（");
}

// The 九九 due today go to the multiplication window, six rows of them; the times-table
// window takes them only as nine rows of one table. What is said counts the facts as the
// heading does, and says what the sheet held before.
void ReviewTest::timesTableFacts() {
    QFETCH(Operands, missed);
    QFETCH(Operands, right);
    QFETCH(bool, timesTableTakes);
    QFETCH(QString, timesTableSays);
    QFETCH(int, multiplicationRows);
    QFETCH(QString, multiplicationSays);
    Family family;
    QVERIFY(family.parents);
    const QDate today(2027, 4, 2);
    family.now = QDateTime(today.addDays(-1), QTime(18, 0));
    family.goTo(Sheet::Multiplication);
    family.multiply(missed, right);
    family.morning(today);
    QCOMPARE(dueHeading(*family.parents, FactKind::TimesTable),
             QStringLiteral("きょうの九九（%1問）").arg(missed.size()));
    const auto expected = [&family](std::optional<Sheet> window) {
        Operands rows;
        for (const Fact& fact : family.parents->review()->sheetOf(FactKind::TimesTable, window))
            rows.append({fact.left, fact.right});
        return rows;
    };

    family.goTo(Sheet::TimesTable);
    const Operands before = family.shown();
    family.backToParents();
    family.click(reviewButton(*family.parents, FactKind::TimesTable, "reviewFill"));
    QVERIFY2(reviewSaid(*family.parents).startsWith(timesTableSays), qPrintable(reviewSaid(*family.parents)));
    QCOMPARE(family.shown(), timesTableTakes ? expected(Sheet::TimesTable) : before);

    // A problem and its answer typed on the multiplication window: asked first, then replaced.
    family.goTo(Sheet::Multiplication);
    Program::type(family.left(0), QStringLiteral("2"));
    Program::type(family.right(0), QStringLiteral("3"));
    Program::type(family.answer(0), QStringLiteral("6"));
    family.backToParents();
    family.click(reviewButton(*family.parents, FactKind::TimesTable, "reviewFill"));
    QMessageBox* box = replaceQuestion(*family.parents);
    QVERIFY(box);
    family.click(box->button(QMessageBox::Yes));
    QCOMPARE(family.shown().size(), multiplicationRows);
    QCOMPARE(family.shown(), expected(Sheet::Multiplication));
    const QString said = reviewSaid(*family.parents);
    QVERIFY2(said.startsWith(multiplicationSays) &&
                 said.endsWith(QStringLiteral("前にあった 2 × 3 と、こたえ1つは、けしました。")),
             qPrintable(said));
}

// The loop on paper: the sheet printed carries the child and the day; "プリントの丸つけ..."
// lists its rows with nothing marked, records nothing when nothing is marked, and
// otherwise the marked rows as the child's attempts of the day, filled by にがてプリント:
// the fact marked ○ is done for the day, the one marked × is due still, and the CSV and
// the map read them.
void ReviewTest::paperMarks() {
    Family family;
    QVERIFY(family.parents);
    RecordStore* store = family.programRecorder->store();
    QVERIFY(store->renameChild(QStringLiteral("こども"), QStringLiteral("はると")));
    const QDate today(2027, 5, 20);
    family.now = QDateTime(today.addDays(-1), QTime(18, 0));
    family.goTo(Sheet::Addition);
    const Operands sums = operands({{8, 7}, {6, 9}, {3, 4}, {2, 5}, {4, 4}, {5, 1}});
    for (int i = 0; i < sums.size(); ++i) {
        Program::type(family.left(i), sums[i].first);
        Program::type(family.right(i), sums[i].second);
        Program::type(family.answer(i), QString::number(sums[i].first.toInt() + sums[i].second.toInt() + (i < 2)));
    }
    family.click(family.button(Role::Grade));
    family.morning(today);
    ParentsWindow& parents = *family.parents;
    QCOMPARE(dueFacts(parents), (QStringList{QStringLiteral("6 + 9"), QStringLiteral("8 + 7")}));

    QPushButton* print = reviewButton(parents, FactKind::Addition, "reviewPrint");
    QVERIFY(press(print));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = print->findChild<QMenu*>()) && menu->isVisible());
    QVERIFY(pressAt(menu, menu->actionGeometry(menu->actions().value(0)).center()));
    QTRY_COMPARE(family.printer.prints.size(), 1);
    const PrintedSheet printed = family.printer.prints.last().sheet;
    QCOMPARE(printed.child, QStringLiteral("はると"));
    QCOMPARE(printed.day, today);
    QCOMPARE(printed.name, QStringLiteral("にがて-たし算-はると"));
    QCOMPARE(printed.rows.size(), 4);  // two due, two known

    const auto openMarks = [&parents]() -> QDialog* {
        QPushButton* marks = reviewButton(parents, FactKind::Addition, "reviewMarks");
        if (!marks || !press(marks)) return nullptr;
        QDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                return (dialog = parents.findChild<QDialog*>(QStringLiteral("markingDialog"))) && dialog->isVisible();
            }) ||
            !QTest::qWaitForWindowExposed(dialog))
            return nullptr;
        return dialog;
    };
    const auto record = [&parents](QDialog* dialog) {
        QVERIFY(press(dialog->findChild<QPushButton*>(QStringLiteral("recordMarks"))));
        QTRY_VERIFY(!parents.findChild<QDialog*>(QStringLiteral("markingDialog")));
        QTRY_VERIFY(parents.review()->ready());
    };
    const int sheetsBefore = store->summary(QStringLiteral("はると"), today).sheetsEver;
    QDialog* dialog = openMarks();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("markedSheet"))->text(),
             QStringLiteral("5月20日 はるとさんのにがて（たし算）"));
    QStringList listed, onPaper;
    for (const QLabel* row : dialog->findChildren<QLabel*>(QStringLiteral("markedFact"))) listed << row->text();
    for (const PrintedSheet::Row& row : printed.rows)
        onPaper << QStringLiteral("%1 + %2 = %3").arg(row.left, row.right, row.answer);
    QCOMPARE(listed, onPaper);
    for (const QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isCheckable()) QVERIFY(!b->isChecked());
    record(dialog);
    QVERIFY2(reviewSaid(parents).contains(QStringLiteral("なにも記録しませんでした")), qPrintable(reviewSaid(parents)));
    QCOMPARE(store->summary(QStringLiteral("はると"), today).sheetsEver, sheetsBefore);

    // 8 + 7 marked ○, 6 + 9 first ○ and then ×, the known rows left alone.
    QVERIFY((dialog = openMarks()));
    const QList<QPushButton*> rights = dialog->findChildren<QPushButton*>(QStringLiteral("markRight"));
    const QList<QPushButton*> wrongs = dialog->findChildren<QPushButton*>(QStringLiteral("markWrong"));
    const auto rowOf = [&printed](const char* left) {
        for (int i = 0; i < printed.rows.size(); ++i)
            if (printed.rows[i].left == QLatin1String(left)) return i;
        return -1;
    };
    QVERIFY(press(rights.value(rowOf("8"))));
    QVERIFY(press(rights.value(rowOf("6"))));
    QVERIFY(press(wrongs.value(rowOf("6"))));
    QTRY_VERIFY(wrongs.value(rowOf("6"))->isChecked());
    QVERIFY(!rights.value(rowOf("6"))->isChecked());
    record(dialog);
    QVERIFY2(reviewSaid(parents).contains(QStringLiteral("○1問、×1問")), qPrintable(reviewSaid(parents)));
    QTRY_COMPARE(dueFacts(parents), QStringList{QStringLiteral("6 + 9")});
    QCOMPARE(store->summary(QStringLiteral("はると"), today).sheetsEver, sheetsBefore + 1);
    const FactMap& map = parents.summary().maps[size_t(FactKind::Addition)];
    QCOMPARE(map.facts.value({FactKind::Addition, QStringLiteral("8"), QStringLiteral("7")}).lastAttempts,
             (QList<bool>{false, true}));
    QCOMPARE(map.facts.value({FactKind::Addition, QStringLiteral("6"), QStringLiteral("9")}).lastAttempts,
             (QList<bool>{false, false}));

    const QString csv = home.filePath(QStringLiteral("haruto.csv"));
    QVERIFY(store->writeCsv(QStringLiteral("はると"), csv, nullptr));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList paper, marked;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
        if (line.contains(QStringLiteral(",にがてプリント,"))) paper << line.section(u',', 7);
    // The marked rows in the paper's order, their score, and no time: none was taken.
    for (const PrintedSheet::Row& row : printed.rows) {
        if (row.left == QLatin1String("8")) marked << QStringLiteral("1,2,,%1,8,7,15,○,15,").arg(marked.size() + 1);
        if (row.left == QLatin1String("6")) marked << QStringLiteral("1,2,,%1,6,9,?,×,15,").arg(marked.size() + 1);
    }
    QCOMPARE(paper, marked);
}

KEISAN_TEST_MAIN(ReviewTest)
#include "tst_review.moc"
