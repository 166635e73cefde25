// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// What silinder-cli asks of the operating system beyond the store's files.
namespace silinder::cli {

// The cores this process may run on, which a container or taskset may hold
// below the machine's.
int UsableCores();

// The program's arguments as UTF-8, whatever the system's code page.
std::vector<std::string> Arguments(int argc, char** argv);

// Standard input and output pass bytes as they are: no line-end translation,
// no end-of-file character.
void UseBinaryStandardStreams();

}  // namespace silinder::cli
