// The five geocache filter kinds as the filters screen and the filter type screen share them:
// their codes, their "All" masks, the mask of a kind in the sort-and-search object, and the
// one-line summary of a mask ("All", "None", one value's name, "Selected ...").
#pragma once

#include "GeocacheInterfaces.h"

#include <QString>

#include <cstdint>

// The codes the flow hands the filter type screen.
enum GeocacheFilterKind : int {
    GcFilterStatus = 0,
    GcFilterSize = 1,
    GcFilterType = 2,
    GcFilterDifficulty = 3,
    GcFilterTerrain = 4,
};
inline constexpr int kGeocacheFilterKindCount = 5;

// The kind's mask with every value; 0 for an unknown kind.
uint32_t GeocacheFilterAllValue(int kind);
// The kind's mask in the object; 0 without an object or for an unknown kind.
uint32_t GeocacheFilterMask(Geocaches::IGeocachesSSProvider* provider, int kind);
// Writes the kind's mask, cut to the kind's field; false without an object or for an unknown kind.
bool SetGeocacheFilterMask(Geocaches::IGeocachesSSProvider* provider, int kind, uint32_t mask);

// The summary of a mask: "All" for the whole "All" value, else (rating bit 0 left out for
// difficulty and terrain) "None", the one value's text, or the kind's "Selected ..." text.
QString GeocacheFilterSummaryText(uint32_t mask, uint32_t allValue, int kind);
// The translated text of one value bit of the kind; null for an unknown kind or bit.
QString GeocacheFilterValueText(int kind, uint32_t valueBit);
