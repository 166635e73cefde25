// SPDX-License-Identifier: MIT
#include "analysis/number_text.h"

#include <algorithm>
#include <array>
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

// How many decimal digits n has, at least one.
int digitCount(std::uint64_t n)
{
    static constexpr auto kPowers = [] {
        std::array<std::uint64_t, 20> p{};
        std::uint64_t v = 1;
        for (std::uint64_t& x : p) {
            x = v;
            v *= 10;
        }
        return p;
    }();
    // floor(log10(2) · bits) is the count or one under it.
    const int guess = (std::bit_width(n) * 1233) >> 12;
    const int count = guess + (n >= kPowers[guess] ? 1 : 0);
    return count > 0 ? count : 1;
}

// Exactly eight digits of n < 10^8, zeros in front, from `at`, with one
// product: t = n·c, c = floor(2^57/10^6) + 1, is n/10^6 in units of 2^-57
// plus an error n·(c - 2^57/10^6) under 10^8. Above bit 57 are the first two
// digits; each multiplication of what is below by 100 brings the next two
// above it, and the error with them, 10^14 at the last, far under the 2^57/100
// (1.4e15) by which a remainder of the exact value stays clear of the next
// integer. A test compares groups all through 0 … 10^8 - 1.
void eightAt(char* at, std::uint32_t n)
{
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 57) - 1;
    const std::uint64_t t0 = std::uint64_t{n} * ((std::uint64_t{1} << 57) / 1000000 + 1);
    const std::uint64_t t1 = (t0 & kFraction) * 100;
    const std::uint64_t t2 = (t1 & kFraction) * 100;
    const std::uint64_t t3 = (t2 & kFraction) * 100;
    std::memcpy(at, kPairs + 2 * (t0 >> 57), 2);
    std::memcpy(at + 2, kPairs + 2 * (t1 >> 57), 2);
    std::memcpy(at + 4, kPairs + 2 * (t2 >> 57), 2);
    std::memcpy(at + 6, kPairs + 2 * (t3 >> 57), 2);
}

// The digits of n just before `end`: groups of eight, the first of them
// two digits where they are all it has, so that up to seven zeros go before
// the first digit.
void chunksBefore(char* end, std::uint64_t n)
{
    while (n >= 100000000) {
        end -= 8;
        eightAt(end, static_cast<std::uint32_t>(n % 100000000));
        n /= 100000000;
    }
    if (n < 100)
        std::memcpy(end - 2, kPairs + 2 * n, 2);
    else
        eightAt(end - 8, static_cast<std::uint32_t>(n));
}

// The integer n below 2^64 with `decimals` (at most eight) of its last
// digits after a point, and at least one digit before it.
void appendScaled(std::string& out, bool negative, std::uint64_t n, int decimals)
{
    char buf[64];
    char* const end = buf + 40;
    std::memcpy(end - 8, "00000000", 8);
    chunksBefore(end, n);
    const int count = std::max(digitCount(n), decimals + 1);
    char* const start = end - count - (negative && n != 0 ? 1 : 0);
    if (decimals > 0) {
        // The decimals move up one for the point.
        std::memmove(end - decimals + 1, end - decimals, 8);
        end[-decimals] = '.';
    }
    if (start < end - count)
        *start = '-';
    out.append(start, static_cast<std::size_t>(end + (decimals > 0 ? 1 : 0) - start));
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
    // Zero, a common value (no axial load), with its sign.
    if (v == 0) {
        out += std::signbit(v) ? "-0" : "0";
        return;
    }
    if (!std::isfinite(v)) {
        char text[8];
        out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
        return;
    }
    const auto dec = fmt::detail::dragonbox::to_decimal(v);
    const int n = digitCount(dec.significand);
    const int e = dec.exponent + n - 1;  // v = d.ddd × 10^e
    const int absE = e < 0 ? -e : e;
    const int expLength = n + (n > 1 ? 1 : 0) + 2 + (absE >= 100 ? 3 : 2);
    const int fixedLength = e >= 0 ? std::max(n, e + 1) + (n > e + 1 ? 1 : 0) : 1 - e + n;
    // The digits are written first, eight at a time with zeros in front, into
    // room that reaches far enough before the text; what goes before them
    // (a sign, "0.", the first digit) after. At most 24 characters in all.
    char buf[80];
    char* const text = buf + 24;
    const int sign = v < 0 ? 1 : 0;
    int length;
    if (fixedLength <= expLength) {
        if (e + 1 > n && std::fabs(v) >= 0x1p53) {
            out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
            return;
        }
        if (e < 0) {
            // "0.", then at most four zeros.
            char* const digits = text + sign + 1 - e;
            std::memcpy(digits - 8, "00000000", 8);
            chunksBefore(digits + n, dec.significand);
            text[sign] = '0';
            text[sign + 1] = '.';
            length = sign + fixedLength;
        } else if (n > e + 1) {
            // The point among the digits: the fraction, at most 16 of them, moves up one.
            chunksBefore(text + sign + n, dec.significand);
            std::memmove(text + sign + e + 2, text + sign + e + 1, 16);
            text[sign + e + 1] = '.';
            length = sign + n + 1;
        } else {
            // A whole number: at most five zeros after the digits.
            chunksBefore(text + sign + n, dec.significand);
            std::memcpy(text + sign + n, "00000000", 8);
            length = sign + e + 1;
        }
    } else {
        // d.ddde±XX: the first digit goes before the point.
        chunksBefore(text + sign + 1 + n, dec.significand);
        text[sign] = text[sign + 1];
        char* p = text + sign + 1;
        if (n > 1) {
            *p = '.';
            p += n;
        }
        *p++ = 'e';
        *p++ = e < 0 ? '-' : '+';
        if (absE >= 100)
            *p++ = static_cast<char>('0' + absE / 100);
        *p++ = static_cast<char>('0' + absE / 10 % 10);
        *p++ = static_cast<char>('0' + absE % 10);
        length = static_cast<int>(p - text);
    }
    if (sign)
        text[0] = '-';
    out.append(text, static_cast<std::size_t>(length));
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
