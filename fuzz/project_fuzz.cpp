// SPDX-License-Identifier: MIT
// A project file of any bytes: read without a crash, every problem said; what
// could be read writes a text that reads back as the same project, whose
// inputs are read by the engine's rules, each fault named by its key.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace silinder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ProjectRead read = ParseProject(bytes);
    if (read.unreadable && read.problems.empty())
        std::abort();
    if (read.unreadable && !(read.project == Project{}))
        std::abort();
    const std::string text = ProjectText(read.project);
    const ProjectRead back = ParseProject(text);
    // A text that is not UTF-8 is written as the replacement character: the
    // second text is then the stable one.
    if (back.unreadable || !back.problems.empty() ||
        ProjectText(back.project) != ProjectText(ParseProject(ProjectText(back.project)).project))
        std::abort();
    const ProjectInputs in = InputsOf(back.project);
    for (const ProjectFault& f : in.faults) {
        if (f.key.empty() || f.message.empty())
            std::abort();
    }
    DesignSpace space;
    std::vector<ProjectFault> faults;
    ApplyDesignSpace(back.project, space, faults);
    return 0;
}
