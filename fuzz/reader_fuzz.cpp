// SPDX-License-Identifier: MIT
// The default.txt reader on any bytes: at most seven values, and never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const silinder::Fields f = silinder::BacaFields(std::string_view(reinterpret_cast<const char*>(data), size));
    if (f.count < 0 || f.count > 7)
        std::abort();
    return 0;
}
