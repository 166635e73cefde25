// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_input.h"
#include "analysis/design_search.h"
#include "analysis/penampang.h"
#include "analysis/result.h"
#include "store/field_text.h"
#include "store/input_file.h"

// A project: one pier or pile with who it is for, its inputs and its load
// cases, as the workspace keeps it and silinder-cli reads it. A JSON file:
//
//   {"format": "silinder project", "version": 1,
//    "identity": {"project": "…", "element": "P3", …},
//    "inputs": {"h": 2400, "d1": 75, …, "convention": "aci318-19", …},
//    "cases": [{"case": "1.2D+1.6L", "Pu": 12000, "Mux": 8000, "Muy": 0}, …],
//    "design": {"bars": [25, 29, 32], "rings": 2, "cover": 50}}
//
// The inputs are named by their CSV columns; a name is a string, a number a
// number. What the file gives is kept as text, as a form shows it, so that a
// value that cannot be used is shown and saved again, never lost.
namespace silinder {

inline constexpr std::string_view kProjectFormat = "silinder project";
inline constexpr int kProjectVersion = 1;
inline constexpr std::string_view kProjectExtension = ".silinder";
// A project is looked at no further than this (some 300 000 cases).
inline constexpr std::size_t kMaxProjectBytes = 64u << 20;

// A load case as its texts: the case's name, Pu, Mux, Muy and M1 (M1 empty where not given).
struct CaseText {
    std::string name, Pu, Mux, Muy, M1;
    bool operator==(const CaseText&) const = default;
};
inline constexpr std::array<std::string_view, 5> kCaseKeys{"case", "Pu", "Mux", "Muy", "M1"};
inline constexpr std::array<std::string CaseText::*, 5> kCaseMembers{&CaseText::name, &CaseText::Pu, &CaseText::Mux,
                                                                     &CaseText::Muy, &CaseText::M1};

// The design search's space, by the options that give it (--bars and so on):
// the first kProjectSearchFields of kSearchFields.
inline constexpr auto kDesignSpaceKeys = [] {
    std::array<std::string_view, kProjectSearchFields> keys;
    for (std::size_t k = 0; k < keys.size(); ++k)
        keys[k] = kSearchFields[k].key;
    return keys;
}();

struct Project {
    Identity identity;                                  // its keys those of kIdentityFields
    std::array<std::string, kInputCount> section;       // the seven, in kInputs' order
    std::array<std::string, kDesignFieldCount> fields;  // in kDesignFields' order; empty where not given
    std::vector<CaseText> cases;
    std::array<std::string, kDesignSpaceKeys.size()> design;  // "25,29,32" for a list
    bool operator==(const Project&) const = default;
};

// What a project file gave: the project as far as it could be read, and
// every problem met, each naming the key and the value.
struct ProjectRead {
    Project project;
    std::vector<std::string> problems;
    // The file could not be read or is no JSON: the project is empty.
    bool unreadable = false;
};

// A project from a file's bytes.
ProjectRead ParseProject(std::string_view bytes);
// A project from the file at `path`: a regular file (links followed), no
// FIFO waited on, no folder or workbook taken for one.
ProjectRead ReadProject(const std::string& path);

// The file's text: every key in a fixed order, two blanks of indent, a
// line break at the end. Reading it gives the same project.
std::string ProjectText(const Project& project);

// Writes the project as every file is written: a temporary file beside it,
// synced, renamed over; the old file whole on failure.
std::optional<std::string> SaveProject(const std::string& path, const Project& project);

// Whether a path names a project by its extension.
bool IsProjectPath(std::string_view path);

// A project's inputs as the engine takes them: the seven, the design fields
// it gives, its cases. Each fault names the key ("inputs.h", "cases[2].Pu")
// and why its text cannot be used; a section with a fault is not computed.
struct ProjectFault {
    std::string key;
    std::string message;
};
struct ProjectInputs {
    Penampang p;
    GivenDesign design;
    std::vector<LoadCase> cases;
    std::vector<ProjectFault> faults;
    bool ok() const { return faults.empty(); }
};
ProjectInputs InputsOf(const Project& project);

// The design search's space as a project gives it, over `space` where it
// gives nothing; each fault names its key ("design.bars").
void ApplyDesignSpace(const Project& project, DesignSpace& space, std::vector<ProjectFault>& faults);

}  // namespace silinder
