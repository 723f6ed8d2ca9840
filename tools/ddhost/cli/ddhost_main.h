#pragma once

namespace dd::ddhost {

// ddhost's command line: the command named by argv[1] run with the rest,
// its output on std::cout and its errors on std::cerr; returns the exit
// code. The program's main and the tests that run a command in their own
// process call it alike.
int Main(int argc, char** argv);

}  // namespace dd::ddhost
