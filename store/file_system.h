// SPDX-License-Identifier: MIT
#pragma once

// What the store asks of the operating system: opening a file to read,
// replacing a file whole, and the system's reasons. One implementation for
// POSIX systems and one for Windows; paths are UTF-8 on both.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/input_file.h"

namespace silinder::os {

// The characters that end a folder's name in a path.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The last part of a path: the file's own name.
inline std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of(kPathSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The system's reason for an error number (errno), in English whatever the
// user's language.
std::string ErrorText(int err);

// See OpenForReading in input_file.h.
OpenedFile OpenForReading(const std::string& path);

// Replaces the file at `path` with `text` so that the old file stays whole
// when anything fails: the text goes to a temporary file beside it, written
// by `write`, flushed to the disk, and put in the old one's place in one step.
// On Linux the temporary has no name until that step (O_TMPFILE), so that a
// process killed before it leaves nothing; elsewhere it is a hidden file.
// A link is followed to its file where `rules` allow, and only a regular
// file (or none yet) is replaced; the old file's owner, permissions,
// access list and extended attributes stay, and what the file system could
// not keep is said in `note`. Temporary files that killed saves left behind
// are removed once they are old. Returns the reason on failure, without the
// file's name.
std::optional<std::string> ReplaceContents(const std::string& path, std::string_view text, WriteFn write,
                                           const ReplaceRules& rules = {}, std::string* note = nullptr);

// The same in pieces, for a file written as it is made: BeginReplace makes
// the temporary file beside `path` (or says why it cannot, in `error`), its
// text is written to ReplacementFile, and FinishReplace flushes it to the
// disk and puts it in the old one's place, or removes it where `written` is
// false (`err` the errno of the failed write) or anything fails; a
// replacement dropped unfinished is removed, the old file left as it was.
std::unique_ptr<Replacement, ReplacementEnd> BeginReplace(const std::string& path, const ReplaceRules& rules,
                                                          std::string& error, std::string* note = nullptr);
std::FILE* ReplacementFile(Replacement& r);
std::optional<std::string> FinishReplace(std::unique_ptr<Replacement, ReplacementEnd> r, bool written, int err = 0);
// The first half of FinishReplace, where the file is to take its place
// later: written to the disk and closed (or removed, and why); FinishReplace
// then only puts it in place. A temporary without a name stays open until
// then, as closing it would end it.
std::optional<std::string> SettleReplace(Replacement& r, bool written, int err = 0);

// The identity of the file a path names (links followed), so that two paths
// of one file can be told; nothing when there is no file.
std::optional<FileId> IdentifyFile(const std::string& path);

// The temporary files of saves of the file `base`: hidden, recognisable as
// this program's, and followed by six characters.
inline std::string TempPrefix(const std::string& base) { return "." + base + ".silinder-"; }
inline constexpr std::size_t kTempSuffixLength = 6;

// Temporary files older than this are no save's any more.
inline constexpr long kStaleTempSeconds = 10 * 60;

}  // namespace silinder::os
