// What the active-track kill loop and its peer share: the acknowledgement records and the
// point the peer records at each second, so that any record can be checked on its own.
#pragma once

#include "UgdsApi.h"
#include "UgdsTrackFormat.h"

#include <cstdint>

namespace UgdsTesting {

constexpr uint32_t kTrackKillBase = 1200000000;  // GPS seconds of the first point
constexpr uint32_t kTrackKillMaxPoints = 1000;   // the store's limit in the loop: trims come often
constexpr uint32_t kTrackKillReady = 1;
constexpr uint32_t kTrackKillIntent = 2;
constexpr uint32_t kTrackKillDone = 3;
constexpr uint32_t kTrackKillSaveIntent = 4;
constexpr uint32_t kTrackKillSaveDone = 5;

struct TrackKillRecord {
    uint32_t type;
    uint32_t time;
};

constexpr char16_t kTrackKillActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr char16_t kTrackKillMediaList[] = u"\\HDD\\Tracks\\ActiveTrackMediaList.xml";
constexpr char kTrackKillActiveHost[] = "HDD/Tracks/Corvana_ActiveTrack.dat";

constexpr char kTrackKillInfo[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"Corvana\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <trk>\r\n    <name>Kill</name>\r\n</trk>\r\n</gpx>";
constexpr char kTrackKillFolder[] = "HDD/USR/TRK";

inline TrackPoint TrackKillPoint(uint32_t time)
{
    const uint32_t k = time - kTrackKillBase;
    UgdsStorePoint_t p;
    UgdsApi::LatToStoreUnits(p, 47.0 + (k % 40000) * 0.00001);
    UgdsApi::LonToStoreUnits(p, 8.0 + (k % 50) * 0.00002);
    return {p.lon, p.lat, time, static_cast<int32_t>((k % 1000) << 8)};
}

inline UgdsInitParams_t TrackKillParams()
{
    UgdsInitParams_t params;
    params.activeTrackFile = kTrackKillActiveFile;
    params.activeTrackMediaList = kTrackKillMediaList;
    params.pointsPerTrack = kTrackKillMaxPoints;
    params.mountedStorages = 1;
    return params;
}

}  // namespace UgdsTesting
