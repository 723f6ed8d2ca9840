// Standard output and error in binary mode from start-up: a line ends in
// "\n" as on Linux, so that the JSON of both builds is the same bytes.

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

const bool binaryOutput = [] {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}();

}  // namespace
