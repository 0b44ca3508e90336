#include "XmlKmzArchive.h"

#include "UgdsTrace.h"
#include "cvnHost.h"

#include <minizip/unzip.h>

XmlKmzDocument::~XmlKmzDocument()
{
    if (!zip_)
        return;
    if (entryOpen_)
        unzCloseCurrentFile(zip_);
    unzClose(zip_);
}

bool XmlKmzDocument::IsKmzPath(std::u16string_view path)
{
    if (path.size() < 5)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        char16_t c = path[path.size() - 4 + i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        if (c != u".kmz"[i])
            return false;
    }
    return true;
}

int XmlKmzDocument::DocumentDepth(std::string_view name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.size() - dot != 4)
        return -1;
    for (size_t i = 0; i < 3; ++i) {
        char c = name[dot + 1 + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        if (c != "kml"[i])
            return -1;
    }
    // Archivers write '/', some Windows tools '\'.
    int depth = 0;
    size_t begin = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '/' && name[i] != '\\')
            continue;
        const std::string_view folder = name.substr(begin, i - begin);
        // An empty folder: an absolute name or a doubled separator; ".." climbs out.
        if (folder.empty() || folder == ".." || (depth == 0 && folder == "__MACOSX"))
            return -1;
        if (folder != ".")
            ++depth;
        begin = i + 1;
    }
    return depth;
}

XmlKmzDocument::Open XmlKmzDocument::OpenDocument(std::u16string_view devicePath)
{
    const std::optional<std::string> host = cvnHost::ResolvePath(devicePath);
    if (!host)
        return Open::Failed;
    zip_ = unzOpen64(host->c_str());
    if (!zip_)
        return Open::Failed;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip_, &global) != UNZ_OK)
        return Open::Failed;
    if (global.number_entry == 0)
        return Open::Empty;
    if (unzGoToFirstFile(zip_) != UNZ_OK)
        return Open::Failed;
    // The whole directory is walked for the shallowest document unless one lies at the root.
    int bestDepth = -1;
    unz64_file_pos best{};
    uint64_t bestSize = 0;
    const uint64_t entries = global.number_entry < kMaxEntries ? global.number_entry : kMaxEntries;
    for (uint64_t i = 0; i < entries && bestDepth != 0; ++i) {
        unz_file_info64 info{};
        // One byte short of the buffer: minizip leaves a name that fills it unterminated.
        char name[kNameBytes] = {};
        if (unzGetCurrentFileInfo64(zip_, &info, name, kNameBytes - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Open::Failed;
        name[kNameBytes - 1] = '\0';
        const int depth = info.size_filename < kNameBytes ? DocumentDepth(std::string_view(name, info.size_filename)) : -1;
        if (depth >= 0 && (bestDepth < 0 || depth < bestDepth)) {
            if (unzGetFilePos64(zip_, &best) != UNZ_OK)
                return Open::Failed;
            bestDepth = depth;
            bestSize = info.uncompressed_size;
        }
        if (bestDepth != 0 && i + 1 < entries && unzGoToNextFile(zip_) != UNZ_OK)
            return Open::Failed;
    }
    if (bestDepth < 0)
        return Open::NoDocument;
    if (bestSize > kMaxDocumentBytes) {
        UGDS_Trace("KMZ: document entry of %llu bytes refused.", static_cast<unsigned long long>(bestSize));
        return Open::Failed;
    }
    if (unzGoToFilePos64(zip_, &best) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK)
        return Open::Failed;
    entryOpen_ = true;
    return Open::Found;
}

long XmlKmzDocument::Read(void* buffer, size_t count)
{
    if (!entryOpen_)
        return -1;
    const unsigned chunk = count > (1u << 30) ? (1u << 30) : static_cast<unsigned>(count);
    const int read = unzReadCurrentFile(zip_, buffer, chunk);
    if (read < 0)
        return -1;
    inflated_ += static_cast<uint64_t>(read);
    // The entry's size in its header can lie; what it inflates to counts.
    if (inflated_ > kMaxDocumentBytes) {
        UGDS_Trace("KMZ: document inflates past %llu bytes.", static_cast<unsigned long long>(kMaxDocumentBytes));
        return -1;
    }
    return read;
}
