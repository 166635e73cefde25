// SPDX-License-Identifier: MIT
#include "cli/csv.h"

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
        const char ch = buf_[pos_++];
        if (ch == '"')
            quoted = !quoted;
        if (!quoted && ch == '\n')
            break;
        record_.push_back(ch);
    }
    if (!record_.empty() && record_.back() == '\r')
        record_.pop_back();
    return std::string_view(record_);
}

void SplitCsv(std::string_view record, std::vector<std::string>& fields)
{
    fields.clear();
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char ch = record[i];
        if (quoted) {
            if (ch != '"')
                field.push_back(ch);
            else if (i + 1 < record.size() && record[i + 1] == '"')
                field.push_back(record[++i]);
            else
                quoted = false;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field.push_back(ch);
        }
    }
    fields.push_back(std::move(field));
}

void AppendCsvField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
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
