// Which points of interest the renderer draws, category by category: the places' layers of each
// POI table of the open maps bound as one layer object of the renderer's layer items, whose
// items are the table's categories and sub-items their subcategories.
#pragma once

class MapDrawInterface;
class POIVisibilityFilter;

namespace MapPoiCategories {

// Every category of every table; returns whether any table was there to show.
bool ShowAll(MapDrawInterface& draw);
// Only the categories the filter keeps (all of them when it keeps all); the categories of a
// table it does not name are hidden. Returns whether any category is shown.
bool ShowKept(MapDrawInterface& draw, const POIVisibilityFilter& filter);
// No category of any table.
void HideAll(MapDrawInterface& draw);

}  // namespace MapPoiCategories
