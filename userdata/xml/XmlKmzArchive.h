// The KML document of a KMZ archive: the first entry whose name ends in ".kml" (any case), one
// at the archive's root before any in a folder (files/doc.kml), a shallower folder before a
// deeper one. Mac resource forks (__MACOSX/), names that climb out or are absolute, names that
// do not fit the 256-byte name buffer, further .kml entries, icons and images are skipped, so
// nothing of an archive but its one document reaches the store. Both the reading driver and
// the fragment reader take the document from here, so stored positions always point into the
// same entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class XmlKmzDocument {
public:
    static constexpr uint64_t kMaxEntries = 65535;               // entries walked at most
    static constexpr uint64_t kMaxDocumentBytes = 64ull << 20;  // inflated bytes of the document
    static constexpr size_t kNameBytes = 256;

    XmlKmzDocument() = default;
    ~XmlKmzDocument();
    XmlKmzDocument(const XmlKmzDocument&) = delete;
    XmlKmzDocument& operator=(const XmlKmzDocument&) = delete;

    enum class Open { Failed, Empty, NoDocument, Found };
    // Opens the archive at the device path and its document entry.
    Open OpenDocument(std::u16string_view devicePath);
    // Up to count bytes of the document; 0 at its end, -1 on a read error or past the cap.
    long Read(void* buffer, size_t count);

    // A path that names an archive: at least five characters, the last four ".kmz" in any case.
    static bool IsKmzPath(std::u16string_view path);
    // The number of folders above a document entry of that name (0 at the root), or -1 for a
    // name that is no document: no extension "kml", a folder, __MACOSX/, a ".." or absolute path.
    static int DocumentDepth(std::string_view name);

private:
    void* zip_ = nullptr;
    bool entryOpen_ = false;
    uint64_t inflated_ = 0;
};
