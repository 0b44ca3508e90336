#include "PoiDatabaseLevels.h"

#include "CategoryNameTable.h"
#include "CategoryNames.h"
#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "ObjectIcons.h"
#include "PlaceDetails.h"
#include "PlaceMapObject.h"
#include "PlaceResultLists.h"
#include "PoiLevelEngine.h"
#include "QueryRegistries.h"
#include "SearchLocation.h"
#include "UnionPlaceList.h"
#include "cvnBCPlace.h"
#include "cvnCGenericOutput.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "cvnPlaceSection.h"

#include <QMutexLocker>

#include <atomic>
#include <functional>

namespace ns_PlaceSearch {

namespace {

std::atomic<IPoiLevelEngine*> g_engine{nullptr};

constexpr uint32_t kStepFailure = 0x800F0000u;

// Rows over a main list; the list and the parameters live as long as the accessor.
class CPlaceRowAccessor : public IItemList {
public:
    using Maker = std::function<ISearchableObject_Ptr(const PlaceOutput*, int, const SSourceQueryParams*)>;
    CPlaceRowAccessor(QSharedPointer<PlaceOutput> places, SSourceQueryParams params, Maker maker)
        : m_places(std::move(places)), m_params(std::move(params)), m_maker(std::move(maker))
    {
    }
    int GetCount() override { return m_places ? m_places->GetCount() : 0; }
    void GetItem(ISearchableObject_Ptr& out, int index) override
    {
        out.reset();
        if (index >= 0 && index < GetCount())
            out = m_maker(m_places.data(), index, &m_params);
    }

private:
    QSharedPointer<PlaceOutput> m_places;
    SSourceQueryParams m_params;
    Maker m_maker;
};

template <class TRow>
ISearchableObject_Ptr MakeRowOf(const PlaceOutput* output, int index, const SSourceQueryParams* params)
{
    return QSharedPointer<TRow>::create(output, index, params);
}

QString InternedText(const cvnBCPlace* place, const cvnBCPlace* parent)
{
    return CNameTable::Instance().EntryForPlace(place, parent).text;
}

QString InternedName(const cvnBCPlace* place, const cvnBCPlace* parent)
{
    return place != nullptr ? InternedText(place, parent) : QString();
}

CListQuery_Ptr UnionOrSingle(const QueryParams& params, const QString& title, const QList<CListQuery_Ptr>& children)
{
    if (children.size() == 1)
        return children.front();
    auto unionList = QSharedPointer<CUnionPlaceList>::create(params, title);
    for (const CListQuery_Ptr& child : children)
        AddChild(*unionList, child);
    return unionList;
}

QString TitleOf(CListQuery& level)
{
    QString title;
    level.GetTitle(title);
    return title;
}

// One detail request for the place (of the group, for a member) under the list's detail lock;
// the first result, owned by the caller, or null.
std::unique_ptr<cvnBCPlace> RunDetailRequest(CCenteredPlaceList& list, const SPlaceSource& source, int32_t kind,
                                             const cvnBCPlace& place, const cvnBCPlace* group = nullptr)
{
    IPoiLevelEngine* engine = GetPoiLevelEngine();
    if (engine == nullptr)
        return {};
    SPoiLevelRequest request;
    request.kind = kind;
    request.maximum = 1;
    request.parent = &place;
    if (const auto* entry = dynamic_cast<const cvnPlaceKind15*>(group))
        request.group = entry->GetIndex();
    if (const SearchContext_Ptr& details = list.Params().context) {
        request.longitude = details->referenceLongitude;
        request.latitude = details->referenceLatitude;
    }
    QMutexLocker locker(&list.DetailLock());
    PlaceOutput& output = list.DetailOutput();
    output.DeleteAll();
    const int32_t code = engine->Run(source, request, output);
    std::unique_ptr<cvnBCPlace> first;
    if ((static_cast<uint32_t>(code) & kStepFailure) != kStepFailure && output.GetCount() > 0) {
        first.reset(output.GetAt(0));
        output.RemoveAt(0);
    }
    output.DeleteAll();
    return first;
}

// The position of a point of interest or a group member; the origin for any other place.
cvnPlacePoint RowPosition(const cvnBCPlace* place)
{
    if (const auto* poi = dynamic_cast<const cvnPlaceKind11*>(place))
        return poi->GetPosition();
    if (const auto* member = dynamic_cast<const cvnPlaceKind16*>(place))
        return member->GetPosition();
    return {};
}

}  // namespace

void SetPoiLevelEngine(IPoiLevelEngine* engine)
{
    g_engine.store(engine);
}

IPoiLevelEngine* GetPoiLevelEngine()
{
    return g_engine.load();
}

std::unique_ptr<cvnBCPlace> CopyLevelPlace(const cvnBCPlace* place)
{
    if (place == nullptr)
        return {};
    switch (place->GetKind()) {
    case cvnPlaceKind10::kKind:
        return std::make_unique<cvnPlaceKind10>(*static_cast<const cvnPlaceKind10*>(place));
    case cvnPlaceKind11::kKind:
        return std::make_unique<cvnPlaceKind11>(*static_cast<const cvnPlaceKind11*>(place));
    case cvnPlaceKind15::kKind:
        return std::unique_ptr<cvnBCPlace>(CopyCategoryPlace(place));
    case cvnPlaceKind16::kKind:
        return std::make_unique<cvnPlaceKind16>(*static_cast<const cvnPlaceKind16*>(place));
    default:
        return {};
    }
}

// ---- The index levels ----

CPoiIndexLevel::CPoiIndexLevel(const SSourceQueryParams& params) : CPlaceList(params) {}

CPoiIndexLevel::~CPoiIndexLevel()
{
    WaitForWorker();
}

bool CPoiIndexLevel::SearchStep()
{
    m_searched = true;
    if (SkipsSearch())
        return true;
    IPoiLevelEngine* engine = GetPoiLevelEngine();
    if (engine == nullptr)
        return false;
    m_lastRequest = MakeRequest();
    m_lastRequest.text.truncate(SPoiLevelRequest::kTextUnits);
    const int32_t code = engine->Run(Source(), m_lastRequest, EngineOutput());
    return (static_cast<uint32_t>(code) & kStepFailure) != kStepFailure;
}

IItemList_Ptr CPoiIndexLevel::BuildItems(bool rebuild)
{
    if (rebuild || !m_shown)
        m_shown = MergeAndSort();
    return QSharedPointer<CPlaceRowAccessor>::create(
        m_shown, GetSourceQueryParams(),
        [this](const PlaceOutput* output, int index, const SSourceQueryParams* params) {
            return MakeRow(output, index, params);
        });
}

IItemList_Ptr CPoiIndexLevel::GetItemView(bool refresh)
{
    return QSharedPointer<CPlainRowView>::create(BuildItems(refresh), kViewRowCacheCapacity);
}

const cvnBCPlace* CPoiIndexLevel::PlaceAt(int index) const
{
    if (!m_shown || index < 0 || index >= m_shown->GetCount())
        return nullptr;
    return m_shown->GetAt(index);
}

// ---- Categories ----

CCategoryRootList::CCategoryRootList(const SSourceQueryParams& params) : CPoiIndexLevel(params) {}
CCategoryRootList::~CCategoryRootList() = default;

SPoiLevelRequest CCategoryRootList::MakeRequest() const
{
    SPoiLevelRequest request;
    request.first = 4;
    request.kind = kCategoryRequestKind;
    request.options = {0, 1};
    return request;
}

ISearchableObject_Ptr CCategoryRootList::MakeRow(const PlaceOutput* output, int index, const SSourceQueryParams* params)
{
    return QSharedPointer<CCategoryRow>::create(output, index, params);
}

QList<IQuery_Ptr> CCategoryRootList::CreateChildQueries(int index)
{
    const cvnBCPlace* category = PlaceAt(index);
    if (category == nullptr)
        return {};
    auto subcategories = QSharedPointer<CSubcategoryList>::create(GetSourceQueryParams(), category);
    subcategories->DoSearch();
    subcategories->BuildItems(true);
    if (subcategories->GetCount() == 1)
        return subcategories->CreateChildQueries(0);
    CListQuery_Ptr slot = subcategories;
    DecorateLevel(slot, QSharedPointer<CAllSubcategoriesRow>::create(CListQuery_Ptr(subcategories)));
    return {slot};
}

CListQuery_Ptr CCategoryRootList::CreateList()
{
    if (!HasSearched()) {
        DoSearch();
        BuildItems(true);
    }
    auto unionList = QSharedPointer<CUnionPlaceList>::create(Params(), TitleOf(*this));
    const int count = m_shown ? m_shown->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        CSubcategoryList subcategories(GetSourceQueryParams(), PlaceAt(i));
        AddChild(*unionList, subcategories.CreateList());
    }
    return unionList;
}

// ---- Subcategories ----

CSubcategoryList::CSubcategoryList(const SSourceQueryParams& params, const cvnBCPlace* category)
    : CPoiIndexLevel(params), m_category(CopyLevelPlace(category))
{
    const QString key = InternedName(m_category.get(), nullptr);
    SetSecondText(key);
    if (m_category)
        SetTitle(GetPlaceName(*m_category));
}

CSubcategoryList::~CSubcategoryList() = default;

SPoiLevelRequest CSubcategoryList::MakeRequest() const
{
    SPoiLevelRequest request;
    request.first = 4;
    request.kind = kCategoryRequestKind;
    request.parent = m_category.get();
    request.options = {0, 1};
    return request;
}

ISearchableObject_Ptr CSubcategoryList::MakeRow(const PlaceOutput* output, int index, const SSourceQueryParams* params)
{
    return QSharedPointer<CCategoryRow>::create(output, index, params);
}

QList<IQuery_Ptr> CSubcategoryList::CreateChildQueries(int index)
{
    const cvnBCPlace* subcategory = PlaceAt(index);
    if (subcategory == nullptr)
        return {};
    return {QSharedPointer<CPOIList>::create(GetSourceQueryParams(), m_category.get(), subcategory)};
}

CListQuery_Ptr CSubcategoryList::CreateList()
{
    auto list = QSharedPointer<CPOIList>::create(GetSourceQueryParams(), m_category.get(), nullptr);
    list->SetSecondText(SecondText());
    return list;
}

// ---- Groups ----

CGroupList::CGroupList(const SSourceQueryParams& params) : CPoiIndexLevel(params) {}
CGroupList::~CGroupList() = default;

SPoiLevelRequest CGroupList::MakeRequest() const
{
    SPoiLevelRequest request;
    request.first = 1;
    request.kind = kGroupsRequestKind;
    request.options = {static_cast<uint8_t>(Source().region == nullptr ? 1 : 0)};
    return request;
}

bool CGroupList::SkipsSearch() const
{
    const SearchContext_Ptr& details = Params().context;
    return details && details->firstByte == 1;
}

ISearchableObject_Ptr CGroupList::MakeRow(const PlaceOutput* output, int index, const SSourceQueryParams* params)
{
    return QSharedPointer<CGroupRow>::create(output, index, params);
}

QList<IQuery_Ptr> CGroupList::CreateChildQueries(int index)
{
    const cvnBCPlace* group = PlaceAt(index);
    if (group == nullptr)
        return {};
    return {QSharedPointer<CGroupMemberList>::create(GetSourceQueryParams(), group)};
}

CListQuery_Ptr CGroupList::CreateList()
{
    auto unionList = QSharedPointer<CUnionPlaceList>::create(Params(), TitleOf(*this));
    const int count = m_shown ? m_shown->GetCount() : 0;
    for (int i = 0; i < count; ++i)
        AddChild(*unionList, QSharedPointer<CGroupMemberList>::create(GetSourceQueryParams(), PlaceAt(i)));
    return unionList;
}

// ---- Points of interest ----

CPOIRow::CPOIRow(const PlaceOutput* output, int index, const SSourceQueryParams* params)
    : m_place(output != nullptr && index >= 0 && index < output->GetCount() ? output->GetAt(index) : nullptr),
      m_params(params)
{
}

int32_t CPOIRow::RegionWord() const
{
    return m_params != nullptr ? SourceRegionWord(m_params->source) : 0;
}

int CPOIRow::IconKind() const
{
    return kSymbolSet;
}

int CPOIRow::IconCategory() const
{
    return m_place != nullptr ? GetPlaceTypeCode(*m_place) : kNoTypeCode;
}

int CPOIRow::IconNumber() const
{
    const auto* poi = dynamic_cast<const cvnPlaceKind11*>(m_place);
    return poi != nullptr ? poi->GetLastValue() : kNoSpecificCode;
}

QString& CPOIRow::GetName(QString& out)
{
    out.clear();
    if (m_place == nullptr)
        return out;
    out = GetPlaceName(*m_place).trimmed();
    if (out.isEmpty())
        out = QStringLiteral("[ %1 ]").arg(GetPlaceCategoryName(*m_place));
    return out;
}

QPixmap& CPOIRow::GetIcon(QPixmap& out, int width, int height)
{
    if (m_place == nullptr) {
        out = GetDefaultObjectIcon();
        return out;
    }
    out = GetSymbolIcon(IconKind(), IconCategory(), IconNumber(), width, height);
    return out;
}

void CPOIRow::GetIconRef(ObjectIconRef& out)
{
    if (m_place == nullptr) {
        out = ObjectIconRef();
        return;
    }
    out = ObjectIconRef(static_cast<uint32_t>(IconKind()), static_cast<uint16_t>(IconCategory()),
                        static_cast<int16_t>(IconNumber()));
}

QList<SMapRef> CPOIRow::GetMapRefs()
{
    if (m_place == nullptr)
        return {SMapRef{-1, -1, RegionWord()}};
    return {SMapRef{static_cast<int16_t>(IconCategory()), static_cast<int16_t>(IconNumber()), RegionWord()}};
}

void CPOIRow::GetDescription(QString& out)
{
    out = QStringLiteral("POI_Test (Description)");
}

double CPOIRow::GetDistance()
{
    return m_place != nullptr ? static_cast<double>(GetPlaceDistance(*m_place)) : kDistanceUnknown;
}

double CPOIRow::GetLatitude() { return RowPosition(m_place).y; }

double CPOIRow::GetLongitude() { return RowPosition(m_place).x; }

void CPOIRow::GetAddressData(IPOIAddressData_Ptr& out)
{
    QString name;
    GetName(name);
    GeoPosition3D position;
    GetPosition(position);
    out = MakePOIAddressData(name, position, IconKind(), IconCategory(), IconNumber());
    if (!out)
        return;
    const cvnPlaceSectionList* sections = PlaceAttributeEntries(m_place);
    for (int i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        const cvnPlaceSection* section = sections->GetAt(i);
        out->AddAttribute(QString::fromUtf16(section->GetTitle()), QString::fromUtf16(section->GetText()));
    }
}

int CGroupMemberRow::IconKind() const
{
    return m_place != nullptr ? GetPlaceSymbolKind(*m_place) : kNoSymbolKind;
}

int CGroupMemberRow::IconNumber() const
{
    return kNoSpecificCode;
}

QPixmap& CGroupMemberRow::GetIcon(QPixmap& out, int width, int height)
{
    if (m_place == nullptr) {
        out = GetDefaultObjectIcon();
        return out;
    }
    out = GetSymbolIcon(IconKind(), IconCategory(), kNoSpecificCode, width, height);
    return out;
}

QList<SMapRef> CGroupMemberRow::GetMapRefs()
{
    return {SMapRef{-1, -1, RegionWord()}};
}

CPOIList::CPOIList(const SSourceQueryParams& params, const cvnBCPlace* category, const cvnBCPlace* subcategory)
    : CPOIRadiusList(params),
      m_category(category != nullptr ? CopyLevelPlace(category) : std::make_unique<cvnPlaceKind10>()),
      m_subcategory(CopyLevelPlace(subcategory))
{
    const QString c = InternedName(m_category.get(), nullptr);
    const QString d = m_subcategory ? InternedName(m_subcategory.get(), m_category.get()) : QString();
    QString name = !d.isEmpty() ? d : c;
    if (name.isEmpty())
        name = TitleOf(*this);
    SetTitle(name);
    SetSecondText(m_subcategory ? c + QLatin1Char('\t') + d : c);
    SetRadiusEngine(MakePoiRadiusEngine(params.source, m_subcategory ? m_subcategory.get() : m_category.get()));
    const SearchContext_Ptr& details = params.params.context;
    if (details && details->followsCurrentPosition == 0)
        SetFixedSearchLocation(details->referenceLongitude, details->referenceLatitude);
}

CPOIList::~CPOIList()
{
    WaitForWorker();
}

IItemList_Ptr CPOIList::CreateItemAccessor(bool /*rebuild*/)
{
    return QSharedPointer<CPlaceRowAccessor>::create(ShownPlaces(), GetSourceQueryParams(), &MakeRowOf<CPOIRow>);
}

ISearchableMapObject_Ptr CPOIList::CreateItemObject(const cvnBCPlace& place)
{
    std::unique_ptr<cvnBCPlace> detail = RunDetailRequest(*this, Source(), kPoiDetailRequestKind, place);
    if (!detail)
        return {};
    // The item may outlive this list: it keeps copies of the category and subcategory.
    return QSharedPointer<CPOIDetailItem>::create(Place_Ptr(detail.release()), GetSourceQueryParams(),
                                                  Place_Ptr(CopyLevelPlace(m_category.get()).release()),
                                                  Place_Ptr(CopyLevelPlace(m_subcategory.get()).release()));
}

CGroupMemberList::CGroupMemberList(const SSourceQueryParams& params, const cvnBCPlace* group)
    : CGroupRadiusList(params), m_group(CopyLevelPlace(group))
{
    const QString key = InternedName(m_group.get(), nullptr);
    SetTitle(key);
    SetSecondText(key);
    SetRadiusEngine(MakePoiRadiusEngine(params.source, m_group.get()));
}

CGroupMemberList::~CGroupMemberList()
{
    WaitForWorker();
}

IItemList_Ptr CGroupMemberList::CreateItemAccessor(bool /*rebuild*/)
{
    return QSharedPointer<CPlaceRowAccessor>::create(ShownPlaces(), GetSourceQueryParams(), &MakeRowOf<CGroupMemberRow>);
}

ISearchableMapObject_Ptr CGroupMemberList::CreateItemObject(const cvnBCPlace& place)
{
    std::unique_ptr<cvnBCPlace> detail = RunDetailRequest(*this, Source(), kMemberDetailRequestKind, place, m_group.get());
    if (!detail)
        return {};
    // The object follows this list's completed details while both live.
    return QSharedPointer<CPlaceMapObject>::create(std::move(detail), GetSourceQueryParams(), Place_Ptr(),
                                                   EventsManager());
}

// ---- Roots ----

QSharedPointer<CUnionPlaceList> CreateEmptyUnion(const SearchContext_Ptr& details)
{
    return QSharedPointer<CUnionPlaceList>::create(MakeQueryParams(details), QString());
}

CListQuery_Ptr CreateCategoryAndGroupRoot(const SSourceQueryParams& params)
{
    auto groups = QSharedPointer<CGroupList>::create(params);
    auto categories = QSharedPointer<CCategoryRootList>::create(params);
    groups->DoSearch();
    groups->BuildItems(true);
    categories->DoSearch();
    categories->BuildItems(true);
    if (groups->GetCount() > 0 && categories->GetCount() > 0)
        return QSharedPointer<CJoinedList>::create(params.params, groups, categories);
    if (categories->GetCount() > 0)
        return categories;
    return groups;
}

namespace {

// The places of the level's output become the group list's: it keeps them as long as its rows
// refer to them, so the level's output gives them up rather than freeing them.
void MoveIntoGroupList(CCategoryGroupList& groupList, CPoiIndexLevel& level, const SPlaceSource& source)
{
    level.DoSearch();
    const QSharedPointer<PlaceOutput> places = level.MergeAndSort();
    if (!places)
        return;
    for (int i = 0; i < places->GetCount(); ++i) {
        cvnBCPlace* place = places->GetAt(i);
        const SNameEntry entry = CNameTable::Instance().EntryForPlace(place, nullptr);
        SCategoryGroupEntry groupEntry;
        groupEntry.source = source;
        groupEntry.place = place;
        groupList.AddEntry(SCategoryGroupRecord{entry.text, entry.number}, groupEntry);
    }
    places->Clear();
    level.Reset();
}

}  // namespace

void AddSources(CCategoryGroupList& groupList, const SPlaceSources& sources)
{
    for (const SPlaceSource& source : sources) {
        SSourceQueryParams params{MakeQueryParams(groupList.Params().context), source};
        CGroupList groups(params);
        CCategoryRootList categories(params);
        MoveIntoGroupList(groupList, groups, source);
        MoveIntoGroupList(groupList, categories, source);
    }
}

CCategoryGroupList_Ptr CreateAllSourcesGroupList(const SearchContext_Ptr& details)
{
    auto list = CCategoryGroupList_Ptr::create(details, QString());
    const SPlaceSources_Ptr sources = EnumerateSources({}, {});
    if (sources)
        AddSources(*list, *sources);
    return list;
}

void AddMatchingSources(CCategoryGroupList& groupList, const QStringList& includeNames)
{
    const SPlaceSources_Ptr sources = EnumerateDetailSources(groupList.Params().context, includeNames);
    if (sources)
        AddSources(groupList, *sources);
}

CListQuery_Ptr CategoryRootLevel(const SearchContext_Ptr& details)
{
    auto list = CCategoryGroupList_Ptr::create(details, QString());
    AddMatchingSources(*list, {});
    CListQuery_Ptr root = list;
    AddExtraSources(root);
    return root;
}

// ---- What a group opens ----

CListQuery_Ptr CPoiCategoryGroupMaker::BuildGroupList(const CCategoryGroup& group, const SearchContext_Ptr& details,
                                                      bool skipFlagged)
{
    QList<CListQuery_Ptr> levels;
    for (const SCategoryGroupEntry& entry : group.Entries()) {
        if (entry.place == nullptr || (skipFlagged && entry.flag != 0))
            continue;
        SSourceQueryParams params{MakeQueryParams(details), entry.source};
        if (entry.place->GetKind() == cvnPlaceKind15::kKind)
            levels << QSharedPointer<CGroupMemberList>::create(params, entry.place);
        else
            levels << QSharedPointer<CPOIList>::create(params, entry.place, nullptr);
    }
    if (levels.isEmpty())
        return {};
    return UnionOrSingle(MakeQueryParams(details), group.Name(), levels);
}

CListQuery_Ptr CPoiCategoryGroupMaker::CreateAllPlacesList(CCategoryGroupList& list)
{
    QList<CListQuery_Ptr> children;
    for (const CCategoryGroup_Ptr& group : list.Store().Groups()) {
        const CListQuery_Ptr level = BuildGroupList(*group, list.Params().context, false);
        if (!level)
            continue;
        // An index level stands for every place below it.
        IListFactory* factory = AsListFactory(level.data());
        children << (factory != nullptr ? factory->CreateList() : level);
    }
    if (children.isEmpty())
        return {};
    return UnionOrSingle(list.Params(), TitleOf(list), children);
}

QList<CListQuery_Ptr> CPoiCategoryGroupMaker::CreateTravelAgentLists(const CCategoryGroupList_Ptr& list,
                                                                    const SearchContext_Ptr& details)
{
    if (!list || !details || details->travelAgentRegionText.isEmpty())
        return {};
    // Every category of the travel-agent database first; the merge keeps those the details name
    // and frees the places of the others.
    CCategoryGroupList all(details, QString());
    const SPlaceSources_Ptr sources = EnumerateSources(QStringList{details->travelAgentRegionText}, {});
    if (sources)
        AddSources(all, *sources);
    QList<int32_t> numbers;
    for (const QString& id : details->categoryIdentifiers)
        numbers << CNameTable::Instance().EntryForCategoryName(GetCategoryIdDisplayName(id, details->codedIdentifiers != 0));
    list->MergeFrom(all, numbers);
    if (!details->carriedList.isEmpty())
        SetPinnedNames(*list, details->carriedList);
    return {list};
}

void InstallPoiCategoryGroupMaker()
{
    static CPoiCategoryGroupMaker maker;
    SetCategoryGroupMaker(&maker);
}

}  // namespace ns_PlaceSearch
