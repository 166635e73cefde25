// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace silinder {

// A record longer than this is not read: the input ends there.
inline constexpr std::size_t kMaxRecordBytes = 1 << 20;

// Reads CSV records one at a time from a stream, as spreadsheets write them.
// A field that starts with a double quote is quoted: it may hold separators,
// line ends and doubled quotes; a quote anywhere else is an ordinary
// character. LF, CR LF and a lone CR end a record. Memory stays at one record.
//
// Without a separator given, the first line tells it (DetectSeparator) as
// soon as it is read, and whether that line ends the first record or lies in
// a quoted field is then decided under it: a header is read by the separator
// it is split by.
class CsvReader {
public:
    static constexpr char kDetect = '\0';

    explicit CsvReader(std::FILE* in, char separator = kDetect)
        : in_(in)
        , sep_(separator)
    {
    }

    // The separator given, or the one the first line told; kDetect before.
    char separator() const { return sep_; }

    // The next record's text without its line end, or nothing at the end of
    // the input. `unterminated` tells that the input ended inside a quoted
    // field; `tooLong` that the record passed kMaxRecordBytes, in which case
    // the text is cut there and nothing more is read.
    std::optional<std::string_view> next();
    bool unterminated() const { return unterminated_; }
    bool tooLong() const { return tooLong_; }
    bool failed() const { return std::ferror(in_) != 0; }

    // Bytes read from the input so far.
    long long consumed() const { return consumed_; }

    // The first bytes of the input, once something was read.
    std::string_view start() const { return std::string_view(buf_.data(), std::min<std::size_t>(filled_, 8)); }

private:
    bool fill();

    std::FILE* in_;
    char sep_;
    std::vector<char> buf_ = std::vector<char>(1 << 16);
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t filled_ = 0;  // bytes of the first fill
    long long consumed_ = 0;
    std::string record_;
    bool skipLf_ = false;  // the last record ended with CR: a LF right after it belongs to it
    bool unterminated_ = false;
    bool tooLong_ = false;
    bool stopped_ = false;
};

// The fields of one record, in place where they are not quoted.
struct CsvFields {
    std::vector<std::string_view> fields;  // into the record or into `unquoted`
    std::string unquoted;                  // quoted fields with their quotes undone
    bool open = false;                     // the last field's quote is never closed
};

// The fields of one record by the same rules, quotes removed and doubled
// quotes undone. The fields view the record, which must outlive them; the
// vectors and strings of `fields` are reused.
void SplitCsv(std::string_view record, char separator, CsvFields& fields);
void SplitCsv(std::string_view record, char separator, std::vector<std::string>& fields);
inline void SplitCsv(std::string_view record, std::vector<std::string>& fields) { SplitCsv(record, ',', fields); }

// A field as CSV writes it: quoted when it holds the separator, a quote or a line end.
void AppendCsvField(std::string& out, std::string_view field, char separator = ',');
bool NeedsQuotes(std::string_view field, char separator);
// A header's name as CSV writes it: quoted also where it holds a separator of
// another kind, since a reader tells the separator by the header, and a bare
// name of many semicolons would outnumber its commas.
void AppendCsvName(std::string& out, std::string_view name, char separator = ',');
// Text inside a quoted field: every quote doubled.
void AppendQuotedText(std::string& out, std::string_view text);

// The separator a header line uses: the most frequent of comma, semicolon and
// tab outside quotes; a comma when there is none.
char DetectSeparator(std::string_view header);

}  // namespace silinder
