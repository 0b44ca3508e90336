// The reader of the ".dat" form: a file stored scrambled with a fixed key and guarded by a
// checksum. After descrambling (little-endian):
//   0   section count S          4  key count K (all sections)     8  checksum (taken as 0)
//   12  S section records of 32 bytes: name (24, NUL-terminated), key count, first key index
//   12 + 32 S  K key records of 28 bytes: name (24, NUL-terminated), value offset
//   12 + 32 S + 28 K  value area: NUL-terminated texts, found by their offsets
// Load checks every count, index and offset against the file, so lookups read only inside it.
// Names compare exactly; lookups search in file order and remember where they found a key,
// which GetNextString continues from.
#pragma once

#include "IIniReader.h"

#include <cstddef>
#include <cstdint>

class CBinaryIniReader final : public IIniReader {
public:
    // The scramble key and the checksum's constants: the writers of ".dat" files use these.
    static constexpr char kScrambleKey[] = "Kst2CfgMap";
    static constexpr size_t kScrambleKeyLength = sizeof kScrambleKey - 1;
    static constexpr uint32_t kChecksumSeed = 5381;
    static constexpr uint32_t kChecksumMultiplier = 33;

    static constexpr size_t kHeaderSize = 12;
    static constexpr size_t kChecksumOffset = 8;
    static constexpr size_t kSectionRecordSize = 32;
    static constexpr size_t kKeyRecordSize = 28;
    static constexpr size_t kNameSize = 24;

    // Scrambles or descrambles in place (the operation is its own inverse); position is the
    // offset of bytes[0] in the file.
    static void Scramble(uint8_t* bytes, size_t length, size_t position = 0);
    // The checksum of the descrambled file; its checksum field must read 0.
    static uint32_t Checksum(const uint8_t* bytes, size_t length);

    CBinaryIniReader() = default;
    ~CBinaryIniReader() override;
    CBinaryIniReader(const CBinaryIniReader&) = delete;
    CBinaryIniReader& operator=(const CBinaryIniReader&) = delete;

    // 0 when the file cannot be opened or read, is damaged (checksum, a count, index or offset
    // outside the file) or memory runs out; nothing is reported, the caller reads defaults.
    int Load(const char* path) override;
    int GetInt(const char* section, const char* key, int defaultValue) override;
    int GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                  uint32_t size) override;
    int GetNextString(const char* section, const char* key, const char* defaultValue, char* buffer,
                      uint32_t size) override;
    // Not supported by this form: 0, the list unchanged.
    int GetSectionEntries(const char* section, CStringPairArray* list) override;
    // The section table tells, though the entries are not listed.
    bool HasSection(const char* section) override;

private:
    struct Section {
        const char* name;
        uint32_t keyCount;
        uint32_t firstKey;
    };

    void Release();
    // Validates the descrambled image; false when anything points outside it.
    bool Validate(size_t size);
    Section SectionAt(uint32_t index) const;
    const char* KeyNameAt(uint32_t index) const;
    const char* ValueAt(uint32_t index) const;
    int FindSection(const char* name);
    // The value of the key in the remembered section, searched from the key index first.
    const char* FindKey(int section, const char* key, uint32_t first);

    uint8_t* m_image = nullptr;
    const uint8_t* m_header = nullptr;
    const uint8_t* m_sections = nullptr;
    const uint8_t* m_keys = nullptr;
    const char* m_values = nullptr;
    uint32_t m_sectionCount = 0;
    uint32_t m_keyCount = 0;
    int m_lastSection = -1;
    int m_lastKey = -1;
};
