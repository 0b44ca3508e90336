#include "CDbSearchCursor.h"

#include "CDbTableSet.h"
#include "CEngLayerRecord.h"
#include "CNameGroupTable.h"
#include "CPlaceGroupDatabase.h"
#include "CPlaceIndexTable.h"
#include "CTextRecord.h"
#include "ExternalDBase.h"
#include "ZipCityTbl.h"

#include <cstring>
#include <new>

// ---- Reader cursor ----

CDbReaderCursor::CDbReaderCursor() : m_text(new (std::nothrow) CTextRecord()) {}

CDbReaderCursor::~CDbReaderCursor() = default;

bool CDbReaderCursor::IsValid() const
{
    if (m_reader == nullptr) {
        return false;
    }
    if (CDbTable* table = m_reader->Table(); table != nullptr) {
        // The description loads on first use; before that the table has no fields.
        return table->EnsureLoaded() != 0 && table->Description() != nullptr && !table->Description()->fields.empty();
    }
    return m_reader->PrimaryCursor() != nullptr;
}

bool CDbReaderCursor::Moved(bool ok, int32_t key)
{
    if (ok) {
        uint32_t record = 0;
        uint32_t index = 0;
        if (m_reader->GetPosition(&record, &index)) {
            m_position = CDbKeyPosition{record, index};
            if (m_text != nullptr) {
                m_text->Reset();
            }
            m_textValid = 0;
            m_key = key;
        } else {
            ok = false;
        }
    }
    m_reader->ClearFound();
    return ok;
}

bool CDbReaderCursor::GotoKey(const CDbKeyPosition& position, int32_t key)
{
    return m_reader != nullptr && Moved(m_reader->SetPosition(position, Field(key)), key);
}

bool CDbReaderCursor::FindString(const char* text, int* match, int32_t key)
{
    int status = 0;
    if (m_reader == nullptr || text == nullptr) {
        return false;
    }
    const bool ok = Moved(m_reader->FindName(text, &status, Field(key)), key);
    if (ok && match != nullptr) {
        *match = status;
    }
    return ok;
}

bool CDbReaderCursor::First(int32_t key)
{
    return m_reader != nullptr && Moved(m_reader->First(Field(key)), key);
}

bool CDbReaderCursor::Last(int32_t key)
{
    return m_reader != nullptr && Moved(m_reader->Last(Field(key)), key);
}

bool CDbReaderCursor::Next()
{
    if (m_reader == nullptr) {
        return false;
    }
    const bool ok = m_reader->SetPosition(m_position, Field(m_key)) && m_reader->Next();
    return Moved(ok, m_key);
}

bool CDbReaderCursor::Prev()
{
    if (m_reader == nullptr) {
        return false;
    }
    const bool ok = m_reader->SetPosition(m_position, Field(m_key)) && m_reader->Prev();
    return Moved(ok, m_key);
}

void CDbReaderCursor::Attach(MainLayRecord* reader)
{
    m_reader = reader;
    if (m_text != nullptr) {
        m_text->Reset();
    }
    m_key = -1;
    m_textValid = 0;
    m_position = CDbKeyPosition{};
    if (m_reader != nullptr) {
        m_reader->ClearFound();
    }
}

// ---- Place-table cursor ----

CPlaceIndexTable* CDbPlaceTableCursor::Table() const
{
    return m_reader != nullptr ? m_reader->PlaceTable() : nullptr;
}

bool CDbPlaceTableCursor::IsValid() const
{
    if (m_reader == nullptr || Table() == nullptr) {
        return false;
    }
    if (CDbTable* table = m_reader->Table(); table != nullptr) {
        // The description loads on first use; before that the table has no fields.
        return table->EnsureLoaded() != 0 && table->Description() != nullptr && !table->Description()->fields.empty();
    }
    return m_reader->PrimaryCursor() != nullptr;
}

template <class Move>
bool CDbPlaceTableCursor::Run(Move move, bool reseek)
{
    CPlaceIndexTable* table = Table();
    if (table == nullptr) {
        return false;
    }
    bool ok = (!reseek || table->GoTo(m_position)) && move(*table) && IsValid();
    if (ok) {
        m_position = table->Position();
    }
    table->ClearPositioned();
    return ok;
}

bool CDbPlaceTableCursor::GotoKey(const CDbKeyPosition& position, int32_t /*key*/)
{
    return Run([&](CPlaceIndexTable& t) { return t.GoTo(position); }, false);
}

bool CDbPlaceTableCursor::FindString(const char* text, int* match, int32_t /*key*/)
{
    int status = 0;
    const bool ok = text != nullptr && Run([&](CPlaceIndexTable& t) { return t.Find(text, &status); }, false);
    if (ok && match != nullptr) {
        *match = status;
    }
    return ok;
}

bool CDbPlaceTableCursor::First(int32_t /*key*/)
{
    return Run([](CPlaceIndexTable& t) { return t.First(); }, false);
}

bool CDbPlaceTableCursor::Last(int32_t /*key*/)
{
    return Run([](CPlaceIndexTable& t) { return t.Last(); }, false);
}

bool CDbPlaceTableCursor::Next()
{
    return Run([](CPlaceIndexTable& t) { return t.Next(); }, true);
}

bool CDbPlaceTableCursor::Prev()
{
    return Run([](CPlaceIndexTable& t) { return t.Prev(); }, true);
}

bool CDbPlaceTableCursor::UseNameCursor()
{
    CPlaceIndexTable* table = Table();
    if (table == nullptr || !table->UseNameCursor() || !IsValid()) {
        return false;
    }
    m_position = table->Position();
    return true;
}

bool CDbPlaceTableCursor::UseZipCursor()
{
    CPlaceIndexTable* table = Table();
    if (table == nullptr || !table->UseZipCursor() || !IsValid()) {
        return false;
    }
    m_position = table->Position();
    return true;
}

bool CDbPlaceTableCursor::HasNames() const
{
    return Table() != nullptr && Table()->HasNames();
}

bool CDbPlaceTableCursor::HasZipIndex() const
{
    return Table() != nullptr && Table()->HasZipIndex();
}

bool CDbPlaceTableCursor::ChecksCitySettlement() const
{
    return Table() != nullptr && Table()->CityCheck();
}

bool CDbPlaceTableCursor::IsZipMode() const
{
    return Table() != nullptr && Table()->InZipOrder();
}

bool CDbPlaceTableCursor::UsesPureZipIndex() const
{
    return Table() != nullptr && Table()->UsesPureIndex();
}

bool CDbPlaceTableCursor::HasCoordinates() const
{
    return Table() != nullptr && Table()->HasCoordinates();
}

bool CDbPlaceTableCursor::ReadPlaceValues(uint32_t* value1, uint32_t* value2, uint32_t row, int flag)
{
    CPlaceIndexTable* table = Table();
    if (table == nullptr || (value1 == nullptr && value2 == nullptr)) {
        return false;
    }
    if (row == 0 && flag == 0) {
        row = m_position.record;
    }
    uint32_t first = 0;
    uint32_t second = 0;
    if (!table->ReadPlaceValues(row, &first, &second)) {
        return false;
    }
    if (value1 != nullptr) {
        *value1 = first;
    }
    if (value2 != nullptr) {
        *value2 = second;
    }
    return true;
}

bool CDbPlaceTableCursor::ReadIndexRecord(uint32_t n, uint32_t* w0, uint32_t* w1)
{
    return Table() != nullptr && Table()->ReadIndexRecord(n, w0, w1);
}

bool CDbPlaceTableCursor::DecodeIndexEntry(uint32_t n, uint32_t* firstRow, uint32_t* runLength)
{
    return Table() != nullptr && Table()->DecodeIndexEntry(n, firstRow, runLength);
}

bool CDbPlaceTableCursor::GetIndexName(uint32_t n, char* buffer, uint32_t size)
{
    return Table() != nullptr && Table()->GetIndexName(n, buffer, size, 0);
}

bool CDbPlaceTableCursor::GetZipText(char* buffer, uint32_t size, const CDbKeyPosition& position)
{
    return Table() != nullptr && Table()->GetZipText(OrCurrent(position), buffer, size);
}

bool CDbPlaceTableCursor::GetPlaceName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                                       const CDbKeyPosition& position)
{
    return Table() != nullptr && Table()->GetPlaceName(OrCurrent(position), buffer, size, isCity, zipRow, hasAlternate);
}

bool CDbPlaceTableCursor::ReadPlacePosition(double* x, double* y, const CDbKeyPosition& position)
{
    return Table() != nullptr && Table()->ReadPlacePosition(OrCurrent(position), x, y);
}

bool CDbPlaceTableCursor::FindPlace(const char* text, bool cityWanted, const CZipCityRecord& zip, CDbKeyPosition* out,
                                    bool useZipCursor, bool exact)
{
    return Table() != nullptr && Table()->FindPlace(text, cityWanted, zip, out, useZipCursor, exact);
}

CDbCollation CDbPlaceTableCursor::GetCollation() const
{
    return Table() != nullptr ? Table()->GetCollation() : DbNoCaseCollation();
}

// ---- Zip cursor ----

CDbZipCursor::CDbZipCursor(CPlaceGroupDatabase* database) : m_database(database) {}

CDbZipCursor::~CDbZipCursor()
{
    delete m_database;
}

template <class Move>
bool CDbZipCursor::Run(Move move, bool reseek)
{
    if (!IsValid()) {
        return false;
    }
    bool ok = (!reseek || m_database->GoTo(m_position)) && move(*m_database) && IsValid();
    if (ok) {
        m_position = m_database->Position();
    }
    m_database->ClearPositioned();
    return ok;
}

bool CDbZipCursor::GotoKey(const CDbKeyPosition& position, int32_t /*key*/)
{
    return Run([&](CPlaceGroupDatabase& d) { return d.GoTo(position); }, false);
}

bool CDbZipCursor::FindString(const char* text, int* match, int32_t /*key*/)
{
    int status = 0;
    const bool ok = text != nullptr && Run([&](CPlaceGroupDatabase& d) { return d.Find(text, &status); }, false);
    if (ok && match != nullptr) {
        *match = status;
    }
    return ok;
}

bool CDbZipCursor::First(int32_t /*key*/)
{
    return Run([](CPlaceGroupDatabase& d) { return d.First(); }, false);
}

bool CDbZipCursor::Last(int32_t /*key*/)
{
    return Run([](CPlaceGroupDatabase& d) { return d.Last(); }, false);
}

bool CDbZipCursor::Next()
{
    return Run([](CPlaceGroupDatabase& d) { return d.Next(); }, true);
}

bool CDbZipCursor::Prev()
{
    return Run([](CPlaceGroupDatabase& d) { return d.Prev(); }, true);
}

bool CDbZipCursor::UseNameCursor()
{
    if (!IsValid() || !m_database->UseNameCursor() || !IsValid()) {
        return false;
    }
    m_position = m_database->Position();
    return true;
}

bool CDbZipCursor::UseZipCursor()
{
    if (!IsValid() || !m_database->UseZipCursor() || !IsValid()) {
        return false;
    }
    m_position = m_database->Position();
    return true;
}

bool CDbZipCursor::IsZipMode() const
{
    return IsValid() && m_database->InZipOrder();
}

bool CDbZipCursor::HasPureZipLink() const
{
    return IsValid() && m_database->UsesPureZipLink();
}

bool CDbZipCursor::HasZipIndex() const
{
    return IsValid() && m_database->HasZipIndex();
}

bool CDbZipCursor::HasCoordinates() const
{
    return IsValid() && m_database->PlacesHaveCoordinates();
}

bool CDbZipCursor::GetZipText(char* buffer, uint32_t size, const CDbKeyPosition& position)
{
    return IsValid() && m_database->GetZipText(OrCurrent(position), buffer, size);
}

bool CDbZipCursor::GetPlaceName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                                const CDbKeyPosition& position)
{
    if (!IsValid()) {
        if (buffer != nullptr && size != 0) {
            buffer[0] = '\0';
        }
        return false;
    }
    return m_database->GetPlaceName(OrCurrent(position), buffer, size, isCity, zipRow, hasAlternate);
}

bool CDbZipCursor::GetPosition(const CDbKeyPosition& position, double* x, double* y)
{
    return IsValid() && m_database->GetPosition(OrCurrent(position), x, y);
}

CDbCollation CDbZipCursor::GetCollation() const
{
    return IsValid() ? m_database->GetCollation() : DbNoCaseCollation();
}

bool CDbZipCursor::ReadZipCityRecord(uint32_t row, CZipCityRecord& out)
{
    return IsValid() && m_database->ReadZipCityRecord(row, out);
}

uint16_t CDbZipCursor::FindStateNumber(const char* name) const
{
    return IsValid() ? m_database->FindStateNumber(name) : 0xFFFF;
}

uint16_t CDbZipCursor::GetStateCount() const
{
    return IsValid() ? m_database->GetStateCount() : 0;
}

CPlaceGroupStateList::Entry CDbZipCursor::GetStateEntry(size_t index) const
{
    return IsValid() ? m_database->GetStateEntry(index) : CPlaceGroupStateList::Entry{};
}

// ---- Search source ----

const CDbRowItem& CSearchSource::EmptyRef()
{
    static const CDbRowItem empty{0xFFFF, 0, -1, 0xFFFF};
    return empty;
}

void CSearchSource::Clear()
{
    *this = CSearchSource{};
}

static bool SameRef(const CDbRowItem& a, const CDbRowItem& b)
{
    return a.mapIndex == b.mapIndex && a.valueColumn == b.valueColumn && a.value == b.value && a.value2 == b.value2;
}

bool CSearchSource::LoadFeatureRefs()
{
    if (valid == 0) {
        return false;
    }
    if (loaded != 0) {
        return true;
    }
    if (record == 0xFFFFFFFFu || reader == nullptr || referenceCount == 0 || SameRef(stored, EmptyRef())) {
        return false;
    }
    if (!reader->ExpandFeatureRef(stored, references)) {
        references.clear();
        return false;
    }
    loaded = 1;
    return true;
}

const CDbRowItem& CSearchSource::GetFeatureRef(uint32_t index)
{
    if (!LoadFeatureRefs() || index >= referenceCount || index >= references.size()) {
        return EmptyRef();
    }
    return references[index];
}

bool CSearchSource::HasReaderTable() const
{
    return valid != 0 && reader != nullptr && reader->Table() != nullptr;
}

CNameGroupTable* CSearchSource::GetNameGroupTable() const
{
    return valid != 0 && reader != nullptr ? reader->NameGroup() : nullptr;
}

// ---- Search cursor ----

CDbSearchCursor::~CDbSearchCursor() = default;

void CDbSearchCursor::Attach(MainLayRecord* reader)
{
    CDbReaderCursor::Attach(reader);
    m_table = reader != nullptr ? reader->Table() : nullptr;
    m_places.reset();
    if (reader != nullptr && reader->PlaceTable() != nullptr) {
        m_places.reset(new (std::nothrow) CDbPlaceTableCursor(reader));
    }
}

CDbCollation CDbSearchCursor::GetKeyCollation(int32_t key)
{
    return m_reader != nullptr ? m_reader->GetKeyCollation(key < 0 ? 0 : key) : DbNoCaseCollation();
}

bool CDbSearchCursor::ReadFieldText(uint32_t id, char* buffer, size_t room, int flags)
{
    if (buffer != nullptr && room != 0) {
        buffer[0] = '\0';
    }
    return m_reader != nullptr && buffer != nullptr && m_reader->ReadName(id, buffer, room, flags != 0);
}

uint32_t CDbSearchCursor::GetRecordCount() const
{
    if (m_table != nullptr) {
        return m_table->EnsureLoaded() != 0 && m_table->Description() != nullptr ? m_table->Description()->rowCount
                                                                                   : 0;
    }
    return m_reader != nullptr ? m_reader->RecordCount() : 0;
}

bool CDbSearchCursor::ReadPositionRecord(uint32_t record, CSearchSource* out)
{
    if (out == nullptr) {
        return false;
    }
    out->Clear();
    if (m_reader == nullptr || record > GetRecordCount()) {
        return false;
    }
    CLayerPosition position;
    if (!m_reader->ReadPosition(record, &position)) {
        return false;
    }
    out->nameId = position.nameId;
    out->groupCode = position.groupCode;
    out->extra[0] = position.extra[0];
    out->extra[1] = position.extra[1];
    out->referenceCount = position.referenceCount;
    out->stored = CDbRowItem{position.mapIndex, position.groupValue, position.featureValue, position.subValue};
    out->record = record;
    out->reader = m_reader;
    out->valid = 1;
    if (CNameGroupTable* group = m_reader->NameGroup(); group != nullptr) {
        out->nameGroupValue = group->GetValue(m_table != nullptr ? position.extra[0] : position.groupCode);
    }
    return true;
}

bool CDbSearchCursor::RecordToFeature(uint32_t record, CSearchSource* out)
{
    return record <= GetRecordCount() && ReadPositionRecord(record, out);
}

bool CDbSearchCursor::ResolveRecordId(uint32_t id, uint32_t* out)
{
    if (out == nullptr) {
        return false;
    }
    if ((id & 0xFF000000u) != kLayerRecordIdTag) {
        *out = id;
        return true;
    }
    CSearchSource source;
    if (!ReadPositionRecord(id & 0x00FFFFFFu, &source)) {
        return false;
    }
    *out = source.nameId;
    return true;
}

bool CDbSearchCursor::FindRecordOfFeature(uint32_t id, uint32_t stateKey, int32_t featureNumber, uint16_t subValue,
                                          uint32_t* record, uint8_t fieldNumber, uint8_t subFieldNumber)
{
    return m_reader != nullptr &&
           m_reader->FindFeatureRecord(id, stateKey, featureNumber, subValue, record, fieldNumber, subFieldNumber);
}

int CDbSearchCursor::GetReaderValue() const
{
    return m_reader != nullptr ? m_reader->RawNames() : 0;
}

void CDbSearchCursor::SetReaderValue(int value)
{
    if (m_reader != nullptr) {
        m_reader->SetRawNames(value);
    }
}

bool CDbSearchCursor::GetNameGroupFlag() const
{
    return m_reader != nullptr && m_reader->NameGroup() != nullptr && m_reader->NameGroup()->unionIds != 0;
}

bool CDbSearchCursor::GetZipLinkValue(uint32_t record, uint32_t* zipSlot, uint32_t* rangePlaceSlot, int* flag)
{
    return m_reader != nullptr && m_reader->ReadZipRefAt(record, zipSlot, rangePlaceSlot, flag);
}

bool CDbSearchCursor::ReadZipCityRecord(uint32_t zipSlot, CZipCityRecord& out)
{
    return m_reader != nullptr && m_reader->ReadZipRecord(zipSlot, out);
}

bool CDbSearchCursor::ReadZipPlaceFields(uint32_t zipSlot, CZipPlaceFields& out)
{
    return m_reader != nullptr && m_reader->ReadZipRaw(zipSlot, out);
}

bool CDbSearchCursor::ReadPlaceFields(uint32_t record, CZipPlaceFields* place, CZipPlaceFields* rangePlace)
{
    return m_reader != nullptr && m_reader->ReadPlaceFields(record, place, rangePlace);
}

int CDbSearchCursor::GetZipSortOrder() const
{
    return m_reader != nullptr ? m_reader->GetZipSortOrder() : 0;
}

uint32_t CDbSearchCursor::GetZipRecordCount() const
{
    return m_reader != nullptr ? m_reader->GetZipRecordCount() : 0;
}

CDbCollation CDbSearchCursor::GetZipCollation() const
{
    return m_reader != nullptr && m_reader->ZipTable() != nullptr ? m_reader->ZipTable()->Collation()
                                                                   : DbNoCaseCollation();
}

bool CDbSearchCursor::SplitNameToParts(const char* text, char* base, char* type, char* prefix, char* suffix)
{
    return m_reader != nullptr && m_reader->SplitNameToParts(text, base, type, prefix, suffix);
}

void CDbSearchCursor::SplitComposite(char* text, char** base, char** type, char** prefix, char** suffix) const
{
    if (m_reader != nullptr) {
        m_reader->SplitComposite(text, base, type, prefix, suffix);
    }
}

void CDbSearchCursor::JoinName(const char* base, const char* type, const char* prefix, const char* suffix, char* out,
                               size_t room) const
{
    if (m_reader != nullptr) {
        m_reader->JoinName(base, type, prefix, suffix, out, room);
    } else if (out != nullptr && room != 0) {
        out[0] = '\0';
    }
}

int CDbSearchCursor::GetPlaceIndexFlag() const
{
    return m_reader != nullptr ? m_reader->GetPlaceIndexFlag() : 0;
}

int CDbSearchCursor::GetNameText(uint32_t /*id*/, char* buffer, size_t room) const
{
    if (buffer != nullptr && room != 0) {
        buffer[0] = '\0';
    }
    return 0;
}

// ---- Record detail ----

void CAddressSideInfo::Clear()
{
    for (int i = 0; i < kTextCount; ++i) {
        m_texts[i].clear();
        m_present[i] = false;
    }
    m_subRanges.clear();
}

void CAddressSideInfo::Fill(const CLayerSide& side)
{
    Clear();
    const char* const texts[kTextCount] = {side.first, side.second,     side.city,   side.zip,
                                           side.state, side.settlement, side.further};
    try {
        for (int i = 0; i < kTextCount; ++i) {
            if (texts[i] != nullptr) {
                m_texts[i] = texts[i];
                m_present[i] = true;
            }
        }
    } catch (const std::bad_alloc&) {
        Clear();
    }
    try {
        m_subRanges = side.stretches;
    } catch (const std::bad_alloc&) {
        m_subRanges.clear();
    }
    m_parity = side.parity;
}

bool CDbSearchCursor::ReadRecordDetail(uint32_t record, CRecordDetail* detail, CHouseNumberRequest* request)
{
    if (detail == nullptr && request == nullptr) {
        return true;
    }
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    if (m_reader == nullptr || !m_reader->ReadRecord(record, buffer, nullptr, true)) {
        return false;
    }
    if (detail != nullptr) {
        // The side records point into the reader's text slots: copied before the next read.
        CLayerSide sides[2];
        if (!m_reader->GetSideRecords(&sides[0], &sides[1], &detail->hasSecondSide, detail->force)) {
            return false;
        }
        detail->sides[0].Fill(sides[0]);
        detail->sides[1].Fill(sides[1]);
        detail->hasNoNumbers = m_reader->HasNoNumbers();
    }
    if (request != nullptr) {
        request->result = 0;
        request->kind = 3;
        request->fraction = 0.0;
        if (request->text != nullptr) {
            const bool found = m_reader->LocateNumber(request->text, &request->kind, &request->fraction, nullptr, 0);
            request->result = found ? 1 : 0;
        }
    }
    return true;
}

bool CDbSearchCursor::GetFeatureLocation(IFeaturePointSource& map, const CFeatureLocationRequest& request,
                                         CFeatureLocation* out, char* text)
{
    if (text != nullptr) {
        text[0] = '\0';
    }
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    std::vector<CDbRowItem> references;
    if (out == nullptr || m_reader == nullptr || !m_reader->ReadRecord(request.record, buffer, &references, true) ||
        references.empty()) {
        return false;
    }
    out->reference = references[0];
    if (request.wholeFeature) {
        out->kind = 2;
        return map.PointAtFraction(out->reference, 0.5, &out->point);
    }
    int match = 3;
    double fraction = 0.0;
    bool found = false;
    if (request.text != nullptr) {
        found = m_reader->LocateNumber(request.text, &match, &fraction, text, text != nullptr ? kDbNameBuffer : 0);
    } else {
        found = m_reader->HasNoNumbers();
    }
    out->located = found ? 1 : 0;
    if (!found && text == nullptr) {
        return false;
    }
    out->kind = match == 0 || match == 1 ? match : 2;
    if (m_reader->HasNoNumbers()) {
        fraction = 0.5;
    }
    return map.PointAtFraction(out->reference, fraction, &out->point) && found;
}

CDbTextTableHandle* CDbSearchCursor::GetTableSetTable() const
{
    if (m_set == nullptr || m_set->TableSet() == nullptr || m_reader == nullptr || m_reader->NameGroup() == nullptr ||
        m_reader->NameGroup()->groupNumber == CNameGroupTable::kNone) {
        return nullptr;
    }
    return m_set->TableSet()->GetTable(m_reader->NameGroup()->groupNumber);
}

// ---- Cursor set ----

CDbSearchCursorSet::CDbSearchCursorSet(ExternalDBase* database) : m_database(database)
{
    const uint16_t count = database != nullptr ? database->TableCount() : 0;
    m_cursors.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        auto cursor = std::make_unique<CDbSearchCursor>();
        cursor->Attach(database->LayerTable(i));
        cursor->SetSet(this);
        m_cursors.push_back(std::move(cursor));
    }
}

CDbSearchCursor* CDbSearchCursorSet::GetCursorByLayer(uint32_t layer) const
{
    if (m_database == nullptr || m_database->Layers() == nullptr || layer >= m_database->LayerCount()) {
        return nullptr;
    }
    const auto reader = static_cast<uint16_t>(m_database->Layers()[layer].dbReference);
    return Cursor(reader);
}

void CDbSearchCursorSet::SetFeatureNames(ILayerFeatureNames* names)
{
    if (m_database != nullptr) {
        m_database->SetFeatureNames(names);
    }
}

CDbSearchCursor* CDbSearchCursorSet::FindCursorByNameGroup(uint16_t group) const
{
    if (group == CNameGroupTable::kNone) {
        return nullptr;
    }
    for (const std::unique_ptr<CDbSearchCursor>& cursor : m_cursors) {
        const MainLayRecord* reader = cursor->Reader();
        if (reader != nullptr && reader->NameGroup() != nullptr && reader->NameGroup()->groupNumber == group) {
            return cursor.get();
        }
    }
    return nullptr;
}
