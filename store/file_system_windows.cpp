// SPDX-License-Identifier: MIT
// The store's file system on Windows: wide-character paths, a replacement
// that keeps the old file's attributes and permissions, and data flushed to
// the disk before it takes the old file's place. The new file is moved over
// the old one (MoveFileExW, write-through) after taking its attributes and
// access list: ReplaceFileW would do both, but where it fails it can leave a
// backup file of its own behind (as under Wine).
#include "store/file_system.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <aclapi.h>

namespace silinder::os {
namespace {

std::wstring widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The error numbers that the messages share with POSIX systems.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return 0;
    }
}

// The system's reason for a Windows error, in English.
std::string reasonOf(DWORD error)
{
    if (const int err = errnoOf(error))
        return ErrorText(err);
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED)
        return "it is open in another program that does not let it be replaced";
    char* text = nullptr;
    const DWORD n = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = n > 0 && text ? std::string(text, n) : "Windows error " + std::to_string(error);
    if (text)
        ::LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit Handle(HANDLE handle)
        : h(handle)
    {
    }
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool ok() const { return h != INVALID_HANDLE_VALUE; }
    HANDLE release()
    {
        HANDLE out = h;
        h = INVALID_HANDLE_VALUE;
        return out;
    }
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring parentOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    if (slash == std::wstring::npos)
        return L".";
    return path.substr(0, slash == 0 || (slash == 2 && path[1] == L':') ? slash + 1 : slash);
}

std::wstring nameOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring join(const std::wstring& dir, const std::wstring& name)
{
    return dir.empty() || dir.back() == L'\\' || dir.back() == L'/' ? dir + name : dir + L"\\" + name;
}

// Six characters that no other save of this process or another one picks at the same time.
std::wstring tempSuffix()
{
    static std::atomic<unsigned long long> counter{0};
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    unsigned long long x = static_cast<unsigned long long>(now.QuadPart) ^
                           (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^
                           (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    constexpr wchar_t kChars[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring suffix;
    for (std::size_t i = 0; i < kTempSuffixLength; ++i, x /= 62)
        suffix += kChars[x % 62];
    return suffix;
}

unsigned long long ticksOf(const FILETIME& t)
{
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Removes temporary files that a save killed half-way left behind, once they
// are far older than any save takes, so no running save can still own them.
void removeStaleTemps(const std::wstring& dir, const std::wstring& prefix)
{
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW(join(dir, prefix + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    constexpr unsigned long long kTicksPerSecond = 10'000'000;
    do {
        const std::wstring name = found.cFileName;
        if (name.size() != prefix.size() + kTempSuffixLength || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (ticksOf(now) > ticksOf(found.ftLastWriteTime) + kStaleTempSeconds * kTicksPerSecond)
            ::DeleteFileW(join(dir, name).c_str());
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

// The file a link leads to, in full; empty when it leads nowhere.
std::wstring finalPath(const std::wstring& path, DWORD& error)
{
    Handle h(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.ok()) {
        error = ::GetLastError();
        return {};
    }
    std::wstring out(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h.h, out.data(), static_cast<DWORD>(out.size()), FILE_NAME_NORMALIZED);
    if (n >= out.size()) {
        out.resize(n);
        n = ::GetFinalPathNameByHandleW(h.h, out.data(), static_cast<DWORD>(out.size()), FILE_NAME_NORMALIZED);
    }
    if (n == 0) {
        error = ::GetLastError();
        return {};
    }
    out.resize(n);
    return out;
}

// Whether another program has the file open and does not let it be deleted,
// which Windows reports as a denied access when a file is moved over it.
bool heldOpen(const std::wstring& path)
{
    Handle h(::CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    return !h.ok() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// The old file's attributes and access list pass to the new one; where they
// cannot, the new file keeps those it got from its folder.
void copyAttributes(const std::wstring& from, DWORD attributes, const std::wstring& to)
{
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    ::SetFileAttributesW(to.c_str(), (attributes & kKept) != 0 ? attributes & kKept : FILE_ATTRIBUTE_NORMAL);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &sd) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (dacl && ::GetSecurityDescriptorControl(sd, &control, &revision)) {
        const SECURITY_INFORMATION info =
            DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                       : UNPROTECTED_DACL_SECURITY_INFORMATION);
        std::wstring target = to;
        ::SetNamedSecurityInfoW(target.data(), SE_FILE_OBJECT, info, nullptr, nullptr, dacl, nullptr);
    }
    ::LocalFree(sd);
}

}  // namespace

std::string ErrorText(int err) { return std::strerror(err); }

OpenedFile OpenForReading(const std::string& path)
{
    OpenedFile opened;
    const auto fail = [&](ReadResult::Status status, std::string detail) {
        opened.status = status;
        opened.detail = std::move(detail);
        return std::move(opened);
    };
    const std::wstring wide = widen(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(ReadResult::Status::unreadable, ErrorText(EISDIR));
    Handle h(
        ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) {
        const DWORD error = ::GetLastError();
        if (isMissing(error))
            return fail(ReadResult::Status::missing, "no such file");
        return fail(ReadResult::Status::unreadable, reasonOf(error));
    }
    // A pipe, a console or a device is refused, not waited on.
    if (::GetFileType(h.h) != FILE_TYPE_DISK)
        return fail(ReadResult::Status::notRegular, {});
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h.h), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return fail(ReadResult::Status::unreadable, ErrorText(errno));
    h.release();
    opened.file = ::_fdopen(fd, "rb");
    if (!opened.file) {
        const int err = errno;
        ::_close(fd);
        return fail(ReadResult::Status::unreadable, ErrorText(err));
    }
    return opened;
}

std::optional<FileId> IdentifyFile(const std::string& name)
{
    Handle h(
        ::CreateFileW(widen(name).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!h.ok() || !::GetFileInformationByHandle(h.h, &info))
        return std::nullopt;
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// The temporary file of a replacement, open, and the file it replaces.
struct Replacement {
    std::wstring path, temp;
    HANDLE handle = INVALID_HANDLE_VALUE;  // the C runtime's file closes it
    std::FILE* file = nullptr;
    bool exists = false;
    DWORD attributes = 0;
    std::string failed;  // why settling it failed
};

std::unique_ptr<Replacement, ReplacementEnd> BeginReplace(const std::string& link, const ReplaceRules& rules,
                                                          std::string& error, std::string*)
{
    const auto fail = [&](std::string why) {
        error = std::move(why);
        return std::unique_ptr<Replacement, ReplacementEnd>();
    };
    std::wstring path = widen(link);
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (const DWORD error = exists ? ERROR_SUCCESS : ::GetLastError(); !exists && error != ERROR_FILE_NOT_FOUND)
        return fail(reasonOf(error));
    if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !rules.followLinks)
        return fail(std::string("it is a symbolic link, which is left as it is"));
    // A default.txt that links to a project's copy updates that copy.
    if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        DWORD error = 0;
        path = finalPath(path, error);
        if (path.empty())
            return fail(isMissing(error) ? "it links to a file that does not exist" : reasonOf(error));
        attributes = ::GetFileAttributesW(path.c_str());
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(ErrorText(EISDIR));
    if (exists) {
        // Nothing but a file on a disk is ever replaced.
        Handle h(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        if (h.ok() && ::GetFileType(h.h) != FILE_TYPE_DISK)
            return fail("it is not a regular file");
    }
    // Replacing the file would ignore a read-only file; honour it.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return fail(ErrorText(EACCES));

    const std::wstring dir = parentOf(path);
    const std::wstring prefix = widen(TempPrefix(narrow(nameOf(path))));
    removeStaleTemps(dir, prefix);
    std::wstring temp;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        std::wstring name = prefix;
        name += tempSuffix();
        temp = join(dir, name);
        created = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (const DWORD error = ::GetLastError(); created == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS)
            return fail(reasonOf(error));
    }
    if (created == INVALID_HANDLE_VALUE)
        return fail(reasonOf(ERROR_FILE_EXISTS));
    // Once the C runtime has the handle, closing its descriptor closes the handle.
    const HANDLE file = created;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    std::FILE* f = fd >= 0 ? ::_fdopen(fd, "wb") : nullptr;
    if (!f) {
        const int err = errno;
        if (fd >= 0)
            ::_close(fd);
        else
            ::CloseHandle(file);
        ::DeleteFileW(temp.c_str());
        return fail(ErrorText(err));
    }

    auto r = std::unique_ptr<Replacement, ReplacementEnd>(new Replacement);
    r->path = path;
    r->temp = temp;
    r->handle = file;
    r->file = f;
    r->exists = exists;
    r->attributes = attributes;
    return r;
}

std::optional<std::string> SettleReplace(Replacement& r, bool written, int err)
{
    bool ok = written;
    std::string why = ok ? std::string() : ErrorText(err != 0 ? err : EIO);
    if (ok) {
        errno = 0;
        ok = std::fflush(r.file) == 0;
        if (!ok)
            why = ErrorText(errno != 0 ? errno : EIO);
    }
    if (ok && !::FlushFileBuffers(r.handle)) {
        ok = false;
        why = reasonOf(::GetLastError());
    }
    std::FILE* f = r.file;
    r.file = nullptr;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = ErrorText(errno);
    }
    if (!ok) {
        ::DeleteFileW(r.temp.c_str());
        r.temp.clear();
        r.failed = why;
        return why;
    }
    return std::nullopt;
}

std::optional<std::string> FinishReplace(std::unique_ptr<Replacement, ReplacementEnd> r, bool written, int err)
{
    if (r->file) {
        if (auto why = SettleReplace(*r, written, err))
            return why;
    } else if (!r->failed.empty()) {
        return r->failed;
    }
    if (r->exists)
        copyAttributes(r->path, r->attributes, r->temp);
    const DWORD move = MOVEFILE_WRITE_THROUGH | (r->exists ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(r->temp.c_str(), r->path.c_str(), move)) {
        DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && r->exists && heldOpen(r->path))
            error = ERROR_SHARING_VIOLATION;
        ::DeleteFileW(r->temp.c_str());
        r->temp.clear();
        return reasonOf(error);
    }
    r->temp.clear();
    return std::nullopt;
}

std::FILE* ReplacementFile(Replacement& r) { return r.file; }

void ReplacementEnd::operator()(Replacement* r) const
{
    // Not finished: the temporary file goes, the old one stays as it was.
    if (r->file)
        std::fclose(r->file);
    if (!r->temp.empty())
        ::DeleteFileW(r->temp.c_str());
    delete r;
}

}  // namespace silinder::os
