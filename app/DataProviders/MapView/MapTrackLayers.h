// The tracks over the map: the active track being recorded, the saved tracks in their own
// colours, one chosen track (the track a previewed route follows, and the base of the area and
// highlight lines) and the ring that marks the position of a replayed track.
//
// The track lines hand out store-unit vertices straight from the store's running search, or
// from the item's own copy when the current position is appended; either stays valid until the
// item's next Next or Finish. Each line item holds the store from its construction on; without
// one it draws nothing.
//
// Threads: SHOW_TRACKS arrives through the bus callback on the producer's thread, which only
// stores the integer; everything else runs on the UI thread.
#pragma once

#include "MapUserLayerItems.h"
#include "SettingsSchema.h"
#include "cvnBCComponent.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

class ISkinCache;
class IUserDataStoreLink;
class UgdsApi;

// The track items read the store, the symbol tables and the user-data skin.
using TrackLayerServices = UserLayerServices;
TrackLayerServices InstalledTrackLayerServices();

// The active track. Mode 1 reads the recorded part, generalised for the scale, and leaves the
// store a mark where it ended; mode 2 reads the newest points from that mark on at full detail
// (drawn at the level above, after mode 1). A block that does not end a segment reaches on to
// the current position, so the line meets the position marker.
class ActiveTrackUserData final : public cvnMdLineUserData {
public:
    static constexpr int kRecordedPart = 1;
    static constexpr int kNewestPoints = 2;
    static constexpr int32_t kSegmentEndFlag = 0x8;
    static constexpr int32_t kUserRecordedFlag = 0x10;

    ActiveTrackUserData(int mode, const TrackLayerServices& services);

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    int Mode() const { return m_mode; }
    const SymbolVariants* AutoStyle() const { return m_autoStyle; }
    const SymbolVariants* ActiveStyle() const { return m_activeStyle; }

private:
    UgdsApi* m_store;
    const SymbolVariants* m_autoStyle;
    const SymbolVariants* m_activeStyle;
    int m_mode;
    bool m_searching = false;
    cvnMdDrawPosition m_position;
    std::vector<uint32_t> m_vertices;
};

// The saved tracks in view, each in the style of its colour id. SHOW_TRACKS decides which: 0
// none, 1 every track, 2 (before any publication) those marked to be shown; a replayed track
// is drawn whatever the setting, and during a replay with SHOW_TRACKS 0 or 1 only that one.
class SavedTracksUserData final : public cvnMdLineUserData, public cvnBCComponent {
public:
    static constexpr uint32_t kShowTracksId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_TRACKS);
    static constexpr int32_t kDefaultShowTracks = 2;

    // Subscribes SHOW_TRACKS where the saved settings exist.
    explicit SavedTracksUserData(const TrackLayerServices& services);
    ~SavedTracksUserData() override;

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    // The provider's, when a replay starts (its track) and ends (0).
    void SetReplayTrackId(uint32_t trackId) { m_replayTrackId = trackId; }
    uint32_t ReplayTrackId() const { return m_replayTrackId; }

    cvnDataCallback GetCallback(uint32_t dataId) override;
    // What the callback keeps; safe on any thread.
    void ApplyShowTracks(int32_t value) { m_showTracks.store(value); }
    int32_t ShowTracks() const { return m_showTracks.load(); }
    // How many colour ids have a style in the cache.
    size_t CachedStyleCount() const { return m_styles.size(); }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    // False when the pass ends here: no style for the colour and no fallback.
    bool StyleOf(uint16_t colour, const SymbolVariants** style);

    TrackLayerServices m_services;
    std::map<uint16_t, const SymbolVariants*> m_styles;
    bool m_nextTrack = false;
    bool m_searching = false;
    uint32_t m_replayTrackId = 0;
    std::atomic<int32_t> m_showTracks{kDefaultShowTracks};
};

// One chosen track: the active track (id 23, read with the active-track search whether or not
// it is marked to be shown) or a saved one. With the outline closed and a mode other than 1 the
// pass ends with the straight segment from the track's first point to its last.
class TrackPreviewUserData : public cvnMdLineUserData {
public:
    static constexpr uint32_t kActiveTrackId = 23;
    static constexpr const char* kStyleName = "ROUTE PREVIEW";

    // storeFlag goes to the store's track searches (whole blocks); styleName is looked up in the
    // line styles.
    TrackPreviewUserData(uint32_t trackId, bool storeFlag, bool closeOutline, int mode,
                         const TrackLayerServices& services, const char* styleName = kStyleName);

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    uint32_t TrackId() const { return m_trackId; }
    const SymbolVariants* Style() const { return m_style; }

private:
    enum State : int { kIdle = 0, kBegun = 1, kDelivering = 2 };
    bool IsActiveTrack() const { return m_trackId == kActiveTrackId; }

    std::array<uint32_t, 4> m_ends{};  // first point, then last point (x, y)
    const SymbolVariants* m_style;
    UgdsApi* m_store;
    uint32_t m_trackId;
    int m_mode;
    State m_state = kIdle;
    bool m_storeFlag;
    bool m_closeOutline;
    bool m_searching = false;
    cvnMdDrawPosition m_position;
    std::vector<uint32_t> m_vertices;
};

// The line a previewed route that follows a track is drawn with.
class TrackRoutePreviewUserData final : public TrackPreviewUserData {
public:
    TrackRoutePreviewUserData(uint32_t trackId, const TrackLayerServices& services)
        : TrackPreviewUserData(trackId, false, false, 0, services, kStyleName)
    {
    }
};

// A ring of radius 7 pixels about the replay's position.
class PlayTrackMarkerUserData final : public cvnMdShapeUserData {
public:
    static constexpr int32_t kVertexCount = 13;
    static constexpr uint16_t kStyleValue = 960;

    PlayTrackMarkerUserData();

    // Where the replay is, before each redraw.
    void MoveTo(double longitude, double latitude)
    {
        m_latitude = latitude;
        m_longitude = longitude;
    }
    double Latitude() const { return m_latitude; }
    double Longitude() const { return m_longitude; }
    const std::array<OverlayShapePoint, kVertexCount>& Ring() const { return m_ring; }

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override {}

private:
    std::array<OverlayShapePoint, kVertexCount> m_ring{};
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    bool m_pending = false;
};
