#include "MapObjectStoreLinks.h"

#include "AwardsFlowMngr.h"
#include "CAwardsProvider.h"
#include "GeocacheInterfaces.h"
#include "IAwardsProvider.h"
#include "MapEngineQuickInfoObjects.h"
#include "MapTrackStoreLinks.h"
#include "ProductConfig.h"
#include "ScreenLinks.h"
#include "UgdsManager.h"
#include "UgdsXmlRecord.h"

#include <algorithm>

namespace {

using Manager_t = UserDataObjects::UgdsManager;

// A failed start-up leaves the manager without its internal-storage path.
Manager_t* OpenManager()
{
    Manager_t* manager = Manager_t::Instance();
    return manager != nullptr && !manager->HddRoot().isEmpty() ? manager : nullptr;
}

// Geocaches are the store's kind bit 1 (index 1 in an id's low four bits).
constexpr UserDataObjects::UdoID_t kGeocacheKindIndex = 1;

Geocaches::IGeocachePtr StoredGeocache(UserDataObjects::UdoID_t id)
{
    // The geocaches' manager makes an object of any id: only one the store holds is handed on.
    Manager_t* store = OpenManager();
    UgdsCellPoint point;
    if (id == 0 || (id & 0xF) != kGeocacheKindIndex || store == nullptr || !store->GetObjectShortInfo(id, point))
        return {};
    Geocaches::IGeocachesDataManagerPtr manager;
    Geocaches::CreateGeocachesDataManager(manager);
    if (manager.isNull())
        return {};
    const Geocaches::IGeocachePtr stored = manager->GetObject(id);
    return stored.isNull() ? stored : manager->EditObject(stored);
}

// The map's view of a stored geocache: the log types the map uses are the store's statuses.
class MapStoredGeocache final : public MapGeocaches::IGeocache {
public:
    explicit MapStoredGeocache(Geocaches::IGeocachePtr geocache) : m_geocache(std::move(geocache)) {}

    void SetStatus(int logType, const QString& text) override
    {
        if (logType == Geocaches::Found || logType == Geocaches::NotFound || logType == Geocaches::NeedsMaintenance)
            m_geocache->SetStatus(static_cast<Geocaches::GeocacheStatus>(logType), text);
    }
    bool AddFieldNote(int noteKind, const QString& text) override { return m_geocache->AddLog(noteKind, text); }
    bool IsFavorite() const override { return m_geocache->IsFavorite(); }
    // The store keeps no favourite mark of its own to set: only clearing it is stored.
    void SetFavorite(bool favorite) override
    {
        if (!favorite)
            m_geocache->ClearFavorite();
    }
    // Logs and status go into the cache's full record.
    int Save() override { return m_geocache->Save(true); }

private:
    Geocaches::IGeocachePtr m_geocache;
};

}  // namespace

bool ProgramMapUserDataLink::HasFreeSpace(int kind)
{
    Manager_t* manager = OpenManager();
    return manager != nullptr && manager->HasFreeSpace(static_cast<UGDS_Object_e>(kind));
}

bool ProgramMapUserDataLink::IsBelowLimit(int kind)
{
    Manager_t* manager = OpenManager();
    return manager != nullptr && manager->IsBelowLimit(static_cast<UGDS_Object_e>(kind));
}

MapGeocaches::IGeocachePtr ProgramMapUserDataLink::FindGeocache(UserDataObjects::UdoID_t id)
{
    Geocaches::IGeocachePtr geocache = StoredGeocache(id);
    if (geocache.isNull())
        return nullptr;
    return std::make_shared<MapStoredGeocache>(std::move(geocache));
}

UserDataObjects::UdoID_t ProgramMapUserDataLink::FindGeocacheByCode(const QString& code)
{
    constexpr int kLongestCode = 32;
    if (code.isEmpty() || code.size() > kLongestCode || OpenManager() == nullptr)
        return 0;
    if (!std::all_of(code.begin(), code.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }))
        return 0;
    const Geocaches::IGeocacheInfoPtr found = Geocaches::FindGeocacheByNameOrId(code);
    return found.isNull() ? 0 : found->GetId();
}

QString ProgramMapUserDataLink::GetStatusText(int logType)
{
    return Geocaches::GetStatusText(static_cast<uint32_t>(logType), true);
}

MapTracks::ITracksDataProvider_Ptr ProgramMapUserDataLink::CreateTracksDataProvider()
{
    return OpenManager() != nullptr ? NewProgramMapTracks() : nullptr;
}

Tracks::ITracksFuncProvider_Ptr ProgramMapUserDataLink::CreateTracksFuncProvider()
{
    return Tracks::ITracksFuncProvider_Ptr(Tracks::CreateTracksFuncProvider());
}

bool ProgramGeocacheScreensLink::ShowGeocacheFlow(GeocachePage page, UserDataObjects::UdoID_t id, QObject* receiver,
                                                  const char* closedSlot)
{
    if (id == 0)
        return false;
    switch (page) {
    case GeocachePage::kDetails:
        return ShowGeocacheDetailsFlow(id, receiver, closedSlot) != nullptr;
    case GeocachePage::kDescription:
        return ShowGeocacheDescriptionFlow(id, receiver, closedSlot) != nullptr;
    case GeocachePage::kLogs:
        return ShowGeocacheLogsFlow(id, receiver, closedSlot) != nullptr;
    case GeocachePage::kHints:
        return ShowGeocacheHintsFlow(id, receiver, closedSlot) != nullptr;
    }
    return false;
}

std::vector<MapAward> ProgramMapAwardsLink::UpdateAwards(UserDataObjects::UdoID_t geocache)
{
    std::vector<MapAward> awards;
    IAwardsProvider* provider = GetAwardsProvider();
    if (provider == nullptr || !ProductConfig::HasAwards())
        return awards;
    const Geocaches::IGeocachePtr cache = StoredGeocache(geocache);
    CAwardsUpdater* updater = provider->GetAwardsUpdater();
    if (cache.isNull() || updater == nullptr)
        return awards;
    QList<AwardMessage> messages;
    updater->UpdateAwards(Geocaches::TypeFromSymbol(cache->GetSymbolId()), cache->IsRouteDestination(), messages);
    for (const AwardMessage& message : messages)
        awards.push_back(MapAward{message.text, message.title, QString()});
    return awards;
}

const std::vector<cvnMdPointSymbol>* ProgramWaypointLayerLink::PointSymbols()
{
    if (m_read)
        return &m_symbols;
    Manager_t* manager = OpenManager();
    QVector<UserDataObjects::SymbolEntry> entries;
    if (manager == nullptr || manager->GetSymbolTable(0, entries) == 0)
        return nullptr;
    m_symbols.reserve(static_cast<std::size_t>(entries.size()));
    for (const UserDataObjects::SymbolEntry& entry : entries) {
        if (entry.name != nullptr)
            m_symbols.push_back(cvnMdPointSymbol{QByteArray(entry.name), entry.id});
    }
    m_read = true;
    return &m_symbols;
}

bool ProgramQuickInfoUserData::ReadShortInfo(uint32_t, UgdsCellPoint&) { return false; }

bool ProgramQuickInfoUserData::ReadRecordTexts(uint32_t id, int recordType, MapQuickInfoTexts& texts)
{
    texts.clear();
    Manager_t* manager = OpenManager();
    if (manager == nullptr)
        return false;
    uint32_t mask = ~0u;
    const std::unique_ptr<UgdsXmlRecord> record = manager->ReadObject(id, recordType, mask);
    if (!record)
        return false;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) == 0)
            continue;
        const QString text = record->GetValue(bit);
        if (!text.isEmpty())
            texts[bit] = text;
    }
    return true;
}

void ProgramQuickInfoUserData::SearchTracks(double, double, double, double, int,
                                            const std::function<bool(uint32_t)>&)
{
}

void ProgramQuickInfoUserData::SearchShapes(double, double, double, double, int, std::vector<uint32_t>&) {}

uint32_t ProgramQuickInfoUserData::ActiveTrackId() { return UgdsIds::kActiveTrack; }

uint16_t ProgramQuickInfoUserData::DefaultSymbolId(uint32_t kind)
{
    return OpenManager() != nullptr ? Manager_t::GetDefaultSymbolId(kind, 0) : 0;
}

QPixmap ProgramQuickInfoUserData::SymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height)
{
    Manager_t* manager = OpenManager();
    return manager != nullptr ? manager->GetSymbolPixmap(kind, symbol, width, height) : QPixmap();
}

QString ProgramQuickInfoUserData::RatingText(uint32_t ratingBit) { return Geocaches::GetRatingText(ratingBit, true); }

void MapObjectStoreLinks::Install()
{
    SetMapUserDataLink(&m_userData);
    SetGeocacheScreensLink(&m_geocacheScreens);
    SetMapAwardsLink(&m_awards);
    SetWaypointLayerLink(&m_waypointLayer);
    SetMapQuickInfoUserData(&m_quickInfo);
    // The marine objects ask the map-engine service at each tap; the shapes read the store.
    SetMapQuickInfoObjectsMaker(
        [](IMapQuickInfoView& view) { return std::make_unique<MapEngineQuickInfoObjects>(view); });
    m_installed = true;
}

void MapObjectStoreLinks::Uninstall()
{
    if (!m_installed)
        return;
    if (GetMapUserDataLink() == &m_userData)
        SetMapUserDataLink(nullptr);
    if (GetGeocacheScreensLink() == &m_geocacheScreens)
        SetGeocacheScreensLink(nullptr);
    if (GetMapAwardsLink() == &m_awards)
        SetMapAwardsLink(nullptr);
    if (GetWaypointLayerLink() == &m_waypointLayer)
        SetWaypointLayerLink(nullptr);
    if (GetMapQuickInfoUserData() == &m_quickInfo)
        SetMapQuickInfoUserData(nullptr);
    SetMapQuickInfoObjectsMaker({});
    m_installed = false;
}
