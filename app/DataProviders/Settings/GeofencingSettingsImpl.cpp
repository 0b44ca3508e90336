#include "GeofencingSettingsImpl.h"

#include "DrawResourceTable.h"
#include "GeofencingMapView.h"
#include "MapServiceLinks.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnAlarmsComponent.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

using namespace SettingsSchema;

constexpr uint32_t kDistanceUnitsId = CurrentSettingId(Key::DISTANCE_UNITS);
constexpr uint32_t kListId = cvnAlarmsComponent::SM_SETTING_ALARMS_GEOFENCE_SETTINGS;
constexpr uint32_t kShowId = CurrentSettingId(Key::GEOFENCE_SHOW_SETTINGS);
static_assert(kDistanceUnitsId == 0x1B001100 && kShowId == 0x1B001192);

constexpr const char* kContext = "GeofencingSettingsImpl";
constexpr int kEntryVersion = 1;
constexpr int32_t kDistances[] = {6, 15, 30, 75, 150, 300};
constexpr int kLastDistance = 5;

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QString TrObject(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// A field that does not read as an integer counts as 0.
int IntField(const QString& field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? value : 0;
}

// Map data is outside input: a sum of layer counts stops at the largest int.
int32_t AddCount(int32_t sum, int32_t add)
{
    int32_t result = 0;
    if (__builtin_add_overflow(sum, add, &result))
        return add > 0 ? INT32_MAX : INT32_MIN;
    return result;
}

}  // namespace

QString GeofencingMapArea::GetDetailText() const
{
    return single ? QStringLiteral("%1").arg(count) : Tr(QT_TRANSLATE_NOOP("GeofencingSettingsImpl", "Presented"));
}

QString GeofencingMapArea::GetIconPath() const
{
    return QStringLiteral(":/Icons/i_MenuIcon_Maps.mif");
}

QString Geofence::GetStatusText() const
{
    return borderAlert || proximityAlert ? Tr(QT_TRANSLATE_NOOP("GeofencingSettingsImpl", "ON"))
                                         : Tr(QT_TRANSLATE_NOOP("GeofencingSettingsImpl", "OFF"));
}

QString GeofenceListText(const std::vector<Geofence>& geofences)
{
    QString text = QString::number(kEntryVersion);
    for (const Geofence& g : geofences) {
        text += QStringLiteral("|%1,%2,%3,%4,%5")
                    .arg(kEntryVersion)
                    .arg(g.identifier)
                    .arg(g.borderAlert ? 1 : 0)
                    .arg(g.proximityAlert ? 1 : 0)
                    .arg(g.proximityDistance);
    }
    return text;
}

QString GeofenceShowText(const std::vector<Geofence>& geofences)
{
    QString text = QString::number(kEntryVersion);
    for (const Geofence& g : geofences) {
        if (g.showOnMap) {
            const int alert = g.borderAlert || g.proximityAlert ? 1 : 0;
            text += QStringLiteral("|%1,%2,%3").arg(kEntryVersion).arg(g.identifier).arg(alert);
        }
    }
    return text;
}

std::vector<Geofence> ParseGeofenceListText(const QString& text)
{
    std::vector<Geofence> geofences;
    const QStringList parts = text.split(QLatin1Char('|'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        Geofence geofence;
        const QStringList fields = parts[i].split(QLatin1Char(','));
        bool versionOk = false;
        if (fields.size() == 5 && fields[0].toInt(&versionOk) == kEntryVersion && versionOk) {
            geofence.identifier = static_cast<uint16_t>(IntField(fields[1]));
            geofence.borderAlert = IntField(fields[2]) != 0;
            geofence.proximityAlert = IntField(fields[3]) != 0;
            geofence.proximityDistance = IntField(fields[4]);
        }
        geofences.push_back(geofence);
    }
    return geofences;
}

GeofencingSettingsImpl::GeofencingSettingsImpl(QObject* parent)
    : CvnDataConsumer(MakeSettingItems({kDistanceUnitsId, kListId, kShowId}))
{
    setParent(parent);
    // Receivers in another thread get the kind queued.
    qRegisterMetaType<IGeofencingSettings::eUpdateKind>("IGeofencingSettings::eUpdateKind");
    LoadMapAreas();
    ScanMaps();
    SubscribeAll();
    if (QObject* manager = GetMapManagerObject()) {
        connect(manager, SIGNAL(MapsReloading()), this, SLOT(OnMapsReloading()));
        connect(manager, SIGNAL(MapsReloaded()), this, SLOT(OnMapsReloaded()));
    }
}

GeofencingSettingsImpl::~GeofencingSettingsImpl()
{
    UnsubscribeAll();
}

void GeofencingSettingsImpl::LoadMapAreas()
{
    m_areas.clear();
    m_freeAreas.clear();
    m_areaOfId.assign(0, -1);
    DrawResourceTable table;
    if (!table.Load(kDrawResourcePath))
        return;
    const DrawResourceRecord* records = table.GetTable(kAreaTable);
    const uint32_t count = table.GetCount(kAreaTable);
    m_areas.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const DrawResourceRecord& record = records[i];
        const bool shown = record.displayName != nullptr && record.displayName[0] != '\0';
        const char* name = shown ? record.displayName : record.name;
        m_areas.emplace_back(record.id, QString::fromLatin1(name != nullptr ? name : ""));
    }
    m_areaOfId.assign(0x10000, -1);
    for (size_t i = m_areas.size(); i-- > 0;)
        m_areaOfId[m_areas[i].identifier] = static_cast<int32_t>(i);
}

int GeofencingSettingsImpl::AreaOf(uint16_t identifier) const
{
    return m_areaOfId.empty() ? -1 : m_areaOfId[identifier];
}

void GeofencingSettingsImpl::ResetAreaCounts()
{
    for (GeofencingMapArea& area : m_areas) {
        area.count = 0;
        area.single = true;
    }
}

void GeofencingSettingsImpl::ScanMaps()
{
    CMapHandle* handle = nullptr;
    if (ObtainGeofencingDbHandle(handle) != 0)
        return;
    ResetAreaCounts();
    m_freeAreas.clear();
    {
        // The view lives for this scan only, whatever path it ends on.
        const std::unique_ptr<IGeofencingMapView> view = OpenGeofencingMapView(handle, GeofencingViewParams{});
        if (view != nullptr) {
            std::vector<bool> listed(m_areas.size(), false);
            const uint16_t layers = view->GetLayerCount();
            for (uint16_t i = 0; i < layers; ++i) {
                GeofencingLayerRecord layer;
                view->QueryLayer(i, layer);
                const int32_t mapKind = view->QueryMapKind(layer.mapPosition);
                if (mapKind != IGeofencingMapView::kDetailedMapKind ||
                    layer.geometryKind != GeofencingLayerRecord::kAreaGeometry)
                    continue;
                int32_t n = 0;
                const uint16_t* ids = view->GetAreaIdList(i, n);
                if (ids == nullptr || n < 0)
                    n = 0;
                for (int32_t k = 0; k < n; ++k) {
                    const int area = AreaOf(ids[k]);
                    if (area < 0)
                        continue;
                    GeofencingMapArea& found = m_areas[static_cast<size_t>(area)];
                    found.count = AddCount(found.count, layer.count);
                    if (n != 1)
                        found.single = false;
                    if (!listed[static_cast<size_t>(area)]) {
                        listed[static_cast<size_t>(area)] = true;
                        m_freeAreas.push_back(area);
                    }
                }
            }
        }
    }
    std::sort(m_freeAreas.begin(), m_freeAreas.end());
    Announce(eAreasUpdated);
}

void GeofencingSettingsImpl::RemoveFreeArea(int area)
{
    const auto it = std::find(m_freeAreas.begin(), m_freeAreas.end(), area);
    if (it != m_freeAreas.end())
        m_freeAreas.erase(it);
}

void GeofencingSettingsImpl::Reconcile()
{
    for (auto it = m_geofences.begin(); it != m_geofences.end();) {
        const int area = AreaOf(it->identifier);
        if (area < 0) {
            it = m_geofences.erase(it);
            continue;
        }
        const GeofencingMapArea& from = m_areas[static_cast<size_t>(area)];
        it->count = from.count;
        it->single = from.single;
        it->name = from.name;
        RemoveFreeArea(area);
        ++it;
    }
    if (!m_geofences.empty())
        Announce(eAreasAndGeofencesUpdated);
}

void GeofencingSettingsImpl::ReadShowOnMap(const QString& text)
{
    for (Geofence& g : m_geofences)
        g.showOnMap = false;
    const QStringList parts = text.split(QLatin1Char('|'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringList fields = parts[i].split(QLatin1Char(','));
        if (fields.size() < 2)
            continue;
        bool versionOk = false;
        bool idOk = false;
        const int version = fields[0].toInt(&versionOk);
        const int id = fields[1].toInt(&idOk);
        if (!versionOk || version != kEntryVersion || !idOk)
            continue;
        const auto it = std::find_if(m_geofences.begin(), m_geofences.end(),
                                     [&](const Geofence& g) { return g.identifier == static_cast<uint16_t>(id); });
        if (it != m_geofences.end())
            it->showOnMap = true;
    }
}

void GeofencingSettingsImpl::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    if (id != kDistanceUnitsId && id != kListId && id != kShowId)
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    if (id == kDistanceUnitsId) {
        m_distanceUnits = value.GetInt();
    } else if (id == kListId) {
        m_geofences = ParseGeofenceListText(SettingText(value));
        Announce(eGeofencesUpdated);
        Reconcile();
    } else {
        ReadShowOnMap(SettingText(value));
    }
}

void GeofencingSettingsImpl::OnMapsReloading()
{
    ResetAreaCounts();
}

void GeofencingSettingsImpl::OnMapsReloaded()
{
    ScanMaps();
    Reconcile();
}

bool GeofencingSettingsImpl::ConnectUpdate(const QObject* receiver, const char* member)
{
    return static_cast<bool>(connect(this, SIGNAL(Update(IGeofencingSettings::eUpdateKind)), receiver, member));
}

Geofence* GeofencingSettingsImpl::GetGeofence(int position)
{
    if (position < 0 || position >= GetGeofenceCount())
        return nullptr;
    return &m_geofences[static_cast<size_t>(position)];
}

Geofence* GeofencingSettingsImpl::StartNewGeofence(int freePosition)
{
    EndEdit();
    if (freePosition < 0 || freePosition >= GetFreeAreaCount())
        return nullptr;
    m_edited = std::make_unique<Geofence>(m_areas[static_cast<size_t>(m_freeAreas[static_cast<size_t>(freePosition)])]);
    return m_edited.get();
}

Geofence* GeofencingSettingsImpl::StartEditGeofence(int position)
{
    EndEdit();
    const Geofence* geofence = GetGeofence(position);
    if (geofence == nullptr)
        return nullptr;
    m_edited = std::make_unique<Geofence>(*geofence);
    m_editedPosition = position;
    return m_edited.get();
}

void GeofencingSettingsImpl::EndEdit()
{
    m_edited.reset();
    m_editedPosition = -1;
}

void GeofencingSettingsImpl::CommitEditedGeofence()
{
    if (m_edited == nullptr)
        return;
    if (IsNewGeofence()) {
        m_geofences.push_back(*m_edited);
        m_editedPosition = GetGeofenceCount() - 1;
        const uint16_t identifier = m_edited->identifier;
        const auto it = std::find_if(m_freeAreas.begin(), m_freeAreas.end(), [&](int32_t area) {
            return m_areas[static_cast<size_t>(area)].identifier == identifier;
        });
        if (it != m_freeAreas.end())
            m_freeAreas.erase(it);
    } else if (Geofence* stored = GetGeofence(m_editedPosition)) {
        *stored = *m_edited;
    } else {
        // The list was read again and is shorter now: there is nothing left to overwrite.
        return;
    }
    Announce(eAreasAndGeofencesUpdated);
}

void GeofencingSettingsImpl::DeleteEditedGeofence()
{
    if (m_edited == nullptr)
        return;
    const uint16_t identifier = m_edited->identifier;
    const auto it = std::find_if(m_geofences.begin(), m_geofences.end(),
                                 [&](const Geofence& g) { return g.identifier == identifier; });
    if (it != m_geofences.end())
        m_geofences.erase(it);
    const int area = AreaOf(identifier);
    // A new geofence never committed still has its area listed; each area is listed once.
    if (area >= 0 && std::find(m_freeAreas.begin(), m_freeAreas.end(), area) == m_freeAreas.end())
        m_freeAreas.insert(std::upper_bound(m_freeAreas.begin(), m_freeAreas.end(), area), area);
    EndEdit();
    Announce(eAreasAndGeofencesUpdated);
}

void GeofencingSettingsImpl::SetAllShowOnMap(bool show)
{
    for (Geofence& g : m_geofences)
        g.showOnMap = show;
    Announce(eGeofencesUpdated);
}

void GeofencingSettingsImpl::SetAllAlerts(bool on)
{
    for (Geofence& g : m_geofences) {
        g.borderAlert = on;
        g.proximityAlert = on;
    }
    Announce(eGeofencesUpdated);
}

void GeofencingSettingsImpl::DeleteAllGeofences()
{
    m_geofences.clear();
    Announce(eGeofencesUpdated);
    ScanMaps();
}

IGeofencingListItem* GeofencingSettingsImpl::GetFreeArea(int position)
{
    if (position < 0 || position >= GetFreeAreaCount())
        return nullptr;
    return &m_areas[static_cast<size_t>(m_freeAreas[static_cast<size_t>(position)])];
}

void GeofencingSettingsImpl::Save()
{
    WriteTextSetting(kListId, GeofenceListText(m_geofences), false);
    WriteTextSetting(kShowId, GeofenceShowText(m_geofences), false);
}

QStringList GeofencingSettingsImpl::GetBorderAlertNames()
{
    return {TrObject(QT_TRANSLATE_NOOP("QObject", "On")), TrObject(QT_TRANSLATE_NOOP("QObject", "Off"))};
}

int GeofencingSettingsImpl::GetBorderAlert()
{
    if (m_edited == nullptr)
        return 0;
    return m_edited->borderAlert ? 0 : 1;
}

void GeofencingSettingsImpl::SetBorderAlert(int position)
{
    if (m_edited == nullptr)
        return;
    m_edited->borderAlert = position == 0;
    Announce(eGeofencesUpdated);
}

QStringList GeofencingSettingsImpl::GetProximityDistanceNames()
{
    switch (m_distanceUnits) {
    case 0:
    case 3:
        return {TrObject(QT_TRANSLATE_NOOP("QObject", "6 m")),   TrObject(QT_TRANSLATE_NOOP("QObject", "15 m")),
                TrObject(QT_TRANSLATE_NOOP("QObject", "30 m")),  TrObject(QT_TRANSLATE_NOOP("QObject", "75 m")),
                TrObject(QT_TRANSLATE_NOOP("QObject", "150 m")), TrObject(QT_TRANSLATE_NOOP("QObject", "300 m"))};
    case 1:
    case 4:
        return {TrObject(QT_TRANSLATE_NOOP("QObject", "20 ft")),  TrObject(QT_TRANSLATE_NOOP("QObject", "50 ft")),
                TrObject(QT_TRANSLATE_NOOP("QObject", "100 ft")), TrObject(QT_TRANSLATE_NOOP("QObject", "250 ft")),
                TrObject(QT_TRANSLATE_NOOP("QObject", "500 ft")), TrObject(QT_TRANSLATE_NOOP("QObject", "1000 ft"))};
    case 2:
        return {TrObject(QT_TRANSLATE_NOOP("QObject", "7 yd")),   TrObject(QT_TRANSLATE_NOOP("QObject", "15 yd")),
                TrObject(QT_TRANSLATE_NOOP("QObject", "30 yd")),  TrObject(QT_TRANSLATE_NOOP("QObject", "85 yd")),
                TrObject(QT_TRANSLATE_NOOP("QObject", "170 yd")), TrObject(QT_TRANSLATE_NOOP("QObject", "330 yd"))};
    default:
        return {};
    }
}

int GeofencingSettingsImpl::GetProximityDistance()
{
    if (m_edited == nullptr)
        return 0;
    const auto it = std::find(std::begin(kDistances), std::end(kDistances), m_edited->proximityDistance);
    return it != std::end(kDistances) ? static_cast<int>(it - std::begin(kDistances)) : kLastDistance;
}

void GeofencingSettingsImpl::SetProximityDistance(int position)
{
    // A position before the list names no distance.
    if (m_edited == nullptr || position < 0)
        return;
    m_edited->proximityDistance = kDistances[std::min(position, kLastDistance)];
    Announce(eGeofencesUpdated);
}

bool GeofencingSettingsImpl::GetProximityAlert()
{
    return m_edited != nullptr && m_edited->proximityAlert;
}

void GeofencingSettingsImpl::SetProximityAlert(bool on)
{
    if (m_edited == nullptr)
        return;
    m_edited->proximityAlert = on;
    Announce(eGeofencesUpdated);
}

bool GeofencingSettingsImpl::GetShowOnMap()
{
    return m_edited != nullptr && m_edited->showOnMap;
}

void GeofencingSettingsImpl::SetShowOnMap(bool show)
{
    if (m_edited == nullptr)
        return;
    m_edited->showOnMap = show;
    Announce(eGeofencesUpdated);
}
