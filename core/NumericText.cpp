// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumericText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace keisan {
namespace {

// Full-width digits, signs and point, as an input method types them, read as ASCII.
char asciiOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19) return char('0' + (u - 0xFF10));
    switch (u) {
    case 0xFF0B: return '+';
    case 0xFF0D: return '-';
    case 0xFF0E: return '.';
    default: break;
    }
    return u < 0x80 ? char(u) : '\x01';  // '\x01' stands for "no character of a number"
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Scan {
    std::size_t length = 0;  // characters taken by the number; 0 when there is none
    double value = 0;
    bool overflow = false;  // beyond the range of a double: value is the largest double
};

// Reads the longest prefix  [+-] digits [. digits] [(E|e) [+-] digits]  of s.
Scan scanNumber(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t intBegin = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    const std::size_t intEnd = i;
    std::size_t fracBegin = i, fracEnd = i;
    if (i < s.size() && s[i] == '.') {
        fracBegin = fracEnd = i + 1;
        while (fracEnd < s.size() && isDigit(s[fracEnd])) ++fracEnd;
        if (fracEnd > fracBegin || intEnd > intBegin)
            i = fracEnd;
        else
            fracBegin = fracEnd = i;
    }
    if (intEnd == intBegin && fracEnd == fracBegin) return {};

    std::size_t expBegin = i, expEnd = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t digits = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        if (j > digits) {
            expBegin = i + 1;
            expEnd = j;
            i = j;
        }
    }

    // A normalised copy that from_chars reads the same way everywhere: d.dEx
    std::string n;
    n.reserve(i + 4);
    n.append(s, intBegin, intEnd - intBegin);
    if (n.empty()) n.push_back('0');
    if (fracEnd > fracBegin) {
        n.push_back('.');
        n.append(s, fracBegin, fracEnd - fracBegin);
    }
    if (expEnd > expBegin) {
        n.push_back('e');
        n.append(s, expBegin, expEnd - expBegin);
    }

    double value = 0;
    const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal magnitude:
        // the place of the first non-zero digit plus the exponent.
        long long place = 0;
        bool found = false;
        for (std::size_t k = intBegin; k < intEnd && !found; ++k) {
            if (s[k] != '0') {
                place = (long long)(intEnd - k);
                found = true;
            }
        }
        for (std::size_t k = fracBegin; k < fracEnd && !found; ++k) {
            if (s[k] != '0') {
                place = -(long long)(k - fracBegin);
                found = true;
            }
        }
        long long exponent = 0;
        bool expNegative = false;
        for (std::size_t k = expBegin; k < expEnd; ++k) {
            if (s[k] == '-')
                expNegative = true;
            else if (isDigit(s[k]) && exponent < 1'000'000'000)
                exponent = exponent * 10 + (s[k] - '0');
        }
        const long long magnitude = place + (expNegative ? -exponent : exponent);
        const bool overflow = found && magnitude > 0;
        value = overflow ? std::numeric_limits<double>::max() : 0.0;
        return {i, negative ? -value : value, overflow};
    } else if (ec != std::errc() || !std::isfinite(value)) {
        value = 0;
    }
    return {i, negative ? -value : value};
}

std::string asciiCopy(const QString& text, bool dropBlanks) {
    std::string s;
    s.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        const char a = asciiOf(c);
        if (dropBlanks && (a == ' ' || a == '\t' || a == '\n')) continue;
        s.push_back(a);
    }
    return s;
}

}  // namespace

double textValue(const QString& text) { return scanNumber(asciiCopy(text, true)).value; }

namespace {
// An operand's value; nothing when it lies beyond the range of a double, since no
// correct answer can be computed from it.
std::optional<double> operandValue(const QString& text) {
    const Scan scan = scanNumber(asciiCopy(text, true));
    if (scan.overflow) return std::nullopt;
    return scan.value;
}
}  // namespace

std::optional<double> strictTextValue(const QString& text) {
    // The usual case, a few ASCII digits as the record keeps them, read at once.
    if (!text.isEmpty() && text.size() <= 15 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        qint64 whole = 0;
        for (QChar c : text) whole = whole * 10 + (c.unicode() - u'0');
        return double(whole);
    }
    std::string s = asciiCopy(text, false);
    const auto blank = [](char c) { return c == ' '; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    s = s.substr(b, e - b);
    const Scan scan = scanNumber(s);
    if (scan.length == 0 || scan.length != s.size()) return std::nullopt;
    return scan.value;
}

QString numberText(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return QStringLiteral("0");
    // A whole number of at most 15 digits is its digits, as the rounding below gives them.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));

    // Round to 15 significant digits: d.dddddddddddddde±x
    std::array<char, 40> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::scientific, 14);
    std::string sci(buf.data(), res.ptr);
    double back = 0;
    if (std::from_chars(sci.data(), sci.data() + sci.size(), back).ec == std::errc::result_out_of_range) {
        // Rounded up past the largest double: the text would read back as no number.
        // Cut to 15 digits instead, so that every text written here reads as a number.
        const auto exact =
            std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::scientific, 16);
        const std::string digits17(buf.data(), exact.ptr);
        const std::size_t e = digits17.find('e');
        sci = digits17.substr(0, e - 2) + digits17.substr(e);
    }
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t k = 0; k < ePos; ++k) {
        if (sci[k] != '.') digits.push_back(sci[k]);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(sci.c_str() + ePos + 1);

    std::string out = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent <= 14) {
        if (exponent >= 0) {
            const std::size_t intDigits = std::size_t(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, intDigits);
                out.push_back('.');
                out.append(digits, intDigits, std::string::npos);
            }
        } else {
            out += "0.";
            out.append(std::size_t(-exponent - 1), '0');
            out += digits;
        }
    } else {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int a = std::abs(exponent);
        if (a < 10) out.push_back('0');
        out += std::to_string(a);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

bool sameText(const QString& a, const QString& b) { return a == b; }

QString failedAnswerText() {
    // "over": the numbers are too large to compute; short enough for a correct-answer label.
    return QStringLiteral("ｵｰﾊﾞｰ");
}

QString answerText(Operation op, const QString& leftText, const QString& rightText) {
    const std::optional<double> left = operandValue(leftText);
    const std::optional<double> right = operandValue(rightText);
    if (!left || !right) return failedAnswerText();
    const double a = *left, b = *right;
    double r = 0;
    switch (op) {
    case Operation::Subtract: r = a - b; break;
    case Operation::Add: r = a + b; break;
    case Operation::Multiply: r = a * b; break;
    }
    return std::isfinite(r) ? numberText(r) : failedAnswerText();
}

QString rightMark() { return QStringLiteral("○"); }
QString wrongMark() { return QStringLiteral("×"); }

QString markFor(const QString& correct, const QString& answer) {
    if (correct == failedAnswerText()) return wrongMark();
    return sameText(correct, answer) ? rightMark() : wrongMark();
}

}  // namespace keisan
