// SPDX-License-Identifier: MIT
// The CSV reader of silinder-cli on any bytes: records and fields, never a
// crash, and a row written from the fields splits back into the same fields.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* in = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    silinder::CsvReader reader(in);
    std::vector<std::string> fields;
    std::vector<std::string> back;
    std::size_t total = 0;
    while (const auto record = reader.next()) {
        total += record->size();
        silinder::SplitCsv(*record, fields);
        if (fields.empty() || total > size)
            std::abort();
        std::string row;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                row += ',';
            silinder::AppendCsvField(row, fields[i]);
        }
        silinder::SplitCsv(row, back);
        if (back != fields)
            std::abort();
    }
    std::fclose(in);
    return 0;
}
