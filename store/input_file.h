// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/penampang.h"

namespace silinder {

// The fields of the stored form: a comma or a line end (CR LF, LF or CR) ends a
// field, a field in double quotes is read without them, empty lines are passed
// over and a UTF-8 byte-order mark in front is ignored. The first seven fields
// are taken, whatever the lines; each becomes a number by TextToNumber().
struct Fields {
    std::array<double, kInputCount> values{};
    int count = 0;
    bool lastEnded = false;               // the last field read ended at a separator, not at the end of the bytes
    std::array<int, kInputCount> line{};  // the line each value stands on, from 1
    bool moreOnLastLine = false;          // a comma after the last value read opens another on its line
};
Fields ReadFields(std::string_view bytes);

// Where the fields do not stand as the store writes them (the inputs that
// end a line in kInputs, five numbers then two), what the first line that
// does not says: "line 1 has 4 numbers; h,d1,t,nbar,dbar are 5". Nothing
// for the stored form, or for fields too few to tell.
std::optional<std::string> StoredFormFault(const Fields& fields);

// The file's text for the seven inputs: two lines ended by CR LF.
std::string FileText(const Penampang& p);

// The system's reason for an error number, in English whatever the locale.
std::string ErrorText(int err);

// A file to read is looked at no further than this.
inline constexpr std::size_t kMaxInputBytes = 1 << 20;

inline constexpr std::string_view kWorkbookHint = "this is a spreadsheet workbook, not CSV: save it as CSV first";

struct ReadResult {
    enum class Status { ok, missing, unreadable, notRegular, workbook, incomplete };
    Status status = Status::ok;
    int found = 0;        // values read, at most kInputCount
    std::string detail;   // what is wrong, without the file's name
    std::string message;  // the same, naming the file by its own name; empty when ok
    // Where the numbers were read but do not stand on their lines as the store
    // writes them, StoredFormFault's text: the window reads the values in
    // their order all the same; silinder-cli refuses the file.
    std::optional<std::string> layout;

    bool ok() const { return status == Status::ok; }
    // What is wrong, naming the file as `file`.
    std::string messageFor(std::string_view file) const;
};

// Opens `path` for reading when it is a regular file (links followed). A FIFO
// or a device is refused at once, never waited on; a directory is unreadable.
struct OpenedFile {
    std::FILE* file = nullptr;  // the caller closes it; null on failure
    ReadResult::Status status = ReadResult::Status::ok;
    std::string detail;  // the system's reason, where there is one
};
OpenedFile OpenForReading(const std::string& path);

// Whether a file's first bytes are those of a spreadsheet workbook (.xlsx,
// .ods, .xls) rather than text.
bool IsWorkbook(std::string_view firstBytes);

// Reads the seven inputs from the file at `path` into p, looking no further
// than kMaxInputBytes. The values that could be read are stored even when the
// file holds fewer than seven.
ReadResult bacaData(const std::string& path, Penampang& p);

// How saveData puts bytes into its temporary file; a test can pass one that fails.
using WriteFn = std::size_t (*)(const void* data, std::size_t size, std::size_t count, std::FILE* file);

// How a replace treats the file it finds at its path.
struct ReplaceRules {
    // A symbolic link is followed to a regular file; without this any link is
    // refused (a sheet in a folder replaces only what lies in the folder).
    bool followLinks = true;
};

namespace os {
// A replace in progress (file_system.h): its temporary file beside the file it replaces.
struct Replacement;
struct ReplacementEnd {
    void operator()(Replacement* r) const;
};
}  // namespace os

// One file on one system: device and file number (POSIX), or volume and file index (Windows).
struct FileId {
    unsigned long long device = 0, number = 0;
    bool operator==(const FileId&) const = default;
};

// Replaces the file at `path` with the seven inputs of p. The new text goes to
// a hidden temporary file beside it that is renamed over the old one, so the
// old file stays whole when anything fails; the old file's owner and mode
// stay, and the folder is synced. A symbolic link is followed to its file;
// only a regular file (or none yet) is replaced. Temporary files that killed
// saves left behind are removed once they are old. Returns the reason on failure.
// `note` receives what of the old file could not be kept (an access list on a
// file system without them, say), where something could not.
std::optional<std::string> saveData(const std::string& path, const Penampang& p, WriteFn write = nullptr,
                                    std::string* note = nullptr);

// Writes a file the programs make (a sheet, a drawing) the way saveData
// replaces default.txt: a hidden temporary file beside it, synced, renamed
// over; only a regular file is replaced, never anything while a write fails.
// The message names the file and the reason: "cannot write out/p1.pdf: No
// space left on device".
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes, const ReplaceRules& rules,
                                          std::string* note = nullptr);

// WriteWholeFile in two steps, for a file that takes its place only later (a
// sheet whose rows before it are not out yet): WriteBeside writes the bytes
// into a temporary file beside `path` and syncs it, PutInPlace renames it
// over; dropped before, it is removed and the old file stays. The messages
// are WriteWholeFile's.
struct PendingFile {
    std::string path;
    std::unique_ptr<os::Replacement, os::ReplacementEnd> replacement;
};
std::optional<std::string> WriteBeside(const std::string& path, std::string_view bytes, const ReplaceRules& rules,
                                       PendingFile& pending);
std::optional<std::string> PutInPlace(PendingFile pending);

// Whether two paths name one file, through links too.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace silinder
