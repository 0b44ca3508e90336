#include "UnpackTableRoutines.h"

#include "CUnpackTable.h"
#include "EngFileStream.h"
#include "EngMemory.h"

namespace {

constexpr uint64_t kHeaderBytes = CUnpackTable::kHeaderWords * 4;
constexpr uint64_t kCodeSpace = uint64_t{1} << 32;   // left-aligned codes are 32-bit

// Bytes of each array, in file order, for the header's sizes.
struct ArraySizes {
    uint64_t codeLengths;
    uint64_t limits;
    uint64_t offsets;
    uint64_t symbols;
    uint64_t dictionaryIndex;
    uint64_t dictionary;

    uint64_t Total() const { return codeLengths + limits + offsets + symbols + dictionaryIndex + dictionary; }
};

ArraySizes SizesOf(const uint32_t* header)
{
    const uint64_t symbols = header[CUnpackTable::kSymbolCount];
    const uint64_t limits = header[CUnpackTable::kLimitCount];
    return {header[CUnpackTable::kLengthBytes],
            limits * 4,
            limits * 2,
            symbols * 2,
            symbols >= 256 ? (symbols - 256) * 2 : 0,
            header[CUnpackTable::kDictionaryBytes]};
}

bool HeaderIsSound(const uint32_t* header)
{
    const uint64_t lengthOffset = header[CUnpackTable::kLengthOffset];
    const uint64_t limitCount = header[CUnpackTable::kLimitCount];
    // Every code is 1 to 32 bits long, so that its shift stays inside the 32-bit window.
    return header[CUnpackTable::kSymbolCount] >= CUnpackTable::kMinSymbolCount && lengthOffset >= 1 &&
           lengthOffset + limitCount <= 33;
}

// Whether every code the lookup and the limits can produce indexes inside the arrays.
bool ContentIsSound(const CUnpackTable& table)
{
    const uint32_t symbolCount = table.header[CUnpackTable::kSymbolCount];
    const uint32_t lengthBytes = table.header[CUnpackTable::kLengthBytes];
    for (uint8_t value : table.lookup) {
        if (value < CUnpackTable::kEscapeFirstLimit && value >= lengthBytes) {
            return false;
        }
    }
    for (uint32_t i = 0; i < symbolCount; ++i) {
        if (table.symbols[i] >= 0 && static_cast<uint32_t>(table.symbols[i]) >= symbolCount) {
            return false;
        }
    }
    // A window found at limit index k lies in [limits[k], limits[k + 1]), the last index
    // reaching to the end of the code space; an empty range is never found.
    const uint32_t lengthOffset = table.header[CUnpackTable::kLengthOffset];
    const uint32_t limitCount = table.header[CUnpackTable::kLimitCount];
    for (uint32_t k = 0; k < limitCount; ++k) {
        const uint64_t low = table.limits[k];
        const uint64_t high = k + 1 < limitCount ? table.limits[k + 1] : kCodeSpace;
        if (high <= low) {
            continue;
        }
        const uint64_t farthest = (high - 1 - low) >> (32 - lengthOffset - k);
        if (table.offsets[k] < 0 || table.offsets[k] + farthest >= symbolCount) {
            return false;
        }
    }
    const uint32_t dictionaryBytes = table.header[CUnpackTable::kDictionaryBytes];
    uint32_t previous = 0;
    for (uint32_t s = 0; s + 256 < symbolCount; ++s) {
        const uint32_t start = table.dictionaryIndex[s];
        if (start < previous || start > dictionaryBytes) {
            return false;
        }
        previous = start;
    }
    return true;
}

// Reads the arrays straight after the lookup, each following the previous.
bool ReadArrays(CEngineStream* stream, CUnpackTable* table, const ArraySizes& sizes)
{
    struct Part {
        void* buffer;
        uint64_t bytes;
    };
    const Part parts[] = {
        {table->lookup, CUnpackTable::kLookupBytes}, {table->codeLengths, sizes.codeLengths},
        {table->limits, sizes.limits},               {table->offsets, sizes.offsets},
        {table->symbols, sizes.symbols},             {table->dictionaryIndex, sizes.dictionaryIndex},
        {table->dictionary, sizes.dictionary},
    };
    uint64_t offset = kHeaderBytes;
    for (const Part& part : parts) {
        // The sizes were checked against the file's length, which fits in 31 bits.
        const auto bytes = static_cast<int32_t>(part.bytes);
        if (bytes > 0 && EngFileReadExact(stream, 0, static_cast<int32_t>(offset), bytes, part.buffer) != bytes) {
            return false;
        }
        offset += part.bytes;
    }
    return true;
}

int LoadOpened(CEngineStream* stream, CUnpackTable* table)
{
    const int32_t fileBytes = EngFileSeek(stream, 2, 0);
    if (fileBytes < static_cast<int32_t>(kHeaderBytes) ||
        EngFileReadExact(stream, 0, 0, static_cast<int32_t>(kHeaderBytes), table->header) !=
            static_cast<int32_t>(kHeaderBytes)) {
        return CUnpackTable::kCannotOpen;
    }
    // Sizes are checked before anything is allocated for them.
    const ArraySizes sizes = SizesOf(table->header);
    if (!HeaderIsSound(table->header) ||
        kHeaderBytes + CUnpackTable::kLookupBytes + sizes.Total() > static_cast<uint64_t>(fileBytes)) {
        return CUnpackTable::kCannotOpen;
    }
    UnpackTableAlloc(table);
    if (!table->IsComplete()) {
        return CUnpackTable::kNoMemory;
    }
    if (!ReadArrays(stream, table, sizes) || !ContentIsSound(*table)) {
        return CUnpackTable::kCannotOpen;
    }
    return CUnpackTable::kLoaded;
}

}  // namespace

void UnpackTableInit(CUnpackTable* table)
{
    table->codeLengths = nullptr;
    table->limits = nullptr;
    table->offsets = nullptr;
    table->symbols = nullptr;
    table->dictionaryIndex = nullptr;
    table->dictionary = nullptr;
}

void UnpackTableAlloc(CUnpackTable* table)
{
    const ArraySizes sizes = SizesOf(table->header);
    table->codeLengths = static_cast<uint8_t*>(EngPoolAlloc(sizes.codeLengths, 0));
    table->limits = static_cast<uint32_t*>(EngPoolAlloc(sizes.limits, 0));
    table->offsets = static_cast<int16_t*>(EngPoolAlloc(sizes.offsets, 0));
    table->symbols = static_cast<int16_t*>(EngPoolAlloc(sizes.symbols, 0));
    table->dictionaryIndex = static_cast<uint16_t*>(EngPoolAlloc(sizes.dictionaryIndex, 0));
    table->dictionary = static_cast<uint8_t*>(EngPoolAlloc(sizes.dictionary, 0));
}

int UnpackTableLoad(const char* path, CUnpackTable* table)
{
    if (table == nullptr) {
        return CUnpackTable::kNoTable;
    }
    UnpackTableFree(table);
    UnpackTableInit(table);
    CEngineStream stream;
    if (path == nullptr || !EngFileOpen(path, &stream) || !EngFileMap(&stream)) {
        EngFileClose(&stream);
        return CUnpackTable::kCannotOpen;
    }
    const int result = LoadOpened(&stream, table);
    EngFileClose(&stream);
    return result;
}

void UnpackTableFree(CUnpackTable* table)
{
    EngPoolFree(table->codeLengths);
    EngPoolFree(table->limits);
    EngPoolFree(table->offsets);
    EngPoolFree(table->symbols);
    EngPoolFree(table->dictionaryIndex);
    EngPoolFree(table->dictionary);
}
