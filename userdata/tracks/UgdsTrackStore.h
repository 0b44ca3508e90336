// Tracks in the block file: slots and identifiers, the 512-byte header records of the track
// table, and the points in scale blocks. Scale 0 holds every point; scales 1 to 6 the track
// thinned with growing tolerances, for drawing at coarser zooms. Saved tracks have their
// scales built whole from a point array; the active track extends them block by block.
//
// Internal operations run under the engine lock, inside the caller's write session where they
// write; the TRK_ entries take the lock themselves.
#pragma once

#include "UgdsObjects.h"
#include "UgdsTrackFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class UGDS;

namespace UgdsTracks {
uint32_t PointsPerBlock(UGDS& engine);
uint32_t MaxPoints(UGDS& engine);
uint32_t SlotLimit(UGDS& engine);
uint32_t HighWater(UGDS& engine);
bool SlotUsed(UGDS& engine, uint32_t slot);
constexpr uint32_t IdOf(uint32_t slot) { return slot << 4 | UgdsTrackFormat::kTrackKind; }
// Storage of the header is mounted.
bool Mounted(UGDS& engine, const TrackHeader& header);
// Widens a box (corner words as in the header) by a point; flag bytes ANDed and ORed.
void ExtendBox(uint32_t boxMin[4], uint32_t boxMax[4], const TrackPoint& p);
// Thins points in place with a tolerance (the rules of the coarse scales); stops early once
// the output reaches limit while input remains, appending the rest unchanged. New count.
uint32_t Thin(TrackPoint* points, uint32_t count, float tolerance, uint32_t limit);
// One descriptor of a scale's table; false when it cannot be read.
bool ReadDescriptor(UGDS& engine, const TrackScale& scale, uint32_t index, TrackBlockDesc& out);
bool WriteDescriptor(UGDS& engine, const TrackScale& scale, uint32_t index, const TrackBlockDesc& desc);
// A new untagged block filled with zero bytes, or a single tagged block; 0 on failure.
uint32_t NewBlock(UGDS& engine, uint32_t tag, bool zero);
// Copies the points of a descriptor out of its two blocks (count records).
bool ReadDescriptorPoints(UGDS& engine, const TrackBlockDesc& desc, TrackPoint* out);
}  // namespace UgdsTracks

// Runs a write session unless one is open already.
class UgdsTrackSession {
public:
    explicit UgdsTrackSession(UGDS& engine);
    ~UgdsTrackSession();
    UgdsTrackSession(const UgdsTrackSession&) = delete;
    UgdsTrackSession& operator=(const UgdsTrackSession&) = delete;
    bool Ok() const { return ok_; }
    // Ends an opened session now; its result (1 when none was opened here).
    int End();

private:
    UGDS& engine_;
    bool opened_ = false;
    bool ok_ = true;
};

uint32_t TRKI_NewTrackID(UGDS& engine);
int TRKI_AllocTrackSlot(UGDS& engine, uint32_t slot);
int TRKI_FreeTrackSlot(UGDS& engine, uint32_t id);
int TRKI_ReadHeader(UGDS& engine, uint32_t id, TrackHeader& out, bool raw);
int TRKI_WriteHeader(UGDS& engine, uint32_t id, const TrackHeader& in, bool info);
int TRKI_WriteScale(UGDS& engine, TrackScale& entry, const TrackPoint* points, uint32_t count);
int TRKI_FreeScale(UGDS& engine, TrackScale& entry);
int TRKI_FreeScales(UGDS& engine, TrackHeader& header);
int TRKI_UpdateBin(UGDS& engine, TrackHeader& header, TrackPoint* points, uint32_t count);
// Extends scale k (1..6) by one completed block of the finer scale.
int TRKI_AddBlockToScales(UGDS& engine, TrackHeader& header, const uint32_t* positions, const uint32_t* pairs,
                          int k, uint32_t count);
// count 0 or no destination: count becomes the number of points (capped at the maximum).
int TRKI_ReadTrackPoints(UGDS& engine, uint32_t id, TrackPoint* out, int32_t& count, int32_t start);
int TRKI_FindPointByTime(UGDS& engine, uint32_t id, uint32_t time);
int TRKI_ClearPointFlag(UGDS& engine, TrackHeader& header, int32_t bit);
int TRKI_SetPointFlag(UGDS& engine, TrackHeader& header, int32_t index, int32_t bit);
int TRKI_MarkMediaPoints(UGDS& engine, uint32_t id, const std::vector<int32_t>& indexes);

int TRK_ReadTrackPoints(UGDS& engine, uint32_t id, int32_t start, int32_t count, TrackPoint* out);
int TRK_ReplacePoints(UGDS& engine, uint32_t id, TrackPoint* points, uint32_t count);
int TRK_DeleteFromDB(UGDS& engine, uint32_t id, bool deleteFile);
// Saved tracks; the active track is cleared by the active-track Part.
int TRK_DeleteSavedTrack(UGDS& engine, uint32_t id, bool deleteFile);
// A saved track from points: its GPX file in the track folder (name after its last
// separator, made safe and unique) and its scales. New identifier or 0.
uint32_t TRK_CreateTrack(UGDS& engine, const char16_t* name, const char* info, size_t infoLength,
                         TrackPoint* points, uint32_t count, uint8_t flags);
