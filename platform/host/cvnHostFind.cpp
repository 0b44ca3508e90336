// File search: one folder, a pattern on the last component, matched as on FAT.
// The matching names are taken at FindFirst; each entry's details are read when it is
// reached, and an entry removed meanwhile is passed over.
#include "cvnHostFile.h"

#include "cvnHostFold.h"
#include "cvnHostPaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace cvnHost {

Search::Search(std::string folder, std::vector<Name> names, int folderFd, FindDetail detail)
    : Object(kKind), folder_(std::move(folder)), folderFd_(folderFd), names_(std::move(names)), detail_(detail)
{
}

Search::~Search()
{
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

bool Search::Next(FindEntry& entry)
{
    while (next_ < names_.size()) {
        const Name& listed = names_[next_++];
        const std::string& name = listed.name;
        if (detail_ == FindDetail::Kinds && (listed.type == DT_DIR || listed.type == DT_REG)) {
            entry.stat = FileStat{};
            entry.stat.directory = listed.type == DT_DIR;
            entry.link = false;
            entry.special = false;
            entry.name = ToUtf16(name);
            return true;
        }
        const std::string path = folder_ + '/' + name;
        struct stat st {};
        const int looked = folderFd_ >= 0 ? ::fstatat(folderFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW)
                                          : ::lstat(path.c_str(), &st);
        if (looked != 0)
            continue;
        entry.link = S_ISLNK(st.st_mode);
        entry.special = !entry.link && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
        // A link shows its target only when the target lies inside the root.
        if (entry.link && StaysInsideRoot(path)) {
            struct stat target {};
            if (::stat(path.c_str(), &target) == 0)
                st = target;
        }
        entry.stat = FileStatFrom(st);
        entry.name = ToUtf16(name);
        return true;
    }
    SetLastError(kErrorNoMoreFiles);
    return false;
}

Ref<Search> FindFirst(std::u16string_view pattern, FindEntry& first, FindDetail detail)
{
    const size_t cut = pattern.find_last_of(u"\\/");
    const std::u16string_view folder = cut == std::u16string_view::npos ? std::u16string_view() : pattern.substr(0, cut);
    const std::u16string_view leaf = cut == std::u16string_view::npos ? pattern : pattern.substr(cut + 1);
    if (leaf.empty()) {
        SetLastError(kErrorFileNotFound);
        return {};
    }
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(folder.empty() ? std::u16string_view(u"\\") : folder);
    if (!resolved)
        return {};
    if (!resolved->exists) {
        SetLastError(kErrorPathNotFound);
        return {};
    }
    DIR* dir = ::opendir(resolved->hostPath.c_str());
    if (!dir) {
        SetLastError(errno == ENOTDIR || errno == ENOENT ? kErrorPathNotFound : ErrorFromErrno(errno));
        return {};
    }
    const std::u32string folded = FoldName(ToUtf8(leaf));
    const bool everything = folded == U"*.*";
    std::vector<Search::Name> names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && (everything || MatchPattern(folded, FoldName(name))))
            names.push_back({std::string(name), entry->d_type});
    }
    const int folderFd = ::fcntl(::dirfd(dir), F_DUPFD_CLOEXEC, 0);
    ::closedir(dir);
    Ref<Search> search = MakeRef<Search>(resolved->hostPath, std::move(names), folderFd, detail);
    if (!search->Next(first)) {
        SetLastError(kErrorFileNotFound);
        return {};
    }
    return search;
}

}  // namespace cvnHost
