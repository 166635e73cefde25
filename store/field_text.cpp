// SPDX-License-Identifier: MIT
#include "store/field_text.h"

#include <cmath>
#include <vector>

#include "store/ascii.h"
#include "store/nearest.h"
#include "store/number_reading.h"

namespace silinder {

std::string NotANumber(std::string_view text, char decimal)
{
    std::string why = Quoted(text) + " is not a number";
    if (decimal == '.' && text.find(',') != std::string_view::npos)
        why += " (the decimal separator is the period)";
    return why;
}

std::string Quoted(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    out += text.substr(0, kShown);
    out += text.size() > kShown ? "...\"" : "\"";
    return out;
}

std::optional<std::string> SetDesignField(DesignInput& in, const DesignField& field, std::string_view text,
                                          char decimal)
{
    // Names are read without regard to case, as headers are.
    const std::string lower = AsciiLower(text);
    switch (field.kind) {
    case DesignField::Kind::convention: {
        if (const Convention* c = FindConvention(lower)) {
            in.convention = c;
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (const Convention* c : Conventions())
            names.emplace_back(c->name);
        return Quoted(text) + " is not a convention (" + ConventionNames() + ")" + DidYouMean(text, names);
    }
    case DesignField::Kind::ties:
        if (const auto ties = ParseTies(lower)) {
            in.ties = *ties;
            return std::nullopt;
        }
        return Quoted(text) + " is neither tied nor spiral";
    case DesignField::Kind::stiffness:
        if (lower == "a" || lower == "b" || lower == "c") {
            in.ei = lower == "a"   ? DesignInput::Stiffness::a
                    : lower == "b" ? DesignInput::Stiffness::b
                                   : DesignInput::Stiffness::c;
            return std::nullopt;
        }
        return Quoted(text) + " is none of a, b and c (6.6.4.4.4)";
    case DesignField::Kind::pileClass:
        for (const auto c : {DesignInput::PileClass::none, DesignInput::PileClass::A, DesignInput::PileClass::B,
                             DesignInput::PileClass::C}) {
            if (lower == AsciiLower(PileClassName(c))) {
                in.pcClass = c;
                return std::nullopt;
            }
        }
        return Quoted(text) + " is none of A, B and C (JIS A 5335)";
    case DesignField::Kind::choice: {
        for (std::size_t k = 0; k < field.choices.size(); ++k) {
            if (lower == field.choices[k]) {
                in.*field.choice = static_cast<int>(k);
                return std::nullopt;
            }
        }
        std::vector<std::string> names(field.choices.begin(), field.choices.end());
        std::string list;
        for (const std::string& n : names)
            list += (list.empty() ? "" : ", ") + n;
        return Quoted(text) + " is none of " + list + DidYouMean(text, names);
    }
    case DesignField::Kind::flag:
        if (lower == "yes" || lower == "no" || lower == "1" || lower == "0") {
            in.transverse = lower == "yes" || lower == "1";
            return std::nullopt;
        }
        return Quoted(text) + " is neither yes nor no";
    default:
        if (const auto v = ParseNumber(text, decimal)) {
            in.*field.member = *v;
            return std::nullopt;
        }
        return NotANumber(text, decimal);
    }
}

std::string OneLine(std::string_view s)
{
    std::string out(s);
    for (char& ch : out) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            ch = ' ';
    }
    return std::string(Trim(out));
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

namespace {

// A comma-separated list of positive numbers.
std::optional<std::vector<double>> numberList(std::string_view value)
{
    std::vector<double> out;
    while (true) {
        const std::size_t comma = value.find(',');
        const auto v = ParseNumber(Trim(value.substr(0, comma)));
        if (!v || !std::isfinite(*v) || !(*v > 0))
            return std::nullopt;
        out.push_back(*v);
        if (comma == std::string_view::npos)
            return out;
        value = value.substr(comma + 1);
    }
}

}  // namespace

std::optional<std::string> SetSearchOption(DesignSpace& space, std::string_view option, std::string_view value)
{
    const std::string name(option);
    if (option == "--mixed-sizes") {
        space.mixedSizes = true;
        return std::nullopt;
    }
    if (option == "--bars" || option == "--t") {
        const auto list = numberList(value);
        if (!list) {
            return name + " takes a comma-separated list of positive numbers (mm), not \"" + std::string(value) + "\"";
        }
        (option == "--bars" ? space.bars : space.walls) = *list;
        return std::nullopt;
    }
    const auto v = ParseNumber(value);
    if (!v || !std::isfinite(*v)) {
        return name + " takes a number, not \"" + std::string(value) + "\" (see silinder-cli --help)";
    }
    if (option == "--rings") {
        if (*v != 1 && *v != 2) {
            return "--rings takes 1 or 2, not " + std::string(value);
        }
        space.rings = static_cast<int>(*v);
    } else if (option == "--cover") {
        if (!(*v >= 0)) {
            return "--cover takes a clear cover of 0 mm or more, not " + std::string(value);
        }
        space.cover = *v;
    } else if (option == "--max-arrangements") {
        if (!(*v >= 1 && *v <= 1e15 && std::floor(*v) == *v)) {
            return "--max-arrangements takes a whole number of 1 or more, not " + std::string(value);
        }
        space.maxChecked = static_cast<long long>(*v);
    } else {
        if (!(*v >= 0 && *v <= 100 && std::floor(*v) == *v)) {
            return "--alternatives takes a whole number from 0 to 100, not " + std::string(value);
        }
        space.alternatives = static_cast<int>(*v);
    }
    return std::nullopt;
}

}  // namespace silinder
