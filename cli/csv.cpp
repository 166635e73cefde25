// SPDX-License-Identifier: MIT
#include "cli/csv.h"

#include <algorithm>

namespace silinder::cli {

bool CsvReader::fill()
{
    pos_ = 0;
    end_ = std::fread(buf_.data(), 1, buf_.size(), in_);
    return end_ > 0;
}

std::optional<std::string_view> CsvReader::next()
{
    record_.clear();
    unterminated_ = false;
    bool quoted = false;
    bool any = false;
    for (;;) {
        if (pos_ == end_ && !fill()) {
            if (!any)
                return std::nullopt;
            unterminated_ = quoted;
            break;
        }
        any = true;
        // Take the run up to the next quote or line end in one piece.
        const char* start = buf_.data() + pos_;
        std::size_t n = 0;
        while (pos_ + n < end_ && start[n] != '"' && start[n] != '\n')
            ++n;
        record_.append(start, n);
        pos_ += n;
        if (pos_ == end_)
            continue;
        const char ch = buf_[pos_++];
        if (ch == '"') {
            quoted = !quoted;
            record_.push_back(ch);
        } else if (quoted) {
            record_.push_back(ch);  // a line end inside quotes belongs to the field
        } else {
            break;
        }
    }
    if (!record_.empty() && record_.back() == '\r')
        record_.pop_back();
    return std::string_view(record_);
}

void SplitCsv(std::string_view record, std::vector<std::string>& fields)
{
    // The strings of the last record are reused, so a row allocates nothing.
    std::size_t count = 0;
    const auto field = [&]() -> std::string& {
        if (count == fields.size())
            fields.emplace_back();
        return fields[count];
    };
    field().clear();
    bool quoted = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char ch = record[i];
        if (quoted) {
            if (ch != '"')
                field().push_back(ch);
            else if (i + 1 < record.size() && record[i + 1] == '"')
                field().push_back(record[++i]);
            else
                quoted = false;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            ++count;
            field().clear();
        } else {
            // The plain run up to the next comma or quote in one piece.
            std::size_t end = i + 1;
            while (end < record.size() && record[end] != ',' && record[end] != '"')
                ++end;
            field().append(record.data() + i, end - i);
            i = end - 1;
        }
    }
    fields.resize(count + 1);
}

void AppendCsvField(std::string& out, std::string_view field)
{
    const auto special = [](char ch) { return ch == ',' || ch == '"' || ch == '\r' || ch == '\n'; };
    if (std::none_of(field.begin(), field.end(), special)) {
        out += field;
        return;
    }
    out += '"';
    for (char ch : field) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

}  // namespace silinder::cli
