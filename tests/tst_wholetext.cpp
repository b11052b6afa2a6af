// SPDX-License-Identifier: GPL-3.0-or-later
// Every text a label or a button shows is drawn on one line and whole inside its frame,
// in every state the windows reach: as designed, after any number of aid presses,
// graded, revealed, with the longest texts the number rules write, the clocks at
// 23:59:59, and at desktop fonts larger than the design's. Read from what each control
// draws: a cut or wrapped text leaves ink in the pixel column or row just inside the
// frame (or the control's edge). CTest runs it in a Japanese locale too, and on X under
// a KDE-like desktop whose font is 10 or 11 points (KEISAN_TEST_DESKTOP_POINTS says which).
#include "TestSupport.h"
#include "drill/DrillDesign.h"

#include <QImage>
#include <QPushButton>

using namespace keisan;
using namespace keisan::test;

Q_DECLARE_METATYPE(const keisan::drill::DrillDesign*)

class WholeTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void inkCheckSeesACutText();
    void timesTable();
    void drillWindows_data();
    void drillWindows();
    void studyTimeAtTheDaysEnd();
    void captionsAtLargerDesktopFonts_data();
    void captionsAtLargerDesktopFonts();
    void init() { program = std::make_unique<Program>(); }
    void cleanup() {
        program.reset();
        QApplication::setFont(desktopFont);
    }

private:
    std::unique_ptr<Program> program;
    QFont desktopFont;
};

namespace {

int distance(QRgb a, QColor b) {
    return qAbs(qRed(a) - b.red()) + qAbs(qGreen(a) - b.green()) + qAbs(qBlue(a) - b.blue());
}

// What is wrong with the way this control draws its text, or nothing. inset is the
// width of its frame: the column and row after it must hold no ink. Only a caption
// that its design writes on two lines may take two.
QString cutInk(QWidget* control, const QString& text, int inset, QPalette::ColorRole fillRole,
               QPalette::ColorRole textRole, int lines = 1) {
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QColor fill = control->palette().color(fillRole);
    const int threshold = std::max(48, distance(control->palette().color(textRole).rgb(), fill) / 3);
    const int first = int(inset * ratio), lastX = image.width() - 1 - first, lastY = image.height() - 1 - first;
    int top = image.height(), bottom = -1;
    QStringList found;
    for (int y = first; y <= lastY; ++y) {
        for (int x = first; x <= lastX; ++x) {
            if (distance(image.pixel(x, y), fill) <= threshold) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            const QString edge = x == first   ? QStringLiteral("left")
                                 : x == lastX ? QStringLiteral("right")
                                 : y == first ? QStringLiteral("top")
                                 : y == lastY ? QStringLiteral("bottom")
                                              : QString();
            if (!edge.isEmpty() && !found.contains(edge)) found << edge;
        }
    }
    const QString where = QStringLiteral("%1 '%2'").arg(control->objectName(), text);
    if (bottom < 0) return where + QStringLiteral(": no ink at all");
    if (!found.isEmpty()) return where + QStringLiteral(": ink at the %1 edge").arg(found.join(u','));
    if ((bottom - top + 1) / ratio > lines * QFontMetrics(control->font()).height())
        return where + QStringLiteral(": more than %1 line(s)").arg(lines);
    return {};
}

// Every shown label and button of the window whose text is not drawn whole.
QStringList cutTexts(QWidget* window) {
    QStringList faults;
    for (auto* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty()) continue;
        // A label whose text is its fill (the active-row marker) shows nothing by design.
        if (label->palette().color(label->foregroundRole()) == label->palette().color(label->backgroundRole()))
            continue;
        const QString fault = cutInk(label, label->text(), label->frameWidth(), label->backgroundRole(),
                                     label->foregroundRole(), label->wordWrap() ? 2 : 1);
        if (!fault.isEmpty()) faults << fault;
    }
    for (auto* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window)) continue;
        // Two pixels: the frame of a button with the focus is that wide.
        const QString fault = cutInk(button, button->text(), 2, QPalette::Button, QPalette::ButtonText);
        if (!fault.isEmpty()) faults << fault;
    }
    return faults;
}

}  // namespace

#define CHECK_WHOLE(window, state)                                                                    \
    do {                                                                                              \
        const QStringList faults = cutTexts(window);                                                  \
        QVERIFY2(faults.isEmpty(),                                                                    \
                 qPrintable(QStringLiteral("%1: %2").arg(state, faults.join(QStringLiteral("; "))))); \
    } while (false)

void WholeTextTest::initTestCase() {
    desktopFont = QApplication::font();
    // Under the KDE-like settings, the desktop's font is the one the platform gives.
    if (const QByteArray points = qgetenv("KEISAN_TEST_DESKTOP_POINTS"); !points.isEmpty())
        QCOMPARE(desktopFont.pointSizeF(), points.toDouble());
}

// The check itself: a plain label with a framed, indented "○" (as the sheets once drew
// it) and a right-aligned six-digit number too wide for it are seen as cut.
void WholeTextTest::inkCheckSeesACutText() {
    QWidget window;
    window.resize(200, 100);
    auto* mark = new QLabel(QStringLiteral("○"), &window);
    mark->setGeometry(0, 0, 33, 33);
    mark->setFrameStyle(QFrame::Box | QFrame::Plain);
    mark->setFont(japaneseFont({21.75}));
    mark->setAutoFillBackground(true);
    auto* number = new QLabel(QStringLiteral("263290"), &window);
    number->setGeometry(40, 0, 49, 33);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    number->setFont(japaneseFont({15.75, true}));
    number->setAutoFillBackground(true);
    const QStringList faults = cutTexts(&window);
    QCOMPARE(faults.size(), 2);
    QVERIFY2(faults[0].contains(QLatin1String("right")), qPrintable(faults[0]));
    QVERIFY2(faults[1].contains(QLatin1String("left")), qPrintable(faults[1]));
}

void WholeTextTest::timesTable() {
    QWidget* w = program->sheet();
    CHECK_WHOLE(w, QStringLiteral("as designed"));
    for (int press = 1; press <= 10; ++press) {
        program->click(Role::Questions);
        program->click(Role::Grade);  // every row wrong
        CHECK_WHOLE(w, QStringLiteral("出題 %1, graded").arg(press));
    }
    // Every row right, with the answers the grading worked out.
    for (int i = 0; i < 9; ++i) Program::type(program->answer(i), program->correct(i)->text());
    program->click(Role::Grade);
    CHECK_WHOLE(w, QStringLiteral("every row right"));
    // The longest texts: nine-digit operands, negative ones, and operands past a double.
    const QString lefts[] = {QStringLiteral("123456789"), QStringLiteral("-987654321"), QStringLiteral("1E+300"),
                             QStringLiteral("-1.23456789012345E+200")};
    for (int i = 0; i < 9; ++i) {
        Program::type(program->left(i), lefts[i % 4]);
        Program::type(program->right(i), i % 2 ? QStringLiteral("-987654321") : QStringLiteral("1E+300"));
    }
    program->click(Role::Grade);
    QTest::mousePress(program->button(Role::Reveal), Qt::LeftButton);  // こたえあわせ, held
    CHECK_WHOLE(w, QStringLiteral("long operands, revealed"));
    QTest::mouseRelease(program->button(Role::Reveal), Qt::LeftButton);
}

void WholeTextTest::drillWindows_data() {
    QTest::addColumn<Sheet>("window");
    QTest::addColumn<const drill::DrillDesign*>("design");
    QTest::newRow("subtraction") << Sheet::Subtraction << &drill::subtractionDesign();
    QTest::newRow("addition") << Sheet::Addition << &drill::additionDesign();
    QTest::newRow("multiplication") << Sheet::Multiplication << &drill::multiplicationDesign();
    QTest::newRow("division") << Sheet::Division << &drill::divisionDesign();
}

void WholeTextTest::drillWindows() {
    QFETCH(Sheet, window);
    QFETCH(const drill::DrillDesign*, design);
    program->goTo(window);
    QWidget* w = program->sheet();
    CHECK_WHOLE(w, QStringLiteral("as designed"));
    const auto revealed = [&](const QString& state) {
        program->click(Role::Grade);
        QTest::mousePress(program->button(Role::Reveal), Qt::LeftButton);
        CHECK_WHOLE(w, state + QStringLiteral(", graded and revealed"));
        QTest::mouseRelease(program->button(Role::Reveal), Qt::LeftButton);
    };
    // From an empty sheet, every aid or level pressed again and again, and every one
    // followed by each other one (the multiplication window's 3桁-左 then 3桁-右 makes
    // six-digit products).
    const char* reset = nullptr;
    QList<const ButtonRow*> aids;
    for (const ButtonRow& row : design->buttons) {
        if (row.role == Role::Reset) reset = row.control.name;
        if (row.role == Role::Aid || row.role == Role::Level) aids << &row;
    }
    QVERIFY(reset);
    for (const ButtonRow* first : std::as_const(aids)) {
        program->click(Role::Reset);
        QString state = QString::fromUtf8(first->control.caption);
        for (int press = 1; press <= 4; ++press) {
            program->clickNamed(QLatin1String(first->control.name));
            revealed(QStringLiteral("%1 ×%2").arg(state).arg(press));
        }
        for (const ButtonRow* then : std::as_const(aids)) {
            if (then == first) continue;
            program->click(Role::Reset);
            program->clickNamed(QLatin1String(first->control.name));
            program->clickNamed(QLatin1String(then->control.name));
            revealed(state + QStringLiteral(", then ") + QString::fromUtf8(then->control.caption));
        }
    }
    // Every row right: "○" in every mark.
    if (design->computes) {
        for (int i = 0; i < 6; ++i) Program::type(program->answer(i), program->correct(i)->text());
        program->click(Role::Grade);
        CHECK_WHOLE(w, QStringLiteral("every row right"));
    }
    // The longest texts the number rules write, and the failed row's.
    if (!design->operandsDisabled) {
        const QString lefts[] = {QStringLiteral("123456789"),
                                 QStringLiteral("-987654321"),
                                 QStringLiteral("-1.23456789012345E+300"),
                                 QStringLiteral("0.000012345678901234"),
                                 QStringLiteral("1E+308"),
                                 QStringLiteral("999999999999999")};
        const QString rights[] = {QStringLiteral("987654321"),
                                  QStringLiteral("-123456789"),
                                  QStringLiteral("1.23456789012345E+300"),
                                  QStringLiteral("-0.000098765432109876"),
                                  QStringLiteral("1E+308"),
                                  QStringLiteral("-999999999999999")};
        for (int i = 0; i < 6; ++i) {
            Program::type(program->left(i), lefts[i]);
            Program::type(program->right(i), rights[i]);
        }
        revealed(QStringLiteral("long operands"));
    }
}

void WholeTextTest::studyTimeAtTheDaysEnd() {
    program->clock.time = QTime(23, 59, 59);
    program->click(Role::Time);
    QWidget* studyTime = program->windows.studyTime();
    QVERIFY(studyTime);
    program->clock.advance(24 * 3600 - 1);  // 23:59:58, studied for 23:59:59
    QTest::qWait(1100);                     // a tick of its own timer
    QCOMPARE(studied(studyTime)->text(), QStringLiteral("23:59:59"));
    CHECK_WHOLE(studyTime, QStringLiteral("at 23:59:58 after 23:59:59"));
}

// The desktop's font, which captions without a font of their own take, at the sizes
// desktops give (KDE's default is 10 points, GNOME's 11) and larger: every caption of
// every sheet window and of the study-time window stays whole inside its button.
void WholeTextTest::captionsAtLargerDesktopFonts_data() {
    QTest::addColumn<Sheet>("window");
    QTest::addColumn<double>("points");
    for (const NamedSheet& s : kSheets) {
        for (double points : {10.0, 11.0, 12.0, 14.0})
            QTest::addRow("%s at %g points", s.name, points) << s.sheet << points;
    }
}

void WholeTextTest::captionsAtLargerDesktopFonts() {
    QFETCH(Sheet, window);
    QFETCH(double, points);
    program.reset();
    QApplication::setFont(japaneseFont({points}));
    program = std::make_unique<Program>();
    program->goTo(window);
    QWidget* w = program->sheet();
    CHECK_WHOLE(w, QStringLiteral("as designed"));
    program->click(Role::Grade);
    CHECK_WHOLE(w, QStringLiteral("graded"));
    program->click(Role::Time);
    QWidget* studyTime = program->windows.studyTime();
    QVERIFY(studyTime);
    CHECK_WHOLE(studyTime, QStringLiteral("study time"));
}

KEISAN_TEST_MAIN(WholeTextTest)
#include "tst_wholetext.moc"
