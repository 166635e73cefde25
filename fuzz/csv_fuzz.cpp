// SPDX-License-Identifier: MIT
// The CSV reader of silinder-cli on any bytes: records and fields, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* in = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    silinder::cli::CsvReader reader(in);
    std::vector<std::string> fields;
    std::size_t total = 0;
    while (const auto record = reader.next()) {
        total += record->size();
        silinder::cli::SplitCsv(*record, fields);
        if (fields.empty() || total > size)
            std::abort();
        std::string out;
        for (const std::string& field : fields)
            silinder::cli::AppendCsvField(out, field);
    }
    std::fclose(in);
    return 0;
}
