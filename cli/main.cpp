// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/case_table.h"
#include "cli/drawing.h"
#include "cli/files.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/system.h"
#include "cli/targets.h"
#include "store/file_system.h"
#include "store/input_file.h"

namespace {

using namespace silinder;
using namespace silinder::cli;

void message(const std::string& text)
{
    const std::string line = MessageLine(text);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// The CSV batch of the run: from its file, or standard input.
int runCsv(const Options& options, Drawings* drawings, const Loads* loads, Output& out, Output& cases, Output& told)
{
    if (options.inputs.size() > 1) {
        message("--csv reads one input, FILE or - (see silinder-cli --help)");
        return kExitUsage;
    }
    const bool useStdin = options.inputs.empty() || options.inputs[0] == "-";
    const std::string name = useStdin ? "standard input" : options.inputs[0];
    if (useStdin)
        return RunCsv(stdin, name, options, drawings, loads, out, cases, told);
    // A FIFO or a device is refused, not waited on; standard input may be anything.
    OpenedFile opened = OpenForReading(name);
    if (!opened.file) {
        ReadResult failed;
        failed.status = opened.status;
        failed.detail = opened.detail;
        std::string why = failed.messageFor(name);
        if (opened.status == ReadResult::Status::notRegular)
            why += " (give - to read standard input)";
        message(why);
        return kExitUsage;
    }
    const int status = RunCsv(opened.file, name, options, drawings, loads, out, cases, told);
    std::fclose(opened.file);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    UseBinaryStandardStreams();
    // What the program writes is buffered where it is made (Output) and
    // handed to the stream in whole pieces: the stream passes each straight
    // on, in one write, not through a buffer of its own a page at a time.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    WidenStandardOutputPipe();
    auto options = ParseOptions(Arguments(argc, argv), message);
    if (!options)
        return kExitUsage;
    // More workers than cores run no faster, and each holds a section's working
    // memory: the output is the same bytes for any number.
    options->jobs = options->jobs > 0 ? std::min(options->jobs, UsableCores()) : UsableCores();
    const DrawOptions& draw = options->draw;
    if (auto why = SharedTarget(
            {{"--pdf", draw.pdf}, {"--svg", draw.svg}, {"--png", draw.png}, {"--cases", options->cases.table}})) {
        message(*why);
        return kExitUsage;
    }
    std::unique_ptr<Drawings> drawings;
    if (options->draw.any() && !(drawings = StartDrawings(*options, argv, message)))
        return kExitUsage;
    if (options->help) {
        const std::string text = HelpText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("silinder-cli %s\n", SILINDER_VERSION);
        return 0;
    }
    // The loads first, whole: a case of no section is known only at the end.
    std::optional<Loads> loads;
    if (!options->cases.loads.empty() && !(loads = Loads::Read(options->cases.loads, message)))
        return kExitUsage;
    // The table of cases is written as the rows are, into a temporary file
    // beside it that takes its place at the end: a file that cannot be made
    // there is said before anything is computed.
    std::unique_ptr<os::Replacement, os::ReplacementEnd> table;
    if (!options->cases.table.empty()) {
        std::vector<std::string> inputs = options->inputs;
        inputs.push_back(options->cases.loads);
        if (auto why = RefusedTarget("--cases", options->cases.table, inputs)) {
            message(*why);
            return kExitUsage;
        }
        std::string why;
        if (!(table = os::BeginReplace(options->cases.table, {}, why))) {
            message("--cases: cannot write " + options->cases.table + ": " + why);
            return kExitUsage;
        }
    }
    Output cases(table ? os::ReplacementFile(*table) : nullptr);
    cases.write(table ? CaseTableHeader() : std::string());
    // A drawing on standard output has it to itself.
    Output out(drawings && drawings->usesStandardOutput() ? nullptr : stdout);
    const Loads* given = loads ? &*loads : nullptr;
    // The batch's messages, a block of rows' at a time.
    Output told(stderr);
    int status = options->csv ? runCsv(*options, drawings.get(), given, out, cases, told)
                              : RunFiles(*options, drawings.get(), given, out, cases, message);
    if (!out.finish()) {
        message("cannot write the output: " + ErrorText(out.error() != 0 ? out.error() : errno));
        return kExitUsage;
    }
    // What of the loads could not be read or found no section: error rows, and said.
    if (loads) {
        std::vector<std::string> problems = loads->errors();
        const std::vector<std::string> unmatched =
            loads->unmatched(options->csv ? std::vector<std::string>{} : options->inputs);
        problems.insert(problems.end(), unmatched.begin(), unmatched.end());
        for (const std::string& p : problems) {
            message(p);
            AppendCaseError(cases.buf, {}, {}, p);
            status = WorseStatus(status, kExitFailed);
        }
    }
    if (table) {
        const bool written = cases.finish();
        if (auto why = os::FinishReplace(std::move(table), written, cases.error())) {
            message("cannot write " + options->cases.table + ": " + *why);
            status = WorseStatus(status, kExitFailed);
        }
    }
    return status;
}
