// SPDX-License-Identifier: MIT
#include "cli/system.h"

#include <algorithm>
#include <thread>

#ifdef _WIN32
#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// The wide-character arguments that the C runtime keeps.
extern "C" wchar_t** __wargv;
#else
#include <sched.h>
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

#endif

}  // namespace silinder::cli
