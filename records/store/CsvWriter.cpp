// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/store/CsvWriter.h"

#include <QIODevice>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace keisan::records {

namespace {

// UTF-8 with a BOM: without it, Japanese Excel reads the file as CP932.
constexpr char kStart[] =
    "\xEF\xBB\xBF"
    "シート番号,日付,時刻,こども,シート,出題,なおし,○の数,行の数,シートの秒,行,左,右,こたえ,しるし,正しいこたえ,"
    "行の秒\r\n";

// Quoted when it holds a comma, a quote or a line break, its quotes doubled.
QString quoted(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n')) return text;
    QString q = text;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// A text that a spreadsheet would take for a formula gets an apostrophe and stays text.
// An answer "-2" so reads as the text '-2, not as a number: the safe choice, as OWASP advises.
QString textField(const QString& text) {
    static constexpr QStringView formulaStarts = u"=+-@\t\r";
    if (!text.isEmpty() && formulaStarts.contains(text.front())) return quoted(u'\'' + text);
    return quoted(text);
}

// Seconds with one decimal, rounded half up, always with a '.'; empty when unknown.
QString seconds(qint64 milliseconds) {
    if (milliseconds < 0) return {};
    const qint64 tenths = milliseconds / 100 + (milliseconds % 100 >= 50 ? 1 : 0);
    return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
}

// The window a line's sheet or run was done in.
QString windowName(const CsvLine& line) {
    if (!line.practice) return sheetName(line.sheet);
    return *line.practice == PracticeKind::Grid ? QStringLiteral("百ます計算") : QStringLiteral("九九カード");
}

}  // namespace

CsvWriter::CsvWriter(QIODevice& out) : out_(out) { put(QByteArray(kStart)); }

void CsvWriter::write(const QString& child, const CsvLine& line) {
    const QStringList fields{QString::number(line.sheetNumber),
                             line.gradedAt.date().toString(Qt::ISODate),
                             line.gradedAt.time().toString(QStringLiteral("HH:mm:ss")),
                             textField(child),
                             windowName(line),
                             textField(line.filledBy),
                             line.correction ? QStringLiteral("1") : QString(),
                             QString::number(line.right),
                             QString::number(line.marked),
                             seconds(line.sheetMilliseconds),
                             QString::number(line.position + 1),  // as a parent counts the rows
                             textField(line.row.left),
                             textField(line.row.right),
                             textField(line.row.answer),
                             textField(line.row.mark),
                             textField(line.row.correct),
                             seconds(line.row.milliseconds)};
    put((fields.join(u',') + QStringLiteral("\r\n")).toUtf8());
}

void CsvWriter::put(const QByteArray& bytes) {
    if (ok_) ok_ = out_.write(bytes) == bytes.size();
}

bool CsvWriter::ok() const { return ok_; }

QString csvFileName(const QString& child, const QDate& day) {
    qsizetype start = 0;
    while (start < child.size() && (child[start] == u'.' || child[start].isSpace())) ++start;
    QString name = child.mid(start);
    static constexpr QStringView refused = u"/\\:*?\"<>|";
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || refused.contains(c)) c = u'_';
    if (name.isEmpty()) name = QStringLiteral("こども");

    const QString tail = u'-' + day.toString(Qt::ISODate) + QStringLiteral(".csv");
    // 255 bytes of UTF-8 is the longest name on Linux, and never more UTF-16 units than
    // Windows allows. Cut between whole characters, a letter and its marks together.
    const qsizetype room = 255 - tail.toUtf8().size();
    if (name.toUtf8().size() > room) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
        qsizetype end = 0, bytes = 0;
        for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
            bytes += QStringView(name).sliced(end, next - end).toUtf8().size();
            if (bytes > room) break;
            end = next;
        }
        name.truncate(end);
    }
    return name + tail;
}

}  // namespace keisan::records
