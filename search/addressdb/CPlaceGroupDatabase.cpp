#include "CPlaceGroupDatabase.h"

#include "CIniFile.h"
#include "CPlaceIndexTable.h"
#include "CPlaceReference.h"
#include "CProviderFile.h"
#include "CRefStrStd.h"
#include "DbSortOrders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <cstring>

namespace {

constexpr size_t kValueRoom = 260;
constexpr int32_t kRecordTopic = 3;
constexpr size_t kRecordEntryBytes = 12;
constexpr size_t kFieldCountOffset = 8;

void CopyCut(const char* text, char* out, uint32_t size)
{
    if (out == nullptr || size == 0) {
        return;
    }
    const size_t length = std::min<size_t>(std::strlen(text), size - 1);
    std::memmove(out, text, length);
    out[length] = '\0';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Folder(const char* path)
{
    CRefStrStd folder;
    CProviderFile::GetDirectory(path, &folder);
    return folder.c_str() != nullptr ? folder.c_str() : "";
}

// The holder is one engine word that holds the work area (or null: the task reserves its own).
void* HeldWorkArea(void* holder)
{
    return holder != nullptr ? *static_cast<void**>(holder) : nullptr;
}

std::string Join(const std::string& folder, const char* name)
{
    CRefStrStd joined;
    CProviderFile::JoinPath(folder.c_str(), name, &joined);
    return joined.c_str() != nullptr ? joined.c_str() : "";
}

}  // namespace

// ---- State list ----

bool CPlaceGroupStateList::Load(const char* path, uint16_t numberBase, const CDbCollation& collation)
{
    m_entries.clear();
    m_loaded = false;
    CIniFile ini;
    if (path == nullptr || ini.Open(path) != 1) {
        return false;
    }
    const auto count = static_cast<uint16_t>(ini.GetInt("STATES", "QTY", 0));
    if (count == 0) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        char key[12];
        std::snprintf(key, sizeof key, "%u", i);
        char value[kValueRoom] = {};
        ini.GetString("STATES", key, "", value, sizeof value);
        if (value[0] == '\0') {
            break;
        }
        std::vector<std::string> words;
        for (const char* p = value; *p != '\0';) {
            while (IsBlank(*p)) {
                ++p;
            }
            const char* start = p;
            while (*p != '\0' && !IsBlank(*p)) {
                ++p;
            }
            if (p != start) {
                words.emplace_back(start, p);
            }
        }
        if (words.size() < 2) {
            break;
        }
        Entry entry;
        for (size_t w = 0; w + 1 < words.size(); ++w) {
            entry.name += (w == 0 ? "" : " ") + words[w];
        }
        entry.number = static_cast<uint16_t>(std::strtol(words.back().c_str(), nullptr, 10) + numberBase);
        entry.collation = collation;
        // After every entry whose name is not greater.
        const CCollatedText text{entry.name.c_str(), &entry.collation};
        const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), text,
                                         [](const CCollatedText& t, const Entry& e) {
                                             return CollatedLess(t, CCollatedText{e.name.c_str(), &e.collation});
                                         });
        m_entries.insert(at, std::move(entry));
    }
    m_loaded = true;
    return true;
}

uint16_t CPlaceGroupStateList::Find(const char* name) const
{
    if (!m_loaded || m_entries.empty()) {
        return kNoState;
    }
    // The searched name carries the first entry's collation.
    const CCollatedText key{name, &m_entries.front().collation};
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), key, [](const Entry& e, const CCollatedText& k) {
        return CollatedLess(CCollatedText{e.name.c_str(), &e.collation}, k);
    });
    if (at == m_entries.end() || !CollatedEqual(CCollatedText{at->name.c_str(), &at->collation}, key)) {
        return kNoState;
    }
    return at->number;
}

// ---- Pure zip link ----

void CPureZipLink::Init(int32_t database, int32_t file, int32_t type, EngDbTask task, CPlaceGroupDatabase* owner)
{
    m_database = database;
    m_file = file;
    m_type = type;
    m_task = task;
    m_owner = owner;
    m_count = IsValid() ? EngDbCountSlots(task, database, type) : 0;
}

void CPureZipLink::CloneFrom(const CPureZipLink& source, EngDbTask task, CPlaceGroupDatabase* owner)
{
    Init(source.m_database, source.m_file, source.m_type, task, owner);
}

bool CPureZipLink::ReadFields(uint32_t record)
{
    if (!IsValid() || record == 0 || record > m_count) {
        return false;
    }
    const bool coordinates = m_owner != nullptr && m_owner->PlacesHaveCoordinates();
    return EngDbReadWords(m_task, m_database, m_file, record, m_words, coordinates ? 3 : 1);
}

bool CPureZipLink::GetZipRow(uint32_t record, uint32_t* row)
{
    if (!ReadFields(record)) {
        return false;
    }
    *row = m_words[0];
    return true;
}

bool CPureZipLink::GetPosition(uint32_t record, double* x, double* y)
{
    if (m_owner == nullptr || !m_owner->PlacesHaveCoordinates() || !ReadFields(record)) {
        return false;
    }
    *x = static_cast<int32_t>(m_words[1]);
    *y = static_cast<int32_t>(m_words[2]);
    return true;
}

bool CPureZipLink::GetZipRecord(uint32_t record, char* buffer, uint32_t size, CZipCityRecord& out)
{
    uint32_t row = 0;
    if (buffer == nullptr || size == 0 || m_owner == nullptr || !GetZipRow(record, &row) ||
        !m_owner->Zips().ReadRecord(row, out)) {
        return false;
    }
    CopyCut(out.zip.c_str(), buffer, size);
    return true;
}

int CPureZipLink::GetText(uint32_t record, char* buffer, uint32_t size, int, int)
{
    CZipCityRecord zip;
    return GetZipRecord(record, buffer, size, zip) ? 1 : 0;
}

// ---- Place-group database ----

int CPlaceGroupDatabase::ZipTexts::GetText(uint32_t n, char* buffer, uint32_t size, int, int)
{
    uint32_t zipRow = 0;
    uint32_t placeRow = 0;
    CZipCityRecord zip;
    if (buffer == nullptr || size == 0 || !m_db.ReadIndexRecord(n, &zipRow, &placeRow) ||
        !m_db.m_zips.ReadRecord(zipRow, zip)) {
        return 0;
    }
    CopyCut(zip.zip.c_str(), buffer, size);
    return 1;
}

CPlaceGroupDatabase::CPlaceGroupDatabase(const char* configurationPath, uint16_t numberBase)
    : m_configPath(configurationPath != nullptr ? configurationPath : ""), m_numberBase(numberBase)
{
}

CPlaceGroupDatabase::~CPlaceGroupDatabase()
{
    FreeCursors();
    if (m_task != nullptr) {
        if (m_databaseOpen) {
            EngDbCalls().Close(m_task);
        }
        EngDbCalls().CloseTask(m_task);
    }
}

void CPlaceGroupDatabase::FreeCursors()
{
    delete m_nameCursor;
    delete m_zipCursor;
    m_nameCursor = nullptr;
    m_zipCursor = nullptr;
    m_current = nullptr;
    m_zipMode = false;
}

bool CPlaceGroupDatabase::Open(void* holder)
{
    if (m_opened || m_task != nullptr) {
        return m_opened;
    }
    CIniFile ini;
    if (ini.Open(m_configPath.c_str()) != 1) {
        return false;
    }
    const std::string folder = Folder(m_configPath.c_str());
    char value[kValueRoom] = {};
    ini.GetString("EMBEDDED_DB", "NAME", "", value, sizeof value);
    if (value[0] == '\0') {
        return false;
    }
    if (!OpenDatabase(Join(folder, value).c_str(), holder)) {
        return false;
    }
    // Collation, zip rule and sort order of the zip table.
    uint16_t collation = kCollationNoCase;
    ini.GetString("EMBEDDED_DB", "ZIP_TABLE_SORT", "", value, sizeof value);
    if (value[0] == '#') {
        collation = LoadSortOrder(Join(folder, value[1] != '\0' ? value + 2 : value + 1).c_str());
    } else if (value[0] != '\0') {
        collation = FindCollationIndex(value, kCollationNoCase);
        if (collation == kCollationCase) {
            collation = kCollationNoCase;
        }
    }
    m_zips.SetCollationIndex(collation);
    ini.GetString("EMBEDDED_DB", "ZIPSTR_RULE", "", value, sizeof value);
    m_zips.SetPlainNumber(std::strcmp(value, "USA") == 0 ? 0 : 1);
    ini.GetString("EMBEDDED_DB", "ZIP_TABLE_SORT_ORDER", "", value, sizeof value);
    m_zips.SetSortOrder(std::strcmp(value, "CI ST SE ZI") == 0 ? ZipCityTbl::kSortCityStateSettlement
                                                               : ZipCityTbl::kSortCitySettlementState);

    const bool zipIndex = ini.GetInt("EMBEDDED_DB", "PLACE_TABLE_USE_ZIP_INDEX", 0) != 0;
    const bool pure = ini.GetInt("EMBEDDED_DB", "PLACE_TABLE_USE_PURE_ZIP_INDEX", 0) != 0;
    bool refused = false;
    if (zipIndex) {
        m_zipIndexFile = kZipIndexFile;
        m_zipIndexType = kZipIndexType;
        m_zipIndexCount = EngDbCountSlots(m_task, m_database, kZipIndexType);
        refused = pure;
    } else if (pure) {
        m_link.Init(m_database, kZipIndexFile, kZipIndexType, m_task, this);
    }
    CreateCursors(collation);
    m_opened = m_placeCount != 0 && m_zips.IsValid() && !refused;

    ini.GetString("STATE_CONFIG_FILE", "NAME", "", value, sizeof value);
    if (value[0] != '\0' && m_opened) {
        auto states = std::make_shared<CPlaceGroupStateList>();
        if (!states->Load(Join(folder, value).c_str(), m_numberBase, GetCollation())) {
            m_opened = false;
        } else {
            m_states = std::move(states);
        }
    }
    return m_opened;
}

bool CPlaceGroupDatabase::OpenDatabase(const char* path, void* holder)
{
    IEngDbCalls& db = EngDbCalls();
    if (db.OpenTask(&m_task, HeldWorkArea(holder)) != 0) {
        m_task = nullptr;
        return false;
    }
    if (db.Open(path, "s", m_task) != 0) {
        return false;
    }
    m_databaseOpen = true;
    m_database = db.DbNum(path, m_task);
    if (m_database < 0 || db.SetDb(m_database, m_task) != 0) {
        return false;
    }
    m_zips.Bind(m_task, &m_nameCache);
    m_zips.Init(m_database, 0, 10000, 1, 10001, 1);
    uint8_t entry[kRecordEntryBytes] = {};
    // The task opened this database alone, so its record table starts with it.
    if (db.Internals(m_task, kRecordTopic, 0, kPlaceType - 10000, entry, sizeof entry) == 0) {
        int16_t fields = 0;
        std::memcpy(&fields, entry + kFieldCountOffset, sizeof fields);
        m_coordinates = fields == 3;
    }
    m_placeCount = EngDbCountSlots(m_task, m_database, kPlaceType);
    return true;
}

void CPlaceGroupDatabase::CreateCursors(uint16_t collation)
{
    FreeCursors();
    const CDbCollation order(collation);
    m_nameCursor = new CDbKeyCursor;
    if (m_nameCursor != nullptr) {
        m_nameCursor->SetProvider(this);
        m_nameCursor->SetIterator(new CDbRecordRangeIterator);
        m_nameCursor->SetRange(1, m_placeCount);
        m_nameCursor->SetCollation(order);
    }
    m_zipCursor = new CDbKeyCursor;
    if (m_zipCursor != nullptr) {
        m_zipCursor->SetCollation(order);
        if (m_link.IsValid()) {
            m_zipCursor->SetProvider(&m_link);
            m_zipCursor->SetIterator(new CDbRecordRangeIterator);
            m_zipCursor->SetRange(1, m_link.Count());
        } else {
            m_zipCursor->SetProvider(&m_zipTexts);
            m_zipCursor->SetIterator(new CDbIndexRangeIterator(this));
            m_zipCursor->SetRange(1, m_zipIndexCount);
        }
    }
    if (m_nameCursor != nullptr) {
        m_current = m_nameCursor;
        m_nameCursor->First();
    }
}

CPlaceGroupDatabase* CPlaceGroupDatabase::Clone(void* holder)
{
    if (!m_opened) {
        return nullptr;
    }
    auto* clone = new (std::nothrow) CPlaceGroupDatabase(m_configPath.c_str(), m_numberBase);
    if (clone == nullptr) {
        return nullptr;
    }
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = nullptr;
    if (db.OpenTask(&task, HeldWorkArea(holder)) != 0 || task == nullptr) {
        delete clone;
        return nullptr;
    }
    clone->m_task = task;   // the clone's destructor closes it
    if (db.CloneOnto(task, m_task) != 0) {
        delete clone;
        return nullptr;
    }
    clone->m_databaseOpen = true;
    clone->m_clone = true;
    clone->m_database = m_database;
    clone->m_placeCount = m_placeCount;
    clone->m_coordinates = m_coordinates;
    clone->m_zipIndexFile = m_zipIndexFile;
    clone->m_zipIndexType = m_zipIndexType;
    clone->m_zipIndexCount = m_zipIndexCount;
    clone->m_states = m_states;
    clone->m_zips.CloneFrom(m_zips);
    clone->m_zips.Bind(task, &clone->m_nameCache);
    if (m_link.IsValid()) {
        clone->m_link.CloneFrom(m_link, task, clone);
    }
    clone->CreateCursors(m_nameCursor != nullptr ? m_nameCursor->Collation().Mode() : kCollationNoCase);
    clone->m_opened = clone->m_zips.IsValid();
    if (!clone->m_opened) {
        delete clone;
        return nullptr;
    }
    return clone;
}

bool CPlaceGroupDatabase::Take(int ok)
{
    if (ok == 0 || m_current == nullptr) {
        return false;
    }
    m_position = m_current->GetPosition();
    m_positioned = true;
    return true;
}

bool CPlaceGroupDatabase::UseNameCursor()
{
    if (!m_opened || m_positioned || m_nameCursor == nullptr) {
        return false;
    }
    m_current = m_nameCursor;
    m_zipMode = false;
    m_current->First();
    return true;
}

bool CPlaceGroupDatabase::UseZipCursor()
{
    if (!m_opened || m_positioned || m_zipCursor == nullptr || !HasZipIndex()) {
        return false;
    }
    m_current = m_zipCursor;
    m_zipMode = true;
    m_current->First();
    return true;
}

bool CPlaceGroupDatabase::Find(const char* text, int* status)
{
    if (!m_opened || m_current == nullptr) {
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

bool CPlaceGroupDatabase::GoTo(CDbKeyPosition position)
{
    if (!m_opened || m_current == nullptr) {
        return false;
    }
    if (ZipModeLink() && position.record == 0xFFFFFFFFu) {
        position = {position.index, 0};
    }
    return Take(m_current->GoTo(position));
}

bool CPlaceGroupDatabase::First()
{
    return m_opened && m_current != nullptr && Take(m_current->First());
}

bool CPlaceGroupDatabase::Last()
{
    return m_opened && m_current != nullptr && Take(m_current->Last());
}

bool CPlaceGroupDatabase::Next()
{
    return m_opened && m_positioned && m_current != nullptr && Take(m_current->Next());
}

bool CPlaceGroupDatabase::Prev()
{
    return m_opened && m_positioned && m_current != nullptr && Take(m_current->Prev());
}

const CDbCollation& CPlaceGroupDatabase::GetCollation() const
{
    return m_current != nullptr ? m_current->Collation() : DbNoCaseCollation();
}

bool CPlaceGroupDatabase::ReadIndexRecord(uint32_t n, uint32_t* zipRow, uint32_t* placeRow)
{
    if (m_zipIndexFile < 0 || n == 0 || n > m_zipIndexCount) {
        return false;
    }
    uint32_t words[2] = {};
    if (!EngDbReadWords(m_task, m_database, m_zipIndexFile, n, words, 2)) {
        return false;
    }
    *zipRow = words[0];
    *placeRow = words[1];
    return true;
}

bool CPlaceGroupDatabase::ReadPlace(uint32_t row, uint32_t* words)
{
    return m_opened && row != 0 && row <= m_placeCount &&
           EngDbReadWords(m_task, m_database, kPlaceFile, row, words, m_coordinates ? 3 : 1);
}

bool CPlaceGroupDatabase::GetPlaceName(const CDbKeyPosition& position, char* buffer, uint32_t size, int* isCity,
                                       uint32_t* zipRow, int* hasAlternate)
{
    if (!m_opened) {
        return false;
    }
    if (ZipModeLink()) {
        if (isCity != nullptr) {
            *isCity = 1;
        }
        if (hasAlternate != nullptr) {
            *hasAlternate = 0;
        }
        if (zipRow != nullptr && !m_link.GetZipRow(position.record, zipRow)) {
            return false;
        }
        return m_link.GetText(position.record, buffer, size, 0, 0) != 0;
    }
    uint32_t words[3] = {};
    if (!ReadPlace(position.record, words)) {
        return false;
    }
    return ReadPlaceName(words[0], position, *this, m_zips, true, m_work, kWorkBytes, buffer, size, isCity, zipRow,
                         hasAlternate);
}

int CPlaceGroupDatabase::GetText(uint32_t row, char* buffer, uint32_t size, int, int)
{
    return GetPlaceName({row, 0}, buffer, size, nullptr, nullptr, nullptr) ? 1 : 0;
}

bool CPlaceGroupDatabase::GetZipText(const CDbKeyPosition& position, char* buffer, uint32_t size)
{
    if (!m_opened || buffer == nullptr || size == 0) {
        return false;
    }
    if (ZipModeLink()) {
        return m_link.GetText(position.record, buffer, size, 0, 0) != 0;
    }
    uint32_t zipRow = 0;
    if (position.index != 0) {
        uint32_t placeRow = 0;
        if (!ReadIndexRecord(position.index, &zipRow, &placeRow)) {
            return false;
        }
    } else {
        uint32_t words[3] = {};
        if (!ReadPlace(position.record, words)) {
            return false;
        }
        zipRow = CPlaceReference(words[0]).zipRow;
    }
    if (!m_zips.ReadRecord(zipRow, m_zipRecord)) {
        return false;
    }
    CopyCut(m_zipRecord.zip.c_str(), buffer, size);
    return true;
}

bool CPlaceGroupDatabase::GetPosition(const CDbKeyPosition& position, double* x, double* y)
{
    *x = 0;
    *y = 0;
    if (!m_opened) {
        return false;
    }
    if (ZipModeLink()) {
        return m_link.GetPosition(position.record, x, y);
    }
    uint32_t words[3] = {};
    if (!m_coordinates || !ReadPlace(position.record, words)) {
        return false;
    }
    *x = static_cast<int32_t>(words[1]);
    *y = static_cast<int32_t>(words[2]);
    return true;
}

bool CPlaceGroupDatabase::ReadZipCityRecord(uint32_t row, CZipCityRecord& out)
{
    return m_opened && m_zips.ReadRecord(row, out);
}

bool CPlaceGroupDatabase::HasZipIndex() const
{
    return m_link.IsValid() || (m_zipIndexFile >= 0 && m_zipIndexType >= 10000 && m_zipIndexCount != 0);
}

uint16_t CPlaceGroupDatabase::FindStateNumber(const char* name) const
{
    if (!m_opened || m_states == nullptr || !m_states->IsLoaded()) {
        return CPlaceGroupStateList::kNoState;
    }
    return m_states->Find(name);
}

uint16_t CPlaceGroupDatabase::GetStateCount() const
{
    if (!m_opened || m_states == nullptr || !m_states->IsLoaded()) {
        return 0;
    }
    return static_cast<uint16_t>(m_states->Count());
}

CPlaceGroupStateList::Entry CPlaceGroupDatabase::GetStateEntry(size_t index) const
{
    if (!m_opened || m_states == nullptr || !m_states->IsLoaded() || m_states->At(index) == nullptr) {
        return {};
    }
    return *m_states->At(index);
}
