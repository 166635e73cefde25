// SPDX-License-Identifier: MIT
// The store's file system on POSIX systems.
#include "store/file_system.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace silinder::os {

std::string ErrorText(int err)
{
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c ? ::strerror_l(err, c) : std::strerror(err);
}

OpenedFile OpenForReading(const std::string& path)
{
    OpenedFile opened;
    const auto fail = [&](ReadResult::Status status, int err) {
        opened.status = status;
        opened.detail = err != 0 ? ErrorText(err) : std::string();
        return std::move(opened);
    };
    // Not blocking: a FIFO or a device is refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            opened.status = ReadResult::Status::missing;
            opened.detail = "no such file";
            return opened;
        }
        return fail(ReadResult::Status::unreadable, err);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(ReadResult::Status::unreadable, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return fail(ReadResult::Status::unreadable, EISDIR);
        return fail(ReadResult::Status::notRegular, 0);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.file = ::fdopen(fd, "rb");
    if (!opened.file) {
        const int err = errno;
        ::close(fd);
        return fail(ReadResult::Status::unreadable, err);
    }
    return opened;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Removes temporary files that a save killed half-way left behind, once they
// are far older than any save takes, so no running save can still own them.
void removeStaleTemps(const std::string& dir, const std::string& base)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const std::string prefix = TempPrefix(base);
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (entry.substr(0, prefix.size()) != prefix || entry.size() != prefix.size() + kTempSuffixLength)
            continue;
        const std::string path = dir + "/" + std::string(entry);
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleTempSeconds)
            ::unlink(path.c_str());
    }
    ::closedir(d);
}

// Makes a rename in `dir` survive a power cut.
void syncFolder(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Copies the extended attributes of the file at `from` (its access list
// among them, system.posix_acl_access) onto the open file `fd`; returns what
// could not be copied, empty when all was.
std::string copyAttributes(const std::string& from, int fd)
{
    const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return size < 0 && errno != ENOTSUP ? "its extended attributes: " + ErrorText(errno) : std::string();
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
    if (got < 0)
        return "its extended attributes: " + ErrorText(errno);
    std::string lost;
    int lostErr = 0;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        const ssize_t n = ::getxattr(from.c_str(), name, nullptr, 0);
        value.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        if (n < 0 || ::getxattr(from.c_str(), name, value.data(), value.size()) != n ||
            ::fsetxattr(fd, name, value.data(), value.size(), 0) != 0) {
            lostErr = errno;
            lost += (lost.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (lost.empty())
        return {};
    return "its extended attributes " + lost + ": " + ErrorText(lostErr);
}

}  // namespace

std::optional<FileId> IdentifyFile(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// The temporary file of a replacement, open, and the file it replaces. On
// Linux the temporary has no name while it is written (O_TMPFILE): a process
// killed before it is put in place leaves nothing behind. It is given a name
// only to take the old file's place, and keeps its descriptor until then.
struct Replacement {
    std::string path, temp, dir;
    int fd = -1;
    File file;
    bool anonymous = false;  // an O_TMPFILE not linked yet
    bool settled = false;    // flushed to the disk; an anonymous one stays open
    std::string failed;      // why settling it failed
};

namespace {

std::string randomSuffix()
{
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string out(kTempSuffixLength, 'X');
    for (char& c : out)
        c = kLetters[random() % kLetters.size()];
    return out;
}

// A temporary without a name in `dir`, where the system makes one and can
// name it later through /proc; −1 where it cannot.
int openAnonymous([[maybe_unused]] const std::string& dir)
{
#ifdef O_TMPFILE
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::stat(("/proc/self/fd/" + std::to_string(fd)).c_str(), &st) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    return -1;
#endif
}

// Gives the anonymous temporary of `r` a name: the file's own where there is
// none yet (then it is in place), else a hidden one beside it in r.temp.
// Returns errno on failure, 0 on success; `inPlace` says which it was.
int nameAnonymous(Replacement& r, bool& inPlace)
{
    const std::string proc = "/proc/self/fd/" + std::to_string(r.fd);
    inPlace = false;
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, r.path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        inPlace = true;
        return 0;
    }
    if (errno != EEXIST)
        return errno;
    const std::string prefix = r.dir + "/" + TempPrefix(FileName(r.path));
    for (int tries = 0; tries < 100; ++tries) {
        const std::string temp = prefix + randomSuffix();
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            r.temp = temp;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

}  // namespace

std::unique_ptr<Replacement, ReplacementEnd> BeginReplace(const std::string& link, const ReplaceRules& rules,
                                                          std::string& error, std::string* note)
{
    const auto fail = [&](std::string why) {
        error = std::move(why);
        return std::unique_ptr<Replacement, ReplacementEnd>();
    };
    // A default.txt that links to a project's copy updates that copy, and
    // nothing but a regular file is ever replaced.
    std::string path = link;
    std::string target;  // what the link names, for messages
    struct stat st;
    if (::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (!rules.followLinks)
            return fail(std::string("it is a symbolic link, which is left as it is"));
        // As the kernel's protected_symlinks does: in a sticky folder anyone
        // may write to (/tmp), a link is followed only where its owner is the
        // user or the folder's owner; another's link there may aim anywhere.
        struct stat folder;
        if (::stat(parentOf(link).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) &&
            st.st_uid != ::geteuid() && st.st_uid != folder.st_uid)
            return fail(std::string("it is a symbolic link of another user in a folder anyone may write to, which is "
                                    "not followed"));
        std::string buf(4096, '\0');
        const ssize_t len = ::readlink(link.c_str(), buf.data(), buf.size());
        target = len > 0 ? buf.substr(0, static_cast<std::size_t>(len)) : link;
        char* real = ::realpath(link.c_str(), nullptr);
        if (!real) {
            const int err = errno;
            if (err == ENOENT)
                return fail("it links to " + target + ", which does not exist");
            return fail(ErrorText(err));
        }
        path = real;
        std::free(real);
    } else if (char* real = ::realpath(link.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }

    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(ErrorText(EISDIR));
    if (exists && !S_ISREG(st.st_mode))
        return fail(target.empty() ? "it is not a regular file"
                                   : "it links to " + target + ", which is not a regular file");
    // Replacing the file by rename would ignore a read-only file; honour it.
    if (exists && ::access(path.c_str(), W_OK) != 0)
        return fail(ErrorText(errno));

    const std::string dir = parentOf(path);
    const std::string base = FileName(path);
    removeStaleTemps(dir, base);
    std::string temp;
    int fd = openAnonymous(dir);
    const bool anonymous = fd >= 0;
    if (!anonymous) {
        temp = dir + "/" + TempPrefix(base) + std::string(kTempSuffixLength, 'X');
        fd = ::mkstemp(temp.data());
        if (fd < 0)
            return fail(ErrorText(errno));
    }
    File f(::fdopen(fd, "wb"));
    if (!f) {
        const int err = errno;
        ::close(fd);
        if (!anonymous)
            ::unlink(temp.c_str());
        return fail(ErrorText(err));
    }
    // The new file keeps the old one's owner, group and permissions; a first
    // save gets the usual ones. Only root may give a file away; for anyone
    // else the owner is already theirs or cannot be kept.
    if (exists) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
        // After the mode: an access list sets the group bits from its mask.
        const std::string lost = copyAttributes(path, fd);
        if (!lost.empty() && note)
            *note = "not kept: " + lost;
    } else {
        ::fchmod(fd, 0666 & ~currentUmask());
    }

    auto r = std::unique_ptr<Replacement, ReplacementEnd>(new Replacement);
    r->path = path;
    r->temp = temp;
    r->dir = dir;
    r->fd = fd;
    r->file = std::move(f);
    r->anonymous = anonymous;
    return r;
}

std::optional<std::string> SettleReplace(Replacement& r, bool written, int err)
{
    if (r.settled)
        return std::nullopt;
    bool ok = written;
    if (ok) {
        errno = 0;
        ok = std::fflush(r.file.get()) == 0 && ::fsync(r.fd) == 0;
        err = errno;
    }
    // An anonymous temporary closed is gone: it stays open until it is named.
    if (ok && !r.anonymous && std::fclose(r.file.release()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        if (r.file)
            std::fclose(r.file.release());
        if (!r.temp.empty())
            ::unlink(r.temp.c_str());
        r.temp.clear();
        r.failed = ErrorText(err != 0 ? err : EIO);
        return r.failed;
    }
    r.settled = true;
    return std::nullopt;
}

std::optional<std::string> FinishReplace(std::unique_ptr<Replacement, ReplacementEnd> r, bool written, int err)
{
    if (!r->failed.empty())
        return r->failed;
    if (auto why = SettleReplace(*r, written, err))
        return why;
    if (r->anonymous) {
        bool inPlace = false;
        const int linkErr = nameAnonymous(*r, inPlace);
        std::fclose(r->file.release());  // flushed and synced already: the file is whole
        if (linkErr != 0)
            return ErrorText(linkErr);
        if (inPlace) {
            syncFolder(r->dir);
            return std::nullopt;
        }
    }
    if (std::rename(r->temp.c_str(), r->path.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(r->temp.c_str());
        r->temp.clear();
        return ErrorText(renameErr);
    }
    r->temp.clear();
    syncFolder(r->dir);
    return std::nullopt;
}

std::FILE* ReplacementFile(Replacement& r) { return r.file.get(); }

void ReplacementEnd::operator()(Replacement* r) const
{
    // Not finished: the temporary file goes, the old one stays as it was.
    if (r->file)
        std::fclose(r->file.release());
    if (!r->temp.empty())
        ::unlink(r->temp.c_str());
    delete r;
}

}  // namespace silinder::os
