// SPDX-License-Identifier: MIT
#include "cli/files.h"

#include <string>
#include <vector>

#include "analysis/section_job.h"
#include "cli/case_table.h"
#include "cli/cells.h"
#include "cli/columns.h"
#include "cli/design_mode.h"
#include "cli/diagram.h"
#include "cli/hinge.h"
#include "cli/report.h"
#include "cli/sheet_names.h"
#include "cli/system.h"
#include "store/input_file.h"
#include "store/project_file.h"

namespace silinder::cli {
namespace {

// A file's sheet is named after the file, without its folder or extension.
std::string stemOf(const std::string& file)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // without a dot the second substr runs to the end. Just the last extension goes:
    // "in/col.v2.txt" gives "col.v2".
    std::string stem = file.substr(file.find_last_of('/') + 1);
    return stem.substr(0, stem.find_last_of('.'));
}

}  // namespace

int RunFiles(const Options& options, Drawings* drawings, const Loads* loads, Output& out, Output& cases,
             const MessageFn& message)
{
    const std::vector<std::string>& files = options.inputs;
    int status = 0;
    // Reports an error without ending the run. The code is merged into the status by WorseStatus
    // rather than assigned, so the failures of earlier files still count in the exit status.
    const auto fail = [&](const std::string& error, int code = kExitFailed) {
        message(error);
        status = WorseStatus(status, code);
    };
    // The files are drawn one after another, each done, and its row out,
    // whichever way it ends.
    struct Turn {
        Drawings* drawings;
        Output& out;
        long long record;
        // Runs on each way out of the loop body, every continue included. The text is synced
        // before done() ends the file's turn; without drawings there is no turn to end and nothing
        // is synced here.
        ~Turn()
        {
            if (!drawings)
                return;
            out.sync();
            drawings->done(record);
        }
    };
    long long record = 0;
    for (const std::string& file : files) {
        // Declared first in the body, so destroyed last, after any sheet has been drawn. Records
        // count from 0 in the order of the inputs, and a file that fails still uses up its number.
        const Turn turn{drawings, out, record++};
        Penampang p;
        // Fresh copies for each file, so that what one project sets does not carry over to the
        // next.
        GivenDesign design = options.design;
        Identity identity = options.draw.identity;
        std::vector<LoadCase> own;  // a project's cases
        DesignSpace space = options.search.space;
        ReadResult read;
        if (IsProjectPath(file)) {
            const ProjectRead project = ReadProject(file);
            if (project.unreadable) {
                // front() needs at least one problem wherever unreadable is set.
                message(file + ": " + project.problems.front());
                status = kExitUsage;
                continue;
            }
            ProjectInputs in = InputsOf(project.project);
            // Has to come before the faults are gathered, as it adds its own to in.faults.
            if (options.run == Run::design)
                ApplyDesignSpace(project.project, space, in.faults);
            // Nothing of a project is guessed at: a key it does not know may be an input misspelt.
            std::string faults;
            // Every fault goes into one message, parted by semicolons, so that one run shows them
            // all.
            for (const std::string& problem : project.problems)
                faults += (faults.empty() ? "" : "; ") + problem;
            for (const ProjectFault& f : in.faults)
                faults += (faults.empty() ? "" : "; ") + f.key + ": " + f.message;
            if (!faults.empty()) {
                // An incomplete read is not dropped below: the check still reports the inputs it
                // has, with this detail as its error, while the diagram, hinge and design runs
                // fail on it.
                read.status = ReadResult::Status::incomplete;
                read.detail = faults;
            }
            p = in.p;
            design = options.design.with(in.design);
            own = std::move(in.cases);
            // The identity from the options stands wherever the project leaves a field empty.
            for (const auto& [key, member] : kIdentityFields) {
                if (!(project.project.identity.*member).empty())
                    identity.*member = OneLine(project.project.identity.*member);
            }
        } else {
            read = bacaData(file, p);
        }
        // A file whose numbers do not stand as the store writes them is not
        // guessed at: dbar left out would be read as fy.
        if (read.layout && (read.ok() || read.status == ReadResult::Status::incomplete)) {
            // Replaces the detail of an incomplete read too; a file that failed in another way
            // keeps its own status and message.
            read.status = ReadResult::Status::incomplete;
            read.detail = *read.layout;
        }
        // Nothing usable was read, so there is no report, just the message.
        if (!read.ok() && read.status != ReadResult::Status::incomplete) {
            message(read.messageFor(file));
            status = kExitUsage;
            continue;
        }
        // Puts the cases in a fixed order: those passed in, then the project's own, then those of
        // the loads file.
        const auto casesOf = [&](std::vector<LoadCase> mine) {
            mine.insert(mine.end(), own.begin(), own.end());
            if (loads) {
                const std::string base = file.substr(file.find_last_of('/') + 1);
                std::vector<LoadCase> merged;
                // The span may view `merged`, which ends with this block, so its cases are copied
                // into `mine` at once. A loads file may name "in/a.txt" by that or by "a.txt";
                // where both keys are equal the section is still looked up once.
                const std::span<const LoadCase> more = loads->casesOf({file, base}, merged);
                mine.insert(mine.end(), more.begin(), more.end());
            }
            return mine;
        };
        if (options.run == Run::diagram) {
            const DesignInput in = DesignInputOf(p, design.values);
            // The diagram needs no load cases, so none are gathered; a failed file leaves no text
            // in the output.
            if (!read.ok()) {
                fail(read.messageFor(file));
            } else if (const DiagramRun run = RunDiagram(in); run.error) {
                fail(file + ": " + *run.error);
            } else {
                AppendDiagram(out.buf, file, in, run.diagram, options.json);
            }
            out.flushIfFull();
            continue;
        }
        if (options.run == Run::hinge) {
            const DesignInput in = DesignInputOf(p, design.values);
            if (!read.ok()) {
                fail(read.messageFor(file));
                out.flushIfFull();
                continue;
            }
            // The moments on the command line are left out, since HingeLoads takes nothing but a
            // case's name and Pu. A file without cases gives one pass with an empty name, at in.N.
            const std::vector<LoadCase> mine = casesOf({});
            for (const HingeLoad& load : HingeLoads(mine, in.N)) {
                const std::string which = file + (load.name.empty() ? std::string() : ", case " + load.name) + ": ";
                const MomentCurvatureResult r = MomentCurvature(in, load.N);
                if (r.error) {
                    // One load that cannot be analysed does not stop the others of the same file.
                    fail(which + *r.error);
                    continue;
                }
                AppendHinge(out.buf, file, load.name, r, options.json ? HingeFormat::json : HingeFormat::report);
                // The hinge is already in the output by now, and is still drawn below: a failed
                // check changes the exit status, not what is written.
                if (auto failed = HingeFailure(r))
                    fail(which + *failed, kExitChecks);
                if (drawings) {
                    // The sheet shows the whole section, so that is computed here and given this
                    // load's hinge.
                    SectionResult section = ComputeSection(p, design, options.weakest);
                    section.hinge = r;
                    if (auto error =
                            drawings->draw(turn.record, FileNameFor(stemOf(file)), file, section, file, identity))
                        fail(*error);
                }
            }
            drawings ? out.sync() : out.flushIfFull();
            continue;
        }
        if (options.run == Run::design) {
            if (!read.ok()) {
                fail(read.messageFor(file));
                continue;
            }
            // The file's concrete and steel; the search chooses the bars.
            const DesignInput section = DesignInputOf(p, design.values);
            std::vector<LoadCase> mine;
            // The case from the command line goes first, with the file's N as its Pu.
            if (options.cases.anyMoment())
                mine.push_back(OptionsCase(options.cases, section.N));
            mine = casesOf(std::move(mine));
            DesignProgress progress(file, options.progress && StandardErrorIsTerminal());
            space.proceed = progress.proceed();
            // The chosen section once, for both its case rows and its sheet.
            const bool table = !options.cases.table.empty();
            // The last argument asks for the chosen section's result, which is read below just for
            // a case table or a sheet.
            const DesignRun run = RunDesign(section, mine, space, options.cases.direction, table || drawings);
            const DesignOutcome& o = run.outcome;
            // `space` outlives `progress` in this iteration, so the callback is dropped once the
            // search is over.
            space.proceed = nullptr;
            progress.clear();
            AppendDesignReport(out.buf, file, section, o);
            if (table)
                AppendCaseRows(cases.buf, file, run.result);
            cases.flushIfFull();
            // The report is written whether or not a design was found. A search that ended without
            // an error text but found nothing counts as failed checks; one with an error text as a
            // failed run.
            if (!o.found)
                fail(file + ": " + DesignMessage(o), o.error.empty() ? kExitChecks : kExitFailed);
            else if (drawings) {
                if (auto error =
                        drawings->draw(turn.record, FileNameFor(stemOf(file)), file, run.result, file, identity))
                    fail(*error);
            }
            drawings ? out.sync() : out.flushIfFull();
            continue;
        }
        SectionResult r;
        if (read.ok()) {
            std::vector<LoadCase> mine;
            const CaseOptions& c = options.cases;
            if (c.anyMoment())
                mine.push_back(OptionsCase(c, design.values.N));
            mine = casesOf(std::move(mine));
            // Only the case table and JSON print the ray's ratio.
            r = RunCheck(p, design, mine,
                         {.weakest = options.weakest || drawings != nullptr,
                          .direction = c.direction,
                          .rayRatio = options.json || !c.table.empty()});
            // The rows are taken before the file's name is put in front of the error below.
            if (!c.table.empty())
                AppendCaseRows(cases.buf, file, r);
            cases.flushIfFull();
            if (!r.passes())
                r.error = file + ": " + r.error;
            // A section that was computed but fails its checks is still drawn. If drawing fails as
            // well, its error takes the place of the check's.
            if (r.ok && drawings) {
                if (auto error = drawings->draw(turn.record, FileNameFor(stemOf(file)), file, r, file, identity)) {
                    r.ok = false;
                    r.error = *error;
                }
            }
        } else {
            // An incomplete file still gets a report: the inputs that were read, beside the error.
            r.input = DesignInputOf(p, design.values);
            r.error = read.messageFor(file);
        }
        if (!r.passes())
            fail(r.error, FailureStatus(r));
        // Failed sections are written too, so each file that gets this far has its report or JSON
        // object.
        if (options.json)
            AppendJson(out.buf, r);
        else
            AppendReport(out.buf, file, r);
        // A file's report out as soon as its sheet is written, should the run be killed.
        drawings ? out.sync() : out.flushIfFull();
    }
    return status;
}

}  // namespace silinder::cli
