// Where this library was loaded from, through the dynamic loader. Other
// platforms build their own form of these two functions.

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "component/frame/kernel_information.h"

namespace dd {

std::string LoadedLibraryFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LoadedLibraryFile), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(info.dli_fname), error);
    return error ? std::string(info.dli_fname) : path.string();
}

std::string LoadedLibraryFolder() {
    const std::filesystem::path file = LoadedLibraryFile();
    std::string folder = file.parent_path().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace dd
