#include "CPlaceIndexTable.h"

#include "CFastCacheCursor.h"
#include "CPlaceReference.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kStatisticsSize = CFastCacheCursor::kDatabaseRecordSize;
constexpr uint32_t kNoReference = 0xFFFFFFFFu;
constexpr size_t kMaxWords = 16;

uint32_t StatisticsWord(const uint8_t* entry, size_t index)
{
    uint32_t value = 0;
    std::memcpy(&value, entry + 4 * index, sizeof value);
    return value;
}

void CopyCut(const char* text, char* out, uint32_t size)
{
    if (out == nullptr || size == 0) {
        return;
    }
    const size_t length = std::min<size_t>(std::strlen(text), size - 1);
    std::memmove(out, text, length);
    out[length] = '\0';
}

}  // namespace

bool EngDbReadWords(EngDbTask task, int32_t database, int32_t file, uint32_t slot, uint32_t* words, size_t count)
{
    if (file < 0 || slot == 0 || count > kMaxWords) {
        return false;
    }
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(database, static_cast<uint32_t>(file), slot, task) != 0) {
        return false;
    }
    uint32_t buffer[kMaxWords] = {};
    const int32_t read = db.ReadRecord(buffer, sizeof buffer, task);
    const int32_t end = db.End(task);
    if (read != 0 || end != 0) {
        return false;
    }
    std::copy(buffer, buffer + count, words);
    return true;
}

// ---- Pure zip index ----

void CPureZipIndex::Init(int32_t database, int32_t indexFile, int32_t indexType, int32_t pureFile, int32_t pureType,
                         EngDbTask task, ZipCityTbl* zipTable, bool coordinates)
{
    m_database = database;
    m_indexFile = indexFile;
    m_indexType = indexType;
    m_pureFile = pureFile;
    m_pureType = pureType;
    m_task = task;
    m_zipTable = zipTable;
    m_coordinates = coordinates;
    m_cached = 0;
    Count();
}

void CPureZipIndex::CloneFrom(const CPureZipIndex& source, EngDbTask task, ZipCityTbl* zipTable)
{
    Init(source.m_database, source.m_indexFile, source.m_indexType, source.m_pureFile, source.m_pureType, task,
         zipTable, source.m_coordinates);
}

void CPureZipIndex::Count()
{
    m_pureCount = 0;
    m_indexCount = 0;
    if (!IsValid()) {
        return;
    }
    m_pureCount = EngDbCountSlots(m_task, m_database, m_pureType);
    m_indexCount = EngDbCountSlots(m_task, m_database, m_indexType);
}

bool CPureZipIndex::Bind(uint32_t record)
{
    if (!IsValid() || record == 0 || record > m_pureCount) {
        return false;
    }
    if (m_cached == record) {
        return true;
    }
    m_cached = 0;
    if (!EngDbReadWords(m_task, m_database, m_pureFile, record, m_cacheWords, 5)) {
        return false;
    }
    m_cached = record;
    return true;
}

bool CPureZipIndex::GetValues(uint32_t record, uint32_t* value1, uint32_t* value2)
{
    if (!Bind(record)) {
        return false;
    }
    *value1 = m_cacheWords[1];
    *value2 = m_cacheWords[2];
    return true;
}

bool CPureZipIndex::GetZipRow(uint32_t record, uint32_t* row)
{
    if (!Bind(record)) {
        return false;
    }
    *row = m_cacheWords[0];
    return true;
}

bool CPureZipIndex::GetPosition(uint32_t record, double* x, double* y)
{
    if (!m_coordinates || !Bind(record)) {
        return false;
    }
    *x = static_cast<int32_t>(m_cacheWords[3]);
    *y = static_cast<int32_t>(m_cacheWords[4]);
    return true;
}

bool CPureZipIndex::ReadIndexRecord(uint32_t n, uint32_t* w0, uint32_t* w1)
{
    if (!IsValid() || n == 0 || n > m_indexCount) {
        return false;
    }
    uint32_t words[2] = {};
    if (!EngDbReadWords(m_task, m_database, m_indexFile, n, words, 2)) {
        return false;
    }
    *w0 = words[0];
    *w1 = words[1];
    return true;
}

int CPureZipIndex::GetText(uint32_t record, char* buffer, uint32_t size, int, int)
{
    uint32_t row = 0;
    if (buffer == nullptr || size == 0 || m_zipTable == nullptr || !GetZipRow(record, &row)) {
        return 0;
    }
    CZipCityRecord zip;
    if (!m_zipTable->ReadRecord(row, zip)) {
        return 0;
    }
    CopyCut(zip.zip.c_str(), buffer, size);
    return 1;
}

// ---- Place index table ----

CPlaceIndexTable::CPlaceIndexTable()
{
    m_names.database = -1;
    m_names.recordType = -1;
}

CPlaceIndexTable::~CPlaceIndexTable()
{
    FreeCursors();
}

void CPlaceIndexTable::FreeCursors()
{
    delete m_nameCursor;
    delete m_zipCursor;
    m_nameCursor = nullptr;
    m_zipCursor = nullptr;
    m_current = nullptr;
    m_zipMode = false;
}

void CPlaceIndexTable::Init(const CPlaceTableNumbers& numbers, EngDbTask task, CDbRecordCache* nameCache,
                            ZipCityTbl* zipTable, bool cityCheck, bool usePureIndex)
{
    m_n = numbers;
    m_task = task;
    m_zipTable = zipTable;
    m_cityCheck = cityCheck;
    m_usePure = usePureIndex;
    m_coordinates = numbers.xField >= 0 && numbers.yField >= 0;
    if (m_usePure) {
        m_pure.Init(numbers.database, numbers.pureIndexFile, numbers.pureIndexType, numbers.pureFile,
                    numbers.pureType, task, zipTable, m_coordinates);
    }
    const uint8_t* entry =
        EngFastCacheCursor.Holds(kStatisticsSize) ? EngFastCacheCursor.Peek(kStatisticsSize) : nullptr;
    ReadCounts(entry);
    CreateCursors(kCollationNoCase, kCollationNoCase);
    m_names.cache = nameCache;
    m_names.Begin(numbers.database, numbers.nameFile, numbers.nameType, task, nullptr);
    // The name table's count from the statistics when they hold a valid one.
    if (entry != nullptr && (StatisticsWord(entry, 2) & 1) != 0 && StatisticsWord(entry, 6) != 0 &&
        m_names.IsValid()) {
        m_names.count = StatisticsWord(entry, 6);
    }
    if (entry != nullptr) {
        EngFastCacheCursor.Take(kStatisticsSize);
    }
}

void CPlaceIndexTable::CloneFrom(const CPlaceIndexTable& source, EngDbTask task, CDbRecordCache* nameCache,
                                 ZipCityTbl* zipTable)
{
    FreeCursors();
    m_n = source.m_n;
    m_task = task;
    m_zipTable = zipTable;
    m_cityCheck = source.m_cityCheck;
    m_usePure = source.m_usePure;
    m_coordinates = source.m_coordinates;
    m_pure.CloneFrom(source.m_pure, task, zipTable);
    m_ni = source.m_ni;
    m_np = source.m_np;
    m_nz = source.m_nz;
    m_fullIndexCount = source.m_fullIndexCount;
    m_terminator = source.m_terminator;
    m_nameReader = source.m_nameReader;
    ownIndex = source.ownIndex;
    m_positioned = false;
    m_position = {};
    CreateCursors(source.m_nameCursor != nullptr ? source.m_nameCursor->Collation().Mode() : kCollationNoCase,
                  source.m_zipCursor != nullptr ? source.m_zipCursor->Collation().Mode() : kCollationNoCase);
    m_names.CopyFrom(source.m_names);
    m_names.task = task;
    m_names.cache = nameCache;
}

void CPlaceIndexTable::SetCollation(uint16_t index)
{
    const CDbCollation collation(index);
    for (CDbKeyCursor* cursor : {m_nameCursor, m_zipCursor}) {
        if (cursor != nullptr) {
            cursor->SetCollation(collation);
        }
    }
}

bool CPlaceIndexTable::IsValid() const
{
    return m_n.database >= 0 && m_zipTable != nullptr && m_n.indexFile >= 0 && m_n.indexType >= 10000 &&
           m_n.placeFile >= 0 && m_n.placeType >= 10000 && m_n.nameField >= 0 && m_n.value1Field >= 0 &&
           m_n.value2Field >= 0 && (!m_coordinates || (m_n.xField >= 0 && m_n.yField >= 0));
}

bool CPlaceIndexTable::HasZipIndex() const
{
    if (m_usePure) {
        return m_pure.IsValid();
    }
    return m_n.zipFile >= 0 && m_n.zipType >= 10000 && m_nz > 0;
}

uint32_t CPlaceIndexTable::Field(const uint32_t* words, int32_t field) const
{
    const int32_t j = field % 1000;
    return j >= 0 && static_cast<size_t>(j) < kMaxWords ? words[j] : kNoReference;
}

void CPlaceIndexTable::ReadCounts(const uint8_t* statistics)
{
    m_ni = m_np = m_nz = m_fullIndexCount = 0;
    m_terminator = false;
    if (!IsValid()) {
        return;
    }
    bool fromStatistics = false;
    uint32_t lastName = kNoReference;
    uint32_t lastValue1 = 0;
    if (statistics != nullptr) {
        m_ni = StatisticsWord(statistics, 0);
        m_np = StatisticsWord(statistics, 1);
        if ((StatisticsWord(statistics, 2) & 1) != 0) {
            m_nz = StatisticsWord(statistics, 3);
            lastName = StatisticsWord(statistics, 4);
            lastValue1 = StatisticsWord(statistics, 5);
            fromStatistics = true;
        }
    } else {
        m_ni = EngDbCountSlots(m_task, m_n.database, m_n.indexType);
        m_np = EngDbCountSlots(m_task, m_n.database, m_n.placeType);
    }
    if (!fromStatistics) {
        if (m_n.zipFile >= 0 && m_n.zipType >= 10000) {
            m_nz = EngDbCountSlots(m_task, m_n.database, m_n.zipType);
        }
        uint32_t words[kMaxWords] = {};
        if (m_np > 0 && EngDbReadWords(m_task, m_n.database, m_n.placeFile, m_np, words, kMaxWords)) {
            lastName = Field(words, m_n.nameField);
            lastValue1 = Field(words, m_n.value1Field);
        }
    }
    m_fullIndexCount = m_ni;
    if (m_np > 0 && lastName == kNoReference) {
        --m_np;
        m_terminator = true;
        // The terminator's value names one past the regular index records; never beyond them.
        m_ni = std::min(lastValue1 > 0 ? lastValue1 - 1 : 0, m_fullIndexCount);
    }
}

void CPlaceIndexTable::CreateCursors(uint16_t nameCollation, uint16_t zipCollation)
{
    FreeCursors();
    m_nameCursor = new CDbKeyCursor;
    if (m_nameCursor != nullptr) {
        m_nameCursor->SetProvider(this);
        m_nameCursor->SetIterator(new CDbRecordRangeIterator);
        m_nameCursor->SetRange(1, m_np);
        m_nameCursor->SetCollation(CDbCollation(nameCollation));
    }
    m_zipCursor = new CDbKeyCursor;
    if (m_zipCursor != nullptr) {
        m_zipCursor->SetCollation(CDbCollation(zipCollation));
        if (m_usePure) {
            m_zipCursor->SetProvider(&m_pure);
            m_zipCursor->SetIterator(new CDbRecordRangeIterator);
            m_zipCursor->SetRange(1, m_pure.PureCount());
        } else {
            m_zipCursor->SetProvider(&m_zipTexts);
            m_zipCursor->SetIterator(new CDbIndexRangeIterator(&m_zipIndexes));
            m_zipCursor->SetRange(1, m_nz);
        }
    }
    if (!m_positioned && m_nameCursor != nullptr) {
        m_current = m_nameCursor;
        m_zipMode = false;
        m_nameCursor->First();
    }
}

bool CPlaceIndexTable::ReadIndexRecord(uint32_t n, uint32_t* w0, uint32_t* w1)
{
    if (!IsValid()) {
        return false;
    }
    if (ZipModePure()) {
        return m_pure.ReadIndexRecord(n, w0, w1);
    }
    const uint32_t limit = m_terminator ? m_fullIndexCount : m_ni;
    if (n == 0 || n > limit) {
        return false;
    }
    uint32_t words[2] = {};
    if (!EngDbReadWords(m_task, m_n.database, m_n.indexFile, n, words, 2)) {
        return false;
    }
    *w0 = words[0];
    *w1 = words[1];
    return true;
}

bool CPlaceIndexTable::DecodeIndexEntry(uint32_t n, uint32_t* firstRow, uint32_t* runLength)
{
    uint32_t w0 = 0;
    uint32_t w1 = 0;
    if (!ReadIndexRecord(n, &w0, &w1)) {
        return false;
    }
    *firstRow = w0 & CDbRunRangeIterator::kRowMask;
    *runLength = (w0 >> CDbRunRangeIterator::kRunShift & CDbRunRangeIterator::kRunMask) + 1;
    return true;
}

bool CPlaceIndexTable::GetIndexName(uint32_t n, char* buffer, uint32_t size, int flags)
{
    uint32_t w0 = 0;
    uint32_t w1 = 0;
    if (buffer == nullptr || size == 0 || !ReadIndexRecord(n, &w0, &w1)) {
        return false;
    }
    if ((w0 & 0x80000000u) != 0) {
        return m_names.GetText(w1, buffer, size, false, false);
    }
    return m_nameReader != nullptr && m_nameReader->ReadName(w1, buffer, size, flags);
}

bool CPlaceIndexTable::ZipTextOfRow(uint32_t zipRow, char* buffer, uint32_t size)
{
    if (buffer == nullptr || size == 0 || m_zipTable == nullptr || !m_zipTable->ReadRecord(zipRow, m_zipRecord)) {
        return false;
    }
    CopyCut(m_zipRecord.zip.c_str(), buffer, size);
    return true;
}

bool CPlaceIndexTable::GetZipTextOfIndex(uint32_t n, char* buffer, uint32_t size)
{
    uint32_t zipRow = 0;
    uint32_t placeRow = 0;
    return ReadZipIndexRecord(n, &zipRow, &placeRow) && ZipTextOfRow(zipRow, buffer, size);
}

bool CPlaceIndexTable::ReadPlaceWords(uint32_t row, uint32_t* words)
{
    const uint32_t limit = m_terminator ? m_np + 1 : m_np;
    return IsValid() && row != 0 && row <= limit &&
           EngDbReadWords(m_task, m_n.database, m_n.placeFile, row, words, kMaxWords);
}

bool CPlaceIndexTable::ReadPlace(uint32_t row, CPlaceIndexRecord& out)
{
    uint32_t words[kMaxWords] = {};
    if (!ReadPlaceWords(row, words)) {
        return false;
    }
    out = CPlaceIndexRecord{};
    out.nameReference = Field(words, m_n.nameField);
    out.value1 = Field(words, m_n.value1Field);
    out.value2 = Field(words, m_n.value2Field);
    if (m_coordinates && row != m_np + 1 && out.nameReference != kNoReference) {
        out.x = static_cast<int32_t>(Field(words, m_n.xField));
        out.y = static_cast<int32_t>(Field(words, m_n.yField));
        out.hasPosition = true;
    }
    return true;
}

bool CPlaceIndexTable::ReadPlaceValues(uint32_t row, uint32_t* value1, uint32_t* value2)
{
    if (!IsValid()) {
        return false;
    }
    if (ZipModePure()) {
        return m_pure.GetValues(row, value1, value2);
    }
    CPlaceIndexRecord place;
    if (!ReadPlace(row, place)) {
        return false;
    }
    *value1 = place.value1;
    *value2 = place.value2;
    return true;
}

bool CPlaceIndexTable::ReadPlacePosition(const CDbKeyPosition& position, double* x, double* y)
{
    if (!IsValid()) {
        return false;
    }
    if (ZipModePure()) {
        return m_pure.GetPosition(position.record, x, y);
    }
    CPlaceIndexRecord place;
    if (!m_coordinates || position.record > m_np || !ReadPlace(position.record, place) || !place.hasPosition) {
        return false;
    }
    *x = place.x;
    *y = place.y;
    return true;
}

bool CPlaceIndexTable::ReadZipIndexRecord(uint32_t n, uint32_t* zipRow, uint32_t* placeRow)
{
    if (!IsValid() || m_n.zipFile < 0 || n == 0 || n > m_nz) {
        return false;
    }
    uint32_t words[2] = {};
    if (!EngDbReadWords(m_task, m_n.database, m_n.zipFile, n, words, 2)) {
        return false;
    }
    *zipRow = words[0];
    *placeRow = words[1];
    return true;
}

bool CPlaceIndexTable::GetZipText(const CDbKeyPosition& position, char* buffer, uint32_t size)
{
    if (!IsValid() || buffer == nullptr || size == 0) {
        return false;
    }
    if (ZipModePure()) {
        return m_pure.GetText(position.record, buffer, size, 0, 0) != 0;
    }
    uint32_t zipRow = 0;
    if (position.index != 0) {
        uint32_t placeRow = 0;
        if (!ReadZipIndexRecord(position.index, &zipRow, &placeRow)) {
            return false;
        }
    } else {
        CPlaceIndexRecord place;
        if (!ReadPlace(position.record, place) || place.nameReference == kNoReference) {
            return false;
        }
        zipRow = CPlaceReference(place.nameReference).zipRow;
    }
    return zipRow != kNoReference && ZipTextOfRow(zipRow, buffer, size);
}

bool CPlaceIndexTable::GetPlaceName(const CDbKeyPosition& position, char* buffer, uint32_t size, int* isCity,
                                    uint32_t* zipRow, int* hasAlternate)
{
    if (!IsValid()) {
        return false;
    }
    if (ZipModePure()) {
        if (isCity != nullptr) {
            *isCity = 1;
        }
        if (hasAlternate != nullptr) {
            *hasAlternate = 0;
        }
        if (zipRow != nullptr && !m_pure.GetZipRow(position.record, zipRow)) {
            return false;
        }
        return m_pure.GetText(position.record, buffer, size, 0, 0) != 0;
    }
    const uint32_t row = position.record;
    if (m_zipTable == nullptr || row == 0 || row > m_np) {
        return false;
    }
    uint32_t words[kMaxWords] = {};
    if (!ReadPlaceWords(row, words)) {
        return false;
    }
    // Settlement names are only in an extended zip/city table.
    return ReadPlaceName(Field(words, m_n.nameField), position, m_zipIndexes, *m_zipTable,
                         m_zipTable->Extended() != 0, m_work, kWorkBytes, buffer, size, isCity, zipRow, hasAlternate);
}

int CPlaceIndexTable::GetText(uint32_t row, char* buffer, uint32_t size, int, int)
{
    return GetPlaceName({row, 0}, buffer, size, nullptr, nullptr, nullptr) ? 1 : 0;
}

bool CPlaceIndexTable::Take(int ok)
{
    if (ok == 0 || m_current == nullptr) {
        return false;
    }
    m_position = m_current->GetPosition();
    m_positioned = true;
    return true;
}

bool CPlaceIndexTable::UseNameCursor()
{
    if (!IsValid() || m_positioned || m_nameCursor == nullptr) {
        return false;
    }
    m_current = m_nameCursor;
    m_zipMode = false;
    m_current->First();
    return true;
}

bool CPlaceIndexTable::UseZipCursor()
{
    if (!IsValid() || m_positioned || m_zipCursor == nullptr || !HasZipIndex()) {
        return false;
    }
    m_current = m_zipCursor;
    m_zipMode = true;
    m_current->First();
    return true;
}

bool CPlaceIndexTable::Find(const char* text, int* status)
{
    if (!IsValid() || m_current == nullptr) {
        return false;
    }
    int found = 0;
    if (!Take(m_current->Find(text, &found))) {
        return false;
    }
    if (status != nullptr) {
        *status = found;
    }
    return true;
}

bool CPlaceIndexTable::GoTo(CDbKeyPosition position)
{
    if (!IsValid() || m_current == nullptr) {
        return false;
    }
    if (ZipModePure() && position.record == kNoReference) {
        position = {position.index, 0};
    }
    return Take(m_current->GoTo(position));
}

bool CPlaceIndexTable::First()
{
    return IsValid() && m_current != nullptr && Take(m_current->First());
}

bool CPlaceIndexTable::Last()
{
    return IsValid() && m_current != nullptr && Take(m_current->Last());
}

bool CPlaceIndexTable::Next()
{
    return IsValid() && m_positioned && m_current != nullptr && Take(m_current->Next());
}

bool CPlaceIndexTable::Prev()
{
    return IsValid() && m_positioned && m_current != nullptr && Take(m_current->Prev());
}

bool CPlaceIndexTable::GetCurrent(uint32_t* row, uint32_t* value1, uint32_t* value2)
{
    if (!IsValid() || !m_positioned) {
        return false;
    }
    if (row != nullptr) {
        *row = m_position.record;
    }
    if (value1 == nullptr && value2 == nullptr) {
        return true;
    }
    uint32_t v1 = 0;
    uint32_t v2 = 0;
    if (!ReadPlaceValues(m_position.record, &v1, &v2)) {
        return false;
    }
    if (value1 != nullptr) {
        *value1 = v1;
    }
    if (value2 != nullptr) {
        *value2 = v2;
    }
    return true;
}

const CDbCollation& CPlaceIndexTable::GetCollation() const
{
    return m_current != nullptr ? m_current->Collation() : DbNoCaseCollation();
}

bool CPlaceIndexTable::FindPlace(const char* text, bool cityWanted, const CZipCityRecord& zip, CDbKeyPosition* out,
                                 bool useZipCursor, bool exact)
{
    *out = {0, 0};
    if (!IsValid() || text == nullptr) {
        return false;
    }
    int status = 0;
    if (useZipCursor && m_usePure) {
        const bool found = UseZipCursor() && Find(text, &status) && status == 1;
        if (found) {
            *out = m_position;
        }
        m_positioned = false;
        return found;
    }
    if (!UseNameCursor() || !Find(text, &status) || status != 1) {
        m_positioned = false;
        return false;
    }
    const CDbCollation& collation = m_zipTable->Collation();
    for (;;) {
        char name[kNameCompareRoom] = {};
        int isCity = 0;
        uint32_t zipRow = 0;
        if (!GetPlaceName(m_position, name, sizeof name, &isCity, &zipRow, nullptr) ||
            collation.Compare(name, text, true) != 0) {
            break;
        }
        CZipCityRecord candidate;
        if (m_zipTable->ReadRecord(zipRow, candidate) && collation.Compare(candidate.GetState(), zip.GetState(), false) == 0) {
            bool accepted = !m_cityCheck;
            if (m_cityCheck) {
                accepted = (cityWanted && isCity != 0) ||
                           (!cityWanted && isCity == 0 &&
                            collation.Compare(candidate.GetCity(CZipCityRecord::kPrimary),
                                              zip.GetCity(CZipCityRecord::kPrimary), false) == 0);
            }
            if (accepted && (!exact || collation.Compare(name, text, false) == 0)) {
                *out = m_position;
                m_positioned = false;
                return true;
            }
        }
        if (!Next()) {
            break;
        }
    }
    m_positioned = false;
    return false;
}

bool CPlaceIndexTable::FindPlacePosition(const char* text, bool cityWanted, const CZipCityRecord& zip,
                                         bool useZipCursor, double* x, double* y)
{
    if (!m_coordinates && !m_usePure) {
        return false;
    }
    CDbKeyPosition position;
    if (!FindPlace(text, cityWanted, zip, &position, useZipCursor, true)) {
        return false;
    }
    return ReadPlacePosition(position, x, y);
}
