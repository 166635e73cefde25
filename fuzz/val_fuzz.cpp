// SPDX-License-Identifier: MIT
// Text to number on any bytes, and number to text read back: the file's
// 15 digits close, the shortest text exactly.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/number_text.h"
#include "store/number_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double v = silinder::TextToNumber(text);
    if (std::isnan(v))
        std::abort();  // the rule has no way to produce NaN

    // The 15-digit text reads back within half a unit in the 15th digit, and
    // writing that value again gives the same text.
    if (std::isfinite(v)) {
        const std::string once = silinder::FileNumberText(v);
        const double back = silinder::TextToNumber(once);
        if (std::fabs(back - v) > std::fabs(v) * 5.2e-15 + 5e-324)
            std::abort();
        if (silinder::FileNumberText(back) != once)
            std::abort();
        (void)silinder::MomentText(v);
    }

    // Eight bytes as a double: any double has a text that reads back close.
    if (size >= 8) {
        double d;
        std::memcpy(&d, data, 8);
        if (std::isfinite(d)) {
            const double back = silinder::TextToNumber(silinder::FileNumberText(d));
            if (std::fabs(back - d) > std::fabs(d) * 5.2e-15 + 5e-324)
                std::abort();
            (void)silinder::MomentText(d);
            // The shortest text reads back as a batch cell to the same double.
            const auto shortest = silinder::ParseNumber(silinder::ShortestText(d));
            if (!shortest || std::memcmp(&*shortest, &d, sizeof d) != 0)
                std::abort();
        }
    }
    return 0;
}
