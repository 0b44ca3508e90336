// The kana-kanji dictionary "jdic.mkd": a 32-byte header ("#MKD", the two index counts and the
// largest block the reader must hold), two indexes of 12-byte entries (a 4-unit key prefix and a
// file offset), then blocks of "key=value;" records in UTF-16LE. Only the header and the indexes
// are held; one block at a time is read into a buffer the header sizes, and stays there for the
// next lookup. The file is outside input: everything it says is checked before use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cvnHostFile.h"

class CJapaneseDictionary {
public:
    static constexpr std::size_t kHeaderBytes = 32;
    static constexpr std::size_t kEntryBytes = 12;

    // The dictionary beside a program: the part of the program's path before "\APP\" (else
    // "HDD"), then "\APP\jdic.mkd".
    static std::u16string PathBeside(const std::u16string& programPath);

    // Null when the file cannot be opened or breaks the layout.
    static std::unique_ptr<CJapaneseDictionary> Open(std::u16string path);
    ~CJapaneseDictionary();

    // The key's value, or empty on a miss (an empty value looks the same).
    std::u16string Lookup(std::u16string key);

    // How many block reads the reader has made (tests and benchmarks watch the cache).
    int BlockReads() const { return m_blockReads; }

private:
    struct IndexEntry {
        std::array<char16_t, 4> key;
        int32_t offset;
    };

    CJapaneseDictionary() = default;
    bool ReadHeader(const std::u16string& path);
    bool ReadIndex(std::vector<IndexEntry>& index, uint32_t count);
    bool ReadExactly(void* target, uint64_t bytes);
    static const IndexEntry* Find(const std::vector<IndexEntry>& index, const std::u16string& key, int units);

    cvnHost::Ref<cvnHost::File> m_file;
    std::vector<char16_t> m_buffer;
    int m_bufferUnits = 0;
    std::array<uint8_t, kHeaderBytes> m_header{};
    std::vector<IndexEntry> m_index1;
    std::vector<IndexEntry> m_index2;
    uint64_t m_fileSize = 0;
    // The block in the buffer, by start and length: two parts may share a start.
    int64_t m_cachedOffset = -1;
    int64_t m_cachedLength = -1;
    int m_blockReads = 0;
};
