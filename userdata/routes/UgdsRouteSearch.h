// The route map search: which routes meet a rectangle, each as a run of positions copied out
// of its drawing block; a route that crosses the 180° meridian comes as several runs that end
// and start on it. The split changes the copy for the run handed out and puts the points back
// before the next one; the block itself is never changed.
//
// Begin keeps one level of the engine lock until RTE_EndSearch, so the calls between come
// from the same thread; other threads' store calls wait meanwhile.
#pragma once

#include <cstdint>

class UGDS;

// Corners in degrees; selection: only the requested route (every route when none is asked
// for); closed: the runs end with the first point again. 1, or 0 with 18 while a search runs.
int RTE_BeginSearch(UGDS& engine, double west, double north, double east, double south, bool selection,
                    uint32_t requested, bool closed);
// Points in the run (pairs of longitude, latitude at *run), 0 at the end.
int RTE_GetNextRoute(UGDS& engine, const uint32_t** run, uint32_t* colour);
// The requested route's points inside the rectangle, one a call: 1 with it, 0 at the end.
int RTE_GetNextPointBlock(UGDS& engine, const uint32_t** pair, int32_t* index);
void RTE_EndSearch(UGDS& engine);
