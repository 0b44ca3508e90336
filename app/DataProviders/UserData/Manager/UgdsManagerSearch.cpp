// The user-data manager's list and icon side: queries, bulk point reads, the symbol tables of
// the symbol file with their lookups, defaults and icons, the store's two symbol callbacks,
// and the media points.
#include "UgdsManager.h"

#include "DrawResourceTable.h"
#include "ObjectIconRef.h"
#include "UgdsMediaPoints.h"
#include "UgdsQueryExec.h"
#include "UgdsRouteFormat.h"
#include "UgdsTrackFormat.h"
#include "cvnCBoolData.h"
#include "cvnCManager.h"

#include <algorithm>
#include <cstring>

namespace UserDataObjects {

namespace {

constexpr int kMediaPathUnits = 260;
constexpr size_t kMaxSymbolNameBytes = 256;
constexpr int kIconTextBytes = 120;
// Style texts of an import; a longer one is not looked up.
constexpr size_t kMaxStyleTextUnits = 4096;

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int CompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const auto x = static_cast<unsigned char>(FoldCase(*a));
        const auto y = static_cast<unsigned char>(FoldCase(*b));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

const char* DisplayOf(const DrawResourceRecord& record)
{
    return record.displayName != nullptr && record.displayName[0] != '\0' ? record.displayName : record.name;
}

void FillEntry(const DrawResourceRecord& record, SymbolEntry& entry)
{
    entry.id = record.id;
    entry.name = record.name;
    entry.displayName = DisplayOf(record);
}

// A leading backslash or slash is not part of the store's paths.
QString WithoutLeadingSeparator(const QString& path)
{
    if (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/')))
        return path.mid(1);
    return path;
}

const char16_t* TextOf(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

}  // namespace

// --- search and bulk reads ---

bool UgdsManager::Search(const QString& query, QVector<UgdsID_t>& ids)
{
    ids.clear();
    if (query.isEmpty())
        return false;
    const UgdsQueryResult* result = m_store->Query(TextOf(query));
    if (result == nullptr)
        return false;
    if (result->count > 0 && result->ids != nullptr) {
        ids.resize(result->count);
        std::memcpy(ids.data(), result->ids, sizeof(UgdsID_t) * static_cast<size_t>(result->count));
    }
    m_store->FreeQueryResult();
    return true;
}

bool UgdsManager::ReadRoutePoints(UgdsID_t id, QVector<RoutePoint>& points)
{
    points.clear();
    if (id == 0)
        return false;
    const int count = m_store->RTE_ReadRoutePoints(id, 0, 0, 0, nullptr, 0);
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    points.resize(count);
    return m_store->RTE_ReadRoutePoints(id, 0, count - 1, count, points.data(), 0) == count;
}

double UgdsManager::RoutePathLength(const QVector<RoutePoint>& points)
{
    return UgdsApi::RTE_PathLength(points.constData(), static_cast<uint32_t>(points.size()));
}

bool UgdsManager::ReadTrackPoints(UgdsID_t id, QVector<TrackPoint>& points)
{
    points.clear();
    if (id == 0)
        return false;
    const int count = m_store->TRK_ReadTrackPoints(id, 0, 0, nullptr);
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    points.resize(count);
    return m_store->TRK_ReadTrackPoints(id, 0, count, points.data()) == count;
}

// --- symbols ---

bool UgdsManager::LoadSymbols()
{
    const QString path = m_services.appDirectory() + QStringLiteral("\\APP\\usr_symbols.bin");
    if (m_symbols->Load(path.toUtf8().constData()))
        return true;
    m_symbols->Clear();
    return false;
}

uint16_t UgdsManager::FindSymbolByName(int table, const char* name, SymbolEntry* entry) const
{
    if (name == nullptr || name[0] == '\0' || table < 0 || table >= kSymbolTableCount)
        return 0;
    const DrawResourceRecord* records = m_symbols->GetTable(table);
    uint32_t low = 0;
    uint32_t high = m_symbols->GetCount(table);
    if (records == nullptr)
        return 0;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const int order = CompareNoCase(records[middle].name, name);
        if (order == 0) {
            if (entry != nullptr)
                FillEntry(records[middle], *entry);
            return records[middle].id;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}

bool UgdsManager::GetSymbolById(int table, SymbolEntry& entry) const
{
    if (entry.id == 0 || table < 0 || table >= kSymbolTableCount)
        return false;
    const DrawResourceRecord* records = m_symbols->GetTable(table);
    const uint32_t count = m_symbols->GetCount(table);
    for (uint32_t i = 0; records != nullptr && i < count; ++i) {
        if (records[i].id == entry.id) {
            FillEntry(records[i], entry);
            return true;
        }
    }
    return false;
}

int UgdsManager::GetSymbolTable(int table, QVector<SymbolEntry>& list) const
{
    list.clear();
    if (table < 0 || table >= kSymbolTableCount)
        return 0;
    const DrawResourceRecord* records = m_symbols->GetTable(table);
    const uint32_t count = m_symbols->GetCount(table);
    for (uint32_t i = 0; records != nullptr && i < count; ++i) {
        SymbolEntry entry;
        FillEntry(records[i], entry);
        list.append(entry);
    }
    return static_cast<int>(list.size());
}

int UgdsManager::GetSymbolTableIndex(uint32_t kind)
{
    switch (kind) {
    case 0x40:
    case 0x200: return 5;
    case 0x80:
    case 0x100:
    case 0x1000: return 1;
    case 0x2000: return 2;
    default: return 0;
    }
}

int UgdsManager::GetSymbolList(uint32_t kind, QVector<SymbolEntry>& list) const
{
    list.clear();
    int table = 0;
    const char* category = nullptr;
    switch (kind) {
    case 0x1: category = "Waypoint"; break;
    case 0x2: category = "Geocache"; break;
    case 0x80:
        table = 1;
        category = "Trip";
        break;
    default: return -1;
    }
    const DrawResourceRecord* records = m_symbols->GetTable(table);
    const uint32_t count = m_symbols->GetCount(table);
    const uint8_t* blobEnd = m_symbols->GetBlob() + m_symbols->GetBlobSize();
    const size_t wanted = std::strlen(category);
    list.reserve(static_cast<int>(count));
    for (uint32_t i = 0; records != nullptr && i < count; ++i) {
        // The category text is not checked by the loader: it must end inside the text area.
        const uint8_t* text = records[i].data;
        const size_t room = static_cast<size_t>(blobEnd - text);
        if (room <= wanted || std::memcmp(text, category, wanted) != 0 || text[wanted] != 0)
            continue;
        SymbolEntry entry;
        FillEntry(records[i], entry);
        list.append(entry);
    }
    list.squeeze();
    return list.size();
}

uint16_t UgdsManager::GetDefaultSymbolId(uint32_t kind, int variant)
{
    const UgdsManager* manager = Instance();
    if (manager == nullptr)
        return 0;
    switch (kind) {
    case 0x1: {
        const std::optional<QString> recent = manager->m_services.readTextSetting(kMruWaypointIcons);
        if (!recent)
            return 0;
        const QString first = recent->section(QLatin1Char(';'), 0, 0);
        return manager->FindSymbolByName(0, first.toUtf8().constData(), nullptr);
    }
    case 0x2: return 84;
    case 0x4: return 12;
    case 0x8:
    case 0x80:
    case 0x1000: return 10;
    case 0x10:
    case 0x400: return 14;
    case 0x40:
    case 0x200: return 147;
    case 0x100: return variant != 0 ? 235 : 50;
    case 0x2000: return 1;
    default: return 0;
    }
}

QPixmap UgdsManager::GetSymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height) const
{
    if (symbol == 0)
        return {};
    const int set = (kind == 0x80 || kind == 0x100 || kind == 0x1000) ? 1 : (kind == 0x2000 ? 0 : 4);
    const int store = (kind == 0x10 || kind == 0x1000 || kind == 0x2000) ? 0 : 1;
    QPixmap pixmap = m_services.symbolPixmap(store, set, symbol, width, height);
    if (!pixmap.isNull())
        return pixmap;
    const uint16_t fallback = GetDefaultSymbolId(kind, 0);
    return m_services.symbolPixmap(1, set, fallback, width, height);
}

uint16_t UgdsManager::SymbolCallback(void* context, uint32_t kind, const char16_t* name, uint16_t* symbol)
{
    auto* manager = static_cast<UgdsManager*>(context);
    uint16_t id = 0;
    // Shapes and custom points of interest are answered by the import's style registry: its 0
    // leaves the store its own default style.
    const bool styled = kind == 0x10 || kind == 0x1000 || kind == 0x2000;
    if (styled) {
        if (manager != nullptr && name != nullptr) {
            size_t units = 0;
            while (units < kMaxStyleTextUnits && name[units] != 0)
                ++units;
            if (units < kMaxStyleTextUnits)
                id = manager->LookUpStyle(QString::fromUtf16(name, static_cast<qsizetype>(units)));
        }
        if (symbol != nullptr)
            *symbol = id;
        return id;
    }
    if (manager != nullptr && name != nullptr && name[0] != 0) {
        // Bounded: a name whose end is not within reach cannot be shorter than the limit.
        size_t units = 0;
        while (units < kMaxSymbolNameBytes && name[units] != 0)
            ++units;
        if (units < kMaxSymbolNameBytes) {
            const QByteArray bytes =
                QString::fromUtf16(name, static_cast<qsizetype>(units)).toUtf8();
            if (static_cast<size_t>(bytes.size()) < kMaxSymbolNameBytes)
                id = manager->FindSymbolByName(GetSymbolTableIndex(kind), bytes.constData(), nullptr);
        }
    }
    if (id == 0)
        id = GetDefaultSymbolId(kind, 0);
    if (symbol != nullptr)
        *symbol = id;
    return id;
}

void UgdsManager::IconReferenceCallback(void*, uint32_t kind, uint16_t* number, char* text120)
{
    if (number == nullptr)
        return;
    if (text120 == nullptr) {
        *number = 0;
        return;
    }
    if (*number != 0) {
        const QByteArray text = ObjectIconRef(kind, *number, -1).ToText().toLatin1();
        const int length = std::min<int>(static_cast<int>(text.size()), kIconTextBytes - 1);
        std::memcpy(text120, text.constData(), static_cast<size_t>(length));
        text120[length] = '\0';
        return;
    }
    // The buffer is the store's: read at most its size.
    const char* end = static_cast<const char*>(std::memchr(text120, 0, kIconTextBytes));
    const qsizetype length = end != nullptr ? end - text120 : kIconTextBytes;
    ObjectIconRef reference;
    *number = reference.FromText(QString::fromLatin1(text120, length)) ? reference.set : 0;
}

// --- media points ---

bool UgdsManager::GetCurrentPoint(TrackPoint& point) const
{
    uint32_t words[4] = {};
    m_services.currentTrackPoint(words);
    point.lon = words[0];
    point.lat = words[1];
    point.time = words[2];
    point.flags = static_cast<int32_t>(words[3]);
    return true;
}

QString UgdsManager::BuildMediaPointName(const UgdsMediaTag& point) const
{
    char16_t name[kMediaPathUnits] = {};
    UgdsApi::MP_BuildName(point, name);
    name[kMediaPathUnits - 1] = 0;
    return QString::fromUtf16(name);
}

int UgdsManager::DeleteMediaPointByPath(const QString& path)
{
    const QString stored = WithoutLeadingSeparator(path);
    return m_store->MP_DeleteByPath(TextOf(stored)) == 1 ? 1 : 0;
}

int UgdsManager::GetMediaPointInfo(const QString& path, UgdsMediaTag& point) const
{
    return UgdsApi::MP_GetInfoByPath(TextOf(path), point);
}

int UgdsManager::AddMediaPoint(const QString& path, uint32_t mediaType)
{
    if (path.isEmpty())
        return 0;
    const QString stored = WithoutLeadingSeparator(path);
    const bool internal = m_services.isOnInternalStorage(path);
    return m_store->MP_Add(TextOf(stored), mediaType, internal ? 0 : 1);
}

int UgdsManager::QueryMediaPoints(const QString& sharedMemoryName, const QString& criteria)
{
    if (sharedMemoryName.isNull() || criteria.isNull())
        return 0;
    const qsizetype open = criteria.indexOf(QLatin1Char('('));
    if (open < 0)
        return 0;
    const qsizetype close = criteria.indexOf(QLatin1Char(')'), open);
    const QString types = criteria.mid(open, close < 0 ? -1 : close - open) + QLatin1Char(')');
    const qsizetype sort = criteria.indexOf(QLatin1String("SORT_BY"));
    if (sort < 0)
        return 0;
    const QString query = QStringLiteral("SEARCH(MEDIAPOINTS),%1,MEDIATYPE%2").arg(criteria.mid(sort), types);
    const UgdsQueryResult* result = m_store->Query(TextOf(query));
    if (result == nullptr)
        return 0;
    const int published = m_store->MP_MapResultNames(TextOf(sharedMemoryName), result->ids,
                                                      static_cast<uint32_t>(std::max(result->count, 0)),
                                                      UGDS_Object_e::MediaPoint);
    m_store->FreeQueryResult();
    return published;
}

int UgdsManager::ReleaseMediaQuery(int mode) { return m_store->MP_UnmapResultNames(mode); }

int UgdsManager::WriteMediaGpx(const QString& path, uint32_t mediaTypes)
{
    if (path.isEmpty())
        return 0;
    const QString stored = WithoutLeadingSeparator(path);
    cvnCBoolData command(kMediaGpxCommand, true);
    command.SetValue(cvnCBoolValue_t(0));
    cvnCManager::SendData(&command);
    return m_store->MP_ExportGpx(mediaTypes, stored.toUtf8().constData());
}

}  // namespace UserDataObjects
