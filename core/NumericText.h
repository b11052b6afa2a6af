// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How keisan reads and writes numbers. Every operand, answer and correct answer is
// the text of a box or label; these functions are the only bridge between such texts
// and IEEE doubles. They never look at the user's locale: the decimal point is always
// "." and the exponent letter is E.

#include <QString>

#include <optional>

namespace keisan {

// The number at the start of the text after all blanks, tabs and line feeds are
// dropped; 0 when there is none. Always finite: a number beyond the range of a
// double reads as the largest double of its sign.
double textValue(const QString& text);

// At most 15 significant digits, plain between 1E-05 and 1E+15, else exponent form
// ("1E+15", "1.5E-07"). A non-finite number gives the empty text.
QString numberText(double value);

// The whole text, blanks (spaces) allowed around it, must be one number; otherwise nothing.
std::optional<double> strictTextValue(const QString& text);

// Exact text equality: nothing is trimmed, folded or converted.
bool sameText(const QString& a, const QString& b);

// The correct answer of one row of a sheet. An operand beyond the range of a double or
// a result that is not finite makes a failed row: its text is failedAnswerText(), which
// no answer can equal.
enum class Operation { Subtract, Add, Multiply };
QString answerText(Operation op, const QString& left, const QString& right);
QString failedAnswerText();

// The marks of a graded row.
QString rightMark();
QString wrongMark();
QString markFor(const QString& correct, const QString& answer);

}  // namespace keisan
