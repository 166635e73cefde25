// SPDX-License-Identifier: MIT
#include "cli/pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/number_text.h"
#include "cli/cells.h"

namespace silinder::cli {

Progress::Progress(bool enabled, long long totalBytes)
    : enabled_(enabled)
    , total_(totalBytes)
    , start_(std::chrono::steady_clock::now())
{
}

void Progress::update(long long rows, long long bytes)
{
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (elapsed < 1 || now - last_ < std::chrono::milliseconds(200))
        return;
    last_ = now;
    const double rate = rows / elapsed;
    // A slow batch (a design search a row) still shows its rate.
    std::string line = "\rsilinder-cli: " + std::to_string(rows) + (rows == 1 ? " row, " : " rows, ") +
                       (rate < 10 ? FixedText(rate, 1) : std::to_string(static_cast<long long>(rate))) + " rows/s";
    if (total_ > 0 && bytes > 0) {
        const double left = elapsed * (static_cast<double>(total_) / static_cast<double>(bytes) - 1);
        line += ", about " + std::to_string(static_cast<long long>(std::max(left, 0.0) + 0.5)) + " s left";
    }
    line += "\033[K";
    std::fputs(line.c_str(), stderr);
    shown_ = true;
}

void Progress::clear()
{
    if (shown_)
        std::fputs("\r\033[K", stderr);
    shown_ = false;
}

namespace {

// A block of whole records, computed by one worker, written in input order.
struct Block {
    std::string text;  // the records one after another
    struct Entry {
        std::size_t begin, end;
        long long row;
        bool unterminated, tooLong;
        long long record;
    };
    std::vector<Entry> entries;

    std::string out, side;
    std::vector<Said> messages;
    bool spilled = false;    // some of its output written before it was done
    long long sequence = 0;  // its place among the blocks
    // Set by its worker under the pool's lock; the reader also looks at it
    // without the lock, to write finished blocks early.
    std::atomic<bool> done = false;
};

void runOne(CsvReader& reader, RecordWorker& worker, Output& out, Output& side, const SayFn& say, Progress& progress,
            const PoolShape& shape)
{
    long long row = 1, rowsDone = 0;
    // Where the record's files are settled before its output goes out, the
    // record writes apart from what is already in the buffers.
    std::string recordOut, recordSide;
    std::string& o = shape.settle ? recordOut : out.buf;
    std::string& s = shape.settle ? recordSide : side.buf;
    bool spilled = false;
    const auto putRecord = [&] {
        out.buf += recordOut;
        side.buf += recordSide;
        recordOut.clear();
        recordSide.clear();
    };
    // What the records have said since the output was last written: said
    // together just before it is.
    std::vector<Said> told;
    const auto tell = [&] {
        if (!told.empty())
            say(told);
        told.clear();
    };
    const std::function<void()> spill = [&] {
        if (shape.settle) {
            putRecord();
            spilled = true;
        }
        if (out.full())
            tell();
        out.flushIfFull();
        side.flushIfFull();
    };
    while (const auto text = reader.next()) {
        ++row;
        if (!reader.tooLong() && Trim(*text).empty())
            continue;
        const RecordJob job{*text, row, reader.unterminated(), reader.tooLong(), rowsDone, &spill};
        Said said = worker.process(job, o, s);
        if (shape.settle) {
            // The record's own messages: settling may make them again.
            std::vector<Said> record;
            if (!said.text.empty())
                record.push_back(std::move(said));
            shape.settle({job.text, job.row, job.unterminated, job.tooLong, job.record}, spilled, recordOut, recordSide,
                         record);
            putRecord();
            spilled = false;
            std::move(record.begin(), record.end(), std::back_inserter(told));
        } else if (!said.text.empty()) {
            told.push_back(std::move(said));
        }
        side.flushIfFull();
        if (shape.syncEachRecord || out.full())
            tell();
        if (shape.syncEachRecord)
            out.sync();
        else
            out.flushIfFull();
        progress.update(++rowsDone, reader.consumed());
    }
    tell();
}

}  // namespace

void RunOrdered(CsvReader& reader, const PoolShape& shape, const MakeWorker& make, Output& out, Output& side,
                const SayFn& say, Progress& progress)
{
    const int jobs = std::max(shape.jobs, 1);
    if (jobs == 1) {
        runOne(reader, *make(), out, side, say, progress, shape);
        return;
    }
    // What the finished blocks wrote a record, for the size of the next: a
    // block holds as many records as write some 512 KiB, so that the output
    // in flight stays bounded however much a record writes (a diagram, a
    // JSON row of 10 000 bars). Until a block is done, a block is one record.
    std::atomic<long long> recordsDone = 0, bytesDone = 0;
    constexpr long long kOutputPerBlock = 512 << 10;
    const auto blockRecords = [&]() -> std::size_t {
        const long long records = recordsDone.load(), bytes = bytesDone.load();
        if (records == 0)
            return 1;
        const long long fit = kOutputPerBlock * records / std::max(bytes, 1LL);
        return static_cast<std::size_t>(std::clamp<long long>(fit, 1, static_cast<long long>(shape.blockRecords)));
    };
    std::mutex mutex;
    std::condition_variable work, finished, sideWritten;
    long long sidesWritten = 0;  // blocks whose second table is out
    std::deque<std::shared_ptr<Block>> queue;
    bool closing = false;
    std::vector<std::thread> pool;
    for (int i = 0; i < jobs; ++i) {
        pool.emplace_back([&, worker = make()] {
            for (;;) {
                std::shared_ptr<Block> block;
                {
                    std::unique_lock lock(mutex);
                    work.wait(lock, [&] { return closing || !queue.empty(); });
                    if (queue.empty())
                        return;
                    block = queue.front();
                    queue.pop_front();
                }
                // Once every block before this one is written, the writer
                // waits for this one: its output and second table may go out so far.
                const std::function<void()> spill = [&, b = block.get()] {
                    {
                        std::unique_lock lock(mutex);
                        sideWritten.wait(lock, [&] { return sidesWritten == b->sequence; });
                    }
                    out.write(b->out);
                    b->out.clear();
                    side.write(b->side);
                    b->side.clear();
                    b->spilled = true;
                };
                for (const Block::Entry& e : block->entries) {
                    const std::string_view text(block->text.data() + e.begin, e.end - e.begin);
                    Said said = worker->process({text, e.row, e.unterminated, e.tooLong, e.record, &spill}, block->out,
                                                block->side);
                    if (!said.text.empty())
                        block->messages.push_back(std::move(said));
                }
                recordsDone += static_cast<long long>(block->entries.size());
                bytesDone += static_cast<long long>(block->out.size() + block->side.size());
                {
                    std::lock_guard lock(mutex);
                    block->done = true;
                }
                finished.notify_all();
            }
        });
    }
    // The blocks in input order, written by a thread of their own as each is
    // done, so that the reader goes on reading while the output is slow (a
    // pipe to a slower program): at most `inFlight` blocks are read ahead.
    std::deque<std::shared_ptr<Block>> pending;
    std::condition_variable room;
    bool readAll = false;
    const std::size_t inFlight = static_cast<std::size_t>(2 * jobs + 2);
    std::thread writer([&] {
        // The bytes of the records written, not those read ahead: the time left is theirs.
        long long rowsDone = 0, bytesWritten = 0;
        for (;;) {
            std::shared_ptr<Block> block;
            {
                std::unique_lock lock(mutex);
                finished.wait(
                    lock, [&] { return (!pending.empty() && pending.front()->done) || (readAll && pending.empty()); });
                if (pending.empty())
                    return;
                block = std::move(pending.front());
                pending.pop_front();
            }
            room.notify_one();
            if (shape.settle && !block->entries.empty()) {
                // A block is one record where its files are settled.
                const Block::Entry& e = block->entries.front();
                const std::string_view text(block->text.data() + e.begin, e.end - e.begin);
                shape.settle({text, e.row, e.unterminated, e.tooLong, e.record}, block->spilled, block->out,
                             block->side, block->messages);
            }
            if (!block->messages.empty())
                say(block->messages);
            out.write(block->out);
            if (shape.syncEachRecord)
                out.sync();
            side.write(block->side);
            {
                std::lock_guard lock(mutex);
                ++sidesWritten;
            }
            sideWritten.notify_all();
            rowsDone += static_cast<long long>(block->entries.size());
            bytesWritten += static_cast<long long>(block->text.size() + block->entries.size());  // and a line end each
            progress.update(rowsDone, bytesWritten);
        }
    });
    const auto blockLimit = [&] { return shape.syncEachRecord ? std::size_t{1} : blockRecords(); };
    auto block = std::make_shared<Block>();
    std::size_t limit = blockLimit();
    long long blocks = 0;
    const auto submit = [&] {
        block->sequence = blocks++;
        {
            std::unique_lock lock(mutex);
            room.wait(lock, [&] { return pending.size() < inFlight; });
            queue.push_back(block);
            pending.push_back(block);
        }
        work.notify_one();
        block = std::make_shared<Block>();
        limit = blockLimit();
    };
    long long row = 1, records = 0;
    while (const auto text = reader.next()) {
        ++row;
        if (!reader.tooLong() && Trim(*text).empty())
            continue;
        const std::size_t begin = block->text.size();
        block->text += *text;
        block->entries.push_back({begin, block->text.size(), row, reader.unterminated(), reader.tooLong(), records++});
        if (block->entries.size() >= limit || block->text.size() >= shape.blockBytes)
            submit();
    }
    if (!block->entries.empty())
        submit();
    {
        std::lock_guard lock(mutex);
        readAll = true;
        closing = true;
    }
    finished.notify_all();
    work.notify_all();
    writer.join();
    for (std::thread& t : pool)
        t.join();
}

}  // namespace silinder::cli
