#include "CAuxLayerTables.h"

#include "CCellBlock.h"
#include "CFastCacheCursor.h"
#include "CTrafficHistory.h"
#include "EngLittleEndian.h"
#include "EngMemory.h"
#include "MapContainerServices.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kExtensionLength = 3;
constexpr uint32_t kPathRoom = 264;

// A part's bytes, plain or inflated, as the cell block's side parts read them. The stream is
// attached for the read when it is not yet, and detached again afterwards.
CCellBlock* ReadPart(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData)
{
    if (file == nullptr) {
        return nullptr;
    }
    const bool attached = file->handle != -1;
    if (!attached && EngFileMap(file) == 0) {
        return nullptr;
    }
    CCellBlock* part = CCellBlock::Create(1);
    if (part != nullptr && part->Load(location, file, layerData) == 0) {
        CCellBlock::Destroy(part);
        part = nullptr;
    }
    if (!attached) {
        EngFileClose(file);
    }
    return part;
}

bool OpenPairFiles(const char* layerPath, const char* first, const char* second, CFilePair* pair)
{
    char path[kPathRoom];
    if (!MakePairPath(layerPath, second, path, sizeof path) ||
        !ProbeFile(path, pair != nullptr ? &pair->streams[1] : nullptr)) {
        return false;
    }
    if (!MakePairPath(layerPath, first, path, sizeof path) ||
        !ProbeFile(path, pair != nullptr ? &pair->streams[0] : nullptr)) {
        return false;
    }
    return true;
}

template <typename T>
CAuxTable* Make()
{
    void* memory = EngPoolAlloc(sizeof(T), 1);
    return memory != nullptr ? new (memory) T() : nullptr;
}

}  // namespace

bool MakePairPath(const char* layerPath, const char* extension, char* out, uint32_t size)
{
    if (layerPath == nullptr || extension == nullptr || out == nullptr || std::strlen(extension) != kExtensionLength) {
        return false;
    }
    const size_t length = std::strlen(layerPath);
    if (length <= kExtensionLength || length + 1 > size) {
        return false;
    }
    std::memcpy(out, layerPath, length - kExtensionLength);
    std::memcpy(out + length - kExtensionLength, extension, kExtensionLength + 1);
    return true;
}

bool ProbeFile(const char* path, CEngineStream* stream)
{
    CEngineStream local;
    CEngineStream* target = stream != nullptr ? stream : &local;
    if (EngFileOpen(path, target) == 0 || EngFileMap(target) == 0) {
        EngFileClose(target);
        return false;
    }
    EngFileClose(target);
    return true;
}

void CloseFilePair(CFilePair* pair)
{
    if (pair != nullptr) {
        EngFileClose(&pair->streams[0]);
        EngFileClose(&pair->streams[1]);
        pair->streams[0] = CEngineStream{};
        pair->streams[1] = CEngineStream{};
    }
}

bool OpenCctCarPair(CFilePair* pair, const char* layerPath)
{
    if (pair == nullptr) {
        return false;
    }
    CloseFilePair(pair);
    const uint32_t flagSize = CFastCacheCursor::kFileFlagRecordSize;
    const bool replaying = EngFastCacheCursor.Holds(flagSize);
    bool opened = false;
    if (!replaying || *EngFastCacheCursor.Peek(flagSize) != 0) {
        char path[kPathRoom];
        opened = MakePairPath(layerPath, "cct", path, sizeof path) && ProbeFile(path, &pair->streams[1]) &&
                 MakePairPath(layerPath, "car", path, sizeof path) && ProbeFile(path, &pair->streams[0]);
        if (!opened) {
            CloseFilePair(pair);
        }
    }
    if (replaying) {
        EngFastCacheCursor.Take(flagSize);
    }
    return opened;
}

bool OpenHtcHtdPair(const char* layerPath, CFilePair* pair)
{
    return OpenPairFiles(layerPath, "htd", "htc", pair);
}

bool OpenSlcSldPair(const char* layerPath, CFilePair* pair)
{
    return OpenPairFiles(layerPath, "sld", "slc", pair);
}

CAuxTable* CAuxTable::Create(int kind)
{
    switch (kind) {
    case kKeyValues:
        return Make<CKeyValueTable>();
    case kTrafficHistory: {
        void* memory = EngPoolAlloc(sizeof(CTrafficHistoryTable), 1);
        return memory != nullptr ? new (memory) CTrafficHistoryTable(CTrafficRules::Global().RecordSize()) : nullptr;
    }
    case kRanges:
        return Make<CRangeTable>();
    default:
        return nullptr;
    }
}

void CAuxTable::Destroy(CAuxTable* table)
{
    if (table != nullptr) {
        table->~CAuxTable();
        EngPoolFree(table);
    }
}

// --- kind 0 ---

CKeyValueTable::~CKeyValueTable()
{
    CCellBlock::Destroy(m_part);
}

int CKeyValueTable::Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData)
{
    if (m_part != nullptr) {
        return 0;
    }
    CCellBlock* part = ReadPart(location, file, layerData);
    if (part == nullptr) {
        return 0;
    }
    const uint8_t* bytes = part->Data();
    const uint64_t size = part->DataSize();
    bool usable = size >= 4;
    const uint64_t records = usable ? EngLe32(bytes) : 0;
    const uint64_t valuesAt = 4 + kRecordSize * records;
    usable = usable && records <= kMaxCount && size >= valuesAt + 4;
    const uint64_t values = usable ? EngLe32(bytes + valuesAt) : 0;
    usable = usable && values <= kMaxCount && size >= valuesAt + 4 + 2 * values;
    // Every record's run must lie within the values: the cursor reads first index + position.
    for (uint64_t i = 0; usable && i < records; ++i) {
        const uint8_t* record = bytes + 4 + kRecordSize * i;
        usable = uint64_t{EngLe16(record + 8)} + EngLe16(record + 10) <= values;
    }
    if (!usable) {
        CCellBlock::Destroy(part);
        return 0;
    }
    m_part = part;
    m_bytes = bytes;
    m_records = static_cast<uint32_t>(records);
    m_values = static_cast<uint32_t>(values);
    return 1;
}

uint32_t CKeyValueTable::GetMemory() const
{
    return (m_part != nullptr ? m_part->GetSize() : 0) + static_cast<uint32_t>(sizeof *this);
}

int32_t CKeyValueTable::Key1(uint32_t i) const
{
    return static_cast<int32_t>(EngLe32(m_bytes + 4 + kRecordSize * i));
}

int32_t CKeyValueTable::Key2(uint32_t i) const
{
    return static_cast<int32_t>(EngLe32(m_bytes + 4 + kRecordSize * i + 4));
}

uint16_t CKeyValueTable::FirstValue(uint32_t i) const
{
    return EngLe16(m_bytes + 4 + kRecordSize * i + 8);
}

uint16_t CKeyValueTable::ValueCountOf(uint32_t i) const
{
    return EngLe16(m_bytes + 4 + kRecordSize * i + 10);
}

uint16_t CKeyValueTable::Value(uint32_t i) const
{
    return EngLe16(m_bytes + 8 + kRecordSize * m_records + 2 * i);
}

bool CNameTableCursor::Find(int32_t key1, int32_t key2)
{
    m_position = 0;
    m_record = 0xFFFFFFFFu;
    if (m_table == nullptr) {
        return false;
    }
    uint32_t low = 0;
    uint32_t high = m_table->RecordCount();
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const int32_t k1 = m_table->Key1(middle);
        const int32_t k2 = m_table->Key2(middle);
        if (k1 == key1 && k2 == key2) {
            m_record = middle;
            return true;
        }
        if (k1 < key1 || (k1 == key1 && k2 < key2)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return false;
}

bool CNameTableCursor::IsValid() const
{
    return m_table != nullptr && m_record < m_table->RecordCount() && m_position < m_table->ValueCountOf(m_record);
}

uint16_t CNameTableCursor::GetValue() const
{
    return IsValid() ? m_table->Value(uint32_t{m_table->FirstValue(m_record)} + m_position) : 0xFFFF;
}

bool CNameTableCursor::Next()
{
    if (m_table == nullptr || m_record >= m_table->RecordCount()) {
        return false;
    }
    ++m_position;
    return m_position < m_table->ValueCountOf(m_record);
}

// --- kind 2 ---

CRangeTable::~CRangeTable()
{
    EngPoolFree(m_firstStarts);
    CCellBlock::Destroy(m_part);
}

int CRangeTable::Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData)
{
    if (m_part != nullptr) {
        return 0;
    }
    CCellBlock* part = ReadPart(location, file, layerData);
    if (part == nullptr) {
        return 0;
    }
    const uint8_t* bytes = part->Data();
    const uint32_t size = part->DataSize();
    const uint32_t keys = size >= 2 ? EngLe16(bytes) : 0;
    const uint32_t head = 2 + 4 * keys;
    uint32_t* starts = nullptr;
    bool usable = size >= 2 && size >= head;
    if (usable && keys > 0) {
        starts = static_cast<uint32_t*>(EngPoolAlloc(sizeof(uint32_t) * keys, 0));
        usable = starts != nullptr;
    }
    uint64_t sum = 0;
    for (uint32_t i = 0; usable && i < keys; ++i) {
        starts[i] = static_cast<uint32_t>(sum);
        sum += 3u * (uint32_t{bytes[2 + 2 * keys + i]} + bytes[2 + 3 * keys + i]);
    }
    usable = usable && sum == size - head;
    if (!usable) {
        EngPoolFree(starts);
        CCellBlock::Destroy(part);
        return 0;
    }
    m_part = part;
    m_bytes = bytes;
    m_keys = keys;
    m_runs = bytes + head;
    m_runBytes = size - head;
    m_firstStarts = starts;
    return 1;
}

uint32_t CRangeTable::GetMemory() const
{
    return (m_part != nullptr ? m_part->GetSize() : 0) + 4 * m_keys + static_cast<uint32_t>(sizeof *this);
}

bool CRangeTable::GetRun(uint32_t keyIndex, bool first, uint32_t* start, uint32_t* count) const
{
    if (keyIndex >= m_keys) {
        return false;
    }
    const uint32_t firstCount = m_bytes[2 + 2 * m_keys + keyIndex];
    uint32_t at = m_firstStarts[keyIndex];
    uint32_t entries = firstCount;
    if (!first) {
        at += 3 * firstCount;
        const uint32_t end = keyIndex + 1 < m_keys ? m_firstStarts[keyIndex + 1] : m_runBytes;
        entries = (end - at) / 3;
    }
    if (entries == 0) {
        return false;
    }
    *start = at;
    *count = entries;
    return true;
}

bool CRangeTable::Lookup(uint16_t key, bool first, uint16_t from, uint16_t to, std::vector<CRangeSpan>* out) const
{
    out->clear();
    const uint8_t* keys = m_bytes != nullptr ? m_bytes + 2 : nullptr;
    uint32_t low = 0;
    uint32_t high = m_keys;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (EngLe16(keys + 2 * middle) < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    uint32_t start = 0;
    uint32_t count = 0;
    if (low >= m_keys || EngLe16(keys + 2 * low) != key || !GetRun(low, first, &start, &count)) {
        return false;
    }
    const uint8_t* positions = m_runs + start;
    const uint8_t* codes = positions + 2 * count;
    uint16_t previous = 0;
    for (uint32_t i = 0; i < count && previous <= to; ++i) {
        const uint16_t end = EngLe16(positions + 2 * i);
        const uint8_t code = codes[i];
        if (end >= from && code != 0) {
            CRangeSpan span;
            span.kind = code == 254 ? 2 : code == 255 ? 3 : 1;
            span.start = previous;
            span.end = end;
            span.value = span.kind == 1 ? code : 0;
            out->push_back(span);
        }
        previous = end;
    }
    return !out->empty();
}

// --- sorted keys ---

CSortedKeys::~CSortedKeys()
{
    EngFree(m_keys);
}

bool CSortedKeys::Assign(const uint32_t* keys, uint32_t count)
{
    EngFree(m_keys);
    m_keys = nullptr;
    m_count = 0;
    if (keys == nullptr || count == 0) {
        return true;
    }
    m_keys = static_cast<uint32_t*>(EngAlloc(sizeof(uint32_t) * count));
    if (m_keys == nullptr) {
        return false;
    }
    std::memcpy(m_keys, keys, sizeof(uint32_t) * count);
    // Plain ascending order: the sign of a 32-bit difference orders no set of keys lying
    // 2^31 or more apart, so the sort and the search could not agree on it.
    std::sort(m_keys, m_keys + count);
    m_count = count;
    return true;
}

bool CSortedKeys::Contains(uint32_t key) const
{
    uint32_t low = 0;
    uint32_t high = m_count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (m_keys[middle] == key) {
            return true;
        }
        if (m_keys[middle] < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return false;
}
