#include "QueryRegistries.h"

#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "CQuery_EventsMngrImpl.h"
#include "PoiDatabaseLevels.h"
#include "UnionPlaceList.h"

namespace ns_PlaceSearch {

namespace {

// The chart root: the registered descriptor's query while chart data are available, else an
// empty union list, which the root joins like any other place list.
class CChartRootDescriptor : public ISearchTypeDescriptor {
public:
    explicit CChartRootDescriptor(ISearchTypeDescriptor_Ptr withCharts) : m_withCharts(std::move(withCharts)) {}

    IQuery_Ptr CreateQuery(const SearchContext_Ptr& context) override
    {
        const int limit = context ? context->resultLimit : SearchContext::kDefaultResultLimit;
        if (GetMarineObjectSource(limit))
            return m_withCharts->CreateQuery(context);
        return CreateEmptyUnion(context);
    }
    QString GetTypeName() override { return m_withCharts->GetTypeName(); }

private:
    ISearchTypeDescriptor_Ptr m_withCharts;
};

const QString kChartRootName = QStringLiteral("Navionics_default");

}  // namespace

void RegisterQueryFactories(SearchTypeRegistry& rootSources, SearchTypeRegistry& namedQueries)
{
    if (!rootSources.isEmpty() || !namedQueries.isEmpty())
        return;
    SearchTypeRegistry roots;
    SearchTypeRegistry named;
    RegisterSearchTypeDescriptors(roots, named);
    for (ISearchTypeDescriptor_Ptr& descriptor : roots) {
        if (descriptor && descriptor->GetTypeName() == kChartRootName)
            descriptor = ISearchTypeDescriptor_Ptr(new CChartRootDescriptor(descriptor));
    }
    rootSources = roots;
    namedQueries = named;
}

void RegisterQueryFactories()
{
    RegisterQueryFactories(RootSourceRegistry(), NamedQueryRegistry());
}

IQuery_Ptr CreateNamedQuery(const SearchTypeRegistry& registry, const QString& name,
                            const SearchContext_Ptr& details, const QString& filter)
{
    const ISearchTypeDescriptor_Ptr factory = FindDescriptor(registry, name);
    if (!factory)
        return {};
    // Set on every request, so that no query sees the filter of an earlier one.
    factory->SetParameter(QLatin1String(kFilterParameter), filter);
    return factory->CreateQuery(details);
}

IQuery_Ptr CreateNamedQuery(const QString& name, const SearchContext_Ptr& details, const QString& filter)
{
    return CreateNamedQuery(NamedQueryRegistry(), name, details, filter);
}

IQuery_Ptr CreateNavionicsCurrents(const SearchContext_Ptr& details, const QString& filter)
{
    return CreateNamedQuery(QStringLiteral("Navionics_currents"), details, filter);
}

IQuery_Ptr CreateNavionicsTides(const SearchContext_Ptr& details, const QString& filter)
{
    return CreateNamedQuery(QStringLiteral("Navionics_tides"), details, filter);
}

IQuery_Ptr CreateNavionicsAllObjects(const SearchContext_Ptr& details, const QString& filter)
{
    return CreateNamedQuery(QStringLiteral("Navionics_all_mapobjects"), details, filter);
}

void AddExtraSources(CListQuery_Ptr& root, const SearchTypeRegistry& rootSources)
{
    if (!root)
        return;
    CListQuery_Ptr level = root;
    if (CDecoratedLevel* decorated = AsDecorated(root.data()))
        level = decorated->Inner();
    if (!level)
        return;
    CCompositeList* composite = AsComposite(level.data());
    CJoinedList_Ptr joined;
    if (composite == nullptr) {
        if (AsListFactory(level.data()) == nullptr)
            return;
        joined = CJoinedList_Ptr::create(level->Params(), QString());
        AddChild(*joined, level);
        composite = joined.data();
    }
    const SearchContext_Ptr details = level->Context();
    for (const ISearchTypeDescriptor_Ptr& factory : rootSources) {
        if (!factory)
            continue;
        const IQuery_Ptr query = factory->CreateQuery(details);
        const CListQuery_Ptr list = GetPrimary(query.dynamicCast<CListQuery>());
        if (!list)
            continue;
        // A root source stays one child even when it is a composite, such as the empty union
        // that stands for missing chart data; flattening would drop it.
        if (AsComposite(list.data()) != nullptr) {
            composite->AppendChild(list);
            list->ConnectItemInfoCompleted(composite->GetEventsManager(), SIGNAL(ItemInfoCompleted(cvnBCPlace*)),
                                           Qt::AutoConnection);
        } else {
            AddChild(*composite, list);
        }
    }
    if (joined && joined->ChildCount() > 1)
        root = joined;
}

void AddExtraSources(CListQuery_Ptr& root)
{
    AddExtraSources(root, RootSourceRegistry());
}

}  // namespace ns_PlaceSearch
