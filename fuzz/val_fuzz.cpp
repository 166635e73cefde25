// SPDX-License-Identifier: MIT
// Text to number on any bytes, and number to text read back; the shortest
// text of any double is std::to_chars's.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/number_chars.h"
#include "store/number_text.h"

namespace {

void checkShortest(double v)
{
    char got[silinder::kShortestChars], want[silinder::kShortestChars];
    const char* end = silinder::ShortestChars(got, v);
    const char* wantEnd = std::to_chars(want, want + sizeof want, v).ptr;
    if (std::string_view(got, end) != std::string_view(want, wantEnd))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double v = silinder::TextToNumber(text);
    if (std::isnan(v))
        std::abort();  // the rule has no way to produce NaN

    // The 15-digit text reads back within half a unit in the 15th digit, and
    // writing that value again gives the same text.
    if (std::isfinite(v)) {
        checkShortest(v);
        const std::string once = silinder::NumberText(v);
        const double back = silinder::TextToNumber(once);
        if (std::fabs(back - v) > std::fabs(v) * 5.2e-15 + 5e-324)
            std::abort();
        if (silinder::NumberText(back) != once)
            std::abort();
        (void)silinder::FormatMoment(v);
    }

    // Eight bytes as a double: any double has a text that reads back close.
    if (size >= 8) {
        double d;
        std::memcpy(&d, data, 8);
        checkShortest(d);
        if (std::isfinite(d)) {
            const double back = silinder::TextToNumber(silinder::NumberText(d));
            if (std::fabs(back - d) > std::fabs(d) * 5.2e-15 + 5e-324)
                std::abort();
            (void)silinder::FormatMoment(d);
        }
    }
    return 0;
}
