// The routing facets of a feature (kinds 13 and 17 to 24): one record per kind, each loaded on
// first request with the cursor's part-access protocol and reset together when the cursor
// moves. Scalars are copied from the kind's decoder and arrays are the record's own copies;
// the entry-table rule bytes alone are referenced inside the decoder, valid while the cursor
// stays on the feature. What the engine core adds (link entries, link lengths, entry rules, line
// attributes and segments) comes through the one registered IRecordExtension.
#pragma once

#include "BoxLinkDecoders.h"
#include "CFeatureRecords.h"
#include "DetailDecoders.h"

#include <cstdint>

class CMultiLinkRecord;
class CLinkLengthRecord;
class CEntryTableRecord;
class CLineAttrRecord;
class CLineSegmentRecord;

// The engine core's part of the routing records; each fill returns 1 on success.
class IRecordExtension {
public:
    virtual ~IRecordExtension() = default;
    virtual int FillMultiLink(CMultiLinkRecord& record) = 0;
    virtual int ConvertLinkLength(CLinkLengthRecord& record) = 0;
    virtual int ParseEntryRules(CEntryTableRecord& record) = 0;
    virtual int FillLineAttributes(CLineAttrRecord& record) = 0;
    virtual int FillLineSegments(CLineSegmentRecord& record) = 0;
};

// Registered once by the map-set start-up; null: none. The extension must outlive its use.
void SetRecordExtension(IRecordExtension* extension);
IRecordExtension* GetRecordExtension();

// The base of the kind records: the decoder of the cursor's feature when it is of the kind.
class CRoutingKindRecord : public CAttrRecord {
public:
    // The cursor the record is bound to: the extension reads the feature through it.
    CFeatureCursor* Cursor() const { return m_cursor; }

protected:
    template <class Decoder>
    const Decoder* DecoderOf(uint8_t kind) const;
};

// The link head of kinds 17 and 18 and the link's length in metres (-1.0 until converted).
class CLinkLengthRecord final : public CRoutingKindRecord {
public:
    void Reset() override;
    int Load() override;
    // Kind 18 has the ends and id alone.
    void Fill(const CLinkEnds& linkEnds);
    void Fill(const CLinkRecordDecoder& decoder);

    CLinkEnds ends;
    uint8_t classCode = 0;
    uint16_t firstNode = 0;
    uint16_t secondNode = 0;
    uint8_t linkValue = 0;
    uint8_t extraPresent = 0;
    uint32_t longValue = 0;
    uint8_t shortValue[2] = {0, 0};
    double distance = -1.0;
};

// Kind 17: the link's detail halves, tail and trailing bytes, with its link head.
class CRoadLinkRecord final : public CRoutingKindRecord {
public:
    void Reset() override;
    int Load() override;
    void Fill(const CLinkRecordDecoder& decoder);
    void Bind(CFeatureCursor* cursor, const uint8_t* positionState) override;
    // The link head, loaded on demand.
    CLinkLengthRecord* GetLinkLength();

    CLinkDetailHalf halves[2] = {};
    CLinkTail tail;
    uint8_t selector = 0;
    uint8_t extraByte = 0;
    uint8_t trailing[CLinkRecordDecoder::kTrailingBytes] = {};
    uint8_t trailingPresent[CLinkRecordDecoder::kTrailingBytes] = {};

private:
    CLinkLengthRecord m_length;
};

// Kind 18: n sub-records, n - 1 inner points and, with an extension, n 64-byte link entries.
class CMultiLinkRecord final : public CRoutingKindRecord {
public:
    static constexpr uint32_t kLinkEntryBytes = 64;
    struct LinkEntry {
        uint8_t bytes[kLinkEntryBytes];
    };

    ~CMultiLinkRecord() override;
    void Reset() override;
    int Load() override;
    // The copies and, with an extension, its link entries; 0 when memory runs out or it fails.
    int Fill(const CMultiLinkRecordDecoder& decoder, IRecordExtension* extension);
    void Bind(CFeatureCursor* cursor, const uint8_t* positionState) override;
    CLinkLengthRecord* GetLinkLength();

    // The decoder's sub-records, as the extension reads them while it fills.
    const CMultiLinkRecordDecoder* Decoder() const { return m_decoder; }
    uint16_t subRecordCount = 0;
    GeoMapPoint* innerPoints = nullptr;   // subRecordCount - 1
    LinkEntry* linkEntries = nullptr;      // subRecordCount, only with an extension
    CLinkTail tail;

private:
    void FreeArrays();
    CLinkLengthRecord m_length;
    const CMultiLinkRecordDecoder* m_decoder = nullptr;
};

// Kind 19: the two directed values and their mode fields.
class CDirectedValueRecord final : public CRoutingKindRecord {
public:
    void Reset() override;
    int Load() override;
    void Fill(const CDirectedValueDecoder& decoder);

    float valueA = 0.0f;
    float valueB = 0.0f;
    int32_t id = -1;
    uint16_t word = 0;
    uint16_t firstNumber = 0xFFFF;
    uint16_t secondNumber = 0;
    uint8_t flag = 0;
    uint32_t firstClass = 0;
    uint32_t secondClass = 0;
    uint8_t directionMode = 0;
    uint8_t compact = 0;
};

// Kind 13, filled by the extension alone (the layout is the extension's).
class CLineAttrRecord final : public CRoutingKindRecord {
public:
    int Load() override;
};

// Kind 13: the line's segment items as the extension fills them.
class CLineSegmentRecord final : public CRoutingKindRecord {
public:
    ~CLineSegmentRecord() override;
    void Reset() override;
    int Load() override;
    // For the extension: an array of count items of itemBytes; 0 when memory runs out.
    int Allocate(uint16_t count, uint32_t itemBytes);

    uint8_t* items = nullptr;
    uint16_t count = 0;
};

// Kind 20: the wide entries (two leading bytes, 27 rule bytes referenced in the decoder), the
// split entries (first byte, rule bytes referenced) and the flag entries copied.
class CEntryTableRecord final : public CRoutingKindRecord {
public:
    struct WideEntry {
        uint8_t leading[2];
        const uint8_t* rules;   // 27 bytes inside the decoder
    };
    struct SplitEntry {
        uint8_t byte;           // bits 0-4 low, 5-7 high
        const uint8_t* rules;   // 27 bytes inside the decoder
    };
    static constexpr uint32_t kRuleBytes = 27;

    ~CEntryTableRecord() override;
    void Reset() override;
    int Load() override;
    int Fill(const CEntryTableDecoder& decoder);

    uint16_t wideCount = 0;
    uint16_t splitCount = 0;
    uint16_t flagCount = 0;
    WideEntry* wide = nullptr;
    SplitEntry* split = nullptr;
    CFlagEntry* flags = nullptr;

private:
    void FreeArrays();
};

// Kind 21: the 2-byte entries.
class CWordListRecord final : public CRoutingKindRecord {
public:
    ~CWordListRecord() override;
    void Reset() override;
    int Load() override;
    int Fill(const CWordListDecoder& decoder);

    uint8_t* entries = nullptr;   // count x 2 bytes
    uint16_t count = 0;
};

// Kind 23: the groups (group 0 first) with their entries, and the 4-bit lists.
class CGroupRecord final : public CRoutingKindRecord {
public:
    struct Group {
        uint8_t header[2] = {0, 0};
        uint16_t count = 0;
        CGroupEntry* entries = nullptr;
    };
    struct List {
        uint8_t byte = 0;
        uint16_t value = 0;
        uint16_t count = 0;
        uint8_t* values = nullptr;
    };

    ~CGroupRecord() override;
    void Reset() override;
    int Load() override;
    int Fill(const CGroupDecoder& decoder);

    Group* groups = nullptr;   // groupCount + 1
    uint16_t groupCount = 0;
    List* lists = nullptr;
    uint16_t listCount = 0;

private:
    void FreeArrays();
};

// Kind 24: the named values, each text its own copy (not terminated) with its length.
class CNamedValueRecord final : public CRoutingKindRecord {
public:
    ~CNamedValueRecord() override;
    void Reset() override;
    int Load() override;
    int Fill(const CNamedValueDecoder& decoder);

    CNamedValue* entries = nullptr;
    uint16_t count = 0;

private:
    void FreeArrays();
};

// The routing facet: valid for the kinds above; its kind records loaded one by one.
class CRoutingAttrRecord final : public CAttrRecord {
public:
    void Reset() override;
    int Load() override;
    void Bind(CFeatureCursor* cursor, const uint8_t* positionState) override;

    CDirectedValueRecord* GetDirectedValue() { return Part(m_directed); }
    CRoadLinkRecord* GetRoadLink() { return Part(m_roadLink); }
    CMultiLinkRecord* GetMultiLink() { return Part(m_multiLink); }
    CLineAttrRecord* GetLineAttr() { return Part(m_lineAttr); }
    CLineSegmentRecord* GetLineSegments() { return Part(m_lineSegments); }
    CEntryTableRecord* GetEntryTable() { return Part(m_entryTable); }
    CWordListRecord* GetWordList() { return Part(m_wordList); }
    CTextPanelRecord* GetTextPanel() { return Part(m_panel); }
    CGroupRecord* GetGroups() { return Part(m_groups); }
    CNamedValueRecord* GetNamedValues() { return Part(m_namedValues); }

private:
    template <class T>
    T* Part(T& record)
    {
        if (!IsValid()) {
            return nullptr;
        }
        if (!record.IsValid() && !record.Load()) {
            record.Reset();
        }
        return record.IsValid() ? &record : nullptr;
    }

    CDirectedValueRecord m_directed;
    CRoadLinkRecord m_roadLink;
    CMultiLinkRecord m_multiLink;
    CLineAttrRecord m_lineAttr;
    CLineSegmentRecord m_lineSegments;
    CEntryTableRecord m_entryTable;
    CWordListRecord m_wordList;
    CTextPanelRecord m_panel;
    CGroupRecord m_groups;
    CNamedValueRecord m_namedValues;
};
