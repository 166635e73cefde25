// SPDX-License-Identifier: MIT
#include "store/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace silinder {
namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The decimal exponent of the leading significant digit of a number whose
// digits (without sign and exponent) are `mantissa` and whose exponent is
// `exp10`; used only to tell an overflow from an underflow.
long long leadingExponent(std::string_view mantissa, long long exp10)
{
    const std::size_t point = mantissa.find('.');
    const std::size_t intLen = point == std::string_view::npos ? mantissa.size() : point;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.' || mantissa[i] == '0')
            continue;
        const long long pos = static_cast<long long>(intLen) - static_cast<long long>(i);
        return exp10 + (i < intLen ? pos - 1 : pos);
    }
    return std::numeric_limits<long long>::min();  // all zeros
}

// A cell of at most 15 digits with at most one period and nothing else
// ("500", "112.5", "-0.75"), read exactly: its digits form an integer below
// 2^53 and its power of ten is a double too, so their quotient is the
// correctly rounded value, the same bits as std::from_chars gives. Nothing for
// any other text.
std::optional<double> shortDecimal(std::string_view text)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text.front() == '-';
    std::size_t i = negative ? 1 : 0;
    std::uint64_t digits = 0;
    int count = 0, fraction = -1;  // digits after the period; -1 before it
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (isDigit(ch)) {
            digits = digits * 10 + static_cast<std::uint64_t>(ch - '0');
            ++count;
            fraction += fraction >= 0;
        } else if (ch == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || count > 15)
        return std::nullopt;
    const double value = fraction > 0 ? static_cast<double>(digits) / kPowers[fraction] : static_cast<double>(digits);
    return negative ? -value : value;
}

}  // namespace

double TextToNumber(std::string_view text)
{
    // Blanks and tabs count for nothing, wherever they stand.
    std::string squeezed;
    std::string_view s = text;
    if (std::any_of(text.begin(), text.end(), [](char ch) { return ch == ' ' || ch == '\t'; })) {
        squeezed.reserve(text.size());
        for (char ch : text) {
            if (ch != ' ' && ch != '\t')
                squeezed.push_back(ch);
        }
        s = squeezed;
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t mantStart = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    // A period counts only with fraction digits after it.
    if (i + 1 < s.size() && s[i] == '.' && isDigit(s[i + 1])) {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    const std::size_t mantEnd = i;

    // An exponent counts only with digits: "1e" and "1e+" are 1.
    long long exp10 = 0;
    std::size_t end = mantEnd;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            expNegative = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j) {
                if (exp10 < 1000000000)
                    exp10 = exp10 * 10 + (s[j] - '0');
            }
            if (expNegative)
                exp10 = -exp10;
            end = j;
        }
    }

    double value = 0;
    const auto res = std::from_chars(s.data() + mantStart, s.data() + end, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        const std::string_view mantissa(s.data() + mantStart, mantEnd - mantStart);
        value = leadingExponent(mantissa, exp10) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

std::optional<double> ParseNumber(std::string_view text, char decimal)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (const auto exact = shortDecimal(text))
        return exact;
    // The common cell, a plain number with the period: one conversion, which
    // must take the whole text. A leading digit or period keeps out the
    // conversion's own words (inf, nan); anything else takes the long way.
    if (!text.empty()) {
        const std::size_t first = text.front() == '-' ? 1 : 0;
        const bool plain = first < text.size() && ((text[first] >= '0' && text[first] <= '9') || text[first] == '.') &&
                           text.find(',') == std::string_view::npos;
        if (plain) {
            double value = 0;
            const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
            if (res.ec == std::errc() && res.ptr == text.data() + text.size())
                return value;
        }
    }
    // Sign, digits, one separator, digits, then an exponent with digits.
    std::string copy;
    std::size_t i = 0, digits = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const auto digitRun = [&] {
        std::size_t n = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++n;
        return n;
    };
    digits += digitRun();
    std::size_t point = std::string_view::npos;
    if (i < text.size() && (text[i] == '.' || (text[i] == decimal && decimal == ','))) {
        point = i++;
        digits += digitRun();
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digitRun() == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    std::string_view number = text;
    if (point != std::string_view::npos && text[point] == ',') {
        // The conversion knows only the period.
        copy.assign(text);
        copy[point] = '.';
        number = copy;
    }
    const bool negative = number.front() == '-';
    if (number.front() == '+' || negative)
        number.remove_prefix(1);
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range)
        value = TextToNumber(number);  // infinite, or zero for an underflow
    return negative ? -value : value;
}

}  // namespace silinder
