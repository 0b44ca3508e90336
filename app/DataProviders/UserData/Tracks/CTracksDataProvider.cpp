#include "CTracksDataProvider.h"

#include "CTrackStatistics.h"
#include "CWaypointsSSProvider.h"
#include "SettingsItems.h"
#include "UiClock.h"
#include "cvnCDataItem.h"
#include "cvnPVTData.h"

#include <QMetaObject>

namespace Tracks {

using namespace UserDataObjects;

namespace {

constexpr int kRequestHeader = 6;

void RegisterTrackTypes()
{
    static const bool done = [] {
        qRegisterMetaType<cvnDGeodeticPos3D_t>("cvnDGeodeticPos3D_t");
        qRegisterMetaType<const Tracks::ITrackInfo*>("const Tracks::ITrackInfo*");
        qRegisterMetaType<const QObject*>("const QObject*");
        qRegisterMetaType<const char*>("const char*");
        return true;
    }();
    (void)done;
}

}  // namespace

ITracksDataProvider* CreateTracksDataProvider()
{
    return new CTracksDataProvider();
}

CTracksDataProvider::CTracksDataProvider()
    : UdoManagerBase(UdoKind::Tracks), m_consumer(std::make_unique<CConsumedDataNotifier>())
{
    RegisterTrackTypes();
    m_consumer->ResetItems(1, new cvnCDataItem<cvnPVTData_t>(kPositionItem, true));
    m_throttleStart = GetUiClock().TickCount();
    m_consumer->SetHandler(this);
    m_consumer->SubscribeAll();
}

CTracksDataProvider::~CTracksDataProvider()
{
    m_consumer->SetHandler(nullptr);
    m_consumer.reset();
}

QSharedPointer<IUdoList> CTracksDataProvider::CreateList(const QString& queryText)
{
    (void)queryText;
    return {};
}

ITrackInfo_Ptr CTracksDataProvider::GetObject(UdoID_t id)
{
    if (id == 0)
        return {};
    return ITrackInfo_Ptr(static_cast<ITrackInfo*>(new CTrack(this, id)));
}

ITrack_Ptr CTracksDataProvider::EditObject(ITrackInfo_Ptr info)
{
    if (!info)
        return {};
    const UdoID_t id = info->GetId();
    info.reset();
    auto* track = new CTrack(this, id);
    if (track->Gpx() == nullptr) {
        delete static_cast<ITrackInfo*>(track);
        return {};
    }
    return ITrack_Ptr(static_cast<ITrack*>(track));
}

ITrack_Ptr CTracksDataProvider::CreateNewTrack()
{
    auto* track = new CTrack(this, 0);
    if (track->Gpx() == nullptr) {
        delete static_cast<ITrackInfo*>(track);
        return {};
    }
    return ITrack_Ptr(static_cast<ITrack*>(track));
}

bool CTracksDataProvider::DeleteAll()
{
    StopRouteOfTrack(0);
    return m_ugds != nullptr && m_ugds->DeleteAllOfKind(UGDS_Object_e::Track, 0);
}

bool CTracksDataProvider::GetBoundingBox(QSharedPointer<IUdoList> list, int start, int count, double* minLat,
                                         double* minLon, double* maxLat, double* maxLon)
{
    (void)start, (void)count, (void)minLat, (void)minLon, (void)maxLat, (void)maxLon;
    list.reset();
    return false;
}

bool CTracksDataProvider::HasFreeSpace()
{
    return m_ugds != nullptr && m_ugds->HasFreeSpace(UGDS_Object_e::Track);
}

bool CTracksDataProvider::IsBelowLimit()
{
    return m_ugds != nullptr && m_ugds->IsBelowLimit(UGDS_Object_e::Track);
}

void CTracksDataProvider::ConnectActiveTrackUpdated(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr)
        return;
    disconnect(this, SIGNAL(sigActiveTrackUpdated(const cvnDGeodeticPos3D_t&)), receiver, member);
    connect(this, SIGNAL(sigActiveTrackUpdated(const cvnDGeodeticPos3D_t&)), receiver, member);
}

void CTracksDataProvider::DisconnectActiveTrackUpdated(const QObject* receiver, const char* member)
{
    if (receiver != nullptr)
        disconnect(this, SIGNAL(sigActiveTrackUpdated(const cvnDGeodeticPos3D_t&)), receiver, member);
}

ITrack_Ptr CTracksDataProvider::CreateTrackCopy(UdoID_t id)
{
    auto* target = new CTrack(this, 0);
    auto* source = new CTrack(this, id);
    const bool readable = source->Gpx() != nullptr;
    if (readable)
        target->CopyHeaderFrom(source);
    delete static_cast<ITrackInfo*>(source);
    if (!readable || target->Gpx() == nullptr) {
        delete static_cast<ITrackInfo*>(target);
        return {};
    }
    return ITrack_Ptr(static_cast<ITrack*>(target));
}

ITrackStatistics* CTracksDataProvider::CreateTrackStatistics(ITrackInfo_Ptr track)
{
    return new CSavedTrackStatistics(track);
}

bool CTracksDataProvider::ActiveTrackHasPoints()
{
    return m_ugds != nullptr && m_ugds->ActiveTrackHasPoints();
}

ITrackInfo_Ptr CTracksDataProvider::GetActiveTrack()
{
    return ActiveTrackHasPoints() ? GetObject(kActiveTrackId) : ITrackInfo_Ptr();
}

bool CTracksDataProvider::IsActiveTrackVisible()
{
    const ITrackInfo_Ptr active = GetActiveTrack();
    return active && active->IsVisible();
}

void CTracksDataProvider::SetActiveTrackVisibility(bool visible)
{
    ITrackInfo_Ptr active = GetActiveTrack();
    if (!active)
        return;
    const ITrack_Ptr edit = EditObject(active);
    if (!edit)
        return;
    edit->SetVisible(visible);
    edit->Save();
}

bool CTracksDataProvider::DeleteTrack(UdoID_t id)
{
    if (id == kActiveTrackId)
        return ClearActiveTrack();
    StopRouteOfTrack(id);
    return m_ugds != nullptr && m_ugds->DeleteObjects(UGDS_Object_e::Track, &id, 1);
}

void CTracksDataProvider::StopRouteOfTrack(UdoID_t id)
{
    const TrackServices& services = Tracks::Services();
    if (!services.hasActiveRoute())
        return;
    const std::optional<UdoID_t> source = services.activeRouteSource();
    if (!source)
        return;
    if (id == 0 || *source == id)
        services.stopActiveRoute();
}

ITrackInfoList_Ptr CTracksDataProvider::CreateTrackList(const QString& queryText)
{
    if (queryText.isEmpty())
        return {};
    auto* list = new CTrackList(this, queryText);
    connect(this, SIGNAL(sigInternalListUpdateSig(int, const cvnDGeodeticPos3D_t&, bool)), list,
            SLOT(OnItemUpdated(int, const cvnDGeodeticPos3D_t&, bool)));
    return ITrackInfoList_Ptr(new CTrackInfoList(list));
}

bool CTracksDataProvider::ClearActiveTrack()
{
    const UdoID_t id = kActiveTrackId;
    return m_ugds != nullptr && m_ugds->DeleteObjects(UGDS_Object_e::Track, &id, 1);
}

ISymbolListPtr CTracksDataProvider::GetSymbolList()
{
    return ISymbolListPtr(new Waypoints::CSymbolList(0x80));
}

bool CTracksDataProvider::GetTrackBounds(UdoID_t id, double& minLat, double& minLon, double& maxLat, double& maxLon)
{
    if (m_ugds == nullptr)
        return false;
    uint32_t mask = Header::kMinLat | Header::kMinLon | Header::kMaxLat | Header::kMaxLon;
    const std::unique_ptr<UgdsXmlRecord> header = m_ugds->ReadObject(id, kRequestHeader, mask);
    if (!header)
        return false;
    bool all = true;
    const auto read = [&](uint32_t field, double& out) {
        bool ok = false;
        const double value = header->GetValue(field).trimmed().toDouble(&ok);
        out = ok ? value : 0.0;
        all = all && ok;
    };
    read(Header::kMinLat, minLat);
    read(Header::kMinLon, minLon);
    read(Header::kMaxLat, maxLat);
    read(Header::kMaxLon, maxLon);
    return all;
}

void CTracksDataProvider::OnConsumedData(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kPositionItem)
        return;
    cvnPVTData_t pvt;
    ReadItemRecord(m_consumer->FindData(kPositionItem, index), pvt);
    OnPosition(pvt);
}

void CTracksDataProvider::OnPosition(const cvnPVTData_t& pvt)
{
    m_lastPosition = cvnDGeodeticPos3D_t{pvt.position.longitude, pvt.position.latitude, pvt.position.altitude};
    // The store closes the active track's area through the position passed on: only a
    // position with a fix may be one.
    if (pvt.fixType != cvnPVTData_t::kNoFix)
        m_lastFix = m_lastPosition;
    const uint32_t now = GetUiClock().TickCount();
    if (now - m_throttleStart <= kThrottleMs)
        return;
    m_throttleStart = now;
    const bool hasPoints = ActiveTrackHasPoints();
    const double none = std::numeric_limits<double>::quiet_NaN();
    const cvnDGeodeticPos3D_t passed = m_lastFix.value_or(cvnDGeodeticPos3D_t{none, none, none});
    emit sigInternalListUpdateSig(static_cast<int>(kActiveTrackId), passed, hasPoints);
    emit sigActiveTrackUpdated(passed);
}

// ---- track list -------------------------------------------------------------------------------

CTrackList::CTrackList(UdoManagerBase* manager, const QString& queryText) : UdoListImplBase(manager, queryText, 1)
{
    m_cache.setMaxCost(kCacheSize);
}

CTrackList::~CTrackList()
{
    m_activeRow.reset();
    m_cache.clear();
}

int CTrackList::Count()
{
    // The search decides on the active track's row, so it runs before the flag is read.
    const int stored = CountIds();
    return stored + (m_hasActiveRow ? 1 : 0);
}

void CTrackList::Refresh()
{
    m_cache.clear();
    UdoListImplBase::Refresh();
    UpdateActiveRow();
}

void CTrackList::UpdateActiveRow()
{
    if (!m_ids.isEmpty() && m_ids.first() == kActiveTrackId) {
        m_hasActiveRow = 0;
        m_activeRow.reset();
    } else {
        m_hasActiveRow = 1;
    }
}

ITrackInfo_Ptr CTrackList::GetItem(int index)
{
    EnsureSearched();
    if (m_hasActiveRow) {
        if (index == 0) {
            if (!m_activeRow)
                m_activeRow = ITrackInfo_Ptr(new CTrackInfoImpl(m_manager, kActiveTrackId, true));
            return m_activeRow;
        }
        --index;
    }
    if (index < 0 || index >= CountIds())
        return {};
    const UdoID_t id = m_ids[index];
    if (ITrackInfo_Ptr* cached = m_cache.object(id))
        return *cached;
    auto* held = new ITrackInfo_Ptr(new CTrackInfoImpl(m_manager, id));
    const ITrackInfo_Ptr copy = *held;
    m_cache.insert(id, held, 1);
    return copy;
}

void CTrackList::OnObjectChange(UdoID_t firstId, UdoID_t secondId)
{
    if (firstId != 0)
        m_cache.remove(firstId);
    UdoListImplBase::OnObjectChange(firstId, secondId);
    if (firstId == kActiveTrackId && secondId == 0)
        UpdateActiveRow();
}

void CTrackList::OnItemUpdated(int id, const cvnDGeodeticPos3D_t& position, bool hasPoints)
{
    (void)position;
    if (m_hasActiveRow && hasPoints) {
        m_searched = false;
        emit ListChangeNotify();
        return;
    }
    m_cache.remove(static_cast<UdoID_t>(id));
    emit sigItemUpdated(0);
}

CTrackInfoList::~CTrackInfoList()
{
    delete m_list;
}

void CTrackInfoList::ConnectItemUpdated(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr)
        return;
    QObject::disconnect(m_list, SIGNAL(sigItemUpdated(int)), receiver, member);
    QObject::connect(m_list, SIGNAL(sigItemUpdated(int)), receiver, member);
}

}  // namespace Tracks
