// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace silinder::fuzz {

// The fuzzer's bytes as a file's contents. A first byte of 0xFF repeats the
// rest to just over 1 MiB, so that inputs past the readers' limits are
// reached without the fuzzer writing them out. With `oneLine`, only a rest
// without line ends is repeated: a long record, not a long batch.
inline std::string Contents(const std::uint8_t* data, std::size_t size, bool oneLine = false)
{
    if (size == 0)
        return {};
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool lines = rest.find_first_of("\r\n") != std::string::npos;
    if (data[0] != 0xFF || rest.empty() || (oneLine && lines))
        return std::string(reinterpret_cast<const char*>(data), size);
    std::string out = rest;
    while (out.size() <= (1u << 20) + 64)
        out += out;  // doubling: a few appends, however short the rest
    return out;
}

// A folder of this process's own, removed with what is in it when the
// fuzzer ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string tmpl = "/tmp/silinder-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data()))
            __builtin_trap();
        path = tmpl;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// A path in that folder, for the file under test.
inline std::string ScratchPath(const char* name)
{
    static const ScratchFolder dir;
    return dir.path + "/" + name;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace silinder::fuzz
