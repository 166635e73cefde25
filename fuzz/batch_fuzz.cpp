// SPDX-License-Identifier: MIT
// The whole CSV batch on any file: it ends, within its memory limit, and what
// it writes is CSV whose every row keeps its results under the header's names.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/columns.h"
#include "cli/csv.h"
#include "fuzz_input.h"
#include "store/input_file.h"
#include "store/number_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace silinder;
    const std::string path = fuzz::ScratchPath("rows.csv");
    fuzz::WriteFile(path, fuzz::Contents(data, size, true));

    OpenedFile in = OpenForReading(path);
    if (!in.file)
        std::abort();
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* sink = ::open_memstream(&text, &length);
    cli::Output out(sink);
    std::string cases;
    const int status =
        cli::RunCsv(in.file, path, cli::Options{}, nullptr, nullptr, out, cases, [](const std::string&) {});
    std::fclose(in.file);
    if (!out.finish() || status < 0 || status > cli::kExitChecks)
        std::abort();
    std::fclose(sink);

    // Read the output back: a header, then rows as wide as it.
    std::FILE* back = ::fmemopen(text, length, "rb");
    if (back) {
        cli::CsvReader reader(back);
        std::vector<std::string> header, fields;
        if (const auto line = reader.next()) {
            const char sep = cli::DetectSeparator(*line);
            reader.setSeparator(sep);
            cli::SplitCsv(*line, sep, header);
            std::size_t results = 0;
            for (const cli::Column& col : cli::Columns())
                results += col.inCsv;
            while (const auto record = reader.next()) {
                cli::SplitCsv(*record, sep, fields);
                if (fields.size() != header.size() || header.size() < results)
                    std::abort();
                const std::string& state = fields[fields.size() - 2];
                if (state != "ok" && state != "fail" && state != "error")
                    std::abort();
                // Mn is the first result column; a computed row has a finite one.
                const std::size_t mn = header.size() - results;
                if (state == "ok") {
                    const auto value = ParseNumber(fields[mn]);
                    if (!value || !std::isfinite(*value))
                        std::abort();
                }
            }
        } else if (status == 0) {
            std::abort();  // nothing written, yet success
        }
        std::fclose(back);
    }
    std::free(text);
    return 0;
}
