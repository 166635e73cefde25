// SPDX-License-Identifier: MIT
#include "store/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

#include "analysis/number_text.h"
#include "store/file_system.h"
#include "store/number_reading.h"

namespace silinder {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool isLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

std::string ErrorText(int err) { return os::ErrorText(err); }

Fields ReadFields(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    Fields out;
    std::size_t i = 0;
    int line = 1;
    // Line ends in [from, to) of the bytes, CR LF as one.
    const auto countLines = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            if (bytes[k] == '\n' || (bytes[k] == '\r' && (k + 1 >= bytes.size() || bytes[k + 1] != '\n')))
                ++line;
        }
    };
    bool afterComma = false;  // a comma has opened a field that may stay empty
    while ((i < bytes.size() || afterComma) && out.count < static_cast<int>(out.values.size())) {
        while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
        if (i < bytes.size() && isLineEnd(bytes[i]) && !afterComma) {
            countLines(i, i + 1);
            ++i;  // an empty line holds no field
            continue;
        }

        const std::size_t first = i;
        out.line[static_cast<std::size_t>(out.count)] = line;
        std::string_view text;
        if (i < bytes.size() && bytes[i] == '"') {
            const std::size_t close = bytes.find('"', i + 1);
            const std::size_t stop = close == std::string_view::npos ? bytes.size() : close;
            text = bytes.substr(i + 1, stop - i - 1);
            i = stop == bytes.size() ? stop : stop + 1;
            // Whatever follows the closing quote up to the separator is not part of the value.
            while (i < bytes.size() && bytes[i] != ',' && !isLineEnd(bytes[i]))
                ++i;
        } else {
            const std::size_t start = i;
            while (i < bytes.size() && bytes[i] != ',' && !isLineEnd(bytes[i]))
                ++i;
            text = bytes.substr(start, i - start);
        }
        out.values[static_cast<std::size_t>(out.count++)] = TextToNumber(text);
        out.lastEnded = i < bytes.size();

        afterComma = i < bytes.size() && bytes[i] == ',';
        if (i < bytes.size()) {
            // CR LF is one line end.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            ++i;
        }
        countLines(first, i);
    }
    out.moreOnLastLine = afterComma;
    return out;
}

std::optional<std::string> StoredFormFault(const Fields& fields)
{
    // The stored form's lines: the inputs up to each that ends one.
    std::size_t start = 0;
    for (std::size_t k = 0; k < kInputCount; ++k) {
        if (!kInputs[k].endsFileLine)
            continue;
        const std::size_t want = k + 1 - start;
        std::string names;
        for (std::size_t j = start; j <= k; ++j)
            names += (j == start ? "" : ",") + std::string(kInputs[j].name);
        const auto say = [&](int line, const std::string& has) {
            return "line " + std::to_string(line) + " has " + has + "; " + names + " are " + std::to_string(want);
        };
        if (start >= static_cast<std::size_t>(fields.count))
            return std::nullopt;  // too few to tell: the count says what is missing
        const int line = fields.line[start];
        std::size_t on = 0;
        for (std::size_t j = start; j < static_cast<std::size_t>(fields.count) && fields.line[j] == line; ++j)
            ++on;
        const bool last = k + 1 == kInputCount;
        // The numbers end on this line: the count says what is missing.
        const bool cutShort =
            start + on == static_cast<std::size_t>(fields.count) && fields.count < static_cast<int>(kInputCount);
        if (on > want || (on == want && last && fields.moreOnLastLine))
            return say(line, "more than " + std::to_string(want) + " numbers");
        if (on < want && !cutShort)
            return say(line, std::to_string(on) + (on == 1 ? " number" : " numbers"));
        start = k + 1;
    }
    return std::nullopt;
}

std::string FileText(const Penampang& p)
{
    std::string text;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        text += FileNumberText(InputValue(p, i));
        text += kInputs[i].endsFileLine ? "\r\n" : ",";
    }
    return text;
}

std::string ReadResult::messageFor(std::string_view file) const
{
    const std::string name(file);
    switch (status) {
    case Status::ok:
        return {};
    case Status::unreadable:
        return "cannot read " + name + ": " + detail;
    case Status::notRegular:
        return name + " is not a regular file";
    default:
        return name + ": " + detail;
    }
}

bool IsWorkbook(std::string_view firstBytes)
{
    // A zip container (.xlsx, .ods) or an OLE compound file (.xls).
    return firstBytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
           firstBytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

OpenedFile OpenForReading(const std::string& path) { return os::OpenForReading(path); }

ReadResult bacaData(const std::string& path, Penampang& p)
{
    ReadResult result;
    const auto fail = [&](ReadResult::Status status, std::string detail) {
        result.status = status;
        result.detail = std::move(detail);
        result.message = result.messageFor(os::FileName(path));
        return result;
    };
    OpenedFile opened = OpenForReading(path);
    if (!opened.file)
        return fail(opened.status, std::move(opened.detail));
    File f(opened.file);

    // The seven values stand near the top; read no more than the limit and a
    // byte, to tell a longer file.
    std::string bytes(kMaxInputBytes + 1, '\0');
    std::size_t got = 0, n;
    while (got < bytes.size() && (n = std::fread(bytes.data() + got, 1, bytes.size() - got, f.get())) > 0)
        got += n;
    if (std::ferror(f.get()))
        return fail(ReadResult::Status::unreadable, ErrorText(errno));
    const bool truncated = got > kMaxInputBytes;
    bytes.resize(std::min(got, kMaxInputBytes));
    if (IsWorkbook(bytes))
        return fail(ReadResult::Status::workbook, std::string(kWorkbookHint));

    Fields fields = ReadFields(bytes);
    // A value cut off at the limit is not a value.
    if (truncated && fields.count > 0 && !fields.lastEnded)
        --fields.count;
    result.layout = StoredFormFault(fields);
    const auto found = static_cast<std::size_t>(fields.count);
    for (std::size_t i = 0; i < found; ++i)
        InputValue(p, i) = fields.values[i];
    result.found = fields.count;
    if (found < kInputCount) {
        return fail(ReadResult::Status::incomplete,
                    "found " + std::to_string(found) + (found == 1 ? " number of " : " numbers of ") +
                        std::to_string(kInputCount) + (truncated ? " within its first 1 MiB, " : ", ") +
                        std::string(kInputs[found].name) + " is missing");
    }
    return result;
}

std::optional<std::string> saveData(const std::string& path, const Penampang& p, WriteFn write, std::string* note)
{
    const std::string name = os::FileName(path);
    for (const Input& in : kInputs) {
        if (!std::isfinite(p.*in.member))
            return "cannot save " + name + ": " + std::string(in.name) + " is not a finite number";
    }
    if (const auto why = os::ReplaceContents(path, FileText(p), write ? write : std::fwrite, {}, note))
        return "cannot save " + name + ": " + *why;
    return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes, const ReplaceRules& rules,
                                          std::string* note)
{
    if (const auto why = os::ReplaceContents(path, bytes, std::fwrite, rules, note))
        return "cannot write " + path + ": " + *why;
    return std::nullopt;
}

std::optional<std::string> WriteBeside(const std::string& path, std::string_view bytes, const ReplaceRules& rules,
                                       PendingFile& pending)
{
    std::string why;
    auto r = os::BeginReplace(path, rules, why);
    if (!r)
        return "cannot write " + path + ": " + why;
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), os::ReplacementFile(*r)) == bytes.size();
    if (auto failed = os::SettleReplace(*r, written, errno))
        return "cannot write " + path + ": " + *failed;
    pending = {path, std::move(r)};
    return std::nullopt;
}

std::optional<std::string> PutInPlace(PendingFile pending)
{
    if (auto why = os::FinishReplace(std::move(pending.replacement), true))
        return "cannot write " + pending.path + ": " + *why;
    return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b)
{
    const auto x = os::IdentifyFile(a), y = os::IdentifyFile(b);
    return x && y && *x == *y;
}

}  // namespace silinder
