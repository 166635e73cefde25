// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.h"
#include "store/csv.h"

// The batch's ordered pool: records computed by workers, written in input
// order, with a progress line beside it.
namespace silinder::cli {

// Shows rows done, rows per second and the time left on one line of a
// terminal, at most five times a second, once the run has lasted a second.
class Progress {
public:
    // `totalBytes` is the input's size where it is known, 0 otherwise.
    Progress(bool enabled, long long totalBytes);

    void update(long long rows, long long bytes);
    // Clears the line, before a message and at the end.
    void clear();

private:
    bool enabled_;
    long long total_;
    std::chrono::steady_clock::time_point start_, last_{};
    bool shown_ = false;
};

// One record to process, as it was read.
struct RecordJob {
    std::string_view text;
    long long row;
    bool unterminated, tooLong;
    long long record = 0;  // its place among the records: 0, 1, 2, …
    // Writes out what the record has put in the output and the second table
    // so far, once every record before it is written, and empties them: a
    // record of a million cases never holds its whole table or JSON row.
    const std::function<void()>* spill = nullptr;
    void spillNow() const
    {
        if (spill)
            (*spill)();
    }
};

// What a record's output or second table holds before it is spilled.
inline constexpr std::size_t kSpillBytes = 1 << 20;

// What a record has to say: a message, and the exit status it calls for.
struct Said {
    std::string text;  // empty when there is nothing to say
    int status = 0;
};

// Turns records into output. Each worker thread has one, with its own buffers.
class RecordWorker {
public:
    virtual ~RecordWorker() = default;
    // Appends the record's output to `out`, and what goes to a second table
    // (the load cases') to `side`; returns what it has to say.
    virtual Said process(const RecordJob& job, std::string& out, std::string& side) = 0;
};
using MakeWorker = std::function<std::unique_ptr<RecordWorker>()>;

// How the records of a batch are shared out.
struct PoolShape {
    int jobs = 1;                      // workers; 1 processes the records on this thread
    std::size_t blockRecords = 2048;   // records a block holds at most
    std::size_t blockBytes = 1 << 20;  // and their bytes
    // Each record a block of its own, and its output written through to the
    // stream once its turn comes: a run that writes a sheet a record keeps, if
    // it is killed, the rows of every record before the last one written.
    bool syncEachRecord = false;
    // Where given (with syncEachRecord), called with each record's output
    // and messages once every record before it is written, just before its
    // own are: the record's files take their places there, and it may make
    // them again where one cannot. `spilled` says that some of the output
    // is out already.
    std::function<void(const RecordJob& job, bool spilled, std::string& out, std::string& side,
                       std::vector<Said>& said)>
        settle;
};

// What records have to say, in input order: a block of records' at a time.
using SayFn = std::function<void(std::span<const Said>)>;

// Processes every record `reader` has left after the header (row 1), passing
// over blank ones, and writes their output to `out` and their messages to
// `say`, and the second table's to `side`, in input order whatever the number
// of workers. A record's messages are said no later than its output is
// written, with the others of its block. Memory stays bounded:
// no more than a few blocks per worker are in flight, and a block holds no
// more records than write about 512 KiB.
void RunOrdered(CsvReader& reader, const PoolShape& shape, const MakeWorker& make, Output& out, Output& side,
                const SayFn& say, Progress& progress);

}  // namespace silinder::cli
