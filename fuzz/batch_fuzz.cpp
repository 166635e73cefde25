// SPDX-License-Identifier: MIT
// The whole CSV batch on any file: it ends, within its memory limit, and what
// it writes is CSV whose every row keeps its results under the header's names,
// every number of an ok row a finite one. A line "--loads" splits the input:
// what follows it is a loads file for the sections before it, whose case
// table is written too. A first line "--design" makes it a design search of
// two sizes, its rows as wide as their header and ending, checked at most
// 200 arrangements a row.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/columns.h"
#include "cli/loads.h"
#include "fuzz_input.h"
#include "store/csv.h"
#include "store/input_file.h"
#include "store/number_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace silinder;
    const std::string path = fuzz::ScratchPath("rows.csv");
    std::string contents = fuzz::Contents(data, size, true);
    std::optional<cli::Loads> loads;
    cli::Options options;
    if (contents.starts_with("--design\n")) {
        contents.erase(0, 9);
        options.run = cli::Run::design;
        options.search.space.bars = {16, 25};
        options.search.space.maxChecked = 200;
    }
    if (const std::size_t at = contents.find("\n--loads\n"); at != std::string::npos) {
        const std::string loadsPath = fuzz::ScratchPath("loads.csv");
        fuzz::WriteFile(loadsPath, contents.substr(at + 9));
        contents.resize(at + 1);
        loads = cli::Loads::Read(loadsPath, [](const std::string&) {});
        options.cases.table = fuzz::ScratchPath("cases.csv");
    }
    fuzz::WriteFile(path, contents);

    OpenedFile in = OpenForReading(path);
    if (!in.file)
        std::abort();
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* sink = ::open_memstream(&text, &length);
    cli::Output out(sink);
    cli::Output cases(nullptr);  // the table of cases: rows made, none kept
    cli::Output told(nullptr);   // and the messages
    const int status = cli::RunCsv(in.file, path, options, nullptr, loads ? &*loads : nullptr, out, cases, told);
    std::fclose(in.file);
    if (!out.finish() || status < 0 || status > cli::kExitChecks)
        std::abort();
    std::fclose(sink);

    // Read the output back: a header, then rows as wide as it.
    std::FILE* back = ::fmemopen(text, length, "rb");
    if (back) {
        CsvReader reader(back);
        std::vector<std::string> header, fields;
        if (const auto line = reader.next()) {
            const char sep = reader.separator();
            SplitCsv(*line, sep, header);
            std::size_t results = 0;
            for (const cli::Column& col : cli::Columns())
                results += col.inCsv;
            const bool design = options.run == cli::Run::design;
            while (const auto record = reader.next()) {
                SplitCsv(*record, sep, fields);
                if (fields.size() != header.size() || (!design && header.size() < results) || fields.size() < 2)
                    std::abort();
                const std::string& state = fields[fields.size() - 2];
                if (state != "ok" && state != "fail" && state != "error")
                    std::abort();
                // Mn is the first result column; a computed row has a finite
                // one, and every other number it gives is finite too.
                const std::size_t mn = header.size() - results;
                if (state == "ok" && !design) {
                    const auto value = ParseNumber(fields[mn]);
                    if (!value || !std::isfinite(*value))
                        std::abort();
                    for (std::size_t i = mn; i < fields.size(); ++i) {
                        static constexpr std::string_view kTexts[] = {"kondisi", "class",  "warnings", "governing_case",
                                                                      "verdict", "status", "error"};
                        const std::string_view name = header[i];
                        if (fields[i].empty() ||
                            std::find(std::begin(kTexts), std::end(kTexts), name) != std::end(kTexts))
                            continue;
                        const auto number = ParseNumber(fields[i]);
                        if (!number || !std::isfinite(*number))
                            std::abort();
                    }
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
