// The sources of points of interest besides the place databases, each made known to the
// search by a descriptor under a type name: the user's categories and map objects of the user
// geodata store and the marine chart objects. The search front walks the root-source registry
// to build its root list and looks object sets up by name in the named registry.
#pragma once

#include "MarineQueries.h"
#include "PlaceSearchQuery.h"
#include "SearchContext.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace ns_PlaceSearch {

class ISearchTypeDescriptor {
public:
    virtual ~ISearchTypeDescriptor() = default;
    // A new query for the shared context; never null.
    virtual IQuery_Ptr CreateQuery(const SearchContext_Ptr& context) = 0;
    virtual QString GetTypeName() = 0;
    // Ignored by the descriptors without a filter.
    virtual void SetParameter(const QString& /*name*/, const QString& /*value*/) {}
};
using ISearchTypeDescriptor_Ptr = QSharedPointer<ISearchTypeDescriptor>;
using SearchTypeRegistry = QList<ISearchTypeDescriptor_Ptr>;

// The name of the filter parameter, compared exactly.
inline constexpr const char* kFilterParameter = "Filter";

// A descriptor with a text filter. The filter is state of the one registered object: it stays
// until the next "Filter" and every query made after it uses it.
class CFilteredSearchTypeDescriptor : public ISearchTypeDescriptor {
public:
    void SetParameter(const QString& name, const QString& value) override;
    const QString& FilterText() const { return m_filter; }

protected:
    // The context's parameters with the filter text, when one is set, in place of theirs.
    QueryParams FilteredParams(const SearchContext_Ptr& context) const;

private:
    QString m_filter;
};

// Process-wide, created empty on first use and kept for the life of the process; appended to
// in registration order before the first search. Written by start-up code only.
SearchTypeRegistry& RootSourceRegistry();
SearchTypeRegistry& NamedQueryRegistry();

// Appends the six descriptors, in registration order, each to its registry: the user's
// categories and the marine groups to the root sources; the user's map objects, the tide and
// current stations and all marine objects to the named object sets.
void RegisterSearchTypeDescriptors(SearchTypeRegistry& rootSources, SearchTypeRegistry& objectSets);

// The first descriptor whose type name equals the name exactly, else null.
ISearchTypeDescriptor_Ptr FindDescriptor(const SearchTypeRegistry& registry, const QString& typeName);

// The map-engine service as the place search uses it: the program registers one while the open
// maps carry marine charts.
class IMapEngineServiceLink {
public:
    virtual ~IMapEngineServiceLink() = default;
    // Null when the service offers no marine source.
    virtual MarineObjectSource_Ptr GetMarineObjectSource(int resultLimit) = 0;
};
// Not owned; null removes it.
void SetMapEngineServiceLink(IMapEngineServiceLink* link);
IMapEngineServiceLink* GetMapEngineServiceLink();

// The marine source of the service for that result limit; null without a service or source.
MarineObjectSource_Ptr GetMarineObjectSource(int resultLimit);

}  // namespace ns_PlaceSearch
