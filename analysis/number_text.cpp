// SPDX-License-Identifier: MIT
#include "analysis/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace silinder {

void AppendShortest(std::string& out, double v)
{
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string ShortestText(double v)
{
    std::string out;
    AppendShortest(out, v);
    return out;
}

void AppendFixed(std::string& out, double v, int decimals)
{
    // The largest double has 309 integer digits; 80 decimals are far more
    // than any text here asks for.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals < 80 ? decimals : 80);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    // A negative value that rounds to zero shows as zero.
    if (text.size() > 1 && text.front() == '-' && text.find_first_not_of("0.", 1) == std::string_view::npos)
        text.remove_prefix(1);
    out += text;
}

std::string FixedText(double v, int decimals)
{
    std::string out;
    AppendFixed(out, v, decimals);
    return out;
}

std::string FileNumberText(double v)
{
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    if (v == 0)
        return "0";  // no "-0" for a negative zero

    // 15 significant digits, correctly rounded: d.dddddddddddddde±XX
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string_view mant = sci.substr(0, e);
    int exp10 = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);

    std::string out;
    if (mant.front() == '-') {
        out.push_back('-');
        mant.remove_prefix(1);
    }
    std::string sig;  // the significant digits, no point, no trailing zeros
    for (char ch : mant) {
        if (ch != '.')
            sig.push_back(ch);
    }
    // Rounded to 15 digits, the largest doubles would read back as infinite;
    // round those toward zero instead.
    constexpr std::string_view kLargest = "179769313486231";
    if (exp10 == 308 && sig > kLargest)
        sig = kLargest;
    while (sig.size() > 1 && sig.back() == '0')
        sig.pop_back();

    if (exp10 >= 21 || exp10 < -20) {
        out += sig[0];
        if (sig.size() > 1) {
            out += '.';
            out.append(sig, 1);
        }
        out += exp10 < 0 ? "E-" : "E+";
        out += std::to_string(exp10 < 0 ? -exp10 : exp10);
        return out;
    }
    if (exp10 < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp10 - 1), '0');
        out += sig;
        return out;
    }
    const std::size_t intDigits = static_cast<std::size_t>(exp10) + 1;
    if (sig.size() <= intDigits) {
        out += sig;
        out.append(intDigits - sig.size(), '0');
    } else {
        out += sig.substr(0, intDigits);
        out += '.';
        out += sig.substr(intDigits);
    }
    return out;
}

std::string MomentText(double mn)
{
    if (!std::isfinite(mn))
        return FileNumberText(mn);
    std::string out = FixedText(mn, 2);
    const std::size_t sign = out.front() == '-' ? 1 : 0;
    if (out.find('.') - sign < 2)
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(sign), '0');
    return out;
}

}  // namespace silinder
