// Fork labels ahead on controlled-access roads: the connection paths through the next fork,
// their sign labels and the exit names met along them.
#pragma once

#include "CMapDbClient.h"
#include "cvnConnectionPaths.h"
#include "cvnMGUpcomingList.h"

class bvCDbStringComparator;

// Fills out with the group's labels, texts decoded with the codec.
void cvnMG_CopyLabelGroup(std::vector<cvnMGLabel>& out, const cvnRCLabelGroupRef& group,
                          const bvCDbStringComparator& codec);
// The exit names of the first named road from s on along the path (past ramps, through
// junctions of at most two ways); 0 when some were found, -1 otherwise. The search ends
// after 24 km or when it comes back to a segment it went over.
int cvnMG_FindExitNames(cvnMGUpcomingPath& path, const CRoadSegment& s, const CMapDbClient& client);
// Replaces the path's exit names with those of the names in the list; true when any was added.
bool cvnMG_AddExitNames(cvnMGUpcomingPath& path, const CRoadSegment& s, const CRoadNameList& names,
                        const CMapDbClient& client);
// The connection paths from segment to each joined segment, appended to out (emptied first).
// 0; -1 when a list cannot be made.
int cvnMG_BuildUpcomingPaths(const CRoadSegment& segment, const CRoadSegment* joined, uint32_t count,
                             const CMapDbClient& client, bool withExitNames, cvnMGUpcomingList& out);
