#pragma once

// The single page of the web front end: HTML, style and script, built into
// the program (no files to find at run time, nothing fetched from elsewhere).

#include <string>
#include <string_view>
#include <vector>

namespace dd::ddhost::serve {

struct PageFile {
    std::string path;
    std::string contentType;
    std::string_view content;  // built into the program, there as long as it runs
};

const std::vector<PageFile>& PageFiles();

}  // namespace dd::ddhost::serve
