// The decode table of packed layer data that a map configuration names: a canonical prefix
// code over the 256 byte values, an end code and dictionary strings.
//
// A table file holds, little-endian and without gaps: the seven header words, the 256-byte
// lookup and the six arrays in the order below. The arrays are owned by the object and come
// from the engine pool; a new object holds none of them and its header is not set. A loaded
// table is only read, so one table may serve several threads.
//
// Decoding: the top 8 bits of a 32-bit window pick a lookup value. Below 254 it names a short
// code (one byte literal) by index into codeLengths and symbols; 254 and 255 are escapes into
// the ascending limits, searched from limit index header[kFirstLimit] or 9 - A. A code of
// limit index k is A + k bits long and is symbol symbols[offsets[k] + distance], its distance
// being how far its code lies beyond limits[k]. Symbols below 256 are bytes, 256 is the end
// code, 257 + s the dictionary string s (bytes dictionaryIndex[s] to dictionaryIndex[s + 1]).
#pragma once

#include <cstdint>

class CUnpackTable {
public:
    static constexpr int kHeaderWords = 7;
    static constexpr int kLookupBytes = 256;

    // Header words.
    static constexpr int kSymbolCount = 1;      // N: 256 bytes, the end code, N - 257 strings
    static constexpr int kLengthBytes = 2;      // L: entries of codeLengths
    static constexpr int kFirstLimit = 3;       // E: where the search starts for escape 254
    static constexpr int kDictionaryBytes = 4;  // D
    static constexpr int kLengthOffset = 5;     // A
    static constexpr int kLimitCount = 6;       // K

    static constexpr uint8_t kEscapeFirstLimit = 254;   // search from E
    static constexpr uint8_t kEscapeLongCode = 255;     // search from 9 - A
    static constexpr int kEndSymbol = 256;
    static constexpr uint32_t kMinSymbolCount = 257;

    // Results of Load.
    static constexpr int kLoaded = 1;
    static constexpr int kNoTable = -1;
    static constexpr int kCannotOpen = -2;   // also a file too short for its sizes or unsound
    static constexpr int kNoMemory = -3;

    static constexpr int kDecodeFailed = -1;

    CUnpackTable();
    // Frees the arrays that are present; the owner then frees the object itself.
    ~CUnpackTable();
    CUnpackTable(const CUnpackTable&) = delete;
    CUnpackTable& operator=(const CUnpackTable&) = delete;

    // Reads the table file at path: one of the results above, every negative one a failure.
    // A table is accepted only when no code of it can lead outside its arrays (see
    // UnpackTableLoad). Arrays allocated before a failure stay with the object until its
    // destructor runs.
    int Load(const char* path);
    // Allocates the six arrays for the sizes in the header.
    void AllocArrays();
    // Whether all six arrays exist.
    bool IsComplete() const;

    // Decodes packedLength bytes of a block packed with this table (which Load accepted) into
    // output, at most outputSize bytes. Decoding stops at the end code, when the output is
    // full, or at a code that does not lie wholly inside the packed bytes. The bytes written,
    // or -1 when the end code was not met and needEnd is non-zero; -1 also for an incomplete
    // table or null buffers with non-zero sizes.
    int32_t Decode(const uint8_t* packed, uint32_t packedLength, uint8_t* output, uint32_t outputSize,
                   int needEnd) const;

    // As stored in the file's first 28 bytes, word 0 first.
    uint32_t header[kHeaderWords];
    uint8_t lookup[kLookupBytes];
    uint8_t* codeLengths;       // L bytes: bits of each short code, by lookup value
    uint32_t* limits;           // K: left-aligned first code of each limit index
    int16_t* offsets;           // K: symbol index of the first code of each limit index
    int16_t* symbols;           // N
    uint16_t* dictionaryIndex;  // N - 256: start of each string, then the end of the last
    uint8_t* dictionary;        // D bytes
};
