// The registry as key files. A key file is UTF-8 lines: "CVNREG 1", then one line per value,
// "d @<name> <decimal>" or "s @<name> @<text>", where names and texts escape '%', ' ', '@'
// and control characters as %XX of their UTF-8 bytes. Every change reads the key, changes it
// in memory and replaces the file whole, under a lock file that other programs of the same
// device root take too.
#include "cvnHostRegistry.h"

#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostFold.h"
#include "cvnHostPaths.h"
#include "cvnHostReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace cvnHost {
namespace {

constexpr char kHeaderLine[] = "CVNREG 1";
constexpr char16_t kValuesFile[] = u".values";
constexpr char16_t kLockFile[] = u".lock";
// 1024 values of the longest name and a few hundred units each; a longer file is not ours.
constexpr std::size_t kMaxKeyFileBytes = 1024 * 1024;

std::mutex g_mutex;  // the lock file keeps other processes out, this the threads of this one

std::u16string RootFolder(RegistryRoot root)
{
    return std::u16string(kRegistryFolder) + (root == RegistryRoot::CurrentUser ? u"\\HKEY_CURRENT_USER"
                                                                                 : u"\\HKEY_LOCAL_MACHINE");
}

bool Refuse()
{
    SetLastError(kErrorInvalidParameter);
    return false;
}

bool ValidName(std::u16string_view name)
{
    if (name.size() > kMaxRegistryNameUnits)
        return false;
    for (char16_t c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The key's components, or nullopt for a key past the bounds.
std::optional<std::vector<std::u16string>> KeyComponents(std::u16string_view key)
{
    std::vector<std::u16string> components;
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t end = key.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = key.size();
        const std::u16string_view part = key.substr(start, end - start);
        if (part.empty() || part.front() == u'.' || part.find(u'/') != std::u16string_view::npos || !ValidName(part))
            return std::nullopt;
        components.emplace_back(part);
        if (components.size() > kMaxRegistryKeyDepth)
            return std::nullopt;
        start = end + 1;
    }
    return components;
}

std::optional<std::u16string> KeyFolder(RegistryRoot root, std::u16string_view key)
{
    const std::optional<std::vector<std::u16string>> components = KeyComponents(key);
    if (!components)
        return std::nullopt;
    std::u16string folder = RootFolder(root);
    for (const std::u16string& part : *components)
        folder += u'\\' + part;
    return folder;
}

// Creates each missing folder of the device path, from the root down.
bool MakeFolders(std::u16string_view folder)
{
    std::size_t next = 1;
    for (;;) {
        const std::size_t end = folder.find(u'\\', next);
        const std::u16string_view prefix = folder.substr(0, end);
        if (!CreateDirectory(prefix) && LastError() != kErrorAlreadyExists)
            return false;
        if (end == std::u16string_view::npos)
            return true;
        next = end + 1;
    }
}

// ---- Key file text ------------------------------------------------------------------

bool Escaped(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%' || c == ' ' || c == '@'; }

std::string Escape(std::u16string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "@";
    for (unsigned char c : ToUtf8(text)) {
        if (Escaped(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::u16string> Unescape(std::string_view field, std::size_t maxUnits)
{
    if (field.empty() || field.front() != '@')
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 1; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '%') {
            if (Escaped(static_cast<unsigned char>(c)))
                return std::nullopt;
            bytes += c;
            continue;
        }
        if (i + 2 >= field.size())
            return std::nullopt;
        const int high = HexDigit(field[i + 1]);
        const int low = HexDigit(field[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
        i += 2;
    }
    std::u16string text = ToUtf16(bytes);
    if (text.size() > maxUnits)
        return std::nullopt;
    return text;
}

std::optional<uint32_t> ParseDword(std::string_view field)
{
    if (field.empty() || field.size() > 10)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

// The values of a key file's text; nullopt when it is not a well-formed key file.
std::optional<std::vector<RegistryValue>> ParseKey(std::string_view text)
{
    std::vector<RegistryValue> values;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;  // every line ends; a cut file is not trusted
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != kHeaderLine)
                return std::nullopt;
            first = false;
            continue;
        }
        const std::size_t space1 = line.find(' ');
        const std::size_t space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
        if (space2 == std::string_view::npos || line.find(' ', space2 + 1) != std::string_view::npos)
            return std::nullopt;
        const std::string_view type = line.substr(0, space1);
        std::optional<std::u16string> name = Unescape(line.substr(space1 + 1, space2 - space1 - 1), kMaxRegistryNameUnits);
        const std::string_view data = line.substr(space2 + 1);
        if (!name || values.size() >= kMaxRegistryValues)
            return std::nullopt;
        if (type == "d") {
            const std::optional<uint32_t> number = ParseDword(data);
            if (!number)
                return std::nullopt;
            values.push_back({std::move(*name), *number});
        } else if (type == "s") {
            std::optional<std::u16string> string = Unescape(data, kMaxRegistryTextUnits);
            if (!string)
                return std::nullopt;
            values.push_back({std::move(*name), std::move(*string)});
        } else {
            return std::nullopt;
        }
    }
    if (first)
        return std::nullopt;
    return values;
}

std::string FormatKey(const std::vector<RegistryValue>& values)
{
    std::string text = std::string(kHeaderLine) + '\n';
    for (const RegistryValue& value : values) {
        if (const uint32_t* number = std::get_if<uint32_t>(&value.data))
            text += "d " + Escape(value.name) + ' ' + std::to_string(*number) + '\n';
        else
            text += "s " + Escape(value.name) + ' ' + Escape(std::get<std::u16string>(value.data)) + '\n';
    }
    return text;
}

bool SameName(std::u16string_view a, std::u16string_view b) { return FoldName(ToUtf8(a)) == FoldName(ToUtf8(b)); }

// ---- Files --------------------------------------------------------------------------

// The lock file of the registry held for the object's life; a registry that cannot be locked
// is still used by this process alone (the mutex).
class FileLock {
public:
    explicit FileLock(bool create)
    {
        if (create && !MakeFolders(kRegistryFolder))
            return;
        const std::optional<ResolvedPath> path = ResolveDevicePath(std::u16string(kRegistryFolder) + u'\\' + kLockFile);
        if (!path || !path->parentExists)
            return;
        fd_ = ::open(path->hostPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// The key's values; an empty list for a missing key, nullopt for a key that does not resolve.
std::optional<std::vector<RegistryValue>> ReadKey(std::u16string_view folder, bool* exists)
{
    *exists = false;
    const std::optional<ResolvedPath> path = ResolveDevicePath(std::u16string(folder) + u'\\' + kValuesFile);
    if (!path)
        return std::nullopt;
    const int fd = ::open(path->hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::vector<RegistryValue>{};
    *exists = true;
    std::string text;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= kMaxKeyFileBytes;
    char buffer[8192];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        ok = text.size() <= kMaxKeyFileBytes;
    }
    ::close(fd);
    if (!ok)
        return std::vector<RegistryValue>{};
    std::optional<std::vector<RegistryValue>> values = ParseKey(text);
    if (!values)
        DebugOutput(u"cvnHostRegistry: ignored the malformed key file of " + std::u16string(folder) + u"\r\n");
    return values ? std::move(*values) : std::vector<RegistryValue>{};
}

}  // namespace

bool RegistrySetValues(RegistryRoot root, std::u16string_view key, std::span<const RegistryValue> values)
{
    const std::optional<std::u16string> folder = KeyFolder(root, key);
    if (!folder || values.size() > kMaxRegistryValues)
        return Refuse();
    for (const RegistryValue& value : values) {
        if (!ValidName(value.name))
            return Refuse();
        if (const std::u16string* text = std::get_if<std::u16string>(&value.data); text && text->size() > kMaxRegistryTextUnits)
            return Refuse();
    }
    std::lock_guard guard(g_mutex);
    FileLock lock(true);
    bool exists = false;
    std::optional<std::vector<RegistryValue>> stored = ReadKey(*folder, &exists);
    if (!stored)
        return false;
    for (const RegistryValue& value : values) {
        bool replaced = false;
        for (RegistryValue& old : *stored) {
            if (SameName(old.name, value.name)) {
                old = value;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            stored->push_back(value);
    }
    if (stored->size() > kMaxRegistryValues)
        return Refuse();
    const std::string text = FormatKey(*stored);
    if (text.size() > kMaxKeyFileBytes)
        return Refuse();
    if (!exists && !MakeFolders(*folder))
        return false;
    return WriteOwnerOnlyFile(*folder + u'\\' + kValuesFile, text.data(), text.size());
}

bool RegistrySetDword(RegistryRoot root, std::u16string_view key, std::u16string_view value, uint32_t data)
{
    const RegistryValue one {std::u16string(value), data};
    return RegistrySetValues(root, key, std::span<const RegistryValue>(&one, 1));
}

bool RegistrySetString(RegistryRoot root, std::u16string_view key, std::u16string_view value, std::u16string_view text)
{
    const RegistryValue one {std::u16string(value), std::u16string(text)};
    return RegistrySetValues(root, key, std::span<const RegistryValue>(&one, 1));
}

std::optional<RegistryData> RegistryGetValue(RegistryRoot root, std::u16string_view key, std::u16string_view value)
{
    const std::optional<std::u16string> folder = KeyFolder(root, key);
    if (!folder || !ValidName(value)) {
        Refuse();
        return std::nullopt;
    }
    std::optional<std::vector<RegistryValue>> stored;
    {
        std::lock_guard guard(g_mutex);
        FileLock lock(false);
        bool exists = false;
        stored = ReadKey(*folder, &exists);
    }
    if (stored)
        for (RegistryValue& old : *stored)
            if (SameName(old.name, value))
                return std::move(old.data);
    SetLastError(kErrorFileNotFound);
    return std::nullopt;
}

std::optional<uint32_t> RegistryGetDword(RegistryRoot root, std::u16string_view key, std::u16string_view value)
{
    std::optional<RegistryData> data = RegistryGetValue(root, key, value);
    if (!data)
        return std::nullopt;
    if (const uint32_t* number = std::get_if<uint32_t>(&*data))
        return *number;
    SetLastError(kErrorFileNotFound);
    return std::nullopt;
}

std::optional<std::u16string> RegistryGetString(RegistryRoot root, std::u16string_view key, std::u16string_view value)
{
    std::optional<RegistryData> data = RegistryGetValue(root, key, value);
    if (!data)
        return std::nullopt;
    if (std::u16string* text = std::get_if<std::u16string>(&*data))
        return std::move(*text);
    SetLastError(kErrorFileNotFound);
    return std::nullopt;
}

}  // namespace cvnHost
