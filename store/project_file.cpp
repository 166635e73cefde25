// SPDX-License-Identifier: MIT
#include "store/project_file.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "analysis/number_text.h"
#include "store/field_text.h"
#include "store/number_reading.h"

namespace silinder {
namespace {

using Json = nlohmann::ordered_json;

std::string keyText(std::string_view key)
{
    std::string out(1, '"');
    out.append(key);
    out += '"';
    return out;
}

// A value for a message: the JSON text, cut when it is long.
std::string valueText(const Json& v)
{
    std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t kShown = 40;
    return text.size() > kShown ? text.substr(0, kShown) + "..." : text;
}

// A number's text as the form shows it: a whole number without a fraction,
// any other the shortest text that reads back as the same double.
std::string numberText(const Json& v)
{
    if (v.is_number_integer())
        return v.is_number_unsigned() ? std::to_string(v.get<unsigned long long>())
                                      : std::to_string(v.get<long long>());
    return ShortestText(v.get<double>());
}

// A number field's text as JSON: a number where it is one (a whole one as an
// integer), the text itself where it is not, so that nothing typed is lost.
Json numberJson(const std::string& text)
{
    const auto v = ParseNumber(text, '.');
    if (!v || !std::isfinite(*v))
        return text;
    if (std::floor(*v) == *v && std::fabs(*v) < 9e15)
        return static_cast<long long>(*v);
    return *v;
}

bool isNameField(const DesignField& f) { return f.kind != DesignField::Kind::number; }

// The text a value gives an input: a value of another type (true, null, a
// list) as its JSON text, kept and judged as the input's text.
std::string readValue(const Json& v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number())
        return numberText(v);
    return valueText(v);
}

// Where `key` stands among the names a table gives (by `name`), and the
// names as a message lists them: "(known: case, Pu, Mux, Muy, M1)".
template <typename Table, typename Name>
std::size_t indexOf(const Table& table, std::string_view key, Name name)
{
    std::size_t k = 0;
    while (k < table.size() && name(table[k]) != key)
        ++k;
    return k;
}

template <typename Table, typename Name>
std::string known(const Table& table, Name name)
{
    std::string out = " (known: ";
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (k > 0)
            out += ", ";
        out += name(table[k]);
    }
    out += ')';
    return out;
}

const auto plain = [](std::string_view n) { return n; };
const auto first = [](const auto& field) { return field.first; };

void readIdentity(const Json& j, Project& out, std::vector<std::string>& problems)
{
    if (!j.is_object()) {
        problems.push_back("identity: " + valueText(j) + " is not an object of texts");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        const std::size_t k = indexOf(kIdentityFields, key, first);
        if (k == kIdentityFields.size()) {
            problems.push_back("identity: unknown key " + keyText(key) + known(kIdentityFields, first));
            continue;
        }
        if (!value.is_string()) {
            problems.push_back("identity." + key + ": " + valueText(value) + " is not a text");
            continue;
        }
        out.identity.*kIdentityFields[k].second = value.get<std::string>();
    }
}

void readInputs(const Json& j, Project& out, std::vector<std::string>& problems)
{
    if (!j.is_object()) {
        problems.push_back("inputs: " + valueText(j) + " is not an object of the section's inputs");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        const std::string where = "inputs." + key;
        bool known = false;
        for (std::size_t i = 0; i < kInputCount && !known; ++i) {
            if (kInputs[i].name == key) {
                out.section[i] = readValue(value);
                known = true;
            }
        }
        for (std::size_t i = 0; i < kDesignFieldCount && !known; ++i) {
            if (kDesignFields[i].name == key) {
                out.fields[i] = readValue(value);
                known = true;
            }
        }
        if (!known)
            problems.push_back("inputs: unknown key " + keyText(key));
    }
}

void readCases(const Json& j, Project& out, std::vector<std::string>& problems)
{
    if (!j.is_array()) {
        problems.push_back("cases: " + valueText(j) + " is not a list of cases");
        return;
    }
    for (std::size_t n = 0; n < j.size(); ++n) {
        const Json& c = j[n];
        const std::string where = "cases[" + std::to_string(n + 1) + "]";
        if (!c.is_object()) {
            problems.push_back(where + ": " + valueText(c) + " is not a case");
            continue;
        }
        CaseText ct;
        for (const auto& [key, value] : c.items()) {
            const std::size_t k = indexOf(kCaseKeys, key, plain);
            if (k == kCaseKeys.size()) {
                problems.push_back(where + ": unknown key " + keyText(key) + known(kCaseKeys, plain));
                continue;
            }
            ct.*kCaseMembers[k] = readValue(value);
        }
        out.cases.push_back(std::move(ct));
    }
}

void readDesign(const Json& j, Project& out, std::vector<std::string>& problems)
{
    if (!j.is_object()) {
        problems.push_back("design: " + valueText(j) + " is not an object of the design search's options");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        const std::size_t k = indexOf(kDesignSpaceKeys, key, plain);
        if (k == kDesignSpaceKeys.size()) {
            problems.push_back("design: unknown key " + keyText(key) + known(kDesignSpaceKeys, plain));
            continue;
        }
        if (value.is_array()) {
            // A list of sizes or walls: its numbers, comma-separated, as the option takes them.
            std::string text;
            for (const Json& v : value)
                text += (text.empty() ? "" : ",") + readValue(v);
            out.design[k] = text;
        } else {
            out.design[k] = readValue(value);
        }
    }
}

// A list's text as JSON: its numbers where each is one, the text itself where not.
Json listJson(const std::string& text)
{
    Json list = Json::array();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const Json v = numberJson(std::string(Trim(item)));
        if (!v.is_number())
            return text;
        list.push_back(v);
        if (comma == std::string::npos)
            return list;
        start = comma + 1;
    }
}

}  // namespace

bool IsProjectPath(std::string_view path)
{
    return path.size() > kProjectExtension.size() &&
           path.substr(path.size() - kProjectExtension.size()) == kProjectExtension;
}

ProjectRead ParseProject(std::string_view bytes)
{
    ProjectRead r;
    if (IsWorkbook(bytes)) {
        r.unreadable = true;
        r.problems.emplace_back("this is a spreadsheet workbook, not a project");
        return r;
    }
    Json j;
    try {
        j = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& e) {
        // A syntax error, or a number beyond a double's range (1e400).
        r.unreadable = true;
        // The library's message after its "[json.exception.parse_error.101] " tag.
        std::string what = e.what();
        const auto tag = what.find("] ");
        r.problems.push_back("not a project (no JSON): " + (tag == std::string::npos ? what : what.substr(tag + 2)));
        return r;
    }
    if (!j.is_object()) {
        r.unreadable = true;
        r.problems.push_back("not a project: the file holds " + valueText(j) + ", not an object");
        return r;
    }
    if (!j.contains("format") || j["format"] != kProjectFormat) {
        r.problems.push_back("format: " + (j.contains("format") ? valueText(j["format"]) : std::string("missing")) +
                             " is not \"" + std::string(kProjectFormat) + "\"");
    }
    if (!j.contains("version")) {
        r.problems.emplace_back("version: missing");
    } else if (!j["version"].is_number_integer() || j["version"].get<long long>() != kProjectVersion) {
        r.problems.push_back("version: " + valueText(j["version"]) + " is not a version this build reads (" +
                             std::to_string(kProjectVersion) + "); what it knows was read");
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "format" || key == "version")
            continue;
        if (key == "identity")
            readIdentity(value, r.project, r.problems);
        else if (key == "inputs")
            readInputs(value, r.project, r.problems);
        else if (key == "cases")
            readCases(value, r.project, r.problems);
        else if (key == "design")
            readDesign(value, r.project, r.problems);
        else
            r.problems.push_back("unknown key " + keyText(key) +
                                 " (known: format, version, identity, inputs, cases, design)");
    }
    return r;
}

ProjectRead ReadProject(const std::string& path)
{
    const auto fail = [&](ReadResult::Status status, const std::string& detail) {
        ProjectRead r;
        r.unreadable = true;
        r.problems.push_back(status == ReadResult::Status::notRegular ? "not a regular file"
                             : status == ReadResult::Status::missing  ? "no such file"
                                                                      : "cannot be read: " + detail);
        return r;
    };
    OpenedFile opened = OpenForReading(path);
    if (!opened.file)
        return fail(opened.status, opened.detail);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(opened.file, &std::fclose);
    std::string bytes;
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
        bytes.append(buf, n);
        if (bytes.size() > kMaxProjectBytes)
            return fail(ReadResult::Status::unreadable, "larger than a project may be (64 MiB)");
    }
    if (std::ferror(f.get()))
        return fail(ReadResult::Status::unreadable, ErrorText(errno));
    return ParseProject(bytes);
}

std::string ProjectText(const Project& project)
{
    Json j;
    j["format"] = kProjectFormat;
    j["version"] = kProjectVersion;
    Json identity = Json::object();
    for (const auto& [key, member] : kIdentityFields) {
        if (!(project.identity.*member).empty())
            identity[std::string(key)] = project.identity.*member;
    }
    j["identity"] = identity;
    Json inputs = Json::object();
    for (std::size_t i = 0; i < kInputCount; ++i) {
        if (!project.section[i].empty())
            inputs[std::string(kInputs[i].name)] = numberJson(project.section[i]);
    }
    for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
        const std::string& text = project.fields[i];
        if (text.empty())
            continue;
        inputs[std::string(kDesignFields[i].name)] = isNameField(kDesignFields[i]) ? Json(text) : numberJson(text);
    }
    j["inputs"] = inputs;
    Json cases = Json::array();
    for (const CaseText& c : project.cases) {
        Json one = Json::object();
        for (std::size_t k = 0; k < kCaseKeys.size(); ++k) {
            const std::string& text = c.*kCaseMembers[k];
            if (!text.empty())
                one[std::string(kCaseKeys[k])] = k == 0 ? Json(text) : numberJson(text);
        }
        cases.push_back(one);
    }
    j["cases"] = cases;
    Json design = Json::object();
    for (std::size_t k = 0; k < kDesignSpaceKeys.size(); ++k) {
        const std::string& text = project.design[k];
        if (!text.empty())
            design[std::string(kDesignSpaceKeys[k])] = kSearchFields[k].list ? listJson(text) : numberJson(text);
    }
    j["design"] = design;
    // Texts that are not UTF-8 are kept as their bytes would read, never refused.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<std::string> SaveProject(const std::string& path, const Project& project)
{
    return WriteWholeFile(path, ProjectText(project), {});
}

void ApplyDesignSpace(const Project& project, DesignSpace& space, std::vector<ProjectFault>& faults)
{
    for (std::size_t k = 0; k < kDesignSpaceKeys.size(); ++k) {
        const std::string& text = project.design[k];
        if (text.empty())
            continue;
        if (auto why = SetSearchOption(space, "--" + std::string(kDesignSpaceKeys[k]), text))
            faults.push_back({"design." + std::string(kDesignSpaceKeys[k]), *why});
    }
}

ProjectInputs InputsOf(const Project& project)
{
    ProjectInputs out;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const std::string key = "inputs." + std::string(kInputs[i].name);
        const std::string& text = project.section[i];
        double& v = InputValue(out.p, i);
        v = std::numeric_limits<double>::quiet_NaN();
        if (text.empty()) {
            out.faults.push_back({key, "missing"});
        } else if (const auto number = ParseNumber(text, '.')) {
            v = *number;
        } else {
            out.faults.push_back({key, NotANumber(text, '.')});
        }
    }
    for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
        const std::string& text = project.fields[i];
        if (text.empty())
            continue;
        if (auto why = SetDesignField(out.design.values, kDesignFields[i], text, '.'))
            out.faults.push_back({"inputs." + std::string(kDesignFields[i].name), *why});
        else
            out.design.given.set(i);
    }
    for (std::size_t n = 0; n < project.cases.size(); ++n) {
        const CaseText& c = project.cases[n];
        // A case with no text at all (a table's new row) is no case.
        if (c == CaseText{})
            continue;
        const std::string where = "cases[" + std::to_string(n + 1) + "].";
        LoadCase lc;
        lc.name = c.name.empty() ? std::to_string(n + 1) : c.name;
        bool ok = true;
        const auto number = [&](const std::string& text, std::string_view key, bool needed) -> std::optional<double> {
            if (text.empty()) {
                if (needed) {
                    out.faults.push_back({where + std::string(key), "missing"});
                    ok = false;
                }
                return std::nullopt;
            }
            const auto v = ParseNumber(text, '.');
            if (!v) {
                out.faults.push_back({where + std::string(key), NotANumber(text, '.')});
                ok = false;
            }
            return v;
        };
        lc.Pu = number(c.Pu, "Pu", true).value_or(0);
        lc.Mux = number(c.Mux, "Mux", false).value_or(0);
        lc.Muy = number(c.Muy, "Muy", false).value_or(0);
        lc.M1 = number(c.M1, "M1", false);
        if (ok)
            out.cases.push_back(std::move(lc));
    }
    return out;
}

}  // namespace silinder
