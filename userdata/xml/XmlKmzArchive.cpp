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

bool XmlKmzDocument::IsRootDocumentName(std::string_view name)
{
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.size() - dot != 4)
        return false;
    for (size_t i = 0; i < 3; ++i) {
        char c = name[dot + 1 + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        if (c != "kml"[i])
            return false;
    }
    return true;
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
    const uint64_t entries = global.number_entry < kMaxEntries ? global.number_entry : kMaxEntries;
    for (uint64_t i = 0; i < entries; ++i) {
        unz_file_info64 info{};
        // One byte short of the buffer: minizip leaves a name that fills it unterminated.
        char name[kNameBytes] = {};
        if (unzGetCurrentFileInfo64(zip_, &info, name, kNameBytes - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Open::Failed;
        name[kNameBytes - 1] = '\0';
        if (info.size_filename < kNameBytes && IsRootDocumentName(std::string_view(name, info.size_filename))) {
            if (info.uncompressed_size > kMaxDocumentBytes) {
                UGDS_Trace("KMZ: document entry of %llu bytes refused.",
                           static_cast<unsigned long long>(info.uncompressed_size));
                return Open::Failed;
            }
            if (unzOpenCurrentFile(zip_) != UNZ_OK)
                return Open::Failed;
            entryOpen_ = true;
            return Open::Found;
        }
        if (i + 1 < entries && unzGoToNextFile(zip_) != UNZ_OK)
            return Open::Failed;
    }
    return Open::NoDocument;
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
