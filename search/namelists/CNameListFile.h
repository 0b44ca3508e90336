// The reader of a map's name-list files: letter trees over the names of cities, postal codes
// and streets. The file stays open between queries and only the current node, the alphabet and
// the directory are held in memory; a query reads one node per character typed or deleted.
// Every offset, count and bit read from a file is checked against the file before it is used:
// a node that breaks the layout is a read error and gives no letters.
#pragma once

#include "CLetterList.h"
#include "EngFileCallbacks.h"

#include <array>
#include <cstdint>
#include <vector>

class CNameListSpeller {
public:
    // Walk results.
    enum Status : int {
        kOk = 0,
        kSeekFailed = 1,
        kReadError = 2,
        kAtRoot = 3,
        kNotInNode = 4,
        kNoChild = 6,
        kEmptyNode = 7,
    };

    static constexpr uint32_t kPrefixBytes = 100;
    static constexpr uint32_t kMaxAlphabet = 2040;   // the bitmap's size is 8-bit
    static constexpr uint32_t kDirectoryEntry = 32;

    CNameListSpeller() = default;

    void SetFileOps(const EngFileCallbacks* ops) { m_ops = ops; }
    void SetFile(EngFileHandle file) { m_file = file; }

    // Reads the directory (modes but 4), the alphabet and the root; false when any read fails.
    bool Open(uint32_t fileSize, uint16_t directoryCount, int mode, int32_t key, int alphabetKind, int packing);
    // Mode 4: back to the start of a new area's tree; the alphabet stays.
    void Rekey(int32_t keyedRoot);
    // Walks to the prefix (8-bit text in the alphabet's code page); kOk on success.
    int Seek(const char* prefix);
    void ListLetters(CLetterList& list) const;

    uint32_t CodePage() const { return m_codePage; }
    uint16_t AlphabetCount() const { return static_cast<uint16_t>(m_cells.size()); }
    uint32_t BitmapBytes() const { return static_cast<uint32_t>(m_bitmap.size()); }
    const std::vector<uint8_t>& Bitmap() const { return m_bitmap; }
    uint8_t NodeMatchCount() const { return m_matchCount; }
    bool IsLeaf() const { return m_leaf != 0; }
    uint32_t WalkedLength() const { return m_walkedLength; }

private:
    int ReadNode(int64_t offset);
    int ReadRoot();
    int Down(const char* character, int bytes);
    bool SeekTo(int64_t offset);
    bool ReadBytes(void* buffer, uint32_t length);
    bool BitSet(uint32_t i) const { return (m_bitmap[i / 8] >> (i % 8)) & 1u; }

    const EngFileCallbacks* m_ops = nullptr;
    EngFileHandle m_file{-1, 0};
    uint32_t m_fileSize = 0;
    std::vector<uint8_t> m_directory;
    int m_mode = -1;
    int32_t m_key = -1;
    int m_alphabetKind = -1;
    bool m_packed = false;

    char m_prefix[kPrefixBytes] = {};
    char m_walked[kPrefixBytes] = {};
    uint32_t m_walkedLength = 0;   // characters

    int32_t m_link = -1;
    uint8_t m_matchCount = 0;
    std::vector<uint8_t> m_bitmap;
    uint8_t m_leaf = 0;
    bool m_nodeValid = false;
    int64_t m_nodeOffset = 0;
    int32_t m_keyedRoot = -1;
    std::vector<int32_t> m_children;

    int32_t m_root = -1;
    std::vector<std::array<char, 4>> m_cells;
    uint32_t m_codePage = 1252;
};

class CNameListFile {
public:
    static constexpr uint32_t kHeaderBytes = 62;

    // The file operations come from the engine's file provider unless a table is given.
    explicit CNameListFile(const EngFileCallbacks* ops = nullptr);
    ~CNameListFile();
    CNameListFile(const CNameListFile&) = delete;
    CNameListFile& operator=(const CNameListFile&) = delete;

    // Directory modes 1 and 5: 0 not opened, 2 opened but not usable, 3 ready.
    int OpenList(const char* path, uint32_t maxAlphabetKind, int mode);
    // Mode 4 with the index companion: 0 not opened, 1 wrong version, 2 header or set-up
    // failed, 3 ready.
    int OpenKeyed(const char* path, uint32_t maxAlphabetKind);
    void Close();

    // Version fields 2, 3 and 1; -1 while no header is held.
    int32_t GetFlags();
    int32_t GetAlphabetKind();
    int32_t GetBitmapPacking();

    // 1 when the file answered and the list holds the next letters, 0 otherwise.
    int NextLetters(const char* prefix, CLetterList& list);
    int NextLettersForKey(const char* prefix, int32_t areaKey, CLetterList& list);

    bool IsOpen() const { return m_file.kind != 0; }
    const CNameListSpeller& Speller() const { return m_speller; }
    uint32_t AlphabetCodePage() const { return m_speller.CodePage(); }

    // Field n of a version text of at most 16 bytes.
    static int32_t VersionField(const char* text, int n);
    // The index path: the three characters behind the last '.' become "idx"; false without '.'.
    static bool IndexPath(const char* path, char* out, size_t size);

private:
    bool ReadHeader();
    int32_t HeaderField(int n, int32_t& held);
    void CloseHandle(EngFileHandle& file);
    uint32_t SizeOf(EngFileHandle file);

    EngFileCallbacks m_ops{};
    EngFileHandle m_file{-1, 0};
    EngFileHandle m_index{-1, 0};
    uint8_t m_header[kHeaderBytes] = {};
    bool m_headerHeld = false;
    CNameListSpeller m_speller;
    int m_mode = -1;
    int32_t m_directoryKey = -1;
    int32_t m_areaKey = -1;
    int32_t m_alphabetKind = -1;
    int32_t m_packing = -1;
};
