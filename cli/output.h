// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace silinder::cli {

// What the program writes, buffered, to a stream; to nothing for a null stream.
class Output {
public:
    explicit Output(std::FILE* to)
        : to_(to)
    {
    }

    std::string buf;

    // The buffer holds enough to be written.
    bool full() const { return buf.size() >= (1 << 16); }
    void flushIfFull()
    {
        if (full())
            flush();
    }
    void flush();
    // Appends text, writing a large piece straight through rather than copying it.
    void write(std::string_view text);
    // Everything written, and the stream flushed.
    bool finish();
    // Everything so far handed to the system.
    void sync();
    // The errno of the first write that failed, 0 where none did.
    int error() const { return error_; }

private:
    void failed();

    std::FILE* to_;
    bool failed_ = false;
    int error_ = 0;
};

// A message of the program as standard error shows it: "silinder-cli: "
// before it and a line end after. The text ends at a NUL byte, as a C
// string does.
std::string MessageLine(std::string_view text);

}  // namespace silinder::cli
