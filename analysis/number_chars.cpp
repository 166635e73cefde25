// SPDX-License-Identifier: MIT
#include "analysis/number_chars.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

// Shortest text: the shortest decimal in the interval of reals that round to
// the double, the one nearest it where several are as short, by R. Giulietti's Schubfach
// (2020): three products of the scaled bounds with a 126-bit power of ten.
// std::to_chars computes the same decimal; only the work differs.

namespace silinder {
namespace {

using u64 = std::uint64_t;
__extension__ using u128 = unsigned __int128;

constexpr u64 kCMin = u64{1} << 52;  // the smallest normal significand
constexpr u64 kMask63 = (u64{1} << 63) - 1;

// floor(q·log10 2), floor(log10(3/4·2^q)) and floor(e·log2 10), exact for
// the exponents here.
constexpr int floorLog10Pow2(int q) { return static_cast<int>((q * 661971961083LL) >> 41); }
constexpr int floorLog10ThreeQuartersPow2(int q)
{
    return static_cast<int>((q * 661971961083LL - 274743187321LL) >> 41);
}
constexpr int floorLog2Pow10(int e) { return static_cast<int>((e * 913124641741LL) >> 38); }

// g = floor(10^-k · 2^(125 − floor(−k·log2 10))) + 1, 126 bits: 10^-k scaled
// into [2^125, 2^126), rounded up; g1 its top 63 bits, g0 the rest.
struct Power {
    u64 g1, g0;
};
constexpr int kMinK = -50;
constexpr int kMaxK = 20;
constexpr Power kPowers[] = {
    {0x446c3b15f9926687, 0x6962029a7edab201},  // -50
    {0x6d79f82328ea3da6, 0x0f03375d97c45001},  // -49
    {0x5794c6828721caeb, 0x259c2c4adfd04001},  // -48
    {0x46109eced2816f22, 0x5149bd08b30d0001},  // -47
    {0x701a97b150cf1837, 0x3542c80deb480001},  // -46
    {0x59aedfc10d7279c5, 0x7768a00b22a00001},  // -45
    {0x47bf19673df52e37, 0x79208008e8800001},  // -44
    {0x72cb5bd86321e38c, 0x5b67334174000001},  // -43
    {0x5bd5e313828182d6, 0x7c528f6790000001},  // -42
    {0x4977e8dc68679bdf, 0x16a872b940000001},  // -41
    {0x758ca7c70d7292fe, 0x5773eac200000001},  // -40
    {0x5e0a1fd271287598, 0x45f6556800000001},  // -39
    {0x4b3b4ca85a86c47a, 0x04c5112000000001},  // -38
    {0x785ee10d5da46d90, 0x07a1b50000000001},  // -37
    {0x604be73de4838ad9, 0x52e7c40000000001},  // -36
    {0x4d0985cb1d3608ae, 0x0f1fd00000000001},  // -35
    {0x7b426fab61f00de3, 0x31cc800000000001},  // -34
    {0x629b8c891b267182, 0x5b0a000000000001},  // -33
    {0x4ee2d6d415b85ace, 0x7c08000000000001},  // -32
    {0x7e37be2022c0914b, 0x1340000000000001},  // -31
    {0x64f964e68233a76f, 0x2900000000000001},  // -30
    {0x50c783eb9b5c85f2, 0x5400000000000001},  // -29
    {0x409f9cbc7c4a04c2, 0x1000000000000001},  // -28
    {0x6765c793fa10079d, 0x0000000000000001},  // -27
    {0x52b7d2dcc80cd2e4, 0x0000000000000001},  // -26
    {0x422ca8b0a00a4250, 0x0000000000000001},  // -25
    {0x69e10de76676d080, 0x0000000000000001},  // -24
    {0x54b40b1f852bda00, 0x0000000000000001},  // -23
    {0x43c33c1937564800, 0x0000000000000001},  // -22
    {0x6c6b935b8bbd4000, 0x0000000000000001},  // -21
    {0x56bc75e2d6310000, 0x0000000000000001},  // -20
    {0x4563918244f40000, 0x0000000000000001},  // -19
    {0x6f05b59d3b200000, 0x0000000000000001},  // -18
    {0x58d15e1762800000, 0x0000000000000001},  // -17
    {0x470de4df82000000, 0x0000000000000001},  // -16
    {0x71afd498d0000000, 0x0000000000000001},  // -15
    {0x5af3107a40000000, 0x0000000000000001},  // -14
    {0x48c2739500000000, 0x0000000000000001},  // -13
    {0x746a528800000000, 0x0000000000000001},  // -12
    {0x5d21dba000000000, 0x0000000000000001},  // -11
    {0x4a817c8000000000, 0x0000000000000001},  // -10
    {0x7735940000000000, 0x0000000000000001},  // -9
    {0x5f5e100000000000, 0x0000000000000001},  // -8
    {0x4c4b400000000000, 0x0000000000000001},  // -7
    {0x7a12000000000000, 0x0000000000000001},  // -6
    {0x61a8000000000000, 0x0000000000000001},  // -5
    {0x4e20000000000000, 0x0000000000000001},  // -4
    {0x7d00000000000000, 0x0000000000000001},  // -3
    {0x6400000000000000, 0x0000000000000001},  // -2
    {0x5000000000000000, 0x0000000000000001},  // -1
    {0x4000000000000000, 0x0000000000000001},  // 0
    {0x6666666666666666, 0x3333333333333334},  // 1
    {0x51eb851eb851eb85, 0x0f5c28f5c28f5c29},  // 2
    {0x4189374bc6a7ef9d, 0x5916872b020c49bb},  // 3
    {0x68db8bac710cb295, 0x74f0d844d013a92b},  // 4
    {0x53e2d6238da3c211, 0x43f3e0370cdc8755},  // 5
    {0x431bde82d7b634da, 0x698fe69270b06c44},  // 6
    {0x6b5fca6af2bd215e, 0x0f4ca41d811a46d4},  // 7
    {0x55e63b88c230e77e, 0x3f70834acdae9f10},  // 8
    {0x44b82fa09b5a52cb, 0x4c5a02a23e254c0d},  // 9
    {0x6df37f675ef6eadf, 0x2d5cd10396a21347},  // 10
    {0x57f5ff85e592557f, 0x3de3da69454e75d3},  // 11
    {0x465e6604b7a84465, 0x7e4fe1edd10b9175},  // 12
    {0x709709a125da0709, 0x4a19697c81ac1bef},  // 13
    {0x5a126e1a84ae6c07, 0x54e1213067bce326},  // 14
    {0x480ebe7b9d58566c, 0x43e74dc052fd8285},  // 15
    {0x734aca5f6226f0ad, 0x530baf9a1e626a6d},  // 16
    {0x5c3bd5191b525a24, 0x426fbfae7eb521f1},  // 17
    {0x49c97747490eae83, 0x4ebfcc8b9890e7f4},  // 18
    {0x760f253edb4ab0d2, 0x4acc7a78f41b0cba},  // 19
    {0x5e72843249088d75, 0x223d2ec729af3d62},  // 20
};
static_assert(std::size(kPowers) == kMaxK - kMinK + 1);

u64 multiplyHigh(u64 a, u64 b) { return static_cast<u64>((static_cast<u128>(a) * b) >> 64); }

// The product of g and cp scaled down by 2^127, rounded to odd: its last bit
// says whether anything was cut off.
u64 roundToOdd(const Power& g, u64 cp)
{
    const u64 x1 = multiplyHigh(g.g0, cp);
    const u64 y0 = g.g1 * cp;
    const u64 y1 = multiplyHigh(g.g1, cp);
    const u64 z = (y0 >> 1) + x1;
    const u64 vbp = y1 + (z >> 63);
    return vbp | (((z & kMask63) + kMask63) >> 63);
}

// v = f·10^e.
struct Decimal {
    u64 f;
    int e;
};

// The decimal of c·2^q (c a normal significand with its leading bit); false
// where 10^-k is beyond the table.
bool toDecimal(int q, u64 c, Decimal& d)
{
    // The interval of reals that round to v, in quarters of its ulp; its ends
    // belong to it when c is even.
    const u64 out = c & 1;
    const u64 cb = c << 2;
    const u64 cbr = cb + 2;
    u64 cbl;
    int k;
    if (c != kCMin) {
        cbl = cb - 2;
        k = floorLog10Pow2(q);
    } else {
        // A power of two: the gap below is half the gap above.
        cbl = cb - 1;
        k = floorLog10ThreeQuartersPow2(q);
    }
    if (k < kMinK || k > kMaxK)
        return false;
    const int h = q + floorLog2Pow10(-k) + 2;
    const Power& g = kPowers[k - kMinK];
    const u64 vb = roundToOdd(g, cb << h);
    const u64 vbl = roundToOdd(g, cbl << h);
    const u64 vbr = roundToOdd(g, cbr << h);

    // Of two neighbouring candidates, the one inside the interval when only
    // one of them is.
    const auto onlyOneInside = [&](u64 below, u64 above, u64& inside) {
        const bool belowIn = vbl + out <= below << 2;
        const bool aboveIn = (above << 2) + out <= vbr;
        inside = belowIn ? below : above;
        return belowIn != aboveIn;
    };
    // One digit fewer first.
    const u64 s = vb >> 2;
    u64 inside;
    if (s >= 100) {
        const u64 sp10 = 10 * multiplyHigh(s, u64{115292150460684698} << 4);
        if (onlyOneInside(sp10, sp10 + 10, inside)) {
            d = {inside, k};
            return true;
        }
    }
    // Otherwise the neighbour inside, or the nearer where both are; ties to even.
    const u64 t = s + 1;
    if (onlyOneInside(s, t, inside)) {
        d = {inside, k};
        return true;
    }
    const auto cmp = static_cast<std::int64_t>(vb - ((s + t) << 1));
    d = {cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t, k};
    return true;
}

int digitCount(u64 f)
{
    static constexpr auto kPow10 = [] {
        std::array<u64, 20> powers{1};
        for (std::size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    // 1233/4096 is just over log10 2: the count or one less.
    const int guess = (std::bit_width(f) * 1233) >> 12;
    return guess + (f >= kPow10[guess] ? 1 : 0);
}

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// The digits of f < 10^8, ending at `end`, in 32-bit steps.
char* writeSmall(char* end, std::uint32_t f)
{
    while (f >= 100) {
        const std::uint32_t pair = f % 100;
        f /= 100;
        end -= 2;
        std::memcpy(end, kPairs + 2 * pair, 2);
    }
    if (f >= 10) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * f, 2);
    } else {
        *--end = static_cast<char>('0' + f);
    }
    return end;
}

// Exactly eight digits of f < 10^8, zeros in front, ending at `end`.
void writeEight(char* end, std::uint32_t f)
{
    const std::uint32_t high = f / 10000, low = f % 10000;
    std::memcpy(end - 8, kPairs + 2 * (high / 100), 2);
    std::memcpy(end - 6, kPairs + 2 * (high % 100), 2);
    std::memcpy(end - 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(end - 2, kPairs + 2 * (low % 100), 2);
}

// The digits of f (at most 17), ending at `end`.
void writeDigits(char* end, u64 f)
{
    constexpr std::uint32_t kEight = 100000000;
    while (f >= kEight) {
        writeEight(end, static_cast<std::uint32_t>(f % kEight));
        end -= 8;
        f /= kEight;
    }
    writeSmall(end, static_cast<std::uint32_t>(f));
}

// f·10^e (f without trailing zeros, e < 0) as std::to_chars lays it out: the
// fixed or the exponent form, whichever is shorter, fixed on a tie.
char* layOut(char* p, u64 f, int e)
{
    const int n = digitCount(f);
    const int exponent = e + n - 1;  // of the leading digit
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
    const int fixedLength = n + e > 0 ? n + 1 : 2 - e;
    if (scientificLength < fixedLength) {
        // d.ddde-XX
        writeDigits(p + n + 1, f);
        p[0] = p[1];
        if (n > 1)
            p[1] = '.';
        p += n > 1 ? n + 1 : 1;
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        if (magnitude >= 100) {
            *p++ = static_cast<char>('0' + magnitude / 100);
        }
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
        return p;
    }
    if (n + e > 0) {
        // ddd.ddd
        const int whole = n + e;
        writeDigits(p + n + 1, f);
        for (int i = 0; i < whole; ++i)
            p[i] = p[i + 1];
        p[whole] = '.';
        return p + n + 1;
    }
    // 0.000ddd
    const int zeros = -e - n;
    p[0] = '0';
    p[1] = '.';
    std::memset(p + 2, '0', static_cast<std::size_t>(zeros));
    writeDigits(p + 2 + zeros + n, f);
    return p + 2 + zeros + n;
}

}  // namespace

char* ShortestChars(char* first, double v)
{
    const auto bits = std::bit_cast<u64>(v);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    if ((bits << 1) == 0) {
        // Zero, a common result (no axial load), with its sign.
        char* p = first;
        if (bits >> 63)
            *p++ = '-';
        *p++ = '0';
        return p;
    }
    Decimal d;
    // Subnormal and non-finite values go to std::to_chars.
    if (biased != 0 && biased != 0x7ff && toDecimal(biased - 1075, kCMin | (bits & (kCMin - 1)), d)) {
        while (d.f % 10 == 0) {
            d.f /= 10;
            ++d.e;
        }
        // A whole number is written with its zeros, or exactly past 2^53.
        if (d.e < 0) {
            char* p = first;
            if (bits >> 63)
                *p++ = '-';
            return layOut(p, d.f, d.e);
        }
    }
    return std::to_chars(first, first + kShortestChars, v).ptr;
}

std::string ShortestText(double v)
{
    char buf[kShortestChars];
    return std::string(buf, ShortestChars(buf, v));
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

std::string FixedDecimals(double v, int decimals)
{
    char buf[400];
    return std::string(buf, FixedChars(buf, v, decimals));
}

}  // namespace silinder
