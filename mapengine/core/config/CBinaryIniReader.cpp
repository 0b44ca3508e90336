#include "CBinaryIniReader.h"

#include "CProviderFile.h"
#include "EngIniValues.h"
#include "EngLittleEndian.h"
#include "EngMemory.h"

#include <cstring>

namespace {

bool NameTerminated(const uint8_t* name)
{
    return std::memchr(name, '\0', CBinaryIniReader::kNameSize) != nullptr;
}


}  // namespace

void CBinaryIniReader::Scramble(uint8_t* bytes, size_t length, size_t position)
{
    for (size_t i = 0; i < length; ++i) {
        const size_t p = (position + i) % kScrambleKeyLength;
        bytes[i] ^= static_cast<uint8_t>(static_cast<uint8_t>(kScrambleKey[p]) + p % 7);
    }
}

uint32_t CBinaryIniReader::Checksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = kChecksumSeed;
    for (size_t i = 0; i < length; ++i) {
        sum = sum * kChecksumMultiplier + bytes[i];
    }
    return sum;
}

CBinaryIniReader::~CBinaryIniReader()
{
    Release();
}

void CBinaryIniReader::Release()
{
    EngPoolFree(m_image);
    m_image = nullptr;
    m_header = nullptr;
    m_sections = nullptr;
    m_keys = nullptr;
    m_values = nullptr;
    m_sectionCount = 0;
    m_keyCount = 0;
    m_lastSection = -1;
    m_lastKey = -1;
}

// A refused file raises no engine error: its readers quietly take the defaults.
int CBinaryIniReader::Load(const char* path)
{
    Release();
    CProviderFile file(path);
    if (!file.IsOpen()) {
        return 0;
    }
    const int32_t size = file.Size();
    if (size < static_cast<int32_t>(kHeaderSize)) {
        return 0;
    }
    m_image = static_cast<uint8_t*>(EngPoolAlloc(static_cast<size_t>(size), 0));
    if (m_image == nullptr) {
        return 0;
    }
    if (!file.ReadFromStart(m_image, size)) {
        Release();
        return 0;
    }
    const size_t length = static_cast<size_t>(size);
    Scramble(m_image, length);
    const uint32_t stored = EngLe32(m_image + kChecksumOffset);
    std::memset(m_image + kChecksumOffset, 0, 4);
    if (Checksum(m_image, length) != stored || !Validate(length)) {
        Release();
        return 0;
    }
    return 1;
}

bool CBinaryIniReader::Validate(size_t size)
{
    const uint32_t sections = EngLe32(m_image);
    const uint32_t keys = EngLe32(m_image + 4);
    const uint64_t keyRecords = kHeaderSize + static_cast<uint64_t>(sections) * kSectionRecordSize;
    const uint64_t valueArea = keyRecords + static_cast<uint64_t>(keys) * kKeyRecordSize;
    if (valueArea > size) {
        return false;
    }
    const uint8_t* sectionRecords = m_image + kHeaderSize;
    const uint8_t* keyRecordsAt = m_image + keyRecords;
    const char* values = reinterpret_cast<const char*>(m_image + valueArea);
    const size_t valueBytes = size - static_cast<size_t>(valueArea);

    for (uint32_t i = 0; i < sections; ++i) {
        const uint8_t* record = sectionRecords + static_cast<size_t>(i) * kSectionRecordSize;
        const uint64_t first = EngLe32(record + kNameSize + 4);
        const uint64_t count = EngLe32(record + kNameSize);
        if (!NameTerminated(record) || first + count > keys) {
            return false;
        }
    }
    // Every value offset must leave a terminator before the end of the file.
    size_t lastTerminator = valueBytes;
    for (size_t i = valueBytes; i > 0; --i) {
        if (values[i - 1] == '\0') {
            lastTerminator = i - 1;
            break;
        }
    }
    for (uint32_t i = 0; i < keys; ++i) {
        const uint8_t* record = keyRecordsAt + static_cast<size_t>(i) * kKeyRecordSize;
        const uint32_t offset = EngLe32(record + kNameSize);
        if (!NameTerminated(record) || lastTerminator == valueBytes || offset > lastTerminator) {
            return false;
        }
    }
    m_header = m_image;
    m_sections = sectionRecords;
    m_keys = keyRecordsAt;
    m_values = values;
    m_sectionCount = sections;
    m_keyCount = keys;
    return true;
}

CBinaryIniReader::Section CBinaryIniReader::SectionAt(uint32_t index) const
{
    const uint8_t* record = m_sections + static_cast<size_t>(index) * kSectionRecordSize;
    return {reinterpret_cast<const char*>(record), EngLe32(record + kNameSize), EngLe32(record + kNameSize + 4)};
}

const char* CBinaryIniReader::KeyNameAt(uint32_t index) const
{
    return reinterpret_cast<const char*>(m_keys + static_cast<size_t>(index) * kKeyRecordSize);
}

const char* CBinaryIniReader::ValueAt(uint32_t index) const
{
    return m_values + EngLe32(m_keys + static_cast<size_t>(index) * kKeyRecordSize + kNameSize);
}

int CBinaryIniReader::FindSection(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < m_sectionCount; ++i) {
        if (std::strcmp(SectionAt(i).name, name) == 0) {
            m_lastSection = static_cast<int>(i);
            return m_lastSection;
        }
    }
    return -1;
}

const char* CBinaryIniReader::FindKey(int section, const char* key, uint32_t first)
{
    if (section < 0 || key == nullptr) {
        return nullptr;
    }
    const Section found = SectionAt(static_cast<uint32_t>(section));
    for (uint32_t i = first; i < found.keyCount; ++i) {
        if (std::strcmp(KeyNameAt(found.firstKey + i), key) == 0) {
            m_lastKey = static_cast<int>(i);
            return ValueAt(found.firstKey + i);
        }
    }
    return nullptr;
}

int CBinaryIniReader::GetInt(const char* section, const char* key, int defaultValue)
{
    const char* value = FindKey(FindSection(section), key, 0);
    return value != nullptr ? EngIniParseInt(value) : defaultValue;
}

int CBinaryIniReader::GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                uint32_t size)
{
    const char* value = FindKey(FindSection(section), key, 0);
    return EngIniCopyValue(value != nullptr ? value : defaultValue, buffer, size);
}

int CBinaryIniReader::GetNextString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                    uint32_t size)
{
    if (m_lastSection < 0) {
        return GetString(section, key, defaultValue, buffer, size);
    }
    const uint32_t first = m_lastKey > 0 ? static_cast<uint32_t>(m_lastKey) : 0;
    const char* value = FindKey(FindSection(section), key, first);
    return EngIniCopyValue(value != nullptr ? value : defaultValue, buffer, size);
}

int CBinaryIniReader::GetSectionEntries(const char*, CStringPairArray*)
{
    return 0;
}

bool CBinaryIniReader::HasSection(const char* section)
{
    return FindSection(section) >= 0;
}
