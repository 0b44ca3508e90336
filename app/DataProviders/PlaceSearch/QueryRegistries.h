// The map-object queries besides the place databases: the start-up code fills the root-source
// and the named registries once, in a fixed order, before the first search; the search front
// asks the named registry for the marine and KML object sets by name with a text filter, and
// joins the root-source queries to the root of every point-of-interest search.
#pragma once

#include "CListQuery.h"
#include "SearchTypeDescriptors.h"

#include <QString>

namespace ns_PlaceSearch {

// Fills the two registries in their order: "KmlMapObject_default" and "Navionics_default" as
// root sources; "KmlMapObject_objects", "Navionics_tides", "Navionics_currents" and
// "Navionics_all_mapobjects" as named queries. Without chart data the chart root is an empty
// union list. Registries that already hold factories are left as they are.
void RegisterQueryFactories(SearchTypeRegistry& rootSources, SearchTypeRegistry& namedQueries);
// The process-wide registries; called once from main, before the first search.
void RegisterQueryFactories();

// The query of the first factory whose name equals name exactly, made after its "Filter" was set
// to filter; null when no factory has the name.
IQuery_Ptr CreateNamedQuery(const SearchTypeRegistry& registry, const QString& name,
                            const SearchContext_Ptr& details, const QString& filter);
IQuery_Ptr CreateNamedQuery(const QString& name, const SearchContext_Ptr& details, const QString& filter);
IQuery_Ptr CreateNavionicsCurrents(const SearchContext_Ptr& details, const QString& filter);
IQuery_Ptr CreateNavionicsTides(const SearchContext_Ptr& details, const QString& filter);
IQuery_Ptr CreateNavionicsAllObjects(const SearchContext_Ptr& details, const QString& filter);

// Joins the root (or the level a decorated root wraps) with the queries of the root sources:
// a list factory that is no composite becomes the first child of a new joined list, which
// replaces the root when a root source added a query; a composite takes the queries itself.
void AddExtraSources(CListQuery_Ptr& root, const SearchTypeRegistry& rootSources);
void AddExtraSources(CListQuery_Ptr& root);

}  // namespace ns_PlaceSearch
