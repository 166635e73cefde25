// SPDX-License-Identifier: MIT
// Project files: what is written reads back the same, byte for byte; every
// file that is not a usable project says which key and which value, and
// keeps what could be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "store/field_text.h"
#include "store/project_file.h"
#include "temp_dir.h"

namespace silinder {
namespace {

using test::readFile;
using test::writeFile;

std::size_t fieldIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
        if (kDesignFields[i].name == name)
            return i;
    }
    ADD_FAILURE() << name;
    return 0;
}

// A two-ring pier under ACI 318-19 with its title block and three cases, one with M1.
Project pier()
{
    Project p;
    p.identity = {"Jembatan Kali \"Brantas\"", "P3", "A. Engineer", "", "B"};
    p.section = {"2400", "75", "400", "48", "32", "420", "35"};
    p.fields[fieldIndex("nbar2")] = "32";
    p.fields[fieldIndex("dbar2")] = "25";
    p.fields[fieldIndex("d2")] = "75";
    p.fields[fieldIndex("convention")] = "aci318-19";
    p.fields[fieldIndex("ties")] = "spiral";
    p.fields[fieldIndex("beta_dns")] = "0.6";
    p.fields[fieldIndex("lu")] = "12000";
    p.cases = {{"1.2D+1.6L", "20000", "15000", "", ""},
               {"1.2D+1.0E", "12000", "30000", "10000", "-2500.5"},
               {"0.9D", "-1500", "0.1", "1e-3", ""}};
    p.design = {"25,29,32", "", "2", "50", ""};
    return p;
}

TEST(ProjectFile, WhatIsWrittenReadsBackTheSameByteForByte)
{
    const Project p = pier();
    const std::string text = ProjectText(p);
    const ProjectRead back = ParseProject(text);
    EXPECT_TRUE(back.problems.empty()) << back.problems.front();
    EXPECT_FALSE(back.unreadable);
    // Numbers keep their values; a whole number is written without a fraction.
    EXPECT_NE(text.find("\"h\": 2400,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"beta_dns\": 0.6"), std::string::npos) << text;
    EXPECT_NE(text.find("\"M1\": -2500.5"), std::string::npos) << text;
    EXPECT_NE(text.find("\"rings\": 2"), std::string::npos) << text;
    EXPECT_NE(text.find("\"bars\": [\n      25,\n      29,\n      32\n    ]"), std::string::npos) << text;
    EXPECT_EQ(back.project.design, p.design);
    EXPECT_EQ(ProjectText(back.project), text);
    EXPECT_EQ(back.project.identity, p.identity);
    EXPECT_EQ(back.project.section, p.section);
    EXPECT_EQ(back.project.cases[1], p.cases[1]);
    // 1e-3 comes back as its shortest text, the same double.
    EXPECT_EQ(back.project.cases[2].Muy, "0.001");

    test::TempDir dir;
    const std::string path = dir.file("pier.silinder");
    ASSERT_FALSE(SaveProject(path, p));
    EXPECT_EQ(readFile(path), text);
    const ProjectRead read = ReadProject(path);
    ASSERT_TRUE(read.problems.empty());
    EXPECT_EQ(read.project, back.project);
}

// The design search's space by the options' own rules, each fault by its key.
TEST(ProjectFile, TheDesignSpaceByTheOptionsRules)
{
    Project p = pier();
    DesignSpace space;
    space.alternatives = 4;
    std::vector<ProjectFault> faults;
    ApplyDesignSpace(p, space, faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(space.bars, (std::vector<double>{25, 29, 32}));
    EXPECT_EQ(space.rings, 2);
    EXPECT_EQ(space.cover, 50);
    EXPECT_EQ(space.alternatives, 4);  // not given: as it was
    p.design = {"25,abc", "", "3", "", ""};
    ApplyDesignSpace(p, space, faults);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].key, "design.bars");
    EXPECT_EQ(faults[0].message, "--bars takes a comma-separated list of positive numbers (mm), not \"25,abc\"");
    EXPECT_EQ(faults[1].key, "design.rings");
    EXPECT_EQ(faults[1].message, "--rings takes 1 or 2, not 3");
}

// A text a form held that is no number is saved as the text it is, so that
// nothing typed is lost; reading it back names it.
// The search's defaults as the help, the man page and the workspace show
// them are those the search takes where nothing is given.
TEST(ProjectFile, TheSearchFieldsSayTheSearchsOwnDefaults)
{
    const auto standard = [](std::string_view key) {
        for (const SearchField& f : kSearchFields) {
            if (f.key == key)
                return std::string(f.standard);
        }
        return std::string("no such field");
    };
    std::string bars;
    for (const double d : kCommonBars)
        bars += (bars.empty() ? "" : ",") + std::to_string(static_cast<int>(d));
    EXPECT_EQ(standard("bars"), bars);
    EXPECT_EQ(standard("rings"), std::to_string(DesignSpace{}.rings));
    EXPECT_EQ(standard("alternatives"), std::to_string(DesignSpace{}.alternatives));
    // Each field is an option the search's rules take, by its key.
    for (const SearchField& f : kSearchFields) {
        DesignSpace space;
        const std::string value = f.value.empty() ? "" : f.list ? "25,29" : "2";
        EXPECT_EQ(SetSearchOption(space, "--" + std::string(f.key), value), std::nullopt) << f.key;
    }
    DesignSpace space;
    EXPECT_EQ(SetSearchOption(space, "--mixed-sizes", ""), std::nullopt);
    EXPECT_TRUE(space.mixedSizes);
}

TEST(ProjectFile, AnUnusableTextIsKeptAndNamed)
{
    Project p = pier();
    p.section[6] = "35 MPa";
    p.cases[0].Pu = "20,000";
    const ProjectRead back = ParseProject(ProjectText(p));
    EXPECT_EQ(back.project.section[6], "35 MPa");
    EXPECT_EQ(back.project.cases[0].Pu, "20,000");
    const ProjectInputs in = InputsOf(back.project);
    ASSERT_EQ(in.faults.size(), 2u);
    EXPECT_EQ(in.faults[0].key, "inputs.fc");
    EXPECT_EQ(in.faults[0].message, "\"35 MPa\" is not a number");
    EXPECT_EQ(in.faults[1].key, "cases[1].Pu");
    EXPECT_EQ(in.faults[1].message, "\"20,000\" is not a number (the decimal separator is the period)");
    // The other cases are still read.
    EXPECT_EQ(in.cases.size(), 2u);
}

TEST(ProjectFile, InputsAsTheEngineTakesThem)
{
    const ProjectInputs in = InputsOf(pier());
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(in.p.h, 2400);
    EXPECT_EQ(in.p.fc, 35);
    EXPECT_EQ(in.design.values.nbar2, 32);
    EXPECT_EQ(in.design.values.ties, Ties::spiral);
    EXPECT_EQ(std::string(in.design.values.convention->name), "aci318-19");
    EXPECT_TRUE(in.design.given.test(fieldIndex("lu")));
    EXPECT_FALSE(in.design.given.test(fieldIndex("k")));
    ASSERT_EQ(in.cases.size(), 3u);
    EXPECT_EQ(in.cases[1].name, "1.2D+1.0E");
    EXPECT_EQ(in.cases[1].M1, -2500.5);
    EXPECT_FALSE(in.cases[0].M1);
    EXPECT_EQ(in.cases[2].Pu, -1500);
    // A case with no text at all, as a table's new row, is no case and no fault.
    Project withEmpty = pier();
    withEmpty.cases.push_back({});
    const ProjectInputs more = InputsOf(withEmpty);
    EXPECT_TRUE(more.ok()) << more.faults.front().message;
    EXPECT_EQ(more.cases.size(), 3u);
}

// Each broken file opens with a message that names the key and the value;
// what could be read is kept.
TEST(ProjectFile, BrokenFilesSayWhatIsWrong)
{
    const std::string good = ProjectText(pier());
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool unreadable;
        std::string problem;   // the first problem, whole
        bool keepsTheSection;  // h is still read
    };
    const std::vector<Case> cases = {
        {"not JSON", "h = 2400\n", true,
         "not a project (no JSON): parse error at line 1, column 1: syntax error while parsing value - invalid "
         "literal; last read: 'h'",
         false},
        {"cut short", good.substr(0, good.size() / 2), true, "", false},
        // Found by the fuzz target: the library throws another kind of error for it.
        {"a number beyond a double", replaced("\"version\": 1", "\"version\": 1e400"), true,
         "not a project (no JSON): number overflow parsing '1e400'", false},
        {"an array", "[1, 2, 3]", true, "not a project: the file holds [1,2,3], not an object", false},
        {"a workbook", std::string("PK\x03\x04\x14\0\0\0", 8) + "xl/workbook.xml", true,
         "this is a spreadsheet workbook, not a project", false},
        {"an unknown key", replaced("\"fc\": 35", "\"fcc\": 35"), false, "inputs: unknown key \"fcc\"", true},
        {"an unknown top key", replaced("\"cases\":", "\"loads\":"), false,
         "unknown key \"loads\" (known: format, version, identity, inputs, cases, design)", true},
        {"an unknown version", replaced("\"version\": 1", "\"version\": 2"), false,
         "version: 2 is not a version this build reads (1); what it knows was read", true},
        {"a version that is a text", replaced("\"version\": 1", "\"version\": \"1\""), false,
         "version: \"1\" is not a version this build reads (1); what it knows was read", true},
        {"another format", replaced("silinder project", "pier"), false, "format: \"pier\" is not \"silinder project\"",
         true},
        {"identity not texts", replaced("\"element\": \"P3\"", "\"element\": 3"), false,
         "identity.element: 3 is not a text", true},
        {"cases not a list", replaced("\"cases\": [", "\"cases\": {\"a\": [") + "", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProjectRead r = ParseProject(c.bytes);
        EXPECT_EQ(r.unreadable, c.unreadable);
        ASSERT_FALSE(r.problems.empty());
        if (!c.problem.empty()) {
            EXPECT_EQ(r.problems.front(), c.problem);
        }
        EXPECT_EQ(r.project.section[0] == "2400", c.keepsTheSection);
    }
    // A wrong type is kept as its text and named where the inputs are read.
    const ProjectRead wrongType = ParseProject(replaced("\"fc\": 35", "\"fc\": true"));
    EXPECT_TRUE(wrongType.problems.empty());
    EXPECT_EQ(wrongType.project.section[6], "true");
    const ProjectInputs in = InputsOf(wrongType.project);
    ASSERT_EQ(in.faults.size(), 1u);
    EXPECT_EQ(in.faults[0].key, "inputs.fc");
    EXPECT_EQ(in.faults[0].message, "\"true\" is not a number");
    const ProjectInputs choice = InputsOf(ParseProject(replaced("\"spiral\"", "\"hooped\"")).project);
    ASSERT_EQ(choice.faults.size(), 1u);
    EXPECT_EQ(choice.faults[0].key, "inputs.ties");
    EXPECT_EQ(choice.faults[0].message, "\"hooped\" is neither tied nor spiral");
}

// Whatever stands at the project's name, reading never blocks and says why it cannot.
TEST(ProjectFile, OnlyARegularFileIsRead)
{
    test::TempDir dir;
    const std::string path = dir.file("p.silinder");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string problem;
    };
    std::vector<Case> cases = {
        {"nothing", [] {}, "no such file"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, ""},
    };
#ifndef _WIN32
    cases.push_back({"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"});
    cases.push_back(
        {"a broken link", [&] { std::filesystem::create_symlink(dir.file("gone"), path); }, "no such file"});
    cases.push_back({"a link to a folder", [&] { std::filesystem::create_directory_symlink(dir.path(), path); }, ""});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        c.make();
        const ProjectRead r = ReadProject(path);
        EXPECT_TRUE(r.unreadable);
        ASSERT_EQ(r.problems.size(), 1u);
        if (!c.problem.empty()) {
            EXPECT_EQ(r.problems[0], c.problem);
        }
        std::filesystem::remove(path);
    }
    // A link to a project reads the project.
    writeFile(dir.file("real.silinder"), ProjectText(pier()));
#ifndef _WIN32
    std::filesystem::create_symlink(dir.file("real.silinder"), path);
    EXPECT_EQ(ReadProject(path).project, ParseProject(ProjectText(pier())).project);
#endif
}

// A failed save leaves the old file whole and says why.
TEST(ProjectFile, AFailedSaveKeepsTheOldFile)
{
    test::TempDir dir;
    const std::string path = dir.file("p.silinder");
    ASSERT_FALSE(SaveProject(path, pier()));
    const std::string before = readFile(path);
    const auto why = SaveProject(dir.file("missing/p.silinder"), pier());
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("missing"), std::string::npos) << *why;
    std::filesystem::create_directory(dir.file("folder.silinder"));
    EXPECT_TRUE(SaveProject(dir.file("folder.silinder"), pier()));
    EXPECT_EQ(readFile(path), before);
}

// The names a field of names offers (the workspace's lists) are those its
// reader takes, each written back as it was chosen; numbers offer none.
TEST(DesignFieldChoices, EveryNameIsReadAndWrittenBack)
{
    for (const DesignField& f : kDesignFields) {
        SCOPED_TRACE(f.name);
        const std::vector<std::string_view> names = DesignFieldChoices(f);
        EXPECT_EQ(names.empty(), f.kind == DesignField::Kind::number);
        for (std::string_view name : names) {
            DesignInput in;
            EXPECT_FALSE(SetDesignField(in, f, name, '.')) << name;
            EXPECT_EQ(DesignFieldText(in, f), name);
        }
    }
}

}  // namespace
}  // namespace silinder
