// Device paths below one host folder, matched case-insensitively as on the device's FAT
// volumes. Each component tries its exact spelling first, then the cache of earlier matches,
// then a scan of its folder; a scan caches every entry of that folder. The cache is only a
// hint: a cached name is checked with lstat before use, so renames and deletions behind the
// layer's back cost a rescan, never a wrong answer.
#include "cvnHostPaths.h"

#include "cvnHost.h"
#include "cvnHostFold.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace cvnHost {
namespace {

// Folders are small on the device; the bound only keeps a scan of a huge folder in check.
constexpr size_t kMaxCachedNames = 65536;

struct RootState {
    std::shared_mutex mutex;
    std::string configured;  // from SetDeviceRoot; empty = the environment's
    std::string cachedFor;   // root text the real path was computed for
    std::string real;        // realpath of the root
    std::unordered_map<std::string, std::string> names;  // folder + '\0' + folded name -> entry
};

RootState& State()
{
    static RootState* state = new RootState;  // used by threads that outlive static destruction
    return *state;
}

std::string CacheKey(const std::string& folder, const std::u32string& folded)
{
    std::string key = folder;
    key += '\0';
    key.append(reinterpret_cast<const char*>(folded.data()), folded.size() * sizeof(char32_t));
    return key;
}

std::optional<std::string> RealRoot()
{
    {
        // The usual case in one look: a root that was set and whose real path is known.
        RootState& state = State();
        std::shared_lock lock(state.mutex);
        if (!state.configured.empty() && state.cachedFor == state.configured && !state.real.empty())
            return state.real;
    }
    const std::string root = DeviceRoot();
    if (root.empty()) {
        SetLastError(kErrorPathNotFound);
        return std::nullopt;
    }
    RootState& state = State();
    {
        std::shared_lock lock(state.mutex);
        if (state.cachedFor == root && !state.real.empty())
            return state.real;
    }
    char buffer[PATH_MAX];
    if (!::realpath(root.c_str(), buffer)) {
        SetLastError(kErrorPathNotFound);
        return std::nullopt;
    }
    std::unique_lock lock(state.mutex);
    if (state.cachedFor != root) {
        state.names.clear();
        state.cachedFor = root;
    }
    state.real = buffer;
    return state.real;
}

bool Inside(const std::string& real, const std::string& root)
{
    return real == root || (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                            (root.back() == '/' || real[root.size()] == '/'));
}

// lstat of a folder's entry: relative to the folder when it is open (folderFd >= 0).
int LstatEntry(int folderFd, const std::string& folder, const std::string& name, struct stat& st)
{
    return folderFd >= 0 ? ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW)
                         : ::lstat((folder + '/' + name).c_str(), &st);
}

// Finds the entry of a folder that matches a component; the entry's name, or nullopt.
std::optional<std::string> MatchEntry(const std::string& folder, int folderFd, const std::string& component,
                                     struct stat& st)
{
    if (LstatEntry(folderFd, folder, component, st) == 0)
        return component;
    const std::u32string folded = FoldName(component);
    const std::string key = CacheKey(folder, folded);
    RootState& state = State();
    {
        std::shared_lock lock(state.mutex);
        auto it = state.names.find(key);
        if (it != state.names.end()) {
            std::string name = it->second;
            lock.unlock();
            if (LstatEntry(folderFd, folder, name, st) == 0)
                return name;
        }
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> match;
    std::vector<std::pair<std::string, std::string>> seen;
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::u32string entryFolded = FoldName(name);
        if (!match && entryFolded == folded)
            match = std::string(name);
        seen.emplace_back(CacheKey(folder, entryFolded), std::string(name));
    }
    ::closedir(dir);
    {
        std::unique_lock lock(state.mutex);
        if (state.names.size() + seen.size() > kMaxCachedNames)
            state.names.clear();
        for (auto& [entryKey, name] : seen)
            state.names.try_emplace(std::move(entryKey), std::move(name));
    }
    if (match && LstatEntry(folderFd, folder, *match, st) != 0)
        return std::nullopt;
    return match;
}

bool WellFormed(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// Lookups by a prefix of a key, without making a string of it.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::u32string_view key) const { return std::hash<std::u32string_view>{}(key); }
};
template <class T>
using KeyMap = std::unordered_map<std::u32string, T, KeyHash, std::equal_to<>>;

// Folders a scan keeps open: the files in them are then reached by their names alone, not by
// a walk down the whole path for each look. The bound keeps a wide walk from using up the
// process's descriptors; folders past it are reached by path.
constexpr int kMaxScanFolderFds = 256;

struct ScanFolder {
    std::string host;
    int fd = -1;  // opened when a file in it is first resolved
};

// The folders resolved inside the thread's scan scope: folded device prefix -> host folder.
struct ScanFolders {
    int depth = 0;
    std::string root;  // the real root they were resolved under
    KeyMap<ScanFolder> folders;
    // Whole paths found to exist: a scanned file is read by several calls in a row.
    KeyMap<ResolvedPath> existing;
    int openFds = 0;
    // Reused by each resolution on the thread, inside a scan or not.
    std::vector<std::u16string_view> given;
    std::u32string folded;
    std::vector<size_t> ends;

    void Clear()
    {
        for (auto& [key, folder] : folders) {
            if (folder.fd >= 0)
                ::close(folder.fd);
        }
        folders.clear();
        existing.clear();
        root.clear();
        openFds = 0;
    }
    ~ScanFolders() { Clear(); }

    // The folder's descriptor, opened on first use; -1 past the bound or when it cannot be opened.
    int FdOf(ScanFolder& folder)
    {
        if (folder.fd < 0 && openFds < kMaxScanFolderFds) {
            folder.fd = ::open(folder.host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder.fd >= 0)
                ++openFds;
        }
        return folder.fd;
    }
};

thread_local ScanFolders t_scan;

// Folded components joined by '/', the key of a folder prefix; the component is well formed.
void AppendKey(std::u32string& key, std::u16string_view component)
{
    key += U'/';
    for (size_t i = 0; i < component.size(); ++i) {
        char32_t c = component[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < component.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (component[i + 1] - 0xDC00);
            ++i;
        }
        key += FoldCase(c);
    }
}

}  // namespace

PathScanScope::PathScanScope()
{
    ++t_scan.depth;
}

PathScanScope::~PathScanScope()
{
    if (--t_scan.depth == 0)
        t_scan.Clear();
}

void SetDeviceRoot(const std::string& hostFolder)
{
    RootState& state = State();
    std::unique_lock lock(state.mutex);
    state.configured = hostFolder;
    state.cachedFor.clear();
    state.real.clear();
    state.names.clear();
}

std::string DeviceRoot()
{
    {
        RootState& state = State();
        std::shared_lock lock(state.mutex);
        if (!state.configured.empty())
            return state.configured;
    }
    const char* variable = std::getenv(kDeviceRootVariable);
    return variable ? variable : "";
}

std::string DeviceScope()
{
    std::string scope;
    if (const char* variable = std::getenv(kDeviceScopeVariable))
        for (const char* c = variable; *c != '\0' && scope.size() < 16; ++c)
            if ((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))
                scope += *c;
    return scope;
}

void FlushPathCache()
{
    RootState& state = State();
    std::unique_lock lock(state.mutex);
    state.names.clear();
}

bool StaysInsideRoot(const std::string& hostPath)
{
    const std::optional<std::string> root = RealRoot();
    char buffer[PATH_MAX];
    return root && ::realpath(hostPath.c_str(), buffer) && Inside(buffer, *root);
}

std::optional<ResolvedPath> ResolveDevicePath(std::u16string_view devicePath, LeafLink leafLink)
{
    if (devicePath.empty() || !WellFormed(devicePath)) {
        SetLastError(devicePath.empty() ? kErrorPathNotFound : kErrorInvalidName);
        return std::nullopt;
    }
    const std::optional<std::string> root = RealRoot();
    if (!root)
        return std::nullopt;

    // The components as given; each is made UTF-8 for the disk only when it is looked at. The
    // thread's lists are reused: a scan resolves thousands of paths.
    ScanFolders& scan = t_scan;
    std::vector<std::u16string_view>& given = scan.given;
    given.clear();
    size_t pos = 0;
    const std::u16string_view text = devicePath;
    if (text.size() >= 2 && text[1] == u':' &&
        ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z'))) {
        given.push_back(text.substr(0, 1));
        pos = 2;
    }
    while (pos <= text.size()) {
        size_t end = text.find_first_of(u"\\/", pos);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view part = text.substr(pos, end - pos);
        if (part == u"..") {
            if (given.empty()) {
                SetLastError(kErrorAccessDenied);
                return std::nullopt;
            }
            given.pop_back();
        } else if (!part.empty() && part != u".") {
            given.push_back(part);
        }
        pos = end + 1;
    }

    ResolvedPath result;
    result.exists = true;
    result.parentExists = true;
    bool existing = true;  // every component so far exists as a folder
    bool leafIsKeptLink = false;  // never kept for the resolutions that follow links
    // Inside a scan scope: start below the longest folder prefix already resolved.
    const bool scanning = scan.depth > 0;
    // The key of the first i + 1 components: a prefix of one folded path.
    std::u32string& folded = scan.folded;
    std::vector<size_t>& ends = scan.ends;
    folded.clear();
    ends.clear();
    const auto keys = [&folded, &ends](size_t i) { return std::u32string_view(folded.data(), ends[i]); };
    size_t first = 0;
    // The scan's folder that the component being looked at lies in.
    ScanFolder* folderEntry = nullptr;
    if (scanning) {
        if (scan.root != *root) {
            scan.Clear();
            scan.root = *root;
        }
        for (const std::u16string_view part : given) {
            AppendKey(folded, part);
            ends.push_back(folded.size());
        }
        if (!ends.empty()) {
            const auto it = scan.existing.find(keys(ends.size() - 1));
            if (it != scan.existing.end())
                return it->second;
        }
        for (size_t i = given.size(); i-- > 1;) {
            const auto it = scan.folders.find(keys(i - 1));
            if (it != scan.folders.end()) {
                folderEntry = &it->second;
                first = i;
                break;
            }
        }
    }
    result.hostPath = folderEntry != nullptr ? folderEntry->host : *root;
    if (given.empty())
        result.parentPath = result.hostPath;
    for (size_t i = first; i < given.size(); ++i) {
        std::string component = ToUtf8(given[i]);
        const bool last = i + 1 == given.size();
        bool found = false;
        struct stat st {};
        // Only the last component's folder is opened: the folders above are looked at once.
        const int folderFd = last && folderEntry != nullptr ? scan.FdOf(*folderEntry) : -1;
        std::optional<std::string> entry;
        if (existing) {
            entry = MatchEntry(result.hostPath, folderFd, component, st);
            found = entry.has_value();
        }
        const std::string& name = found ? *entry : component;
        std::string next;
        next.reserve(result.hostPath.size() + 1 + name.size());
        next.append(result.hostPath).append(1, '/').append(name);
        bool folder = found && S_ISDIR(st.st_mode);
        const bool keptLink = last && found && S_ISLNK(st.st_mode) && leafLink == LeafLink::Keep;
        if (keptLink)
            leafIsKeptLink = true;
        if (found && S_ISLNK(st.st_mode) && !keptLink) {
            char buffer[PATH_MAX];
            if (!::realpath(next.c_str(), buffer) || !Inside(buffer, *root)) {
                SetLastError(kErrorAccessDenied);
                return std::nullopt;
            }
            struct stat target {};
            folder = ::stat(buffer, &target) == 0 && S_ISDIR(target.st_mode);
        }
        if (last) {
            result.parentPath = std::move(result.hostPath);
            result.parentExists = existing;
            result.givenLeaf = std::move(component);
            result.exists = found;
            result.parentFd = existing ? folderFd : -1;
            if (found && !S_ISLNK(st.st_mode))
                result.leafStat = FileStatFrom(st);
        }
        result.hostPath = std::move(next);
        existing = existing && found && folder;
        folderEntry = nullptr;
        if (scanning && existing) {
            auto it = scan.folders.find(keys(i));
            if (it == scan.folders.end())
                it = scan.folders.emplace(std::u32string(keys(i)), ScanFolder{result.hostPath}).first;
            folderEntry = &it->second;
        }
    }
    if (scanning && !ends.empty() && result.exists && result.parentExists && !leafIsKeptLink) {
        ResolvedPath kept = result;
        kept.leafStat.reset();
        scan.existing.emplace(std::u32string(keys(ends.size() - 1)), std::move(kept));
    }
    return result;
}

std::optional<std::string> ResolvePath(std::u16string_view devicePath)
{
    std::optional<ResolvedPath> resolved = ResolveDevicePath(devicePath);
    if (!resolved)
        return std::nullopt;
    return std::move(resolved->hostPath);
}

}  // namespace cvnHost
