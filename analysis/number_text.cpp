// SPDX-License-Identifier: MIT
#include "analysis/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

// Dragonbox's whole table of powers of ten (about 10 KB) spares every
// number the work of recovering its power from the compressed table. This is
// the only file that reads {fmt}.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

namespace silinder {

namespace {

// Products of a 53-bit mantissa and a power of ten, exact.
__extension__ using Wide = unsigned __int128;

// "00" … "99": two digits at a time.
constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// Two decimal digits of n < 100 just before `end`, in one store.
char* pairBefore(char* end, std::uint32_t n)
{
    end -= 2;
    std::memcpy(end, kPairs + 2 * n, 2);
    return end;
}

// Exactly eight digits of n < 10^8, zeros in front, just before `end`.
void eightBefore(char* end, std::uint32_t n)
{
    const std::uint32_t high = n / 10000, low = n % 10000;
    std::memcpy(end - 8, kPairs + 2 * (high / 100), 2);
    std::memcpy(end - 6, kPairs + 2 * (high % 100), 2);
    std::memcpy(end - 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(end - 2, kPairs + 2 * (low % 100), 2);
}

// The decimal digits of n, the most significant first, just before `end`;
// returns their start. Eight digits at a time are split off in 64 bits, the
// rest in 32.
char* digitsBefore(char* end, std::uint64_t n)
{
    while (n >= 100000000) {
        eightBefore(end, static_cast<std::uint32_t>(n % 100000000));
        end -= 8;
        n /= 100000000;
    }
    auto m = static_cast<std::uint32_t>(n);
    while (m >= 100) {
        end = pairBefore(end, m % 100);
        m /= 100;
    }
    if (m >= 10)
        return pairBefore(end, m);
    *--end = static_cast<char>('0' + m);
    return end;
}

// The integer n below 2^64 with `decimals` of its last digits after a point.
void appendScaled(std::string& out, bool negative, std::uint64_t n, int decimals)
{
    char buf[24];
    char* end = buf + sizeof buf;
    char* start = digitsBefore(end, n);
    // At least one digit before the point.
    while (end - start < decimals + 1)
        *--start = '0';
    if (negative && n != 0)
        out.push_back('-');
    out.append(start, static_cast<std::size_t>(end - start - decimals));
    if (decimals > 0) {
        out.push_back('.');
        out.append(end - decimals, static_cast<std::size_t>(decimals));
    }
}

}  // namespace

// The shortest digits that read back as v are Dragonbox's, as {fmt} finds
// them; laid out here as std::to_chars lays them out: the fixed form where it
// is no longer than the exponent form, else d.ddde±XX. The fixed form of an
// integer from 2^53 up is its exact value, not the shortest digits padded
// with zeros, and is left to std::to_chars, as are zero and values that are
// not finite. The test compares every path with std::to_chars.
void AppendShortest(std::string& out, double v)
{
    char buf[32];
    // Zero, a common value (no axial load), with its sign.
    if (v == 0) {
        out += std::signbit(v) ? "-0" : "0";
        return;
    }
    if (!std::isfinite(v)) {
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        return;
    }
    const auto dec = fmt::detail::dragonbox::to_decimal(v);
    char digitBuf[20];
    char* const digitsEnd = digitBuf + sizeof digitBuf;
    const char* digits = digitsBefore(digitsEnd, dec.significand);
    const int n = static_cast<int>(digitsEnd - digits);
    const int e = dec.exponent + n - 1;  // v = d.ddd × 10^e
    const int absE = e < 0 ? -e : e;
    const int expLength = n + (n > 1 ? 1 : 0) + 2 + (absE >= 100 ? 3 : 2);
    const int fixedLength = e >= 0 ? std::max(n, e + 1) + (n > e + 1 ? 1 : 0) : 1 - e + n;
    const auto un = static_cast<std::size_t>(n);
    char* p = buf;
    if (v < 0)
        *p++ = '-';
    if (fixedLength <= expLength) {
        if (e + 1 > n && std::fabs(v) >= 0x1p53) {
            out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
            return;
        }
        // At most 17 digits and 21 characters in all here.
        if (e < 0) {
            *p++ = '0';
            *p++ = '.';
            p = std::fill_n(p, -e - 1, '0');
            p = std::copy_n(digits, un, p);
        } else if (n > e + 1) {
            p = std::copy_n(digits, e + 1, p);
            *p++ = '.';
            p = std::copy_n(digits + e + 1, n - e - 1, p);
        } else {
            p = std::copy_n(digits, un, p);
            p = std::fill_n(p, e + 1 - n, '0');
        }
    } else {
        *p++ = digits[0];
        if (n > 1) {
            *p++ = '.';
            p = std::copy_n(digits + 1, un - 1, p);
        }
        *p++ = 'e';
        *p++ = e < 0 ? '-' : '+';
        if (absE >= 100)
            *p++ = static_cast<char>('0' + absE / 100);
        *p++ = static_cast<char>('0' + absE / 10 % 10);
        *p++ = static_cast<char>('0' + absE % 10);
    }
    out.append(buf, static_cast<std::size_t>(p - buf));
}

std::string ShortestText(double v)
{
    std::string out;
    AppendShortest(out, v);
    return out;
}

void AppendFixed(std::string& out, double v, int decimals)
{
    // Up to four decimals of a value below 2^50 in magnitude and not far
    // below one, rounded exactly to the nearest, ties to even, in integers:
    // |v| = m·2^-s, so |v|·10^d = m·10^d / 2^s, whose quotient and remainder
    // are exact in 128 bits. The rest is left to std::to_chars.
    const double mag = std::fabs(v);
    if (decimals >= 0 && decimals <= 4 && mag < 0x1p50 && (mag >= 0x1p-60 || v == 0)) {
        static constexpr std::uint64_t kScale[] = {1, 10, 100, 1000, 10000};
        std::uint64_t q = 0;
        if (v != 0) {
            const auto bits = std::bit_cast<std::uint64_t>(mag);
            const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
            const int shift = 1075 - static_cast<int>(bits >> 52);  // 3 … 112 here
            const Wide scaled = static_cast<Wide>(m) * kScale[decimals];
            q = static_cast<std::uint64_t>(scaled >> shift);
            const Wide rest = scaled - (static_cast<Wide>(q) << shift);
            const Wide half = static_cast<Wide>(1) << (shift - 1);
            if (rest > half || (rest == half && (q & 1)))
                ++q;
        }
        appendScaled(out, std::signbit(v), q, decimals);
        return;
    }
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
