// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "comma_locale.h"
#include "store/file_system.h"
#include "store/input_file.h"
#include "temp_dir.h"

namespace silinder {
namespace {

using test::readFile;
using test::writeFile;

constexpr std::string_view kExample = "500,60,120,12,19\r\n400,30\r\n";

Penampang example() { return WithInputs({500, 60, 120, 12, 19, 400, 30}); }

std::vector<double> inputs(const Penampang& p) { return {p.h, p.d1, p.t, p.nbar, p.dbar, p.fy, p.fc}; }

TEST(FileText, ExampleRecordIs26Bytes)
{
    EXPECT_EQ(FileText(example()), kExample);
    EXPECT_EQ(FileText(example()).size(), 26u);
}

TEST(FileText, ValuesInTheirPlainForm)
{
    const Penampang p = WithInputs({12.5, 0.5, 1e-7, 1e20, -3, 600, 1.0 / 3});
    EXPECT_EQ(FileText(p), "12.5,0.5,0.0000001,100000000000000000000,-3\r\n600,0.333333333333333\r\n");
}

TEST(ReadFields, ReadsTheFieldsWhateverTheLines)
{
    const std::vector<double> ex = {500, 60, 120, 12, 19, 400, 30};
    struct Case {
        std::string_view what;
        std::string_view bytes;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"the writer's form", kExample, ex},
        {"one line", "500,60,120,12,19,400,30", ex},
        {"one field per line", "500\r\n60\r\n120\r\n12\r\n19\r\n400\r\n30\r\n", ex},
        {"LF line ends", "500,60,120,12,19\n400,30\n", ex},
        {"lone CR line ends", "500,60,120,12,19\r400,30\r", ex},
        {"blanks before numbers", "500, 60, 120, 12, 19\r\n 400, 30\r\n", ex},
        {"quoted fields", "\"500\",\"60\",120,12,\"19\"\r\n400,\"30\"\r\n", ex},
        {"a quoted comma stays in its field", "\"12,5\",1,2,3,4,5,6", {12, 1, 2, 3, 4, 5, 6}},
        {"12,5 is two fields", "12,5,1,2,3,4,5", {12, 5, 1, 2, 3, 4, 5}},
        {"empty fields are 0", "500,,120,12,19\r\n,30\r\n", {500, 0, 120, 12, 19, 0, 30}},
        {"text without a number is 0", "500,abc,120,12,19\r\n400,x30\r\n", {500, 0, 120, 12, 19, 400, 0}},
        {"fields after the seventh are not read", "500,60,120,12,19,400,30,99,98\r\n", ex},
        {"empty lines hold no field", "\r\n500,60,120\r\n\r\n12,19\r\n\n400,30", ex},
        {"a byte-order mark in front",
         "\xEF\xBB\xBF"
         "500,60,120,12,19\r\n400,30\r\n",
         ex},
        {"line 2 is fy then fc", "500,60,120,12,19\r\n30,400\r\n", {500, 60, 120, 12, 19, 30, 400}},
        {"a trailing comma opens an empty field", "1,2,3,4,5,6,", {1, 2, 3, 4, 5, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Fields f = ReadFields(c.bytes);
        ASSERT_EQ(f.count, 7);
        EXPECT_EQ(std::vector<double>(f.values.begin(), f.values.end()), c.values);
    }
}

TEST(ReadFields, CountsShortFiles)
{
    struct Case {
        std::string_view bytes;
        int count;
    };
    for (const Case c : {Case{"", 0},
                         {"\r\n\r\n", 0},
                         {"500,60,120,12,19\r\n400\r\n", 6},
                         {",,,", 4},
                         {"\"unclosed", 1},
                         {std::string_view("\0\0\0", 3), 1}}) {
        SCOPED_TRACE(std::string(c.bytes));
        EXPECT_EQ(ReadFields(c.bytes).count, c.count);
    }
}

// The stored form is five numbers on a line, then two, as FileText writes
// them; where a file's lines differ the first that does is named with what it
// holds, so that a left-out dbar is not read as fy. Empty lines and line ends
// of every kind are the form still; too few numbers to tell leave the count to
// say what is missing.
TEST(StoredFormFault, NamesTheLineThatDiffers)
{
    struct Case {
        std::string_view bytes;
        std::optional<std::string_view> fault;
    };
    const Case cases[] = {
        {"500,60,120,12,19\r\n400,30\r\n", std::nullopt},
        {"500,60,120,12,19\n400,30", std::nullopt},
        {"\r\n500,60,120,12,19\r\r\n400,30\rnotes\n", std::nullopt},
        {"\"500\",60,120,12,19\n400,30\n", std::nullopt},
        {"800,60,200,16\n420,30,30\n", "line 1 has 4 numbers; h,d1,t,nbar,dbar are 5"},
        {"800,60,200,16\n420,30\n", "line 1 has 4 numbers; h,d1,t,nbar,dbar are 5"},
        {"500,60,120,12,19,400,30\n", "line 1 has more than 5 numbers; h,d1,t,nbar,dbar are 5"},
        {"500,60,120,12,19\n400,30,5\n", "line 2 has more than 2 numbers; fy,fc are 2"},
        {"\n500,60,120,12,19\n\n400\n30\n", "line 4 has 1 number; fy,fc are 2"},
        {"500\r\n60,120,12,19\r\n400,30\r\n", "line 1 has 1 number; h,d1,t,nbar,dbar are 5"},
        {"500,60,120,12", std::nullopt},
        {"500,60,120,12,19\n400", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bytes));
        const std::optional<std::string> fault = StoredFormFault(ReadFields(c.bytes));
        EXPECT_EQ(fault.has_value(), c.fault.has_value()) << fault.value_or("");
        if (fault && c.fault) {
            EXPECT_EQ(*fault, *c.fault);
        }
    }
    Penampang p;
    p.h = 500, p.d1 = 60, p.t = 120, p.nbar = 12, p.dbar = 19, p.fy = 400, p.fc = 30;
    EXPECT_FALSE(StoredFormFault(ReadFields(FileText(p))));
}

class InputFile : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.file("default.txt");
};

TEST_F(InputFile, RoundTrip)
{
    ASSERT_FALSE(saveData(path, example()));
    EXPECT_EQ(readFile(path), kExample);
    Penampang p;
    const ReadResult r = bacaData(path, p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.found, 7);
    EXPECT_EQ(inputs(p), inputs(example()));
}

TEST_F(InputFile, FifteenDigitValuesSurviveTheFile)
{
    const Penampang p =
        WithInputs({123456.789012345, 0.000123456789012345, -98765.4321, 4.4, 1e-7, 1e20, 33.3333333333333});
    ASSERT_FALSE(saveData(path, p));
    Penampang back;
    ASSERT_TRUE(bacaData(path, back).ok());
    EXPECT_EQ(inputs(back), inputs(p));
}

TEST_F(InputFile, MissingFile)
{
    Penampang p;
    const ReadResult r = bacaData(path, p);
    EXPECT_EQ(r.status, ReadResult::Status::missing);
    EXPECT_EQ(r.message, "default.txt: no such file");
}

TEST_F(InputFile, FolderNamedLikeTheFileCannotBeRead)
{
    std::filesystem::create_directory(path);
    Penampang p;
    const ReadResult r = bacaData(path, p);
    EXPECT_EQ(r.status, ReadResult::Status::unreadable);
    EXPECT_EQ(r.message, "cannot read default.txt: Is a directory");
}

TEST_F(InputFile, ShortFileKeepsWhatWasRead)
{
    writeFile(path, "500,60,120,12,19\r\n400\r\n");
    Penampang p;
    p.fc = 77;
    const ReadResult r = bacaData(path, p);
    EXPECT_EQ(r.status, ReadResult::Status::incomplete);
    EXPECT_EQ(r.found, 6);
    EXPECT_EQ(r.message, "default.txt: found 6 numbers of 7, fc is missing");
    EXPECT_EQ(p.fy, 400);
    EXPECT_EQ(p.fc, 77);
}

TEST_F(InputFile, SaveReplacesTheOldFileAndLeavesNoTemporary)
{
    writeFile(path, "1,2,3,4,5,6,7,8,9,10\r\n");
    const auto before = std::filesystem::status(path).permissions();
    ASSERT_FALSE(saveData(path, example()));
    EXPECT_EQ(readFile(path), kExample);
    EXPECT_EQ(std::filesystem::status(path).permissions(), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

#ifndef _WIN32
TEST_F(InputFile, SaveThroughALinkUpdatesTheLinkedFile)
{
    std::filesystem::create_directory(dir.path() / "project");
    const std::string copy = dir.file("project/pier-a.txt");
    writeFile(copy, "1,2,3,4,5\r\n6,7\r\n");
    std::filesystem::create_symlink(copy, path);
    ASSERT_FALSE(saveData(path, example()));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readFile(copy), kExample);
}
#endif

// A save that cannot succeed reports why and leaves what was there untouched.
TEST_F(InputFile, SaveOntoAFolder)
{
    std::filesystem::create_directory(path);
    EXPECT_EQ(saveData(path, example()), "cannot save default.txt: Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(InputFile, SaveIntoAMissingFolder)
{
    EXPECT_EQ(saveData(dir.file("nowhere/default.txt"), example()),
              "cannot save default.txt: No such file or directory");
}

#ifndef _WIN32
TEST_F(InputFile, SaveWhereNothingCanBeCreated)
{
    // Holds for root too: no file can be created under /proc.
    const auto err = saveData("/proc/default.txt", example());
    ASSERT_TRUE(err);
    EXPECT_EQ(err->rfind("cannot save default.txt: ", 0), 0u) << *err;
}
#endif

TEST_F(InputFile, WriteFailingPartWay)
{
    writeFile(path, "old contents\r\n");
    EXPECT_EQ(saveData(path, example(), test::writeHalfThenDiskFull),
              "cannot save default.txt: No space left on device");
    EXPECT_EQ(readFile(path), "old contents\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(InputFile, SaveRefusesNonFiniteValues)
{
    writeFile(path, "old contents\r\n");
    Penampang p = example();
    p.fc = std::numeric_limits<double>::infinity();
    EXPECT_EQ(saveData(path, p), "cannot save default.txt: fc is not a finite number");
    EXPECT_EQ(readFile(path), "old contents\r\n");
}

TEST_F(InputFile, SaveIntoAReadOnlyFolder)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not stop Windows from creating files in it";
#endif
    if (test::runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop root";
    writeFile(path, "old contents\r\n");
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(saveData(path, example()), "cannot save default.txt: Permission denied");
    EXPECT_EQ(readFile(path), "old contents\r\n");
}

TEST_F(InputFile, SaveOverAReadOnlyFile)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop root";
    writeFile(path, "old contents\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::all, std::filesystem::perm_options::remove);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
    EXPECT_EQ(saveData(path, example()), "cannot save default.txt: Permission denied");
    EXPECT_EQ(readFile(path), "old contents\r\n");
}

TEST_F(InputFile, SameBytesUnderACommaLocale)
{
    test::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no comma-decimal locale is installed (generate de_DE.UTF-8)";
    Penampang p = example();
    p.d1 = 62.5;
    ASSERT_FALSE(saveData(path, p));
    EXPECT_EQ(readFile(path), "500,62.5,120,12,19\r\n400,30\r\n");
    Penampang back;
    ASSERT_TRUE(bacaData(path, back).ok());
    EXPECT_EQ(inputs(back), inputs(p));
}

// Whatever stands at the file's name, reading never blocks and never
// reads more than a fixed amount.
TEST_F(InputFile, ReadsOnlyRegularFilesAndAtMostTheLimit)
{
    std::string long7 = "500,60,120,12,19\r\n400,30\r\n";
    long7.append(3 << 20, 'x');  // trailing junk past the limit
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        ReadResult::Status status;
        std::string_view message;  // empty when the file reads
    };
    std::vector<Case> cases = {
        {"a workbook", [](const std::string& p) { writeFile(p, std::string("PK\x03\x04\x14\0\0\0", 8) + "xl/"); },
         ReadResult::Status::workbook, "default.txt: this is a spreadsheet workbook, not CSV: save it as CSV first"},
        {"3 MiB of digits", [](const std::string& p) { writeFile(p, std::string(3 << 20, '7')); },
         ReadResult::Status::incomplete, "default.txt: found 0 numbers of 7 within its first 1 MiB, h is missing"},
        {"seven values, then 3 MiB", [&](const std::string& p) { writeFile(p, long7); }, ReadResult::Status::ok, ""},
        {"CR line ends", [](const std::string& p) { writeFile(p, "500,60,120,12,19\r400,30\r"); },
         ReadResult::Status::ok, ""},
    };
#ifndef _WIN32
    // Only POSIX systems put a FIFO or a device at a file's name.
    const Case posixOnly[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         ReadResult::Status::notRegular, "default.txt is not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         ReadResult::Status::notRegular, "default.txt is not a regular file"},
        {"a link to a FIFO",
         [this](const std::string& p) {
             ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink(dir.file("pipe"), p);
         },
         ReadResult::Status::notRegular, "default.txt is not a regular file"},
    };
    cases.insert(cases.end(), std::begin(posixOnly), std::end(posixOnly));
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directory(dir.path());
        c.make(path);
        Penampang p;
        const ReadResult r = bacaData(path, p);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.message);
        if (r.ok()) {
            EXPECT_EQ(inputs(p), inputs(example()));
        }
    }
}

#ifndef _WIN32
// A save replaces a regular file or creates one, and nothing else: a device,
// a FIFO or a broken link is left as it was, and nothing appears elsewhere.
TEST_F(InputFile, SaveReplacesOnlyARegularFile)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string message;
    };
    const std::string nowhere = dir.file("nowhere.txt");
    const Case cases[] = {
        {"a link to /dev/null", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
         "cannot save default.txt: it links to /dev/null, which is not a regular file"},
        {"a link to nothing", [&](const std::string& p) { std::filesystem::create_symlink(nowhere, p); },
         "cannot save default.txt: it links to " + nowhere + ", which does not exist"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "cannot save default.txt: it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directory(dir.path());
        c.make(path);
        const auto type = std::filesystem::symlink_status(path).type();
        EXPECT_EQ(saveData(path, example()), c.message);
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
        EXPECT_FALSE(std::filesystem::exists(nowhere));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// The access list (a POSIX ACL, kept as the attribute system.posix_acl_access)
// and the user's own extended attributes survive a save, as the owner and mode do.
TEST_F(InputFile, SaveKeepsTheAccessListAndExtendedAttributes)
{
    writeFile(path, kExample);
    const std::string origin = "pier A, drawing 12";
    if (::setxattr(path.c_str(), "user.silinder.origin", origin.data(), origin.size(), 0) != 0)
        GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
    // An access list that lets user 1234 read: version 2, then (tag, perm, id)
    // entries by tag: the owner, user 1234, the group, the mask, the others.
    std::string acl;
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto& [tag, perm, id] : {std::tuple{0x01u, 6u, 0xFFFFFFFFu},
                                        {0x02u, 4u, 1234u},
                                        {0x04u, 4u, 0xFFFFFFFFu},
                                        {0x10u, 4u, 0xFFFFFFFFu},
                                        {0x20u, 0u, 0xFFFFFFFFu}}) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    const bool withAcl = ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    std::string note = "untouched";
    ASSERT_FALSE(saveData(path, example(), nullptr, &note));
    EXPECT_EQ(note, "untouched");  // nothing to say: all was kept
    const auto attribute = [&](const char* name) {
        std::string value(256, '\0');
        const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
        return n < 0 ? std::string("(none)") : value.substr(0, static_cast<std::size_t>(n));
    };
    EXPECT_EQ(attribute("user.silinder.origin"), origin);
    if (withAcl) {
        EXPECT_EQ(attribute("system.posix_acl_access"), acl);
    }
    EXPECT_EQ(readFile(path), kExample);
}

// A sheet in a folder replaces only what lies in the folder: a link planted
// at its name is refused and left alone; a file named by the user may be a
// link to a regular file, which is then written.
TEST_F(InputFile, WholeFilesFollowLinksOnlyWhereAllowed)
{
    const std::string victim = dir.file("victim"), planted = dir.file("pier.pdf");
    writeFile(victim, "keep");
    std::filesystem::create_symlink(victim, planted);
    EXPECT_EQ(WriteWholeFile(planted, "%PDF-", {.followLinks = false}),
              "cannot write " + planted + ": it is a symbolic link, which is left as it is");
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    EXPECT_FALSE(WriteWholeFile(planted, "%PDF-", {}));
    EXPECT_EQ(readFile(victim), "%PDF-");
    // A FIFO is refused at once, never opened.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(WriteWholeFile(fifo, "x", {}), "cannot write " + fifo + ": it is not a regular file");
    EXPECT_TRUE(SameFile(planted, victim));
    EXPECT_FALSE(SameFile(fifo, victim));
}

// In a sticky folder anyone may write to, as /tmp is, a link another user
// planted is not followed, as the kernel's protected_symlinks would not
// follow it; the user's own link there is. Giving a link away needs root.
TEST_F(InputFile, ALinkPlantedInASharedStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    const std::string shared = dir.file("shared"), victim = dir.file("victim");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    writeFile(victim, "keep");
    const std::string planted = shared + "/pier.pdf", own = shared + "/mine.pdf";
    std::filesystem::create_symlink(victim, planted);
    std::filesystem::create_symlink(victim, own);
    ASSERT_EQ(::lchown(planted.c_str(), 12345, 12345), 0);
    EXPECT_EQ(WriteWholeFile(planted, "%PDF-", {}),
              "cannot write " + planted +
                  ": it is a symbolic link of another user in a folder anyone may write to, which is not followed");
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_FALSE(WriteWholeFile(own, "%PDF-", {}));
    EXPECT_EQ(readFile(victim), "%PDF-");
}

TEST_F(InputFile, SaveKeepsTheOwnerGroupAndMode)
{
    if (!test::runningAsRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    writeFile(path, kExample);
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_FALSE(saveData(path, example()));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}
#endif

// A save killed half-way leaves a hidden temporary file; the next save
// removes it once it is old, and leaves a recent one alone.
TEST_F(InputFile, SaveRemovesStaleTemporaryFiles)
{
    const std::string stale = dir.file(".default.txt.silinder-AbC123");
    const std::string recent = dir.file(".default.txt.silinder-XyZ789");
    const std::string other = dir.file(".other.txt.silinder-AbC123");
    for (const std::string& f : {stale, recent, other})
        writeFile(f, "500,60");
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(stale, hourAgo);
    std::filesystem::last_write_time(other, hourAgo);
    ASSERT_FALSE(saveData(path, example()));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(readFile(path), kExample);
}

#ifdef __linux__
// A save whose process ends before it is done, as a killed one does (no
// destructor, nothing cleaned up), leaves the old file whole and, where the
// file system makes a file without a name, nothing beside it.
TEST_F(InputFile, ASaveKilledHalfWayLeavesNothingBeside)
{
    writeFile(path, kExample);
    const int probe = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system makes no file without a name";
    ::close(probe);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto r = os::BeginReplace(path, {}, error);
        if (r) {
            std::fputs("500,60,150,12,19\n", os::ReplacementFile(*r));
            std::fflush(os::ReplacementFile(*r));
        }
        ::_exit(r ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(path), kExample);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"default.txt"});
}
#endif

// A project's folder may be named in any language.
TEST_F(InputFile, NamesBeyondAscii)
{
    const std::filesystem::path folder = dir.path() / std::filesystem::path(u8"Jembatan \u00D8 \u6865");
    std::filesystem::create_directory(folder);
    const std::u8string utf8 = (folder / "default.txt").u8string();
    const std::string file(utf8.begin(), utf8.end());
    ASSERT_FALSE(saveData(file, example()));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "default.txt"));
    Penampang p;
    const ReadResult r = bacaData(file, p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(inputs(p), inputs(example()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

#ifdef _WIN32
// Windows lets a program hold a file so that it cannot be replaced.
TEST_F(InputFile, SaveOverAFileAnotherProgramHolds)
{
    writeFile(path, "old contents\r\n");
    const HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto err = saveData(path, example());
    ::CloseHandle(held);
    EXPECT_EQ(err, "cannot save default.txt: it is open in another program that does not let it be replaced");
    EXPECT_EQ(readFile(path), "old contents\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The old file's attributes pass to the new one.
TEST_F(InputFile, SaveKeepsTheFileAttributes)
{
    writeFile(path, kExample);
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_FALSE(saveData(path, example()));
    EXPECT_TRUE(::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(InputFile, DeviceIsNotRead)
{
    Penampang p;
    const ReadResult r = bacaData("NUL", p);
    EXPECT_EQ(r.status, ReadResult::Status::notRegular);
    EXPECT_EQ(r.message, "NUL is not a regular file");
}
#endif

}  // namespace
}  // namespace silinder
