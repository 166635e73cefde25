// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// What silinder-cli asks of the operating system beyond the store's files.
namespace silinder::cli {

// The cores this process may run on, which a container or taskset may hold
// below the machine's.
int UsableCores();

// The program's arguments as UTF-8, whatever the system's code page.
std::vector<std::string> Arguments(int argc, char** argv);

// Standard input and output pass bytes as they are: no line-end translation,
// no end-of-file character.
void UseBinaryStandardStreams();

// Standard output, where it is a pipe, holds 1 MiB where the system allows it
// (Linux; 64 KiB is the usual): a large output then passes to its reader in
// fewer turns of the two. Where the system refuses, the pipe stays as it was.
void WidenStandardOutputPipe();

// Whether standard error is a terminal, where a progress line can show.
bool StandardErrorIsTerminal();

// The size of the file behind `stream` when it is a regular file, 0 otherwise.
long long RegularFileSize(std::FILE* stream);

// `count` counters, at 0, that the copies of this process made after them
// (a batch's drawing processes) count in as well; counters of this process
// alone where the system cannot share them.
std::shared_ptr<std::atomic<int>[]> SharedCounters(std::size_t count);

// Runs the program `name` that lies beside this one (in the build) or in
// libexec/silinder (installed) in this process's place, with the same
// arguments. Returns only when it cannot, with the reason.
std::string RunInstead(const char* name, char** argv);

}  // namespace silinder::cli
