// Value lists: where the stored value of a choice is not its position in the value-name list,
// position i of the list stands for stored value list[i].
#pragma once

#include <cstdint>

struct SettingsValueList {
    const int32_t* values;
    int32_t count;
};

namespace SettingsValueLists {
extern const SettingsValueList kOnOff;
extern const SettingsValueList kShowPoints;
extern const SettingsValueList kGeocacheFilter;
extern const SettingsValueList kMapFields;
extern const SettingsValueList kQuickInfo;
extern const SettingsValueList kQuickInfoStyle;
extern const SettingsValueList kShowTracks;
extern const SettingsValueList kShowPoi;
extern const SettingsValueList kLocationIcon;
extern const SettingsValueList kContourSpacing;
extern const SettingsValueList kSafetyDepth;
extern const SettingsValueList kPresentation;
extern const SettingsValueList kDepthUnits;
extern const SettingsValueList kHideCharts;
}  // namespace SettingsValueLists

// The position of a stored value. A list of two values: 0 for the first value, 1 for any other.
// A longer list: the first position holding the value, -1 when none does. Empty: -1.
int32_t ValueListIndexOf(const SettingsValueList& list, int32_t value);
// The stored value of a position; false for a position outside the list (-1 from an empty
// list or a value in no list), so that a setter stores nothing rather than what lies before
// or after the array.
bool ValueListValueAt(const SettingsValueList& list, int32_t position, int32_t& value);
