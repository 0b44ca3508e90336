// Device path resolution with the detail the file services need.
#pragma once

#include "cvnHostFile.h"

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
    // Inside a scan scope: the parent folder, open (the scope owns it), so that the file is
    // reached by its last component alone; else -1.
    int parentFd = -1;
    // What this resolution's own look at the last component found, when that is no link: a
    // stat right after it would only repeat it. Never kept beyond the call.
    std::optional<FileStat> leafStat;

    // The last component as on the disk, for the *at calls with parentFd ("" for the root).
    const char* Leaf() const
    {
        return hostPath.size() > parentPath.size() ? hostPath.c_str() + parentPath.size() + 1 : "";
    }
};

// What a link as the last component stands for: what it leads to (refused when that lies out
// of the root or nowhere), or the link itself, for the calls that act on the entry alone.
enum class LeafLink { Follow, Keep };

// As ResolvePath, with the detail; nullopt and the last error when refused.
std::optional<ResolvedPath> ResolveDevicePath(std::u16string_view devicePath, LeafLink leafLink = LeafLink::Follow);
// True when a host path below the root stays inside it once its links are followed.
bool StaysInsideRoot(const std::string& hostPath);

}  // namespace cvnHost
