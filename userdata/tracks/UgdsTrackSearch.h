// The track map search: for a rectangle and a zoom, which tracks cross it and runs of their
// points to draw, read straight out of the pinned point blocks (or the active track's open
// block) without copying. The coarsest scale whose tolerance stays below what the zoom shows
// is drawn; runs are cut at segment ends and trimmed to the rectangle.
//
// Begin keeps one level of the engine lock until TRK_EndSearchPassive, so the calls between
// come from the same thread; other threads' store calls wait meanwhile.
#pragma once

#include <cstdint>

class UGDS;

// Corner 1 west/north, corner 2 east/south (degrees).
int TRK_BeginSearchPassive(UGDS& engine, double lon1, double lat1, double lon2, double lat2, double scale,
                           bool includeHidden, uint32_t requested, bool wholeBlocks);
// 1 with the next track crossing the rectangle (its first and last point pairs and id).
int TRK_GetNextTrackPassive(UGDS& engine, uint32_t* first, uint32_t* last, uint32_t* id);
// Run length (pairs of longitude, latitude at *run), 0 at the end of the track.
int TRK_GetNextBlockPassive(UGDS& engine, const uint32_t** run, uint16_t* style);
// Ends either search.
void TRK_EndSearchPassive(UGDS& engine);
int TRK_BeginSearchActive(UGDS& engine, double lon1, double lat1, double lon2, double lat2, double scale, int mode,
                          bool force, bool wholeBlocks, uint32_t* first, uint32_t* last);
int TRK_GetNextBlockActive(UGDS& engine, const uint32_t** run, int32_t* flags);
int TRK_SetSearchParams(UGDS& engine, double lon1, double lat1, double lon2, double lat2, double scale, int32_t clip);
// The tracks to draw, the active one first; 0 at the end. The caller ends with EndSearchPassive.
int TRK_GetNextTrack(UGDS& engine, uint32_t* id);
