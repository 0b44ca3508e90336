// Device path resolution with the detail the file services need.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cvnHost {

struct ResolvedPath {
    std::string hostPath;    // where the path lives on the host
    std::string parentPath;  // host folder of the last component (the root for the root)
    std::string givenLeaf;   // last component as the caller spelled it (empty for the root)
    bool exists = false;        // the last component exists
    bool parentExists = false;  // every component above the last one is an existing folder
};

// As ResolvePath, with the detail; nullopt and the last error when refused.
std::optional<ResolvedPath> ResolveDevicePath(std::u16string_view devicePath);
// True when a host path below the root stays inside it once its links are followed.
bool StaysInsideRoot(const std::string& hostPath);

}  // namespace cvnHost
