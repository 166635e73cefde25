// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/result.h"
#include "cli/options.h"

namespace silinder::cli {

// The sheets and drawings of a run. The drawing build of silinder-cli draws
// them with Qt's painter (drawing_qt.cpp); a build without it hands a run that
// draws to the drawing build (drawing_helper.cpp), or says that it cannot
// (drawing_none.cpp).
class Drawings {
public:
    virtual ~Drawings() = default;

    // Draws the sheet or drawings of one computed section: `name` (already
    // safe for a file) names its file in a folder, `source` is the input it
    // came from, `where` names the section in a message, `identity` fills the
    // sheet's title block. The reason on failure; nothing is left
    // half-written under a file's name.
    //
    // Records may draw at once, from several threads: `record` is the
    // record's place in the input (0, 1, 2, …). A sheet takes its file's
    // name once every earlier record has taken its own or drawn nothing, so
    // that the names are those of drawing the records in turn, and is drawn
    // then; each record calls done() once it has drawn all it draws, or
    // drawn nothing. By default it is the three steps below, one after
    // another.
    virtual std::optional<std::string> draw(long long record, const std::string& name, const std::string& source,
                                            const SectionResult& result, const std::string& where,
                                            const Identity& identity)
    {
        const SheetName named = nameSheet(record, name, where);
        return keep(record, named, render(name, source, result, identity));
    }

    // The file name the record's next sheet takes, in the records' turn, and
    // which of the run's sheets and of the record's draws it is.
    struct SheetName {
        std::string file;
        int count = 0;  // the run's sheets so far, this one's among them
        int call = 0;   // the record's draws before this one
    };
    virtual SheetName nameSheet(long long record, const std::string& name, const std::string& where) = 0;
    // What each of the run's targets draws of the section: its bytes, or why not.
    struct Rendered {
        std::string bytes;
        std::optional<std::string> why;
    };
    virtual std::vector<Rendered> render(const std::string& name, const std::string& source,
                                         const SectionResult& result, const Identity& identity) = 0;
    // Writes the drawn files beside their places under the sheet's name (the
    // reason where one cannot be drawn or written), to take their places as
    // below.
    virtual std::optional<std::string> keep(long long record, const SheetName& named, std::vector<Rendered> drawn) = 0;
    virtual void done(long long record) = 0;
    // A sheet is written beside its place at once, but takes its place only
    // once the rows of the records before it are out: a run stopped midway
    // leaves no sheet whose row before it is lost. By default draw() puts
    // it there itself, for a caller that writes each record's rows before
    // it draws the next record (the files' run).
    //
    // Where the rows' writer puts the files in place instead, just before it
    // writes each record's rows, draw() leaves the files beside their places
    // for place(), so that a worker whose record is drawn goes on to the next
    // one while the records before it are still being drawn. Called before
    // the first draw(). Drawings that write no files of their own (a drawing
    // process's, a record's made again) have none to place or drop.
    virtual void placeWithRows() { }
    // What could not take its place when a record's files were put there:
    // the draw() it was (0 for the record's first) and the reason, which
    // that draw() would have returned.
    struct Unplaced {
        int draw;
        std::string why;
    };
    // Puts the files the record's draws left in place, in the order drawn;
    // a draw's files after one that fails are removed, as draw() would have
    // left them.
    virtual std::vector<Unplaced> place(long long record)
    {
        (void)record;
        return {};
    }
    // Removes the files the record's draws left beside their places, where
    // its rows are to say that its sheets failed.
    virtual void drop(long long record) { (void)record; }

    // Whether a drawing goes to standard output, which the run's other
    // output then must not.
    virtual bool usesStandardOutput() const = 0;
};

// The drawings of a record whose rows are made again because its sheets
// failed after it was computed: each of its draws draws nothing and returns
// what it returned then, the reason for the draws listed; or, for a record
// whose drawing process ended, `every` draw returns that reason, and done()
// is passed on to the `run`'s drawings, so that the records after it take
// their turns.
class Redrawn final : public Drawings {
public:
    explicit Redrawn(std::vector<Unplaced> unplaced)
        : unplaced_(std::move(unplaced))
    {
    }
    Redrawn(std::string every, Drawings& run)
        : every_(std::move(every))
        , run_(&run)
    {
    }
    std::optional<std::string> draw(long long, const std::string&, const std::string&, const SectionResult&,
                                    const std::string&, const Identity&) override
    {
        const int call = calls_++;
        for (const Unplaced& u : unplaced_) {
            if (u.draw == call)
                return u.why;
        }
        return every_;
    }
    SheetName nameSheet(long long, const std::string&, const std::string&) override { return {}; }
    std::vector<Rendered> render(const std::string&, const std::string&, const SectionResult&, const Identity&) override
    {
        return {};
    }
    std::optional<std::string> keep(long long, const SheetName&, std::vector<Rendered>) override { return every_; }
    void done(long long record) override
    {
        if (run_)
            run_->done(record);
    }
    bool usesStandardOutput() const override { return false; }

private:
    std::vector<Unplaced> unplaced_;
    std::optional<std::string> every_;
    Drawings* run_ = nullptr;
    int calls_ = 0;
};

// What the run needs to draw as `options` ask, its targets checked first: a
// target that is one of the inputs, a FIFO or a device is refused before
// anything is written. Nothing, after a message, when it cannot draw; where
// the drawing build can take the whole run (argv), it does, and this does
// not return.
std::unique_ptr<Drawings> StartDrawings(const Options& options, char** argv, const MessageFn& message);

}  // namespace silinder::cli
