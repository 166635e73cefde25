// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cli/drawing.h"
#include "cli/pool.h"

namespace silinder::cli {

// The workers of a batch that draws, each with a process of its own to
// compute and draw its records in. Qt's fonts are shared by every thread of
// a process under one lock, and each thread loads its own on its first sheet
// under it: threads that draw wait for each other, processes do not.
//
// The processes are copies of this one, made before any thread is started,
// with the fonts already loaded. A worker sends each record to its process,
// which computes it as a worker in a thread would and draws its sheets; the
// sheets' names, files and places, and the rows, stay with this process and
// its drawings, so that the run's output is the same bytes as with threads.
// A process that ends before its record does fails that record's sheets
// with the reason, and its worker draws the records after it in its thread.
class DrawingProcesses {
public:
    using MakeWork = std::function<std::unique_ptr<RecordWorker>(Drawings* drawings)>;

    // Starts `count` processes, each computing with a worker that `make`
    // makes, on drawings that draw in that process and ask `drawings` for
    // the rest. Nothing where this process cannot make copies of itself (a
    // thread is running, the system has no fork): the workers then draw in
    // their threads.
    static std::unique_ptr<DrawingProcesses> Start(int count, Drawings& drawings, MakeWork make);
    // Ends the processes and waits for them.
    ~DrawingProcesses();

    // A worker for the next process; one that computes and draws in its
    // thread where every process has its worker.
    std::unique_ptr<RecordWorker> worker();

    struct Process {
        int pid;
        int socket;
    };

private:
    DrawingProcesses(Drawings& drawings, MakeWork make, std::vector<Process> processes);

    Drawings& drawings_;
    MakeWork make_;
    std::vector<Process> processes_;
    std::size_t given_ = 0;
};

}  // namespace silinder::cli
