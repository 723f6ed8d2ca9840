// Where the server library was loaded from, through the Windows loader.

#include <filesystem>
#include <string>

#include "component/frame/kernel_information.h"
#include "platform/com/server_module.h"
#include "platform/com/text.h"

namespace dd {

std::string LoadedLibraryFile() { return com::Utf8FromWide(com::ServerModuleFile()); }

std::string LoadedLibraryFolder() {
    std::wstring folder = std::filesystem::path(com::ServerModuleFile()).parent_path().wstring();
    // A drive root keeps its separator ("C:\"); any other folder loses it.
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    return com::Utf8FromWide(folder);
}

}  // namespace dd
