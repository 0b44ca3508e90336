// Object access of the user-data manager: reading, writing and deleting stored texts by id,
// the records made from them, imports, bulk point writes and the change notices of each.
#include "UgdsManager.h"

#include "UgdsPointRecord.h"
#include "UgdsRouteFormat.h"
#include "UgdsTrackFormat.h"
#include "UiHelpers.h"
#include "cvnCBoolData.h"
#include "cvnCManager.h"

#include <QMutexLocker>
#include <QStringList>

#include <cstring>

namespace UserDataObjects {

namespace {

constexpr uint32_t kStopRecordingCommand = 0x04002002;
constexpr int kPathUnits = 260;
constexpr int kNameUnits = 120;
constexpr uint32_t kImportKinds = 0x183;

const char16_t* Wide(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// The kind whose objects change when a text of the request type is written; None for the
// types that are only read.
UGDS_Object_e ChangeKindOf(int requestType)
{
    switch (requestType) {
    case UGDS_REC_WAYPOINT: return UGDS_Object_e::Waypoint;
    case UGDS_REC_GEOCACHE:
    case UGDS_REC_NEW_GEOCACHE: return UGDS_Object_e::Geocache;
    case UGDS_REC_TRACK: return UGDS_Object_e::Track;
    case UGDS_REC_ROUTE: return UGDS_Object_e::Route;
    case UGDS_REC_ADDRESS_BOOK_ITEM: return UGDS_Object_e::AddressEntry;
    case UGDS_REC_MAP_POINT: return UGDS_Object_e::SpeedTrap;
    default: return UGDS_Object_e::None;
    }
}

}  // namespace

// --- reading ---

QByteArray UgdsManager::ReadObjectText(UgdsID_t id, int requestType, const TrackPoint* position, int part,
                                       uint8_t option)
{
    if (id == 0 || !m_store)
        return QByteArray();
    // The result buffer is the store's and lives only until its next call: copied at once.
    QMutexLocker lock(&m_textLock);
    const char* text = nullptr;
    qsizetype length = -1;
    switch (requestType) {
    case UGDS_REC_WAYPOINT:
    case UGDS_REC_GEOCACHE:
    case UGDS_REC_SHORT_POINT:
    case UGDS_REC_MAP_POINT:
    case UGDS_REC_NEW_GEOCACHE: {
        uint32_t bytes = 0;
        text = reinterpret_cast<const char*>(
            m_store->CP_Select(id, requestType == UGDS_REC_NEW_GEOCACHE, false, &bytes));
        length = bytes;
        break;
    }
    case UGDS_REC_TRACK_HEADER: text = m_store->TRK_GetTrackInfo(id, 2, position); break;
    case UGDS_REC_TRACK: text = m_store->TRK_GetTrackInfo(id, 0, position); break;
    case UGDS_REC_ROUTE_HEADER:
    case UGDS_REC_ROUTE: {
        size_t bytes = 0;
        text = m_store->RTE_GetRouteInfo(id, requestType == UGDS_REC_ROUTE ? 1 : 0, &bytes);
        length = static_cast<qsizetype>(bytes);
        break;
    }
    case UGDS_REC_ADDRESS_BOOK_ITEM: text = m_store->AB_GetEntryText(id); break;
    case UGDS_REC_ROUTE_POINT: {
        size_t bytes = 0;
        text = m_store->RTE_GetRouteText(id, part, &bytes);
        length = static_cast<qsizetype>(bytes);
        break;
    }
    case UGDS_REC_KML_MAP_OBJECT:
        if (UgdsIds::KindOf(id) == UGDS_Object_e::CustomPoi) {
            // For a custom point of interest the option leaves out its details, as for shapes.
            uint32_t bytes = 0;
            text = reinterpret_cast<const char*>(m_store->CP_Select(id, false, option != 0, &bytes));
            length = bytes;
        } else {
            text = m_store->KMAP_GetXml(id, option);
        }
        break;
    case UGDS_REC_CATEGORY: text = m_store->CAT_GetText(id); break;
    default: return QByteArray();
    }
    if (text == nullptr)
        return QByteArray();
    if (length < 0)
        length = static_cast<qsizetype>(std::strlen(text));
    return QByteArray(text, length);
}

bool UgdsManager::ReadObjectData(UgdsID_t id, int requestType, QByteArray& text, const TrackPoint* position,
                                 int part, uint8_t option)
{
    text = ReadObjectText(id, requestType, position, part, option);
    return !text.isEmpty();
}

int UgdsManager::ReadPointTexts(const UgdsID_t* ids, int count,
                                const std::function<bool(int, const char*, qsizetype)>& visit)
{
    if (ids == nullptr || count <= 0 || !m_store || !visit)
        return 0;
    QMutexLocker lock(&m_textLock);
    const auto each = [](void* context, size_t index, const uint8_t* text, uint32_t length) {
        const auto& f = *static_cast<const std::function<bool(int, const char*, qsizetype)>*>(context);
        return f(static_cast<int>(index), reinterpret_cast<const char*>(text), static_cast<qsizetype>(length));
    };
    auto* context = const_cast<void*>(static_cast<const void*>(&visit));
    return static_cast<int>(m_store->CP_SelectEach(ids, static_cast<size_t>(count), each, context));
}

std::unique_ptr<UgdsXmlRecord> UgdsManager::ReadObject(UgdsID_t id, int requestType, uint32_t& mask,
                                                       const TrackPoint* position, int part, uint8_t option)
{
    const QByteArray text = mask == 0 ? QByteArray() : ReadObjectText(id, requestType, position, part, option);
    if (text.isEmpty())
        return nullptr;
    std::unique_ptr<UgdsXmlRecord> record = CreateRecordFromText(requestType, text, mask);
    if (record)
        mask = record->GetSetMask();
    return record;
}

std::unique_ptr<GeocacheSummaryRecord> UgdsManager::ReadGeocachesSummary(UGDS_Object_e kind, uint32_t mask)
{
    if (kind != UGDS_Object_e::Geocache || mask == 0 || !m_store)
        return nullptr;
    QByteArray text;
    {
        QMutexLocker lock(&m_textLock);
        const char* summary = m_store->GetGeocachesSummaryXml();
        if (summary != nullptr)
            text = QByteArray(summary);
    }
    if (text.isEmpty())
        return nullptr;
    std::unique_ptr<GeocacheSummaryRecord> record = CreateGeocacheSummaryRecord();
    if (record)
        record->Parse(text, mask);
    return record;
}

bool UgdsManager::ReadTrackInfoText(UgdsID_t id, int mode, QByteArray& text)
{
    text.clear();
    if (id == 0 || !m_store)
        return false;
    QMutexLocker lock(&m_textLock);
    const char* info = m_store->TRK_GetTrackInfo(id, mode, nullptr);
    if (info == nullptr)
        return false;
    text = QByteArray(info);
    return true;
}

bool UgdsManager::GetObjectShortInfo(UgdsID_t id, UgdsCellPoint& info)
{
    return id != 0 && m_store && m_store->CP_GetShortInfo(id, info) != 0;
}

QString UgdsManager::GetObjectFilePath(UGDS_Object_e kind, UgdsID_t id)
{
    if (id == 0 || !m_store)
        return QString();
    char16_t path[kPathUnits] = {};
    if (m_store->CP_GetObjectFilePath(static_cast<uint32_t>(kind), id, path) == 0)
        return QString();
    path[kPathUnits - 1] = 0;
    return QString::fromUtf16(path);
}

int UgdsManager::GetTrackPointCount(UgdsID_t id)
{
    return m_store ? m_store->TRK_ReadTrackPoints(id, 0, 0, nullptr) : 0;
}

bool UgdsManager::ActiveTrackHasPoints()
{
    return GetTrackPointCount(kActiveTrackId) > 0;
}

int UgdsManager::GetIdTableWord(UgdsID_t id)
{
    return m_store ? static_cast<int>(m_store->AB_GetEntryOfMapPoint(id)) : 0;
}

// --- writing ---

UgdsManager::UgdsID_t UgdsManager::UpdateObject(UgdsID_t id, int requestType, const QByteArray& text,
                                                uint32_t subType)
{
    if (text.isEmpty() || !m_store)
        return 0;
    UgdsID_t result = 0;
    switch (requestType) {
    case UGDS_REC_NEW_GEOCACHE:
        if (id == 0)
            return 0;
        [[fallthrough]];
    case UGDS_REC_WAYPOINT:
    case UGDS_REC_GEOCACHE:
    case UGDS_REC_MAP_POINT: result = m_store->CP_Update(id, text.constData()); break;
    case UGDS_REC_TRACK:
        if (id == 0 || m_store->TRK_UpdateTrackInfo(id, 0, text.constData()) == 0)
            return 0;
        result = id;
        break;
    case UGDS_REC_ROUTE:
        if (id == 0 || m_store->RTE_UpdateRouteInfo(id, text.constData(), static_cast<size_t>(text.size())) == 0)
            return 0;
        result = id;
        break;
    case UGDS_REC_ADDRESS_BOOK_ITEM: result = m_store->AB_UpdateEntry(id, text.constData(), subType); break;
    default: return 0;
    }
    if (result != 0)
        emit ObjectChangeNotify(ChangeKindOf(requestType), id, result);
    return result;
}

UgdsManager::UgdsID_t UgdsManager::SaveRecord(UgdsID_t id, UgdsXmlRecord* record, uint32_t& mask)
{
    if (record == nullptr || mask == 0 || !m_store)
        return 0;
    const int type = record->GetRecordType();
    if (type == 0)
        return 0;
    QByteArray text;
    // An existing object is edited in its own text; one that cannot be read is never made anew.
    if (id != 0 && !ReadObjectData(id, type, text))
        return 0;
    const bool option = m_store->GetWriteOption() != 0;
    mask = record->Write(text, mask, true, false, option);
    if (mask == 0)
        return 0;
    const UgdsID_t result = UpdateObject(id, type, text, 0);
    if (result != 0 && type == UGDS_REC_TRACK) {
        const QByteArray media =
            static_cast<TrackRecord*>(record)->EncodeMediaList(record->GetGpxForm(), GetTextEncoding(text));
        if (!media.isEmpty())
            m_store->TRK_UpdateTrackInfo(result, 1, media.constData());
    }
    return result;
}

void UgdsManager::SetWriteOption(uint8_t option)
{
    if (m_store)
        m_store->SetWriteOption(option);
}

QString UgdsManager::MakeUniqueName(UGDS_Object_e kind, const QString& prefix)
{
    if (!m_store)
        return QString();
    char16_t name[kNameUnits] = {};
    if (m_store->MakeUniqueName(kind, name, prefix.isEmpty() ? nullptr : Wide(prefix), true, 1, 0) == 0)
        return QString();
    name[kNameUnits - 1] = 0;
    return QString::fromUtf16(name);
}

bool UgdsManager::WriteRoutePoints(UgdsID_t id, QVector<RoutePoint>& points)
{
    if (id == 0 || points.isEmpty() || points.size() > m_maxRoutePoints || !m_store)
        return false;
    const int written = m_store->RTE_WriteGpx(id, points.data(), static_cast<uint32_t>(points.size()));
    if (written != 0)
        emit ObjectChangeNotify(UGDS_Object_e::Route, id, id);
    return written == points.size();
}

bool UgdsManager::ReplaceTrackPoints(UgdsID_t id, QVector<TrackPoint>& points)
{
    if (id == 0 || id == kActiveTrackId || points.isEmpty() || points.size() > m_maxTrackPoints || !m_store)
        return false;
    const int written = m_store->TRK_ReplacePoints(id, points.data(), static_cast<uint32_t>(points.size()));
    if (written != 0)
        emit ObjectChangeNotify(UGDS_Object_e::Track, id, id);
    return written == points.size();
}

UgdsManager::UgdsID_t UgdsManager::SaveActiveTrack(TrackRecord* record, const QString& name, uint32_t flags)
{
    if (record == nullptr || !m_store)
        return 0;
    QByteArray text;
    if (record->Write(text, record->GetSetMask(), true, false, false) == 0)
        return 0;
    TrackPoint point{};
    const bool withPoint = IsTrackRecordingActive() && GetCurrentPoint(point);
    const UgdsID_t result =
        m_store->TRK_SaveActiveTrack(text.constData(), Wide(name), withPoint ? &point : nullptr, (flags & 0xFF) != 0);
    if (result != 0)
        emit ObjectChangeNotify(UGDS_Object_e::Track, 0, result);
    return result;
}

UgdsManager::UgdsID_t UgdsManager::CreateRouteFile(RouteRecord* record, QVector<RoutePoint>* points)
{
    if (record == nullptr || !m_store)
        return 0;
    QByteArray text;
    if (record->Write(text, record->GetSetMask(), true, false, false) == 0)
        return 0;
    const QString fileName = record->GetValue(0x40) + QStringLiteral(".gpx");
    const bool any = points != nullptr && !points->isEmpty();
    const UgdsID_t result =
        m_store->RTE_ExportGpx(Wide(fileName), text.constData(), static_cast<size_t>(text.size()),
                               any ? points->data() : nullptr, any ? static_cast<uint32_t>(points->size()) : 0);
    if (result == 0)
        return 0;
    emit ObjectChangeNotify(UGDS_Object_e::Route, 0, result);
    return result;
}

// --- deleting ---

bool UgdsManager::DeleteObjects(UGDS_Object_e kind, const UgdsID_t* ids, int count)
{
    if (ids == nullptr || count <= 0 || !m_store)
        return false;
    bool done = false;
    switch (static_cast<uint32_t>(kind)) {
    case 0x1:
    case 0x2:
    case 0x8: done = m_store->CP_Delete(ids, count) == count; break;
    case 0x80:
        if (count != 1)
            return false;
        done = m_store->TRK_DeleteTrack(ids[0], nullptr) != 0;
        if (done && ids[0] == kActiveTrackId && IsTrackRecordingActive()) {
            // The recorder must stop too, or it goes on filling the track just cleared.
            cvnCBoolData command(kStopRecordingCommand, true);
            command.SetValue(cvnCBoolValue_t(0));
            done = cvnCManager::SendData(&command) == 0;
        }
        break;
    case 0x100:
        if (count != 1)
            return false;
        done = m_store->RTE_DeleteRoute(ids[0]) != 0;
        break;
    case 0x200: done = m_store->AB_DeleteEntries(ids, count) != 0; break;
    default: return false;
    }
    if (done)
        emit ObjectChangeNotify(kind, count == 1 ? ids[0] : 0, 0);
    return done;
}

bool UgdsManager::DeleteAllOfKind(UGDS_Object_e kind, uint32_t subTypeMask)
{
    if (!m_store)
        return false;
    // The store's own answer: a failed deletion must not be reported as done.
    const bool done = m_store->DeleteObjects(static_cast<uint32_t>(kind), subTypeMask) != 0;
    if (done)
        emit ObjectChangeNotify(kind, 0, 0);
    return done;
}

int UgdsManager::DeleteMediaPoints(uint32_t subTypeMask)
{
    return m_store ? m_store->DeleteObjects(static_cast<uint32_t>(UGDS_Object_e::MediaPoint), subTypeMask) : 0;
}

int UgdsManager::ClearAllFavorites(UGDS_Object_e kindMask)
{
    if (!m_store)
        return -1;
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    const int result = m_store->ClearAllFavorites(kindMask);
    ShellWaitScreen::Hide(wait);
    if (result > 0)
        emit ObjectChangeNotify(kindMask, 0, 0);
    return result;
}

// --- files ---

bool UgdsManager::ImportFile(const QString& path, ImportStatistics* statistics, uint32_t kinds)
{
    if (path.isEmpty() || !m_store)
        return false;
    ImportStatistics local;
    ImportStatistics& counts = statistics != nullptr ? *statistics : local;
    if (m_store->ImportFile(Wide(path), &counts, kinds) == 0)
        return false;
    if (counts.waypoints != 0) {
        emit ObjectChangeNotify(UGDS_Object_e::Waypoint, 0, 0);
        emit ObjectChangeNotify(UGDS_Object_e::Geocache, 0, 0);
    } else if (counts.geocaches != 0) {
        // A file of geocaches alone: their lists must hear of it too.
        emit ObjectChangeNotify(UGDS_Object_e::Geocache, 0, 0);
    }
    if (counts.tracks != 0)
        emit ObjectChangeNotify(UGDS_Object_e::Track, 0, 0);
    if (counts.routes != 0)
        emit ObjectChangeNotify(UGDS_Object_e::Route, 0, 0);
    return true;
}

int UgdsManager::ImportFiles(QStringList& paths)
{
    int imported = 0;
    for (QString& path : paths) {
        if (ImportFile(path, nullptr, kImportKinds)) {
            path.clear();
            ++imported;
        }
    }
    return imported;
}

bool UgdsManager::SetSelectedFiles(const QStringList& files)
{
    if (!m_store)
        return true;
    m_store->SetFileSelection(nullptr);
    for (const QString& file : files)
        m_store->SetFileSelection(Wide(file));
    return true;
}

bool UgdsManager::BackupAddressBookFile()
{
    return m_store && m_store->AB_BackupFile() != 0;
}

}  // namespace UserDataObjects
