// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/batch.h"
#include "cli/drawing.h"
#include "cli/files.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/system.h"
#include "store/input_file.h"

namespace {

using namespace silinder;
using namespace silinder::cli;

void message(const std::string& text) { std::fprintf(stderr, "silinder-cli: %s\n", text.c_str()); }

// The CSV batch of the run: from its file, or standard input.
int runCsv(const Options& options, Drawings* drawings, Output& out)
{
    if (options.inputs.size() > 1) {
        message("--csv reads one input, FILE or - (see silinder-cli --help)");
        return kExitUsage;
    }
    const bool useStdin = options.inputs.empty() || options.inputs[0] == "-";
    const std::string name = useStdin ? "standard input" : options.inputs[0];
    if (useStdin)
        return RunCsv(stdin, name, options, drawings, out, message);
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
    const int status = RunCsv(opened.file, name, options, drawings, out, message);
    std::fclose(opened.file);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    UseBinaryStandardStreams();
    auto options = ParseOptions(Arguments(argc, argv), message);
    if (!options)
        return kExitUsage;
    // More workers than cores run no faster, and each holds a section's working
    // memory: the output is the same bytes for any number.
    options->jobs = options->jobs > 0 ? std::min(options->jobs, UsableCores()) : UsableCores();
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
    // A drawing on standard output has it to itself.
    Output out(drawings && drawings->usesStandardOutput() ? nullptr : stdout);
    const int status =
        options->csv ? runCsv(*options, drawings.get(), out) : RunFiles(*options, drawings.get(), out, message);
    if (!out.finish()) {
        message("cannot write the output: " + ErrorText(errno));
        return kExitUsage;
    }
    return status;
}
