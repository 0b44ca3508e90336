// Read access to the road network's connection path lists: the paths between two road
// segments, each with its segments, its reference value and its label groups. No operation
// checks indexes; callers stay below the counts.
#pragma once

#include "CSignList.h"

#include <cstdint>
#include <string>

using cvnRCConnectionList = CSignList;
using cvnRCConnectionPath = CSignEntry;
using cvnRCLabelGroup = CGrowArray<CSignText>;
using cvnRCLabel = CSignText;

struct cvnRCLabelGroupRef {
    const cvnRCLabel* labels = nullptr;
    uint32_t count = 0;
};
struct cvnRCLabelCopy {
    std::string text;
    int32_t values[3] = {};
    uint16_t number = 0;
};

// The holder gets a new empty list; null when memory runs out (-1).
int cvnRC_CreateConnectionList(cvnRCConnectionList** holder);
// Frees the list and its items; nothing for a null holder or list.
void cvnRC_DeleteConnectionList(cvnRCConnectionList** holder);
uint32_t cvnRC_GetConnectionCount(cvnRCConnectionList* const* holder);
void cvnRC_GetConnectionPath(cvnRCConnectionList* const* holder, const cvnRCConnectionPath** path, uint32_t j);
// The path's road segments (null for none) and their count.
const CRoadSegment* cvnRC_GetPathSegments(const cvnRCConnectionPath* path, uint32_t& count);
uint32_t cvnRC_GetPathReference(const cvnRCConnectionPath* path);
uint32_t cvnRC_GetLabelGroupCount(const cvnRCConnectionPath* path);
void cvnRC_GetLabelGroup(const cvnRCConnectionPath* path, cvnRCLabelGroupRef& out, uint32_t k);
void cvnRC_GetLabel(const cvnRCLabelGroupRef& group, uint32_t i, cvnRCLabelCopy& out);
