#include "MapGeofenceAreas.h"

#include "MapAreaLists.h"
#include "MapDrawInterface.h"
#include "MapServiceLinks.h"
#include "MapUserLayerItems.h"
#include "cvnAlarmEvent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnSkinStyles.h"

#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace {

constexpr uint32_t kAreaStyleKind = 1;

// A symbol whose skin entry is no area style gives none.
const SymbolVariants* AreaStyleOnly(const SymbolVariants* styles)
{
    if (styles == nullptr || styles->levels == nullptr || styles->levelCount <= 0)
        return nullptr;
    const cvnSkin::StyleRecord* first = styles->levels[0];
    return first != nullptr && first->kind == kAreaStyleKind ? styles : nullptr;
}

}  // namespace

// Styled entries over the renderer's own entries, one for each, and the list that holds them.
struct MapGeofenceAreas::StyledCopy {
    StyledCopy(const MapAreaList& own, const SymbolVariants* style)
    {
        const int32_t count = own.items != nullptr && own.count > 0 ? own.count : 0;
        entries.reserve(static_cast<size_t>(count));
        items.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            entries.push_back(std::make_unique<MapStyledAreaEntry>(own.items[i], style));
            items.push_back(entries.back().get());
        }
        list.items = items.data();
        list.count = count;
    }

    std::vector<std::unique_ptr<MapStyledAreaEntry>> entries;
    std::vector<MapAreaEntry*> items;
    MapAreaList list;
};

MapGeofenceAreas::MapGeofenceAreas(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<BlinkingAreaID>("BlinkingAreaID");
    connect(this, &MapGeofenceAreas::GeofencingSettingsUpdated, this, &MapGeofenceAreas::OnGeofencingSettingsUpdated);
    connect(this, &MapGeofenceAreas::GeofenceAlarmArrived, this, &MapGeofenceAreas::OnGeofenceAlarmArrived);
    emit GeofencingSettingsUpdated();
}

MapGeofenceAreas::~MapGeofenceAreas()
{
    // No delivery runs once this returns; events queued to this object go with it.
    UnsubscribeAll();
    RestoreGeofenceAreas();
}

const SymbolVariants* MapGeofenceAreas::FindAreaStyle(IUserDataStoreLink* store, const ISkinCache* skin)
{
    return AreaStyleOnly(FindUserLayerStyle(store, skin, kSymbolTable, kAreaCategory, kSymbolName));
}

const SymbolVariants* MapGeofenceAreas::FindAreaStyle()
{
    return FindAreaStyle(GetUserDataStoreLink(), InstalledUserDataSkin());
}

void MapGeofenceAreas::ApplyShowSettings(const QString& text)
{
    m_shownIds.clear();
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // The first part is the list's version.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringList fields = parts[i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (fields.size() <= 2)
            continue;
        bool idOk = false;
        const auto id = static_cast<uint16_t>(fields[1].toInt(&idOk, 10));
        if (!idOk)
            continue;
        bool flagOk = false;
        const int flag = fields[2].toInt(&flagOk, 10);
        if (flagOk && flag != 0)
            m_shownIds.push_back(id);
    }
    emit GeofencingSettingsUpdated();
}

void MapGeofenceAreas::RestoreGeofenceAreas()
{
    for (ReplacedList& replaced : m_replaced) {
        if (m_renderer == nullptr)
            continue;
        // A renderer built since holds lists of its own there: they stay.
        MapAreaList* current = m_renderer->SwapAreaList(kAreaRow, replaced.id, nullptr);
        m_renderer->SwapAreaList(kAreaRow, replaced.id, current == &replaced.copy->list ? replaced.own : current);
    }
    m_replaced.clear();
}

std::vector<int32_t> MapGeofenceAreas::ReplacedIds() const
{
    std::vector<int32_t> ids;
    for (const ReplacedList& replaced : m_replaced)
        ids.push_back(replaced.id);
    return ids;
}

void MapGeofenceAreas::OnGeofencingSettingsUpdated()
{
    RestoreGeofenceAreas();
    if (m_renderer == nullptr)
        return;
    for (const uint16_t id : m_shownIds) {
        // An id listed twice would copy the copy, and restoring would then hand the renderer
        // a freed list.
        if (std::any_of(m_replaced.begin(), m_replaced.end(), [id](const ReplacedList& r) { return r.id == id; }))
            continue;
        MapAreaList* own = m_renderer->SwapAreaList(kAreaRow, id, nullptr);
        if (own == nullptr)
            continue;
        ReplacedList replaced;
        replaced.id = id;
        replaced.copy = std::make_unique<StyledCopy>(*own, m_style);
        replaced.own = own;
        m_renderer->SwapAreaList(kAreaRow, id, &replaced.copy->list);
        m_replaced.push_back(std::move(replaced));
    }
}

bool MapGeofenceAreas::SubscribeAlarms()
{
    if (m_subscribed)
        return true;
    cvnBCComponent* producer = cvnCManager::GetComponent(kAlarmEventId);
    if (producer == nullptr)
        return false;
    m_subscribed = Subscribe(producer, kAlarmEventId, CVN_DEFAULT_PRIORITY) == 0;
    return m_subscribed;
}

void MapGeofenceAreas::UnsubscribeAlarms()
{
    UnsubscribeAll();
    m_subscribed = false;
}

cvnDataCallback MapGeofenceAreas::GetCallback(uint32_t dataId)
{
    return dataId == kAlarmEventId ? &MapGeofenceAreas::OnBusEvent : nullptr;
}

int MapGeofenceAreas::OnBusEvent(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    // On the producer's thread, under its item lock: the record is copied and queued, one
    // call per event, so that events published back to back all arrive.
    auto* self = dynamic_cast<MapGeofenceAreas*>(consumer);
    auto* source = dynamic_cast<cvnCDataItem<cvnAlarmEvent_t>*>(item);
    if (self == nullptr || source == nullptr || dataId != kAlarmEventId || source->Lock() != 0)
        return 0;
    const cvnAlarmEvent_t event = source->Record();
    source->Unlock();
    QMetaObject::invokeMethod(self, [self, event] { self->OnAlarmEvent(event); }, Qt::QueuedConnection);
    return 0;
}

void MapGeofenceAreas::OnAlarmEvent(const cvnAlarmEvent_t& event)
{
    if (event.type != kEnteredAlarm && event.type != kLeftAlarm)
        return;
    BlinkingAreaID id;
    std::copy(event.featureId, event.featureId + 3, id.area);
    id.remaining = kBlinkTicks;
    emit GeofenceAlarmArrived(id);
}

void MapGeofenceAreas::OnGeofenceAlarmArrived(const BlinkingAreaID& id)
{
    m_blinking.push_back(id);
    if (m_blinkTimer != nullptr)
        return;
    m_blinkOn = false;
    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, &MapGeofenceAreas::OnBlinkingAreasTimer);
    m_blinkTimer->start(kBlinkIntervalMs);
}

bool MapGeofenceAreas::HasDrawingRenderer() const { return m_renderer != nullptr && m_renderer->HasEngine(); }

void MapGeofenceAreas::OnBlinkingAreasTimer()
{
    m_blinkOn = !m_blinkOn;
    const bool draw = HasDrawingRenderer();
    if (draw)
        m_renderer->ClearHighlights();
    for (auto it = m_blinking.begin(); it != m_blinking.end();) {
        // A count below 0 (from another sender) would never run out.
        if (it->remaining <= 0) {
            it = m_blinking.erase(it);
            continue;
        }
        --it->remaining;
        if (m_blinkOn && draw)
            m_renderer->AddHighlight(it->area[0], it->area[1], it->area[2]);
        ++it;
    }
    if (m_blinking.empty() && m_blinkTimer != nullptr) {
        m_blinkTimer->stop();
        // The timer is inside its own timeout here.
        m_blinkTimer->deleteLater();
        m_blinkTimer = nullptr;
    }
}
