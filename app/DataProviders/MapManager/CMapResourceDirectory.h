// The directory of named resources at the start of a map image file (".cvi", ".imi", ...),
// read-only, one file at a time: the map information text takes a file's notice (HTML) and
// logo (image) from it.
//
// Layout, little-endian: entry count n, a word this reader does not use, then n entries of
// 24 bytes: name (9 bytes) and extension (7 bytes), each NUL-terminated within its field unless
// it fills it, then the resource's offset from the start of the file and its size.
#pragma once

#include "MappedFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ns_MapManager {

class CMapResourceDirectory {
public:
    static constexpr uint32_t kHeaderBytes = 8;
    static constexpr uint32_t kEntryBytes = 24;

    CMapResourceDirectory() = default;
    CMapResourceDirectory(const CMapResourceDirectory&) = delete;
    CMapResourceDirectory& operator=(const CMapResourceDirectory&) = delete;

    // Maps the directory of the file and checks it against the file's size: the directory
    // and every resource must lie inside the file, and the resources together may not be
    // larger than it. True when the directory is valid; an invalid one holds nothing.
    bool Open(const QString& path);
    bool IsValid() const { return m_table.Data() != nullptr; }
    // Entries of a valid directory, else 0.
    int Count() const;

    // "name.extension"; empty for an index outside the directory.
    QString GetEntryName(int index) const;
    // 0 for an index outside the directory.
    uint32_t GetEntrySize(int index) const;
    // The first entry whose full name equals fullName without regard to case; -1 when none.
    int FindEntry(const QString& fullName) const;
    // The entry's bytes followed by one NUL, read from the file (not through the mapping);
    // the NUL alone when the index is outside the directory or the file cannot be read.
    // Valid until the next ReadEntry or Open.
    const char* ReadEntry(int index);
    // The entry's bytes without the NUL; empty where ReadEntry gives the NUL alone.
    QByteArray ReadEntryBytes(int index);

private:
    struct Entry {
        QString name;
        QString extension;
        uint32_t offset = 0;
        uint32_t size = 0;
    };
    // The entry at a checked index, decoded from the mapping.
    Entry EntryAt(int index) const;
    bool InRange(int index) const { return index >= 0 && index < Count(); }
    // Whether every resource lies inside a file of fileSize bytes.
    bool CheckEntries(uint64_t fileSize) const;
    void Close();

    QString m_path;
    MappedFile m_table;      // the header and the entries
    uint32_t m_count = 0;    // entries in m_table
    QByteArray m_buffer;     // the last resource read, with its NUL
};

}  // namespace ns_MapManager
