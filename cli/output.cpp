// SPDX-License-Identifier: MIT
#include "cli/output.h"

#include <cerrno>

namespace silinder::cli {

void Output::failed()
{
    // Only the first failure sets the error, with EIO in place of a zero errno, so error() is
    // nonzero after it.
    if (!failed_)
        error_ = errno != 0 ? errno : EIO;
    failed_ = true;
}

void Output::flush()
{
    if (!to_)
        buf.clear();
    if (!buf.empty() && std::fwrite(buf.data(), 1, buf.size(), to_) != buf.size())
        failed();
    buf.clear();
}

void Output::write(std::string_view text)
{
    if (text.size() < (1 << 14)) {
        buf += text;
        flushIfFull();
        return;
    }
    // What is already buffered goes out first, to keep the order of the output.
    flush();
    if (to_ && std::fwrite(text.data(), 1, text.size(), to_) != text.size())
        failed();
}

void Output::sync()
{
    flush();
    if (to_ && std::fflush(to_) != 0)
        failed();
}

bool Output::finish()
{
    flush();
    // An earlier failed write still gives false here, even if this flush succeeds.
    return !to_ || (std::fflush(to_) == 0 && !failed_);
}

std::string MessageLine(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::string line;
    // 14 bytes of prefix and 1 for the line end.
    line.reserve(text.size() + 15);
    line += "silinder-cli: ";
    line += text;
    line += '\n';
    return line;
}

}  // namespace silinder::cli
