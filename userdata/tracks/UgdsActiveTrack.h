// The active track: the one track that grows while positions are recorded (identifier 0x17,
// track slot 1). Its points go to the active-track file, a flat log of 16-byte records that
// the track saver also reads, in batches of at most 16 records or 120 s, flushed after each
// batch; and to the store, one block at a time, from which the map draws it.
//
// At start-up the file is reopened, the last segment ended, the file trimmed to the maximum
// number of points, and the store's copy rebuilt from the file when it is missing or older.
#pragma once

#include "UgdsTrackFormat.h"

#include <cstdint>

class UGDS;

// Called by store Init once the block file is open, by DeInit and by Suspend.
int TRKI_InitActiveTrack(UGDS& engine);
int TRKI_CloseActiveTrack(UGDS& engine);
int TRKI_SaveActiveTrackState(UGDS& engine);

// Internal steps, under the engine lock.
int TRKI_ActiveTrackAdd(UGDS& engine, const TrackPoint* point, bool monotonic);
int TRKI_FlushLastPoints(UGDS& engine);
int TRKI_StoreActiveBlock(UGDS& engine);
int TRKI_CloseActiveBlock(UGDS& engine, const TrackPoint& last);
int TRKI_CloseLastBlocks(UGDS& engine);

// Entries; each takes the engine lock (last error 1 when the store is not initialised).
int TRK_AddActivePoint(UGDS& engine, const TrackPoint& point);
// Monotonic mode: an earlier time is raised to the last point's, and no batch is flushed.
int TRK_AddActivePointAlt(UGDS& engine, const TrackPoint& point);
// Only kind 1 acts; q (or null) gives the position, time and flags of the boundary points.
void TRK_SetOnRouteState(UGDS& engine, int kind, bool on, const TrackPoint* q);
// The start-up step: the file's path and its media list's path.
int TRK_CatchActiveTrack(UGDS& engine, const char16_t* path, const char16_t* mediaList);
// Clears the active track (the file is truncated); q with a time starts the new one.
int TRK_ClearActiveTrack(UGDS& engine, const TrackPoint* q);
// The active track or a saved one.
int TRK_DeleteTrack(UGDS& engine, uint32_t id, const TrackPoint* q, bool deleteFile);
