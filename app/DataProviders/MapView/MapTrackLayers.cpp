#include "MapTrackLayers.h"

#include "IMapRenderer.h"
#include "SettingsItems.h"
#include "UgdsApi.h"
#include "cvnCManager.h"

#include <cmath>
#include <cstring>

static_assert(std::atomic<int32_t>::is_always_lock_free, "the bus callback stores a single word without a lock");

namespace {

constexpr const char* kAutoTrackLine = "AUTO TRACK LINE";
constexpr const char* kActiveTrackLine = "ACTIVE TRACK LINE";
constexpr const char* kFallbackTrackLine = "DARK_BLUE_TRACK";

const SymbolVariants* LineStyle(const TrackLayerServices& services, const char* name)
{
    return FindUserLayerStyle(services.symbols, services.skin, kLineStyleTable, kLineStyleCategory, name);
}

// The renderer's position may be missing or damaged; such a position is not appended.
bool StorePointOf(const cvnMdDrawPosition& position, uint32_t& x, uint32_t& y)
{
    if (!std::isfinite(position.latitude) || !std::isfinite(position.longitude))
        return false;
    UgdsStorePoint_t point;
    UgdsApi::LatToStoreUnits(point, position.latitude);
    UgdsApi::LonToStoreUnits(point, position.longitude);
    x = point.lon;
    y = point.lat;
    return true;
}

// The block and then the position as one vertex array.
const uint32_t* WithPosition(std::vector<uint32_t>& vertices, const uint32_t* run, int32_t& count, uint32_t x,
                             uint32_t y)
{
    vertices.assign(run, run + 2 * static_cast<size_t>(count));
    vertices.push_back(x);
    vertices.push_back(y);
    ++count;
    return vertices.data();
}

}  // namespace

TrackLayerServices InstalledTrackLayerServices() { return InstalledUserLayerServices(); }

// ---- Active track ---------------------------------------------------------------------

ActiveTrackUserData::ActiveTrackUserData(int mode, const TrackLayerServices& services)
    : cvnMdLineUserData(MapDrawKindItem::kMapUnits),
      m_store(services.store),
      m_autoStyle(LineStyle(services, kAutoTrackLine)),
      m_activeStyle(LineStyle(services, kActiveTrackLine)),
      m_mode(mode)
{
}

int32_t ActiveTrackUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6])
{
    m_position = DrawPositionOf(home);
    // Not shown by the user's choice: the store starts no search.
    m_searching = m_store != nullptr &&
                  m_store->TRK_BeginSearchActive(area[0], area[1], area[2], area[3], 0, 0, 0, 0,
                                                 ZoomLevelScale(zoomLevel), m_mode, false, false, nullptr,
                                                 nullptr) == 1;
    return 1;
}

int32_t ActiveTrackUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_searching)
        return 0;
    const uint32_t* run = nullptr;
    int32_t flags = 0;
    int32_t count = m_store->TRK_GetNextBlockActive(&run, &flags);
    if (count <= 0 || run == nullptr)
        return 0;
    const uint32_t* vertices = run;
    uint32_t x = 0;
    uint32_t y = 0;
    if ((flags & kSegmentEndFlag) == 0 && StorePointOf(m_position, x, y))
        vertices = WithPosition(m_vertices, run, count, x, y);
    FillRecord(part, vertices, count, (flags & kUserRecordedFlag) != 0 ? m_activeStyle : m_autoStyle);
    return 1;
}

void ActiveTrackUserData::Finish()
{
    // Only a search this item began: another one may be open on the store.
    if (m_searching)
        m_store->TRK_EndSearchPassive();
    m_searching = false;
}

// ---- Saved tracks ---------------------------------------------------------------------

SavedTracksUserData::SavedTracksUserData(const TrackLayerServices& services)
    : cvnMdLineUserData(MapDrawKindItem::kMapUnits), m_services(services)
{
    if (cvnBCComponent* producer = cvnCManager::GetComponent(kShowTracksId))
        Subscribe(producer, kShowTracksId, CVN_DEFAULT_PRIORITY);
}

SavedTracksUserData::~SavedTracksUserData()
{
    // Before the members go: a delivery runs under the producer's lock, which this waits for.
    UnsubscribeAll();
    m_styles.clear();
}

cvnDataCallback SavedTracksUserData::GetCallback(uint32_t) { return &SavedTracksUserData::OnData; }

int SavedTracksUserData::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = dynamic_cast<SavedTracksUserData*>(consumer);
    cvnCSettingValue value;
    if (self != nullptr && dataId == kShowTracksId && ReadSettingItem(item, value))
        self->ApplyShowTracks(value.GetInt());
    return 0;
}

int32_t SavedTracksUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    const int32_t show = m_showTracks.load();
    if (show == 0 && m_replayTrackId == 0)
        return 0;
    m_nextTrack = true;
    // With the flag set and a track id only that track passes; with it clear the tracks marked
    // to be shown and the given one.
    const bool allTracks = show == 0 || show == 1;
    m_searching = m_services.store != nullptr &&
                  m_services.store->TRK_BeginSearchPassive(area[0], area[1], area[2], area[3], 0, 0, 0, 0,
                                                           ZoomLevelScale(zoomLevel), allTracks, m_replayTrackId,
                                                           false) == 1;
    return 1;
}

bool SavedTracksUserData::StyleOf(uint16_t colour, const SymbolVariants** style)
{
    const auto cached = m_styles.find(colour);
    if (cached != m_styles.end()) {
        *style = cached->second;
        return true;
    }
    const SymbolVariants* found = nullptr;
    if (m_services.skin != nullptr) {
        found = m_services.skin->FindStyles(kLineStyleCategory, colour);
        if (found == nullptr)
            found = LineStyle(m_services, kFallbackTrackLine);
        if (found == nullptr)
            return false;
    }
    m_styles.emplace(colour, found);
    *style = found;
    return true;
}

int32_t SavedTracksUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_searching)
        return 0;
    UgdsApi& store = *m_services.store;
    const uint32_t* run = nullptr;
    uint16_t colour = 0;
    int32_t count = 0;
    if (!m_nextTrack)
        count = store.TRK_GetNextBlockPassive(&run, &colour);
    // The current track has no more blocks: the next track that has one.
    while (count <= 0 || run == nullptr) {
        if (store.TRK_GetNextTrackPassive(nullptr, nullptr, nullptr) == 0)
            return 0;
        run = nullptr;
        count = store.TRK_GetNextBlockPassive(&run, &colour);
    }
    m_nextTrack = false;
    const SymbolVariants* style = nullptr;
    if (!StyleOf(colour, &style))
        return 0;
    FillRecord(part, run, count, style);
    return 1;
}

void SavedTracksUserData::Finish()
{
    if (m_searching)
        m_services.store->TRK_EndSearchPassive();
    m_searching = false;
}

// ---- One chosen track -----------------------------------------------------------------

TrackPreviewUserData::TrackPreviewUserData(uint32_t trackId, bool storeFlag, bool closeOutline, int mode,
                                           const TrackLayerServices& services, const char* styleName)
    : cvnMdLineUserData(MapDrawKindItem::kMapUnits),
      m_style(LineStyle(services, styleName)),
      m_store(services.store),
      m_trackId(trackId),
      m_mode(mode),
      m_storeFlag(storeFlag),
      m_closeOutline(closeOutline)
{
}

int32_t TrackPreviewUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6])
{
    m_state = kBegun;
    m_position = DrawPositionOf(home);
    m_ends = {};
    const double scale = ZoomLevelScale(zoomLevel);
    if (m_store == nullptr) {
        m_searching = false;
    } else if (IsActiveTrack()) {
        m_searching = m_store->TRK_BeginSearchActive(area[0], area[1], area[2], area[3], 0, 0, 0, 0, scale, m_mode,
                                                     true, m_storeFlag, &m_ends[0], &m_ends[2]) == 1;
    } else {
        m_searching = m_store->TRK_BeginSearchPassive(area[0], area[1], area[2], area[3], 0, 0, 0, 0, scale, true,
                                                      m_trackId, m_storeFlag) == 1;
    }
    return 1;
}

int32_t TrackPreviewUserData::Next(OverlayPart* part)
{
    if (part == nullptr)
        return 0;
    if (!m_searching) {
        m_state = kIdle;
        return 0;
    }
    if (m_state == kBegun && !IsActiveTrack() &&
        m_store->TRK_GetNextTrackPassive(&m_ends[0], &m_ends[2], nullptr) == 0) {
        m_state = kIdle;
        return 0;
    }
    const uint32_t* run = nullptr;
    int32_t count = 0;
    int32_t flags = 0;
    if (IsActiveTrack()) {
        count = m_store->TRK_GetNextBlockActive(&run, &flags);
    } else {
        uint16_t colour = 0;
        count = m_store->TRK_GetNextBlockPassive(&run, &colour);
    }
    if (count > 0 && run != nullptr) {
        m_state = kDelivering;
        const uint32_t* vertices = run;
        uint32_t x = 0;
        uint32_t y = 0;
        if (IsActiveTrack() && (flags & ActiveTrackUserData::kSegmentEndFlag) == 0 &&
            StorePointOf(m_position, x, y)) {
            vertices = WithPosition(m_vertices, run, count, x, y);
            m_ends[2] = x;
            m_ends[3] = y;
        }
        FillRecord(part, vertices, count, m_style);
        return 1;
    }
    const bool closing = m_state == kDelivering && m_closeOutline && m_mode != 1;
    m_state = kIdle;
    if (!closing)
        return 0;
    FillRecord(part, m_ends.data(), 2, m_style);
    return 1;
}

void TrackPreviewUserData::Finish()
{
    if (m_searching)
        m_store->TRK_EndSearchPassive();
    m_searching = false;
}

// ---- Replay marker --------------------------------------------------------------------

PlayTrackMarkerUserData::PlayTrackMarkerUserData() : cvnMdShapeUserData(MapDrawKindItem::kGeographic)
{
    // A full turn clockwise from 2 pi in steps of pi/6: the last vertex closes the ring.
    constexpr double kPi = 3.141592653589793;
    double angle = 2.0 * kPi;
    for (OverlayShapePoint& vertex : m_ring) {
        vertex.x = static_cast<int32_t>(7.0 * std::cos(angle) + 0.5);
        vertex.y = static_cast<int32_t>(7.0 * std::sin(angle) + 0.5);
        vertex.z = 0;
        angle -= kPi / 6.0;
    }
}

int32_t PlayTrackMarkerUserData::Prepare(const double[4], int32_t, const int32_t[6])
{
    m_pending = true;
    return 1;
}

int32_t PlayTrackMarkerUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_pending)
        return 0;
    auto& record = static_cast<OverlayPartB&>(*part);
    record.point[0] = m_longitude;
    record.point[1] = m_latitude;
    record.heading = 0;
    record.shape = m_ring.data();
    record.shapeCount = kVertexCount;
    record.colour = kStyleValue;
    record.fill = 1;
    record.lineWidth = 1;
    m_pending = false;
    return 1;
}
