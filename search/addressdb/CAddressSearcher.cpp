#include "CAddressSearcher.h"

#include "CAddressSearcherRanges.h"
#include "CDbSearchCursor.h"
#include "CDbTableSet.h"
#include "CNameGroupTable.h"
#include "CPlaceIndexTable.h"
#include "EngResultCodes.h"
#include "MainLayRecord.h"

#include <cstring>
#include <new>

namespace {

constexpr int32_t kNone = -1;
constexpr int kRangeText = kSearcherRangeText;
constexpr int kRangeSameName = kSearcherRangeSameName;
constexpr int kRangeFullName = kSearcherRangeFullName;
constexpr int kRangeZip = kSearcherRangeZip;

void CopyName(char* out, const char* text)
{
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kDbNameChars);
    if (n != 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

void CAddressSearcher::Create(CAddressSearcher** out, IAddressSearchMap& map)
{
    if (out == nullptr) {
        return;
    }
    *out = new (std::nothrow) CAddressSearcher();
    if (*out != nullptr) {
        (*out)->Open(map);
    }
}

void CAddressSearcher::Destroy(CAddressSearcher** handle)
{
    if (handle == nullptr || *handle == nullptr) {
        return;
    }
    delete *handle;
    *handle = nullptr;
}

CAddressSearcher::~CAddressSearcher() = default;

void CAddressSearcher::Open(IAddressSearchMap& map)
{
    m_map = &map;
    uint16_t firstIndex = IAddressSearchMap::kNoLayer;
    uint16_t offset = 0;
    if (!map.GetLayerDescriptor(&firstIndex, &offset) || firstIndex == IAddressSearchMap::kNoLayer) {
        return;
    }
    const auto layer = static_cast<uint16_t>(firstIndex + offset);
    IAddressSearchMap::LayerRecord record;
    if (layer == IAddressSearchMap::kNoLayer || !map.GetLayerRecord(layer, &record) || !record.hasAddressData) {
        return;
    }
    m_table = map.GetTable(record.tableIndex);
    m_nameParts = record.nameParts;
    if (m_table == nullptr) {
        // An address layer whose table the session does not hold: nothing to search.
        return;
    }
    // The code table is the table-set table of the street table's name group.
    m_codeTable = m_table->GetTableSetTable();
    if (m_codeTable == nullptr) {
        m_codeTable = map.GetCodeTable();
    }
    m_ranges.reset(new (std::nothrow) Ranges(*m_table));
    if (m_ranges == nullptr) {
        return;
    }
    m_codePage = CDbCollationCodePage(m_table->GetKeyCollation(-1));
    m_comparator.SetCodePage(&m_codePage);
    CDbPlaceTableCursor* places = m_table->PlaceCursor();
    m_cityOpen = places != nullptr && places->IsValid();
    m_cityStateOrder = m_table->GetZipSortOrder() == 2;
    if (m_cityOpen) {
        MainLayRecord* reader = m_table->Reader();
        m_cities.reset(new (std::nothrow)
                           CCityNameIndex(*this, places, reader != nullptr ? reader->PlaceTable() : nullptr));
        m_names.reset(new (std::nothrow) CAddressNameIterator(*this));
    }
    if (MainLayRecord* reader = m_table->Reader(); reader != nullptr && reader->ZipTable() != nullptr) {
        m_zipPlaces.reset(new (std::nothrow) CZipPlaceIterator(*reader->ZipTable()));
    }
    for (CStreetRecordCache* cache : {&m_first, &m_current, &m_previous, &m_spare}) {
        cache->Bind(m_table);
    }
    m_open = true;
}

int32_t CAddressSearcher::EndRecord() const
{
    return m_table != nullptr ? static_cast<int32_t>(m_table->GetRecordCount()) : 0;
}

bool CAddressSearcher::HasPlaceTerminator() const
{
    MainLayRecord* reader = m_open ? m_table->Reader() : nullptr;
    return reader != nullptr && reader->PlaceTable() != nullptr && reader->PlaceTable()->HasTerminator();
}

bool CAddressSearcher::SameText(const char* a, const char* b) const
{
    return Collation().Compare(a != nullptr ? a : "", b != nullptr ? b : "", true) == 0;
}

void CAddressSearcher::ResetNameSearch(uint32_t flags)
{
    m_firstRecord = m_currentRecord = m_lastRecord = -1;
    m_steps = 0;
    m_searchFlags = flags;
    m_searched = CStreetNameParts{};
    m_foundByBase = m_foundByFull = m_partsGiven = false;
}

int CAddressSearcher::SplitName(const char* text, CStreetNameParts* parts) const
{
    if (parts == nullptr) {
        return 0;
    }
    return SplitTypedStreetName(m_nameParts, Collation(), text, parts);
}

bool CAddressSearcher::ReadStreetNameParts(int32_t record, CStreetNameParts* parts, char* display)
{
    CSearchSource source;
    char name[kDbNameBuffer] = {};
    if (!m_open || record < 1 || !m_table->RecordToFeature(static_cast<uint32_t>(record), &source) ||
        !m_table->ReadFieldText(source.nameId, name, sizeof name, 0)) {
        return false;
    }
    CStreetNameParts local;
    SplitNameMarkup(name, parts != nullptr ? parts : &local, display);
    return true;
}

int32_t CAddressSearcher::FindStreets(const char* text, uint32_t flags)
{
    if (!m_open) {
        return kNone;
    }
    const int32_t end = EndRecord();
    if (IsEmpty(text)) {
        return m_ranges->name.SetRange(1, end, kRangeText, nullptr) ? 1 : kNone;
    }
    ResetNameSearch(flags);
    if ((flags & kFindByParts) == 0) {
        return m_ranges->name.SetRange(1, end, kRangeText, text) ? m_ranges->name.First() : kNone;
    }
    if (m_nameParts == nullptr) {
        return kNone;
    }
    SplitName(text, &m_searched);
    int match = 0;
    if ((flags & kFindBaseName) != 0) {
        int32_t start = 1;
        const char* rangeText = m_searched.base;
        if (m_searched.type[0] != '\0') {
            if (!m_table->FindString(text, &match, -1)) {
                return kNone;
            }
            start = static_cast<int32_t>(m_table->CurrentKey().record);
            CStreetNameParts found;
            if (!ReadStreetNameParts(start, &found, m_display) || !SameText(found.base, m_searched.base)) {
                return kNone;
            }
            rangeText = nullptr;
        }
        if (!m_ranges->name.SetRange(start, end, kRangeSameName, rangeText)) {
            return kNone;
        }
        m_foundByBase = true;
        return m_ranges->name.First();
    }
    if (!m_table->FindString(text, &match, -1)) {
        return kNone;
    }
    const auto record = static_cast<int32_t>(m_table->CurrentKey().record);
    char stored[kDbNameBuffer] = {};
    char joined[kDbNameBuffer] = {};
    if (ReadStreetRecord(record, stored, nullptr) != kEngDone) {
        return kNone;
    }
    JoinNameParts(m_searched, joined);
    if (!SameText(stored, joined) || !m_ranges->name.SetRange(record, end, kRangeFullName, nullptr)) {
        return kNone;
    }
    m_foundByFull = true;
    return m_ranges->name.First();
}

int32_t CAddressSearcher::FindStreetsByParts(const CStreetNameParts& parts, uint32_t flags)
{
    if (!m_open) {
        return kNone;
    }
    m_searched = parts;
    m_partsGiven = true;
    m_searchFlags = flags;
    m_foundByBase = m_foundByFull = false;
    constexpr uint32_t kAllExact = kStreetExactBase | kStreetExactType | kStreetExactPrefix | kStreetExactSuffix;
    if ((flags & kAllExact) == kAllExact) {
        char joined[kDbNameBuffer] = {};
        JoinNameParts(parts, joined);
        return FindStreets(joined, kFindByParts);
    }
    CStreetNameParts rangeParts;
    CopyName(rangeParts.base, parts.base);
    if ((flags & kStreetExactBase) != 0) {
        CopyName(rangeParts.type, parts.type);
        if ((flags & kStreetExactType) != 0) {
            CopyName(rangeParts.prefix, parts.prefix);
        }
    }
    char text[kDbNameBuffer] = {};
    JoinNameParts(rangeParts, text);
    if (!m_ranges->name.SetRange(1, EndRecord(), kRangeText, text)) {
        return kNone;
    }
    if ((flags & kStreetExactBase) != 0) {
        if (!m_first.SetRecord(m_ranges->name.First(), CStreetRecordCache::kParts) ||
            !SameText(m_first.GetNameParts().base, parts.base)) {
            return kNone;
        }
    }
    return m_ranges->name.First();
}

int32_t CAddressSearcher::CountNameRange(const char* text, bool sameName)
{
    if (!m_open) {
        return 0;
    }
    CKeyRangeCursor range = sameName ? m_ranges->sameName : m_ranges->name;
    if (!SameText(range.Text(), text)) {
        range.SetRange(1, EndRecord(), sameName ? kRangeSameName : kRangeText, text);
    }
    return range.First() == kNone ? 0 : range.Last() - range.First() + 1;
}

uint32_t CAddressSearcher::FindStreetRecord(const char* street, const char* city, const char* state,
                                            const char* settlement, CStreetRecordValues* out)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    CAddressNameComparator comparator(*m_table, Collation(), m_nameParts, street);
    const CAddressNameKey key{street, city, state, settlement};
    int code = kBoundNothing;
    int32_t found = kNone;
    if (CAddressNameComparator::IsEmptyKey(key) || !LowerBound(key, 1, EndRecord(), comparator, &code, &found) ||
        found > EndRecord() || ReadStreetRecord(found, nullptr, out) != kEngDone) {
        return kEngFailed;
    }
    if (code == kBoundExact) {
        return kEngDone;
    }
    return code == kBoundNearest ? 2u : static_cast<uint32_t>(kEngFailed);
}

uint32_t CAddressSearcher::ReadStreetRecord(int32_t record, char* name, CStreetRecordValues* values)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    CStreetRecordCache* cache = &m_current;
    if (m_current.Record() != record || !m_current.Has(CStreetRecordCache::kRecord)) {
        cache = &m_spare;
        if (!m_spare.SetRecord(record, CStreetRecordCache::kRecord)) {
            return kEngNoMatch;
        }
    }
    if (name != nullptr) {
        CopyName(name, cache->GetNameText());
    }
    if (values != nullptr) {
        *values = cache->GetValues();
    }
    return cache->Failed() ? kEngNoMatch : kEngDone;
}

const char* CAddressSearcher::GetNameText(uint32_t nameId)
{
    if (!m_open || !m_table->ReadFieldText(nameId, m_nameText, sizeof m_nameText, 0)) {
        return nullptr;
    }
    return m_nameText;
}

uint32_t CAddressSearcher::GetSegmentAddress(int32_t record, CSegmentAddress* out)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    CRecordDetail detail;
    detail.force = true;   // a record without numbers still has its places
    if (out == nullptr || record < 1 || record > EndRecord() ||
        !m_table->ReadRecordDetail(static_cast<uint32_t>(record), &detail, nullptr)) {
        return kEngNoMatch;
    }
    *out = CSegmentAddress{};
    out->hasNumbers = detail.hasSecondSide != 0 ? 1 : 0;
    for (int s = 0; s < 2; ++s) {
        const CAddressSideInfo& from = detail.sides[s];
        CSegmentAddress::Side& side = out->sides[s];
        CopyName(side.from, from.Get(CAddressSideInfo::kFirst));
        CopyName(side.to, from.Get(CAddressSideInfo::kSecond));
        CopyName(side.city, from.Get(CAddressSideInfo::kCity));
        CopyName(side.zip, from.Get(CAddressSideInfo::kZip));
        CopyName(side.state, from.Get(CAddressSideInfo::kState));
        CopyName(side.settlement, from.Get(CAddressSideInfo::kSettlement));
        side.parity = from.Parity();
    }
    BlankMetroAreaSettlements(*out, m_comparator);
    return kEngDone;
}

uint32_t CAddressSearcher::GetAddressParts(int32_t zipRecord, char* state, char* city, char* settlement, char* zip,
                                           CPlaceNameList* cityAlternates, CPlaceNameList* settlementAlternates)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    m_zipRecord.Clear();
    if (zipRecord < 1 || !m_table->ReadZipCityRecord(static_cast<uint32_t>(zipRecord), m_zipRecord)) {
        return kEngNoMatch;
    }
    ::GetAddressParts(m_zipRecord, state, city, settlement, zip, cityAlternates, settlementAlternates);
    return kEngDone;
}

uint32_t CAddressSearcher::GetFeatureRefs(int32_t record, CDbRowItem* out, uint32_t room, uint32_t* count)
{
    if (count != nullptr) {
        *count = 0;
    }
    if (!m_open) {
        return kEngInvalidArgument;
    }
    CSearchSource source;
    if (record < 1 || !m_table->RecordToFeature(static_cast<uint32_t>(record), &source)) {
        return kEngFailed;
    }
    source.LoadFeatureRefs();
    // The count the record states is outside input: no more than were expanded.
    if (source.references.size() > source.referenceCount) {
        source.references.resize(source.referenceCount);
    }
    return DeliverFeatureRefs(source.references, out, room, count);
}

uint16_t CAddressSearcher::FeatureLayerOf(uint16_t column) const
{
    const MainLayRecord* reader = m_table != nullptr ? m_table->Reader() : nullptr;
    const CNameGroupTable* group = reader != nullptr ? reader->NameGroup() : nullptr;
    if (group == nullptr || group->MemberCount() == 0) {
        return column;
    }
    if (group->MemberCount() == 1) {
        return group->MemberLayer(0);
    }
    for (uint16_t m = 0; m < group->MemberCount(); ++m) {
        if (group->MemberColumn(m) == column) {
            return group->MemberLayer(m);
        }
    }
    return IAddressSearchMap::kNoLayer;
}

uint32_t CAddressSearcher::StartZipRange(const char* text)
{
    if (!m_open || m_zipPlaces == nullptr) {
        return kEngFailed;
    }
    const auto count = static_cast<int32_t>(m_table->GetZipRecordCount());
    CKeyRangeCursor& range = m_ranges->zip;
    if (count < 1 || !range.SetRange(1, count, kRangeZip, text)) {
        return kEngFailed;
    }
    return m_zipPlaces->Start(range.First(), range.Last()) == kEngDone ? kEngDone : kEngFailed;
}

uint32_t CAddressSearcher::NextZipPlace(CSearcherZipPlace* out, bool ignoreZip, bool ignoreSettlement)
{
    if (!m_open || m_zipPlaces == nullptr) {
        return kEngFailed;
    }
    CZipPlace place;
    const uint32_t code = m_zipPlaces->Next(&place, ignoreZip, ignoreSettlement);
    if (code == kEngDone && out != nullptr) {
        *out = CSearcherZipPlace{place.record, place.city, place.settlement, place.state, place.zip};
    }
    return code;
}

uint32_t CAddressSearcher::SetZipPlace(int32_t zipRecord)
{
    if (!m_open || m_zipPlaces == nullptr) {
        return kEngFailed;
    }
    return m_zipPlaces->SetPlace(zipRecord);
}

uint32_t CAddressSearcher::GetCodeText(uint32_t code, char* out)
{
    if (out != nullptr) {
        out[0] = '\0';
    }
    if (!m_open || m_codeTable == nullptr || m_codeTable->table == nullptr || out == nullptr) {
        return kEngInvalidArgument;
    }
    const int32_t position = m_codeTable->Seek(code);
    // One byte more than the output holds, so that a full-room text shows as one to cut.
    char text[kCodeTextRoom + 1] = {};
    if (position == CDbTextTableHandle::kNoText || position == 0 ||
        m_codeTable->GetText(position, text, sizeof text) == 0) {
        return kEngEndOfSequence;
    }
    CopyCodeText(text, out);
    return kEngDone;
}

uint32_t CAddressSearcher::GetCodeTableWidth() const
{
    return m_open && m_codeTable != nullptr && m_codeTable->table != nullptr ? m_codeTable->GetAttributeA()
                                                                             : kDefaultCodeWidth;
}

uint32_t CAddressSearcher::GetCodeTableLevel() const
{
    return m_open && m_codeTable != nullptr && m_codeTable->table != nullptr ? m_codeTable->GetAttributeB()
                                                                             : kDefaultCodeLevel;
}

void CAddressSearcher::SetCurrentRecord(int32_t record)
{
    m_currentRecord = record;
    m_current.SetRecord(record, CStreetRecordCache::kRecord);
}

void CAddressSearcher::SetPartsMode(const CStreetNameParts& parts, uint32_t flags)
{
    CStreetNameParts copy;
    CopyName(copy.prefix, parts.prefix);
    CopyName(copy.suffix, parts.suffix);
    CopyName(copy.type, parts.type);
    CopyName(copy.base, parts.base);
    m_searched = copy;
    m_partsGiven = true;
    m_searchFlags = flags;
}

void CAddressSearcher::ClearPartsMode()
{
    m_partsGiven = false;
    m_foundByBase = m_foundByFull = false;
}

bool CAddressSearcher::MatchNameParts(const char* name, int* exact)
{
    if (!m_open) {
        return false;
    }
    char stored[kDbNameBuffer] = {};
    if (name == nullptr) {
        CSearchSource source;
        const int32_t record = m_current.Record();
        if (record < 1 || !m_table->RecordToFeature(static_cast<uint32_t>(record), &source) ||
            !m_table->ReadFieldText(source.nameId, stored, sizeof stored, 0)) {
            return false;
        }
        name = stored;
    }
    return MatchStreetNameParts(name, m_searched, m_partsGiven, m_searchFlags, Collation(), exact);
}
