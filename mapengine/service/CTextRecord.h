// The names of the cursor's feature: its name references in its layer's name source, the kind
// and subkind texts of its record type, its full name, note, alternative names and name parts.
// The references come from the attribute record, or from a place record the cursor was moved
// to; everything read is copied, so the record outlives the reads behind it.
#pragma once

#include "CFeatureRecords.h"
#include "IFeatureNameSource.h"

#include <cstdint>

// An entry of an address or place search as the cursor stands on it: its feature positions,
// its name references and label bytes, and its name source with that source's name table.
struct CFeaturePlaceRecord {
    bool loaded = false;
    const CFeaturePos* positions = nullptr;
    uint16_t positionCount = 0;
    int32_t nameIndex = -1;
    int32_t nameOffset = -1;
    uint8_t typeByte = 255;
    uint8_t labelLayer = 255;
    uint8_t labelPriority = 255;
    IFeatureNameSource* source = nullptr;
    // The name table: names kept by index, and the mapped value of each type byte.
    bool namesByIndex = false;
    const uint16_t* typeList = nullptr;
    uint16_t typeCount = 0;

    bool IsEmpty() const { return !loaded || positions == nullptr || positionCount == 0; }
};

class CTextRecord final : public CAttrRecord {
public:
    static constexpr uint8_t kHasName = 0x02;
    static constexpr uint32_t kFullNameChars = 100;
    static constexpr uint32_t kNoteChars = 99;
    static constexpr uint16_t kNoGroupValue = 0xFFFF;

    CTextRecord() = default;
    ~CTextRecord() override;
    CTextRecord(const CTextRecord&) = delete;
    CTextRecord& operator=(const CTextRecord&) = delete;

    void Reset() override;
    int Load() override;
    // Fills the record from a place record; kept as it is when it holds the same source and key.
    int Load(const CFeaturePlaceRecord& place);

    bool HasName() const { return (m_flags & kHasName) != 0; }
    int32_t KindIndex() const { return m_kindIndex; }
    int32_t SubkindIndex() const { return m_subkindIndex; }
    const char* KindName() const { return m_kindText.c_str(); }
    IFeatureNameSource* Source() const { return m_source; }

    int32_t GetNameIndex();
    int32_t GetNameOffset();
    const char* GetName();
    const char* GetKindText();
    const char* GetSubkindText();
    const char* GetFullName();
    const char* GetNote();
    uint16_t GetAltCount();
    const CAltName* GetAltAt(uint16_t index);
    uint16_t GetPartCount();
    const char* GetPart(uint16_t index);
    const char* GetPartRaw(uint16_t index);
    bool IsPartSpecial(uint16_t index);
    uint16_t GetGroupCount();
    uint16_t GetGroupValue1();
    uint16_t GetGroupValue2();

private:
    struct Part {
        char* raw = nullptr;
        char* text = nullptr;
        uint8_t flags = 0;   // bit 2: the part's field is not of kind 1
    };
    static constexpr uint8_t kPartNotPlain = 0x04;
    static constexpr uint8_t kPartsComplete = 0x01;
    static constexpr uint8_t kFirstPassDone = 0x02;
    static constexpr uint8_t kSecondPassDone = 0x04;

    bool LoadTexts();
    void FirstPass();
    void SecondPass();
    void FreeParts();
    void FreeAlternatives();
    // Copies of the texts of the record's text feature: the cursor's decoder when it stands
    // there, else a decoder made for the read. Each of count parts (0 the whole name) into
    // out[i] (new[], null when absent); false without a text feature.
    bool CopyFeatureTexts(const uint32_t* parts, uint32_t count, char** out);

    int32_t m_kindIndex = -1;
    int32_t m_subkindIndex = -1;
    CTextBuffer m_kindText;
    CFeaturePos m_pos;
    bool m_textsLoaded = false;
    CTextBuffer m_subkindName;
    CTextBuffer m_kindDisplay;
    CTextBuffer m_subkindDisplay;
    bool m_fullNameBuilt = false;
    CTextBuffer m_fullName;
    bool m_noteLoaded = false;
    CTextBuffer m_note;
    bool m_hasRecord = false;
    int32_t m_nameRecord = -1;
    bool m_hasKey = false;
    int32_t m_nameKey = -1;
    uint8_t m_partFlags = 0;
    uint16_t m_partCount = 0;
    Part* m_parts = nullptr;
    uint16_t m_groupValue1 = kNoGroupValue;
    uint16_t m_groupValue2 = kNoGroupValue;
    bool m_altLoaded = false;
    uint16_t m_altCount = 0;
    CAltName* m_alts = nullptr;
    IFeatureNameSource* m_source = nullptr;
};
