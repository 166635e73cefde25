// SPDX-License-Identifier: MIT
#include "cli/system.h"

#include <algorithm>
#include <new>
#include <thread>

#ifdef _WIN32
#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
// The wide-character arguments that the C runtime keeps.
extern "C" wchar_t** __wargv;
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "store/input_file.h"
#endif

namespace silinder::cli {

#ifdef _WIN32

int UsableCores()
{
    DWORD_PTR process = 0, system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return std::max(1, __builtin_popcountll(process));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<std::string> Arguments(int argc, char** argv)
{
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i) {
        const wchar_t* wide = __wargv ? __wargv[i] : nullptr;
        if (!wide) {
            out.emplace_back(argv[i]);
            continue;
        }
        const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(std::max(n, 1)), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
        utf8.resize(utf8.size() - 1);
        out.push_back(std::move(utf8));
    }
    return out;
}

void UseBinaryStandardStreams()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

void WidenStandardOutputPipe() { }

bool StandardErrorIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

long long RegularFileSize(std::FILE* stream)
{
    struct _stat64 st;
    if (::_fstat64(::_fileno(stream), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG)
        return st.st_size;
    return 0;
}

std::string RunInstead(const char* name, char**) { return std::string("cannot run ") + name + " on Windows"; }

#else

int UsableCores()
{
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseBinaryStandardStreams() { }

void WidenStandardOutputPipe()
{
#ifdef F_SETPIPE_SZ
    struct stat st;
    if (::fstat(STDOUT_FILENO, &st) == 0 && S_ISFIFO(st.st_mode))
        (void)::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);  // a size only: a refusal changes nothing
#endif
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

long long RegularFileSize(std::FILE* stream)
{
    struct stat st;
    if (::fstat(::fileno(stream), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_size;
    return 0;
}

std::string RunInstead(const char* name, char** argv)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "cannot find the drawing program: " + ec.message();
    const std::filesystem::path dir = self.parent_path();
    for (const std::filesystem::path& helper : {dir / name, dir.parent_path() / "libexec" / "silinder" / name}) {
        if (::access(helper.c_str(), X_OK) == 0) {
            ::execv(helper.c_str(), argv);
            return "cannot run " + helper.string() + ": " + ErrorText(errno);
        }
    }
    return std::string("this silinder-cli cannot draw: ") + name + " is not installed beside it";
}

#endif

std::shared_ptr<std::atomic<int>[]> SharedCounters(std::size_t count) {
    // Counted by several processes, they are atomic without a lock.
    static_assert(std::atomic<int>::is_always_lock_free);
#ifndef _WIN32
    const std::size_t mapped = std::max<std::size_t>(count, 1);  // a mapping is never empty
    const std::size_t bytes = mapped * sizeof(std::atomic<int>);
    void* shared = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared != MAP_FAILED) {
        // The mapping is zeros: each counter begins at 0.
        auto* counters = new (shared) std::atomic<int>[mapped]();
        return std::shared_ptr<std::atomic<int>[]>(counters, [bytes](std::atomic<int>* c) { ::munmap(c, bytes); });
    }
#endif
    return std::shared_ptr<std::atomic<int>[]>(new std::atomic<int>[count]());
}

}  // namespace silinder::cli
