#include "CTrafficHistory.h"

#include "CBlockInflate.h"
#include "CIniFile.h"
#include "EngFileStream.h"
#include "EngLittleEndian.h"
#include "EngMemory.h"
#include "EngVirtualPath.h"
#include "MapContainerServices.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kBlanks[] = " \t\n\r";
constexpr char kDefaultRule[] = "25";

// Hours of one rule value up to the first number above 23.
std::vector<uint32_t> ParseHours(char* value)
{
    std::vector<uint32_t> hours;
    char* rest = nullptr;
    for (char* token = strtok_r(value, kBlanks, &rest); token != nullptr; token = strtok_r(nullptr, kBlanks, &rest)) {
        const auto hour = static_cast<uint16_t>(std::strtol(token, nullptr, 10));
        if (hour >= CTrafficRules::kHours) {
            break;
        }
        hours.push_back(hour);
    }
    return hours;
}

class CInflateState final : public CCompressedBlock {
public:
    void Release() override { DropHeld(); }
};

}  // namespace

CTrafficRules& CTrafficRules::Global()
{
    static CTrafficRules rules;
    return rules;
}

bool CTrafficRules::Read(CIniFile& file)
{
    m_groups.clear();
    for (uint32_t key = 0; key < kHours; ++key) {
        char name[12];
        std::snprintf(name, sizeof name, "%d", static_cast<int>(key));
        char value[kValueSize] = "";
        file.GetString(kRuleSection, name, kDefaultRule, value, sizeof value);
        std::vector<uint32_t> hours = ParseHours(value);
        if (hours.empty()) {
            break;
        }
        m_groups.push_back(std::move(hours));
    }
    if (m_groups.empty()) {
        for (uint32_t hour = 0; hour < kHours; ++hour) {
            m_groups.push_back({hour});
        }
    }
    return Validate();
}

bool CTrafficRules::Validate() const
{
    bool seen[kHours] = {};
    uint32_t total = 0;
    for (const auto& group : m_groups) {
        for (uint32_t hour : group) {
            if (hour >= kHours || seen[hour]) {
                return false;
            }
            seen[hour] = true;
            ++total;
        }
    }
    return total == kHours;
}

uint8_t CTrafficRules::ClassOf(const uint8_t* record, uint32_t group)
{
    const uint32_t bit = group * kClassBits;
    const uint32_t byte = bit / 8;
    uint32_t bits = record[byte];
    if (bit % 8 > 8 - kClassBits) {
        bits |= static_cast<uint32_t>(record[byte + 1]) << 8;   // the class straddles two bytes
    }
    return static_cast<uint8_t>(bits >> (bit % 8) & 7);
}

bool MakeTrafficLayerPath(const char* container, const char* layerFileName, const char code[2], char* out,
                          uint32_t size)
{
    if (layerFileName == nullptr || code == nullptr || std::strlen(layerFileName) < 3) {
        return false;
    }
    char name[kEngMaxPath + 1];
    if (EngStrCopy(name, sizeof name, layerFileName) != std::strlen(layerFileName)) {
        return false;
    }
    name[0] = code[0];
    name[1] = code[1];
    return EngMakeVirtualPath(container, name, out, size) == 1;
}

CTrafficLookup::CTrafficLookup(const char* const* containers, uint32_t count, CTrafficRules& rules)
    : m_containers(containers), m_count(containers != nullptr ? count : 0), m_rules(rules)
{
}

bool CTrafficLookup::Answer(const char* section, const char* key, uint32_t container, CTrafficEntry* entry)
{
    char value[4] = "";
    m_file.GetString(section, key, "", value, sizeof value);
    if (std::strlen(value) != 2) {
        return false;
    }
    entry->container = static_cast<uint16_t>(container);
    entry->code[0] = value[0];
    entry->code[1] = value[1];
    if (m_rules.IsEmpty()) {
        return m_rules.Read(m_file);
    }
    return true;
}

bool CTrafficLookup::FindCode(const char* mapFileName, uint32_t layerNumber, CTrafficEntry* entry)
{
    if (mapFileName == nullptr || entry == nullptr) {
        return false;
    }
    char section[kMaxSectionName + 1] = "";
    if (std::strlen(mapFileName) <= kMaxSectionName) {
        for (size_t i = 0; mapFileName[i] != '\0'; ++i) {
            section[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(mapFileName[i])));
        }
    }
    char key[12];
    std::snprintf(key, sizeof key, "%u", layerNumber);
    if (m_found >= 0 && m_file.HasKey(section, key)) {
        return Answer(section, key, static_cast<uint32_t>(m_found), entry);
    }
    const int32_t skipped = m_found;
    for (uint32_t c = 0; c < m_count; ++c) {
        if (static_cast<int32_t>(c) == skipped) {
            continue;
        }
        if (EngMakeVirtualPath(m_containers[c], CTrafficRules::kFileName, m_path, sizeof m_path) == 0 ||
            m_file.Open(m_path) == 0) {
            m_found = -1;
            return false;
        }
        if (m_file.HasKey(section, key)) {
            m_found = static_cast<int32_t>(c);
            return Answer(section, key, c, entry);
        }
        m_found = -1;
    }
    return false;
}

CTrafficHistoryTable::~CTrafficHistoryTable()
{
    FreeAll();
}

void CTrafficHistoryTable::FreeAll()
{
    EngPoolFree(m_keys);
    EngPoolFree(m_firstRecords);
    EngPoolFree(m_flags);
    for (auto& block : m_blocks) {
        EngPoolFree(block);
        block = nullptr;
    }
    m_keys = nullptr;
    m_firstRecords = nullptr;
    m_flags = nullptr;
    m_keyCount = 0;
    m_blockLength = 0;
    m_memory = 0;
}

int CTrafficHistoryTable::Load(const CLayerBlock& location, CEngineStream* file, CLayerData*)
{
    if (m_loaded || file == nullptr || m_recordSize == 0 || location.offset > 0x7FFFFFFFu) {
        return 0;
    }
    m_compressed = (location.lengthWord & CBlockInflate::kCompressedFlag) != 0;
    const bool attached = file->handle != -1;
    if (!attached && EngFileMap(file) == 0) {
        return 0;
    }
    const auto offset = static_cast<int32_t>(location.offset);
    uint8_t head[2];
    bool ok = EngFileReadExact(file, 0, offset, 2, head) == 2;
    const uint32_t n = ok ? EngLe16(head) : 0;
    if (ok && n > 0) {
        m_keys = static_cast<uint16_t*>(EngPoolAlloc(2 * n, 0));
        m_firstRecords = static_cast<uint32_t*>(EngPoolAlloc(4 * n, 0));
        m_flags = static_cast<uint8_t*>(EngPoolAlloc(n, 0));
        uint8_t* keyBytes = static_cast<uint8_t*>(EngPoolAlloc(2 * n, 0));
        ok = m_keys != nullptr && m_firstRecords != nullptr && m_flags != nullptr && keyBytes != nullptr &&
             EngFileRead(file, static_cast<int32_t>(2 * n), keyBytes) == static_cast<int32_t>(2 * n) &&
             EngFileRead(file, static_cast<int32_t>(n), m_flags) == static_cast<int32_t>(n);
        uint8_t sizes[2 * kBlocks];
        if (ok && m_compressed) {
            ok = EngFileRead(file, sizeof sizes, sizes) == static_cast<int32_t>(sizeof sizes);
            for (uint32_t b = 0; ok && b < kBlocks; ++b) {
                m_storedSizes[b] = EngLe16(sizes + 2 * b);
            }
        }
        uint32_t records = 0;
        for (uint32_t i = 0; ok && i < n; ++i) {
            m_keys[i] = EngLe16(keyBytes + 2 * i);
            m_firstRecords[i] = records;
            records += (m_flags[i] & 1) + (m_flags[i] >> 1 & 1) + (m_flags[i] >> 2 & 1);
        }
        EngPoolFree(keyBytes);
        m_blockLength = records * m_recordSize;
        ok = ok && m_blockLength <= CBlockInflate::kBlockLimit;
    }
    if (!attached) {
        EngFileClose(file);
    }
    if (!ok) {
        FreeAll();
        return 0;
    }
    m_keyCount = n;
    m_memory = 5 * n;
    m_blockStart = location.offset + 2 + 3 * n + (m_compressed ? 2 * kBlocks : 0);
    m_loaded = true;
    return 1;
}

bool CTrafficHistoryTable::HasRecord(uint16_t key, uint32_t kind, uint32_t* keyIndex) const
{
    if (kind >= kBlocks) {
        return false;
    }
    uint32_t low = 0;
    uint32_t high = m_keyCount;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (m_keys[middle] < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low >= m_keyCount || m_keys[low] != key || (m_flags[low] >> kind & 1) == 0) {
        return false;
    }
    *keyIndex = low;
    return true;
}

const uint8_t* CTrafficHistoryTable::GetBlock(uint32_t b, CEngineStream* file, CLayerData* layerData)
{
    if (b >= kBlocks || !m_loaded || m_blockLength == 0 || file == nullptr) {
        return nullptr;
    }
    if (m_blocks[b] != nullptr) {
        return m_blocks[b];
    }
    auto* block = static_cast<uint8_t*>(EngPoolAlloc(m_blockLength, 0));
    if (block == nullptr) {
        return nullptr;
    }
    const bool attached = file->handle != -1;
    bool ok = attached || EngFileMap(file) != 0;
    uint64_t at = m_blockStart;
    for (uint32_t before = 0; before < b; ++before) {
        at += m_compressed ? m_storedSizes[before] : m_blockLength;
    }
    ok = ok && at <= 0x7FFFFFFFu;
    if (ok && m_compressed && m_storedSizes[b] < m_blockLength) {
        CInflateState state;
        const int32_t announced = CBlockInflate::Inflate(&state, layerData, file, static_cast<uint32_t>(at),
                                                         m_storedSizes[b], 0, nullptr);
        ok = announced == static_cast<int32_t>(m_blockLength) &&
             CBlockInflate::Inflate(&state, layerData, file, static_cast<uint32_t>(at), m_storedSizes[b],
                                    m_blockLength, block) == static_cast<int32_t>(m_blockLength);
    } else if (ok) {
        ok = EngFileReadExact(file, 0, static_cast<int32_t>(at), static_cast<int32_t>(m_blockLength), block) ==
             static_cast<int32_t>(m_blockLength);
    }
    if (!attached) {
        EngFileClose(file);
    }
    if (!ok) {
        EngPoolFree(block);
        return nullptr;
    }
    m_blocks[b] = block;
    m_memory += m_blockLength;
    return block;
}

bool CTrafficHistoryTable::ReadRecord(uint16_t key, uint32_t b, uint32_t kind, CEngineStream* file, uint8_t* out,
                                      CLayerData* layerData)
{
    uint32_t index = 0;
    if (out == nullptr || !HasRecord(key, kind, &index)) {
        return false;
    }
    const uint8_t* block = GetBlock(b, file, layerData);
    if (block == nullptr) {
        return false;
    }
    uint32_t record = m_firstRecords[index];
    if (kind >= 1 && (m_flags[index] & 1) != 0) {
        ++record;
    }
    if (kind == 2 && (m_flags[index] & 2) != 0) {
        ++record;
    }
    std::memcpy(out, block + record * m_recordSize, m_recordSize);
    return true;
}
