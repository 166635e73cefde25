// SPDX-License-Identifier: MIT
#include "store/csv.h"

namespace silinder {

bool CsvReader::fill()
{
    pos_ = 0;
    end_ = std::fread(buf_.data(), 1, buf_.size(), in_);
    consumed_ += static_cast<long long>(end_);
    if (filled_ == 0)
        filled_ = end_;
    return end_ > 0;
}

namespace {

// Where a record's quotes leave it: inside a quoted field or not, and just
// past a closing quote, where a quote is the second of a doubled one.
struct QuoteState {
    bool quoted = false;
    bool afterClose = false;

    // Any character but a quote.
    void other() { afterClose = false; }
    // A quote, where `fieldStart` tells that the record starts or a separator came last.
    void quote(bool fieldStart)
    {
        if (quoted) {
            quoted = false;
            afterClose = true;
        } else if (fieldStart || afterClose) {
            quoted = true;  // opens a field, or is the second of a doubled quote
            afterClose = false;
        }
    }
};

// The state after `text` read under `separator`: the reader's rule replayed
// over a line read before its separator was known.
QuoteState QuotesAfter(std::string_view text, char separator)
{
    QuoteState state;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            state.quote(i == 0 || text[i - 1] == separator);
        else
            state.other();
    }
    return state;
}

}  // namespace

std::optional<std::string_view> CsvReader::next()
{
    record_.clear();
    unterminated_ = false;
    if (stopped_)
        return std::nullopt;
    QuoteState state;
    bool any = false;
    // The first line, its separator unknown, runs to its line end; the
    // separator it tells then says where its quotes leave it.
    const auto detect = [&] {
        sep_ = DetectSeparator(record_);
        state = QuotesAfter(record_, sep_);
    };
    for (;;) {
        if (pos_ == end_ && !fill()) {
            if (!any)
                return std::nullopt;
            if (sep_ == kDetect)
                detect();
            unterminated_ = state.quoted;
            break;
        }
        if (skipLf_) {
            skipLf_ = false;
            if (buf_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        any = true;
        // Take the run of ordinary characters in one piece.
        const char* start = buf_.data() + pos_;
        std::size_t n = 0;
        if (state.quoted) {
            while (pos_ + n < end_ && start[n] != '"')
                ++n;
        } else if (sep_ == kDetect) {
            while (pos_ + n < end_ && start[n] != '\n' && start[n] != '\r')
                ++n;
        } else {
            // Separators are ordinary here: a quote looks back for one.
            while (pos_ + n < end_ && start[n] != '"' && start[n] != '\n' && start[n] != '\r')
                ++n;
        }
        if (n > 0)
            state.other();
        // The record never passes the limit: the run and the character after it must fit.
        if (record_.size() + n >= kMaxRecordBytes) {
            record_.append(start, kMaxRecordBytes - record_.size());
            tooLong_ = stopped_ = true;
            break;
        }
        record_.append(start, n);
        pos_ += n;
        if (pos_ == end_)
            continue;
        const char ch = buf_[pos_++];
        if (sep_ == kDetect) {
            detect();
            if (state.quoted) {
                record_.push_back(ch);  // a line end inside the first record's quoted field
                state.other();
                continue;
            }
            skipLf_ = ch == '\r';
            break;
        }
        if (ch == '"') {
            state.quote(record_.empty() || record_.back() == sep_);
            record_.push_back(ch);
        } else {
            skipLf_ = ch == '\r';
            break;
        }
    }
    return std::string_view(record_);
}

void SplitCsv(std::string_view record, char separator, CsvFields& out)
{
    out.fields.clear();
    out.unquoted.clear();
    out.open = false;
    // Never more than the record: the views into it stay valid.
    out.unquoted.reserve(record.size());
    const auto until = [&](std::size_t from, char ch) {
        const std::size_t at = record.find(ch, from);
        return at == std::string_view::npos ? record.size() : at;
    };
    std::size_t i = 0;
    for (;;) {
        std::size_t end;
        if (i < record.size() && record[i] == '"') {
            // Quoted: up to the closing quote, doubled quotes undone; what
            // follows it up to the separator is ordinary text.
            const std::size_t start = out.unquoted.size();
            std::size_t from = i + 1;
            for (;;) {
                const std::size_t quote = until(from, '"');
                out.unquoted.append(record.substr(from, quote - from));
                if (quote + 1 < record.size() && record[quote + 1] == '"') {
                    out.unquoted += '"';
                    from = quote + 2;
                    continue;
                }
                out.open = quote >= record.size();
                end = out.open ? record.size() : until(quote + 1, separator);
                if (quote < record.size())
                    out.unquoted.append(record.substr(quote + 1, end - quote - 1));
                break;
            }
            out.fields.push_back(std::string_view(out.unquoted).substr(start));
        } else {
            // Cells are short: a plain loop beats a call.
            end = i;
            while (end < record.size() && record[end] != separator)
                ++end;
            out.fields.push_back(record.substr(i, end - i));
        }
        if (end >= record.size())
            break;
        i = end + 1;
    }
}

void SplitCsv(std::string_view record, char separator, std::vector<std::string>& fields)
{
    CsvFields split;
    SplitCsv(record, separator, split);
    fields.assign(split.fields.begin(), split.fields.end());
}

bool NeedsQuotes(std::string_view field, char separator)
{
    // One vectorised search a character: most fields hold none of them.
    const auto holds = [field](char ch) { return field.find(ch) != std::string_view::npos; };
    return holds(separator) || holds('"') || holds('\n') || holds('\r');
}

void AppendQuotedText(std::string& out, std::string_view text)
{
    // The runs between quotes in one piece.
    std::size_t start = 0;
    for (std::size_t q; (q = text.find('"', start)) != std::string_view::npos; start = q + 1) {
        out.append(text.substr(start, q + 1 - start));
        out += '"';
    }
    out.append(text.substr(start));
}

namespace {

// The separators a header may be told by.
constexpr std::string_view kSeparators = ",;\t";

void appendQuoted(std::string& out, std::string_view field)
{
    out += '"';
    AppendQuotedText(out, field);
    out += '"';
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field, char separator)
{
    if (NeedsQuotes(field, separator))
        appendQuoted(out, field);
    else
        out += field;
}

void AppendCsvName(std::string& out, std::string_view name, char separator)
{
    if (NeedsQuotes(name, separator) || name.find_first_of(kSeparators) != std::string_view::npos)
        appendQuoted(out, name);
    else
        out += name;
}

char DetectSeparator(std::string_view header)
{
    std::size_t comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char ch : header) {
        if (ch == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            comma += ch == ',';
            semicolon += ch == ';';
            tab += ch == '\t';
        }
    }
    if (semicolon > comma && semicolon >= tab)
        return ';';
    if (tab > comma && tab > semicolon)
        return '\t';
    return ',';
}

}  // namespace silinder
