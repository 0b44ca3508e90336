#include "SearchTypeDescriptors.h"

#include "CustomCategoryQuery.h"
#include "CustomMapObjectsQuery.h"

#include <atomic>

namespace ns_PlaceSearch {

namespace {

// The store's root category: the first object (1 << 4) of the category kind (10).
constexpr uint32_t kRootCategoryId = (1u << 4) | 10u;
// No category restriction.
constexpr uint32_t kAnyStoreCategory = 0;

std::atomic<IMapEngineServiceLink*> g_serviceLink{nullptr};

int ResultLimit(const SearchContext_Ptr& context)
{
    return context ? context->resultLimit : SearchContext::kDefaultResultLimit;
}

IQuery_Ptr Fallback(const SearchContext_Ptr& context)
{
    return CreateFallbackQuery(CreateQueryParams(context));
}

class CKmlDefaultDescriptor : public ISearchTypeDescriptor {
public:
    IQuery_Ptr CreateQuery(const SearchContext_Ptr& context) override
    {
        return IQuery_Ptr(new CCustomCategoryQuery(context, kRootCategoryId, QString()));
    }
    QString GetTypeName() override { return QStringLiteral("KmlMapObject_default"); }
};

class CKmlObjectsDescriptor : public CFilteredSearchTypeDescriptor {
public:
    IQuery_Ptr CreateQuery(const SearchContext_Ptr& context) override
    {
        return IQuery_Ptr(new CCustomMapObjectsQuery(FilteredParams(context), kAnyStoreCategory, QString()));
    }
    QString GetTypeName() override { return QStringLiteral("KmlMapObject_objects"); }
};

class CNavionicsDefaultDescriptor : public ISearchTypeDescriptor {
public:
    IQuery_Ptr CreateQuery(const SearchContext_Ptr& context) override
    {
        const MarineObjectSource_Ptr source = GetMarineObjectSource(ResultLimit(context));
        if (!source)
            return Fallback(context);
        return IQuery_Ptr(new CMarineGroupQuery(CreateQueryParams(context), source, QString()));
    }
    QString GetTypeName() override { return QStringLiteral("Navionics_default"); }
};

// The stations of the source's tide or current group, titled with the group's name.
class CNavionicsStationsDescriptor : public CFilteredSearchTypeDescriptor {
public:
    enum class Group { Tides, Currents };
    explicit CNavionicsStationsDescriptor(Group group) : m_group(group) {}

    IQuery_Ptr CreateQuery(const SearchContext_Ptr& context) override
    {
        const MarineObjectSource_Ptr source = GetMarineObjectSource(ResultLimit(context));
        if (!source)
            return Fallback(context);
        const QString name = m_group == Group::Tides ? source->GetTideGroupName() : source->GetCurrentGroupName();
        if (name.isEmpty())
            return Fallback(context);
        return IQuery_Ptr(new CMarineObjectQuery(FilteredParams(context), source, name, name));
    }
    QString GetTypeName() override
    {
        return m_group == Group::Tides ? QStringLiteral("Navionics_tides") : QStringLiteral("Navionics_currents");
    }

private:
    Group m_group;
};

class CNavionicsAllObjectsDescriptor : public CFilteredSearchTypeDescriptor {
public:
    IQuery_Ptr CreateQuery(const SearchContext_Ptr& context) override
    {
        const MarineObjectSource_Ptr source = GetMarineObjectSource(ResultLimit(context));
        if (!source)
            return Fallback(context);
        return IQuery_Ptr(new CMarineObjectQuery(FilteredParams(context), source, QString(), QString()));
    }
    QString GetTypeName() override { return QStringLiteral("Navionics_all_mapobjects"); }
};

}  // namespace

void CFilteredSearchTypeDescriptor::SetParameter(const QString& name, const QString& value)
{
    if (name == QLatin1String(kFilterParameter))
        m_filter = value;
}

QueryParams CFilteredSearchTypeDescriptor::FilteredParams(const SearchContext_Ptr& context) const
{
    QueryParams params = CreateQueryParams(context);
    if (!m_filter.isEmpty())
        params.filterText = m_filter;
    return params;
}

SearchTypeRegistry& RootSourceRegistry()
{
    static SearchTypeRegistry registry;
    return registry;
}

SearchTypeRegistry& NamedQueryRegistry()
{
    static SearchTypeRegistry registry;
    return registry;
}

void RegisterSearchTypeDescriptors(SearchTypeRegistry& rootSources, SearchTypeRegistry& objectSets)
{
    using Group = CNavionicsStationsDescriptor::Group;
    rootSources.append(ISearchTypeDescriptor_Ptr(new CKmlDefaultDescriptor));
    objectSets.append(ISearchTypeDescriptor_Ptr(new CKmlObjectsDescriptor));
    rootSources.append(ISearchTypeDescriptor_Ptr(new CNavionicsDefaultDescriptor));
    objectSets.append(ISearchTypeDescriptor_Ptr(new CNavionicsStationsDescriptor(Group::Tides)));
    objectSets.append(ISearchTypeDescriptor_Ptr(new CNavionicsStationsDescriptor(Group::Currents)));
    objectSets.append(ISearchTypeDescriptor_Ptr(new CNavionicsAllObjectsDescriptor));
}

ISearchTypeDescriptor_Ptr FindDescriptor(const SearchTypeRegistry& registry, const QString& typeName)
{
    for (const ISearchTypeDescriptor_Ptr& descriptor : registry) {
        if (descriptor && descriptor->GetTypeName() == typeName)
            return descriptor;
    }
    return {};
}

void SetMapEngineServiceLink(IMapEngineServiceLink* link)
{
    g_serviceLink.store(link);
}

IMapEngineServiceLink* GetMapEngineServiceLink()
{
    return g_serviceLink.load();
}

MarineObjectSource_Ptr GetMarineObjectSource(int resultLimit)
{
    IMapEngineServiceLink* link = g_serviceLink.load();
    if (link == nullptr)
        return {};
    return link->GetMarineObjectSource(resultLimit);
}

}  // namespace ns_PlaceSearch
