// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace silinder::test {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        do
            path_ = std::filesystem::temp_directory_path() / ("silinder-" + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
    }
    ~TempDir()
    {
        // Read-only files and folders that a test made are removed too.
        std::error_code ec;
        const auto writable = [&](const std::filesystem::path& p) {
            std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        };
        writable(path_);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
            if (!entry.is_symlink(ec))
                writable(entry.path());
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A writer for saveData that stops halfway, as a full disk does.
inline std::size_t writeHalfThenDiskFull(const void* data, std::size_t size, std::size_t count, std::FILE* file)
{
    const std::size_t written = std::fwrite(data, size, count / 2, file);
    errno = ENOSPC;
    return written;
}

#ifdef _WIN32
inline bool runningAsRoot() { return false; }
#else
inline bool runningAsRoot() { return ::geteuid() == 0; }
#endif

}  // namespace silinder::test
