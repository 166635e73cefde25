// SPDX-License-Identifier: MIT
#include "analysis/input_rules.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace silinder {

std::string ShortestText(double v)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

char* FixedChars(char* first, double v, int decimals)
{
    // Up to three decimals of a value below 2^53 are rounded here in integers:
    // v = m / 2^shift exactly, so v·10^decimals is m·10^decimals / 2^shift,
    // and m·1000 < 2^63.
    constexpr std::uint64_t kImplicit = std::uint64_t{1} << 52;
    static constexpr std::uint64_t kScale[] = {1, 10, 100, 1000};
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    if (decimals < 0 || decimals > 3 || biased > 1075)
        return std::to_chars(first, first + 400, v, std::chars_format::fixed, decimals).ptr;
    const std::uint64_t m = biased == 0 ? bits & (kImplicit - 1) : (bits & (kImplicit - 1)) | kImplicit;
    const int shift = 1075 - (biased == 0 ? 1 : biased);
    const std::uint64_t scaled = m * kScale[decimals];
    std::uint64_t n = 0;  // below one half when shift ≥ 64
    if (shift == 0) {
        n = scaled;
    } else if (shift < 64) {
        n = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (n & 1) == 1))
            ++n;
    }
    char* p = first;
    if (bits >> 63)
        *p++ = '-';
    p = std::to_chars(p, first + 400, n / kScale[decimals]).ptr;
    if (decimals > 0) {
        *p++ = '.';
        std::uint64_t fraction = n % kScale[decimals];
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += decimals;
    }
    return p;
}

std::string FixedText(double v, int decimals)
{
    char buf[400];
    return std::string(buf, FixedChars(buf, v, decimals));
}

std::string NotFiniteMessage(std::string_view name, double value)
{
    return std::string(name) + " is " + ShortestText(value) + ": every input must be a finite number";
}

std::string RingMessage(double h, double t)
{
    if (h <= 0)
        return "h is " + ShortestText(h) + ": the outer diameter must be greater than 0";
    if (t <= 0)
        return "t is " + ShortestText(t) + ": the wall thickness must be greater than 0";
    return "t is " + ShortestText(t) + ": the wall thickness must not exceed h/2 = " + ShortestText(h / 2);
}

std::string StrengthMessage(double fc, double fy)
{
    if (fc < 0)
        return "fc is " + ShortestText(fc) + ": the concrete strength must not be negative";
    return "fy is " + ShortestText(fy) + ": the steel yield strength must not be negative";
}

}  // namespace silinder
