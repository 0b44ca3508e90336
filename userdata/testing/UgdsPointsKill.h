// What the map point kill loop and its peer share: the records of the acknowledgement file and
// the waypoint texts the peer writes (the latitude tells the writing step).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace UgdsTesting {

constexpr uint32_t kKillIntent = 1;  // written before the change
constexpr uint32_t kKillDone = 2;    // written once the change returned
constexpr uint32_t kKillReady = 3;   // written once, when the peer begins its changes
constexpr uint32_t kKillAdd = 1;
constexpr uint32_t kKillUpdate = 2;
constexpr uint32_t kKillDelete = 3;

struct KillRecord {
    uint32_t type;
    uint32_t op;
    char name[24];
    char lat[16];
};
static_assert(sizeof(KillRecord) == 48);

// The peer's side: one record appended to the acknowledgement file and synced.
inline bool WriteKillRecord(int fd, uint32_t type, uint32_t op, const std::string& name, const std::string& lat)
{
    KillRecord record{};
    record.type = type;
    record.op = op;
    std::snprintf(record.name, sizeof record.name, "%s", name.c_str());
    std::snprintf(record.lat, sizeof record.lat, "%s", lat.c_str());
    return ::write(fd, &record, sizeof record) == sizeof record && ::fsync(fd) == 0;
}

// The loop's side: the records a killed peer left, texts cut to their fields.
inline std::vector<KillRecord> ReadKillRecords(const std::string& path)
{
    std::vector<KillRecord> records;
    std::ifstream in(path, std::ios::binary);
    KillRecord record;
    while (in.read(reinterpret_cast<char*>(&record), sizeof record)) {
        record.name[sizeof record.name - 1] = 0;
        record.lat[sizeof record.lat - 1] = 0;
        records.push_back(record);
    }
    return records;
}

using KillModel = std::map<std::string, std::string>;  // name -> the text of its step

inline void ApplyKillRecord(KillModel& model, const KillRecord& r)
{
    if (r.op == kKillDelete)
        model.erase(r.name);
    else
        model[r.name] = r.lat;
}

// Folds the changes the peer saw returned into the model and counts them; inFlight is left
// with the change the kill cut off, if any. False when a done record does not answer the intent
// before it.
inline bool ReplayKillRecords(const std::vector<KillRecord>& records, KillModel& model,
                              std::optional<KillRecord>& inFlight, int& changes)
{
    inFlight.reset();
    for (const KillRecord& r : records) {
        if (r.type == kKillReady)
            continue;
        if (r.type == kKillIntent) {
            inFlight = r;
        } else {
            if (!inFlight || inFlight->op != r.op || std::string(inFlight->name) != r.name)
                return false;
            ApplyKillRecord(model, r);
            inFlight.reset();
            ++changes;
        }
    }
    return true;
}

// A latitude text unique to the step k of a round.
inline std::string KillLatitude(unsigned round, unsigned k)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%06u", 10 + round % 70, k % 1000000);
    return text;
}

inline std::string KillWaypointText(const std::string& name, const std::string& lat)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx version=\"1.1\" creator=\"k\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n<wpt lat=\"" +
           lat + "\" lon=\"8.5\"><time>2021-06-01T10:00:00Z</time><name>" + name +
           "</name><desc>a kill-loop point -- with dashes</desc><sym>Flag</sym></wpt>\r\n</gpx>";
}

}  // namespace UgdsTesting
