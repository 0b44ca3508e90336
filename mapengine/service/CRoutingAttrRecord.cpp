#include "CRoutingAttrRecord.h"

#include "CFeatureCursor.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

std::atomic<IRecordExtension*> g_extension{nullptr};

template <class T>
T* CopyArray(const T* from, uint32_t count)
{
    if (from == nullptr || count == 0) {
        return nullptr;
    }
    T* copy = new (std::nothrow) T[count];
    if (copy != nullptr) {
        std::memcpy(copy, from, sizeof(T) * count);
    }
    return copy;
}

}  // namespace

void SetRecordExtension(IRecordExtension* extension)
{
    g_extension.store(extension);
}

IRecordExtension* GetRecordExtension()
{
    return g_extension.load();
}

template <class Decoder>
const Decoder* CRoutingKindRecord::DecoderOf(uint8_t kind) const
{
    if (!IsPositioned() || m_cursor->GetGeometry() == nullptr) {
        return nullptr;
    }
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    if (attr == nullptr || attr->RecordKind() != kind) {
        return nullptr;
    }
    return dynamic_cast<const Decoder*>(m_cursor->DecodedFeature());
}

// ---- Link head ----

void CLinkLengthRecord::Reset()
{
    CAttrRecord::Reset();
    ends = CLinkEnds{};
    classCode = 0;
    firstNode = 0;
    secondNode = 0;
    linkValue = 0;
    extraPresent = 0;
    longValue = 0;
    shortValue[0] = shortValue[1] = 0;
    distance = -1.0;
}

void CLinkLengthRecord::Fill(const CLinkEnds& linkEnds)
{
    Reset();
    ends = linkEnds;
}

void CLinkLengthRecord::Fill(const CLinkRecordDecoder& decoder)
{
    Fill(decoder.ends);
    classCode = decoder.classCode;
    firstNode = decoder.firstNode;
    secondNode = decoder.secondNode;
    linkValue = decoder.linkValue;
    extraPresent = decoder.extraPresent;
    longValue = decoder.longValue;
    shortValue[0] = static_cast<uint8_t>(decoder.shortValue);
    shortValue[1] = static_cast<uint8_t>(decoder.shortValue >> 8);
}

int CLinkLengthRecord::Load()
{
    Reset();
    if (const auto* link = DecoderOf<CLinkRecordDecoder>(CLinkRecordDecoder::kKind)) {
        Fill(*link);
    } else if (const auto* multi = DecoderOf<CMultiLinkRecordDecoder>(CMultiLinkRecordDecoder::kKind)) {
        Fill(multi->ends);
    } else {
        return 0;
    }
    IRecordExtension* extension = GetRecordExtension();
    if (extension != nullptr && !extension->ConvertLinkLength(*this)) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

// ---- Kind 17 ----

void CRoadLinkRecord::Bind(CFeatureCursor* cursor, const uint8_t* positionState)
{
    CAttrRecord::Bind(cursor, positionState);
    m_length.Bind(cursor, positionState);
}

void CRoadLinkRecord::Reset()
{
    CAttrRecord::Reset();
    m_length.Reset();
    std::memset(halves, 0, sizeof halves);
    tail = CLinkTail{};
    selector = 0;
    extraByte = 0;
    std::memset(trailing, 0, sizeof trailing);
    std::memset(trailingPresent, 0, sizeof trailingPresent);
}

void CRoadLinkRecord::Fill(const CLinkRecordDecoder& decoder)
{
    std::memcpy(halves, decoder.halves, sizeof halves);
    tail = decoder.tail;
    selector = decoder.selector;
    extraByte = decoder.extraByte;
    std::memcpy(trailing, decoder.trailing, sizeof trailing);
    std::memcpy(trailingPresent, decoder.trailingPresent, sizeof trailingPresent);
}

int CRoadLinkRecord::Load()
{
    Reset();
    const auto* link = DecoderOf<CLinkRecordDecoder>(CLinkRecordDecoder::kKind);
    if (link == nullptr) {
        return 0;
    }
    Fill(*link);
    SetValid();
    return 1;
}

CLinkLengthRecord* CRoadLinkRecord::GetLinkLength()
{
    if (!IsValid()) {
        return nullptr;
    }
    if (!m_length.IsValid() && !m_length.Load()) {
        m_length.Reset();
    }
    return m_length.IsValid() ? &m_length : nullptr;
}

// ---- Kind 18 ----

CMultiLinkRecord::~CMultiLinkRecord()
{
    FreeArrays();
}

void CMultiLinkRecord::FreeArrays()
{
    delete[] innerPoints;
    innerPoints = nullptr;
    delete[] linkEntries;
    linkEntries = nullptr;
    subRecordCount = 0;
}

void CMultiLinkRecord::Bind(CFeatureCursor* cursor, const uint8_t* positionState)
{
    CAttrRecord::Bind(cursor, positionState);
    m_length.Bind(cursor, positionState);
}

void CMultiLinkRecord::Reset()
{
    CAttrRecord::Reset();
    m_length.Reset();
    FreeArrays();
    tail = CLinkTail{};
    m_decoder = nullptr;
}

int CMultiLinkRecord::Fill(const CMultiLinkRecordDecoder& decoder, IRecordExtension* extension)
{
    FreeArrays();
    m_decoder = &decoder;
    const uint16_t n = decoder.subRecordCount;
    tail = decoder.tail;
    // The inner points are the chain's: a chain that holds fewer (a failed allocation) gives none.
    if (n > 1 && decoder.innerPoints != nullptr && decoder.entryCount >= n) {
        innerPoints = CopyArray(decoder.innerPoints, n - 1u);
        if (innerPoints == nullptr) {
            return 0;
        }
    }
    subRecordCount = n;
    if (extension != nullptr && n > 0) {
        linkEntries = new (std::nothrow) LinkEntry[n]();
        if (linkEntries == nullptr || !extension->FillMultiLink(*this)) {
            FreeArrays();
            return 0;
        }
    }
    return 1;
}

int CMultiLinkRecord::Load()
{
    Reset();
    const auto* multi = DecoderOf<CMultiLinkRecordDecoder>(CMultiLinkRecordDecoder::kKind);
    if (multi == nullptr || !Fill(*multi, GetRecordExtension())) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

CLinkLengthRecord* CMultiLinkRecord::GetLinkLength()
{
    if (!IsValid()) {
        return nullptr;
    }
    if (!m_length.IsValid() && !m_length.Load()) {
        m_length.Reset();
    }
    return m_length.IsValid() ? &m_length : nullptr;
}

// ---- Kind 19 ----

void CDirectedValueRecord::Reset()
{
    CAttrRecord::Reset();
    valueA = valueB = 0.0f;
    id = -1;
    word = 0;
    firstNumber = 0xFFFF;
    secondNumber = 0;
    flag = 0;
    firstClass = secondClass = 0;
    directionMode = 0;
    compact = 0;
}

void CDirectedValueRecord::Fill(const CDirectedValueDecoder& d)
{
    valueA = d.valueA;
    valueB = d.valueB;
    id = d.id;
    word = d.word;
    firstNumber = d.firstNumber;
    secondNumber = d.secondNumber;
    flag = d.flag;
    firstClass = d.firstClass;
    secondClass = d.secondClass;
    directionMode = d.directionMode;
    compact = d.compact;
}

int CDirectedValueRecord::Load()
{
    Reset();
    const auto* d = DecoderOf<CDirectedValueDecoder>(CDirectedValueDecoder::kKind);
    if (d == nullptr) {
        return 0;
    }
    Fill(*d);
    SetValid();
    return 1;
}

// ---- Kind 13 ----

int CLineAttrRecord::Load()
{
    // Nothing of its own to clear: the extension's fill is all it holds.
    IRecordExtension* extension = GetRecordExtension();
    if (extension == nullptr || DecoderOf<CRecordDecoder>(CFeatureAttrRecord::kLineKind) == nullptr ||
        !extension->FillLineAttributes(*this)) {
        return 0;
    }
    SetValid();
    return 1;
}

CLineSegmentRecord::~CLineSegmentRecord()
{
    delete[] items;
}

void CLineSegmentRecord::Reset()
{
    CAttrRecord::Reset();
    delete[] items;
    items = nullptr;
    count = 0;
}

int CLineSegmentRecord::Allocate(uint16_t itemCount, uint32_t itemBytes)
{
    delete[] items;
    items = nullptr;
    count = 0;
    const size_t bytes = static_cast<size_t>(itemCount) * itemBytes;
    if (bytes == 0) {
        return 1;
    }
    items = new (std::nothrow) uint8_t[bytes]();
    if (items == nullptr) {
        return 0;
    }
    count = itemCount;
    return 1;
}

int CLineSegmentRecord::Load()
{
    Reset();
    IRecordExtension* extension = GetRecordExtension();
    if (extension == nullptr || DecoderOf<CRecordDecoder>(CFeatureAttrRecord::kLineKind) == nullptr ||
        !extension->FillLineSegments(*this)) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

// ---- Kind 20 ----

CEntryTableRecord::~CEntryTableRecord()
{
    FreeArrays();
}

void CEntryTableRecord::FreeArrays()
{
    delete[] wide;
    wide = nullptr;
    delete[] split;
    split = nullptr;
    delete[] flags;
    flags = nullptr;
    wideCount = splitCount = flagCount = 0;
}

void CEntryTableRecord::Reset()
{
    CAttrRecord::Reset();
    FreeArrays();
}

int CEntryTableRecord::Fill(const CEntryTableDecoder& d)
{
    FreeArrays();
    // A table whose allocation failed in the decoder is null with its count kept: empty here.
    const uint16_t wideN = d.wideEntries != nullptr ? d.wideCount : 0;
    const uint16_t splitN = d.splitEntries != nullptr ? d.splitCount : 0;
    const uint16_t flagN = d.flagEntries != nullptr ? d.flagCount : 0;
    if (wideN > 0) {
        wide = new (std::nothrow) WideEntry[wideN];
        if (wide == nullptr) {
            return 0;
        }
        for (uint16_t i = 0; i < wideN; ++i) {
            const uint8_t* entry = d.wideEntries + static_cast<size_t>(i) * CEntryTableDecoder::kWideBytes;
            wide[i] = WideEntry{{entry[0], entry[1]}, entry + 2};
        }
        wideCount = wideN;
    }
    if (splitN > 0) {
        split = new (std::nothrow) SplitEntry[splitN];
        if (split == nullptr) {
            return 0;
        }
        for (uint16_t i = 0; i < splitN; ++i) {
            const CSplitEntry& e = d.splitEntries[i];
            split[i] = SplitEntry{static_cast<uint8_t>((e.low & 0x1F) | e.high << 5), e.bytes};
        }
        splitCount = splitN;
    }
    if (flagN > 0) {
        flags = CopyArray(d.flagEntries, flagN);
        if (flags == nullptr) {
            return 0;
        }
        flagCount = flagN;
    }
    return 1;
}

int CEntryTableRecord::Load()
{
    Reset();
    const auto* d = DecoderOf<CEntryTableDecoder>(CEntryTableDecoder::kKind);
    if (d == nullptr || !Fill(*d)) {
        Reset();
        return 0;
    }
    IRecordExtension* extension = GetRecordExtension();
    if (extension != nullptr && !extension->ParseEntryRules(*this)) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

// ---- Kind 21 ----

CWordListRecord::~CWordListRecord()
{
    delete[] entries;
}

void CWordListRecord::Reset()
{
    CAttrRecord::Reset();
    delete[] entries;
    entries = nullptr;
    count = 0;
}

int CWordListRecord::Fill(const CWordListDecoder& d)
{
    delete[] entries;
    entries = nullptr;
    count = 0;
    // The count stays 16-bit: cut to a byte it would drop every entry past 255.
    if (d.entries != nullptr && d.entryCount > 0) {
        entries = CopyArray(d.entries, 2u * d.entryCount);
        if (entries == nullptr) {
            return 0;
        }
        count = d.entryCount;
    }
    return 1;
}

int CWordListRecord::Load()
{
    Reset();
    const auto* d = DecoderOf<CWordListDecoder>(CWordListDecoder::kKind);
    if (d == nullptr || !Fill(*d)) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

// ---- Kind 23 ----

CGroupRecord::~CGroupRecord()
{
    FreeArrays();
}

void CGroupRecord::FreeArrays()
{
    for (uint16_t i = 0; groups != nullptr && i <= groupCount; ++i) {
        delete[] groups[i].entries;
    }
    delete[] groups;
    groups = nullptr;
    groupCount = 0;
    for (uint16_t i = 0; lists != nullptr && i < listCount; ++i) {
        delete[] lists[i].values;
    }
    delete[] lists;
    lists = nullptr;
    listCount = 0;
}

void CGroupRecord::Reset()
{
    CAttrRecord::Reset();
    FreeArrays();
}

int CGroupRecord::Fill(const CGroupDecoder& d)
{
    FreeArrays();
    if (d.groups != nullptr) {
        groups = new (std::nothrow) Group[d.groupCount + 1u];
        if (groups == nullptr) {
            return 0;
        }
        groupCount = d.groupCount;
        for (uint32_t i = 0; i <= d.groupCount; ++i) {
            const CEntryGroup& from = d.groups[i];
            Group& to = groups[i];
            to.header[0] = from.header[0];
            to.header[1] = from.header[1];
            if (from.entries != nullptr && from.count > 0) {
                to.entries = CopyArray(from.entries, from.count);
                if (to.entries == nullptr) {
                    return 0;
                }
                to.count = from.count;
            }
        }
    }
    if (d.lists != nullptr && d.listCount > 0) {
        lists = new (std::nothrow) List[d.listCount];
        if (lists == nullptr) {
            return 0;
        }
        listCount = d.listCount;
        for (uint16_t i = 0; i < d.listCount; ++i) {
            const CNibbleList& from = d.lists[i];
            List& to = lists[i];
            to.byte = from.byte;
            to.value = from.value;
            if (from.values != nullptr && from.count > 0) {
                to.values = CopyArray(from.values, from.count);
                if (to.values == nullptr) {
                    return 0;
                }
                to.count = from.count;
            }
        }
    }
    return 1;
}

int CGroupRecord::Load()
{
    Reset();
    const auto* d = DecoderOf<CGroupDecoder>(CGroupDecoder::kKind);
    if (d == nullptr || !Fill(*d)) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

// ---- Kind 24 ----

CNamedValueRecord::~CNamedValueRecord()
{
    FreeArrays();
}

void CNamedValueRecord::FreeArrays()
{
    for (uint16_t i = 0; entries != nullptr && i < count; ++i) {
        delete[] entries[i].text;
    }
    delete[] entries;
    entries = nullptr;
    count = 0;
}

void CNamedValueRecord::Reset()
{
    CAttrRecord::Reset();
    FreeArrays();
}

int CNamedValueRecord::Fill(const CNamedValueDecoder& d)
{
    FreeArrays();
    if (d.entries == nullptr || d.entryCount == 0) {
        return 1;
    }
    entries = new (std::nothrow) CNamedValue[d.entryCount]();
    if (entries == nullptr) {
        return 0;
    }
    count = d.entryCount;
    for (uint16_t i = 0; i < d.entryCount; ++i) {
        const CNamedValue& from = d.entries[i];
        CNamedValue& to = entries[i];
        to.value = from.value;
        to.byte = from.byte;
        to.word = from.word;
        if (from.text != nullptr && from.textLength > 0) {
            to.text = CopyArray(from.text, from.textLength);
            if (to.text == nullptr) {
                return 0;
            }
            to.textLength = from.textLength;
        }
    }
    return 1;
}

int CNamedValueRecord::Load()
{
    Reset();
    const auto* d = DecoderOf<CNamedValueDecoder>(CNamedValueDecoder::kKind);
    if (d == nullptr || !Fill(*d)) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

// ---- The routing facet ----

void CRoutingAttrRecord::Bind(CFeatureCursor* cursor, const uint8_t* positionState)
{
    CAttrRecord::Bind(cursor, positionState);
    CAttrRecord* parts[] = {&m_directed, &m_roadLink, &m_multiLink, &m_lineAttr, &m_lineSegments,
                            &m_entryTable, &m_wordList, &m_panel, &m_groups, &m_namedValues};
    for (CAttrRecord* part : parts) {
        part->Bind(cursor, positionState);
    }
}

void CRoutingAttrRecord::Reset()
{
    CAttrRecord* parts[] = {&m_directed, &m_roadLink, &m_multiLink, &m_lineAttr, &m_lineSegments,
                            &m_entryTable, &m_wordList, &m_panel, &m_groups, &m_namedValues};
    for (CAttrRecord* part : parts) {
        part->Reset();
    }
    CAttrRecord::Reset();
}

int CRoutingAttrRecord::Load()
{
    Reset();
    if (!IsPositioned() || m_cursor->GetGeometry() == nullptr) {
        return 0;
    }
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    if (attr == nullptr) {
        return 0;
    }
    const uint8_t kind = attr->RecordKind();
    if (kind != CFeatureAttrRecord::kLineKind && (kind < CLinkRecordDecoder::kKind || kind > CNamedValueDecoder::kKind)) {
        return 0;
    }
    SetValid();
    return 1;
}
