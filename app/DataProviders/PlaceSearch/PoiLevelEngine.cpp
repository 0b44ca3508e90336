#include "PoiLevelEngine.h"

#include "CMapList.h"
#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "PlaceDatabases.h"
#include "PlaceLists.h"
#include "SearchLocation.h"
#include "cvnBCRequest.h"
#include "cvnCDestinationSelection.h"
#include "cvnCGenericOutput.h"
#include "cvnCPlaceDBFetcher.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "cvnZephraManager.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ns_PlaceSearch {

namespace {

bool IsFailure(int32_t code)
{
    return (static_cast<uint32_t>(code) & static_cast<uint32_t>(kFetchFailed)) == static_cast<uint32_t>(kFetchFailed);
}

// Drops (and frees) the places beyond keep.
void TrimTo(PlaceOutput& output, int keep)
{
    keep = std::max(keep, 0);
    while (output.GetCount() > keep) {
        cvnBCPlace* place = output.GetAt(output.GetCount() - 1);
        output.RemoveLast();
        delete place;
    }
}

int32_t BoundedMaximum(int32_t maximum)
{
    return maximum >= 0 ? std::min(maximum, kMaxEnginePlaces) : kMaxEnginePlaces;
}

uint8_t Option(const SPoiLevelRequest& request, size_t index)
{
    return index < request.options.size() ? request.options[index] : 0;
}

bool HasKind(const cvnBCPlace* place, int32_t kind)
{
    return place != nullptr && place->GetKind() == kind;
}

// The request's text up to its first zero; the request cuts it to its field at a character
// boundary.
std::u16string RequestTextOf(const QString& text)
{
    std::u16string units = text.left(static_cast<qsizetype>(cvnBCRequest::kTextUnits)).toStdU16String();
    const size_t zero = units.find(u'\0');
    if (zero != std::u16string::npos)
        units.resize(zero);
    return units;
}

// Whole kilometres, at least one around a centre; the request's radius is an integer.
int32_t RadiusKm(float radius)
{
    if (!(radius > 0.0f))
        return 0;
    return static_cast<int32_t>(std::ceil(std::min(radius, 40000.0f)));
}

std::u16string TextOf(const SRadiusRequest& request)
{
    return RequestText(request).toStdU16String();
}

struct ProgressRelay {
    const IRadiusSearchEngine::Progress* progress = nullptr;
    PlaceOutput* output = nullptr;

    // Only the list's own output is handed on as rebuilt; any other is a mere continue question.
    static int Call(int found, double radius, cvnCDestinationOutput* output, void* userData, int resultsUpdated,
                    int /*passFlag*/)
    {
        auto* relay = static_cast<ProgressRelay*>(userData);
        PlaceOutput* mine = output == relay->output ? relay->output : nullptr;
        return (*relay->progress)(found, radius, mine, resultsUpdated == 1 && mine != nullptr) ? 1 : 0;
    }
};

class CAbortCancel : public cvnIFetchCancel {
public:
    explicit CAbortCancel(const IRadiusSearchEngine::AbortTest& test) : m_test(test) {}
    int IsCancelled() override { return m_test && m_test() ? 1 : 0; }

private:
    const IRadiusSearchEngine::AbortTest& m_test;
};

// The level as a group whose number fits the request's 16 bits; else null.
const cvnPlaceKind15* GroupOf(const cvnBCPlace* level)
{
    const auto* group = dynamic_cast<const cvnPlaceKind15*>(level);
    return group != nullptr && group->GetIndex() >= 0 && group->GetIndex() <= 0xFFFF ? group : nullptr;
}

// The caller's count when positive, within the engine's bound.
int32_t RequestedMaximum(const int32_t* maximumCount)
{
    return BoundedMaximum(maximumCount != nullptr && *maximumCount > 0 ? *maximumCount : -1);
}

// One radius fetch into the output, fetch(count, callback, userData), with the progress handed
// on; of what it adds, at most maximum places stay.
template <typename Fetch>
int32_t FetchAtMost(PlaceOutput& output, int32_t maximum, const IRadiusSearchEngine::Progress& progress,
                    const Fetch& fetch)
{
    ProgressRelay relay{&progress, &output};
    const int before = output.GetCount();
    int32_t count = maximum;
    const int32_t code = fetch(&count, progress ? &ProgressRelay::Call : nullptr, progress ? &relay : nullptr);
    if (IsFailure(code))
        return code;
    TrimTo(output, before + maximum);
    return code;
}

cvnPOIRequestParams RadiusParams(const SRadiusRequest& request)
{
    cvnPOIRequestParams params;
    params.searchStyle = request.useCentre != 0 ? cvnPOIRequestParams::kAroundCentre : cvnPOIRequestParams::kByName;
    params.centre = MapPoint{request.longitude, request.latitude};
    params.radius = RadiusKm(request.radius);
    return params;
}

// A list's POI request: its name tests and the match count on, as the lists build theirs.
cvnPOIRequestParams PoiParams(const SRadiusRequest& request)
{
    cvnPOIRequestParams params = RadiusParams(request);
    params.nameTest4 = 1;
    params.nameTest1 = 1;
    params.countMatches = 1;
    params.nameTest2 = 1;
    params.withDetails = 1;
    return params;
}

// A group list's request, for its searches and the places it resolves: name tests 1 and 2, the
// match count, the members' details, every entry point measured, the group's number.
cvnPOIRequestParams GroupParams(const SRadiusRequest& request, const cvnPlaceKind15& group)
{
    cvnPOIRequestParams params = RadiusParams(request);
    params.nameTest1 = 1;
    params.countMatches = 1;
    params.nameTest2 = 1;
    params.withDetails = 1;
    params.forceNearest = 1;
    params.groupNumber = static_cast<uint32_t>(group.GetIndex());
    return params;
}

}  // namespace

QSharedPointer<cvnCDestinationSelection> SelectionOfOpenMap(const SPlaceSource& source)
{
    if (source.database == nullptr)
        return {};
    const CMapList* maps = cvnZephraManager::GetDbEngine();
    if (maps == nullptr)
        return {};
    const QByteArray path = source.database->GetPath();
    const QByteArray region = source.region != nullptr ? source.region->GetName() : QByteArray();
    const uint16_t setCount = maps->GetCount();
    for (uint16_t s = 0; s < setCount; ++s) {
        CMapEntry* mapSet = maps->GetAt(s);
        if (mapSet == nullptr)
            continue;
        const uint16_t mapCount = mapSet->GetMapCount();
        for (uint16_t m = 0; m < mapCount; ++m) {
            CMapInfoEntry* map = mapSet->GetMapAt(m);
            if (map == nullptr || BoundedMapText(map->GetFileName()) != path)
                continue;
            if (source.region != nullptr && BoundedMapText(map->GetName()) != region)
                continue;
            return GetDestinationSelection(MapReference{mapSet, map});
        }
    }
    return {};
}

std::unique_ptr<cvnBCRequest> MakeLevelRequest(const SPoiLevelRequest& request, cvnBCPlace* parentCopy)
{
    const std::u16string text = RequestTextOf(request.text);
    const int32_t mode = request.second >= kFetchNew && request.second <= kFetchAgain ? request.second : kFetchNew;
    const int32_t maximum = request.maximum >= 0 ? request.maximum : -1;
    const MapPoint position{request.longitude, request.latitude};
    switch (request.kind) {
    case kRequestPOICategory: {
        if (parentCopy != nullptr && !HasKind(parentCopy, cvnPlaceKind10::kKind))
            return {};
        const cvnPOICatRequestParams params{Option(request, 0), Option(request, 1)};
        return std::make_unique<cvnCPOICatRequest>(request.first, mode, request.kind, maximum, text.c_str(),
                                                   parentCopy, params);
    }
    case kRequestPOIDetail: {
        if (!HasKind(parentCopy, cvnPlaceKind11::kKind))
            return {};
        cvnPOIDetailRequestParams params;
        params.allMaps = Option(request, 0);
        params.position = position;
        return std::make_unique<cvnCPOIDetailRequest>(request.first, mode, request.kind, maximum, text.c_str(),
                                                      parentCopy, params);
    }
    case kRequestGroups: {
        const cvnGroupsRequestParams params{Option(request, 0)};
        return std::make_unique<cvnCGroupsRequest>(request.first, mode, request.kind, maximum, text.c_str(), nullptr,
                                                   params);
    }
    case kRequestGroupDetail: {
        if (!HasKind(parentCopy, cvnPlaceKind16::kKind))
            return {};
        cvnGroupDetailRequestParams params;
        params.allMaps = Option(request, 0);
        params.withPosition = 1;
        params.position = position;
        // The selection's group searcher may stand on another group's list.
        params.entryIndex = request.group >= 0 && request.group <= 0xFFFF ? request.group : -1;
        return std::make_unique<cvnCGroupDetailRequest>(request.first, mode, request.kind, maximum, text.c_str(),
                                                        parentCopy, params);
    }
    default:
        return {};
    }
}

// ---- The levels' engine ----

CPoiLevelEngine::CPoiLevelEngine(SelectionForSource lookup) : m_lookup(std::move(lookup)) {}

int32_t CPoiLevelEngine::Run(const SPlaceSource& source, const SPoiLevelRequest& request, PlaceOutput& output)
{
    // The fetchers may change the parent while they work: they get a copy.
    std::unique_ptr<cvnBCPlace> parent = CopyLevelPlace(request.parent);
    if (request.parent != nullptr && !parent)
        return kFetchBadRequest;
    std::unique_ptr<cvnBCRequest> made = MakeLevelRequest(request, parent.get());
    if (!made)
        return kFetchBadRequest;
    const QSharedPointer<cvnCDestinationSelection> selection = m_lookup ? m_lookup(source) : nullptr;
    if (!selection)
        return kFetchNoSearcher;

    const int before = output.GetCount();
    int32_t count = 0;
    int32_t code = kFetchBadRequest;
    switch (request.kind) {
    case kRequestPOICategory:
        code = selection->FetchPOICategories(made.get(), &output, &count);
        break;
    case kRequestPOIDetail:
        code = selection->FetchPOIDetail(made.get(), &output);
        break;
    case kRequestGroups:
        code = selection->FetchGroups(made.get(), &output, &count);
        break;
    case kRequestGroupDetail:
        code = selection->FetchGroupDetail(made.get(), &output);
        break;
    default:
        break;
    }
    if (IsFailure(code)) {
        TrimTo(output, before);
        return code;
    }
    TrimTo(output, before + BoundedMaximum(request.maximum));
    return code;
}

// ---- The radius lists' engine ----

CPoiRadiusEngine::CPoiRadiusEngine(const SPlaceSource& source, const cvnBCPlace* parent, SelectionForSource lookup)
    : m_source(source), m_parent(CopyLevelPlace(parent)), m_lookup(std::move(lookup))
{
}

CPoiRadiusEngine::~CPoiRadiusEngine() = default;

int32_t CPoiRadiusEngine::SearchPOIs(SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                                     const Progress& progress)
{
    // A whole category's points of interest come with an empty category.
    std::unique_ptr<cvnBCPlace> parent =
        m_parent ? CopyLevelPlace(m_parent.get()) : std::unique_ptr<cvnBCPlace>(std::make_unique<cvnPlaceKind10>());
    if (!HasKind(parent.get(), cvnPlaceKind10::kKind))
        return kFetchBadRequest;
    const QSharedPointer<cvnCDestinationSelection> selection = m_lookup ? m_lookup(m_source) : nullptr;
    if (!selection)
        return kFetchNoSearcher;
    const int32_t maximum = RequestedMaximum(maximumCount);
    const std::u16string text = TextOf(request);
    cvnCPOIRequest made(kRequestSourceSearcher, kFetchNew, kRequestPOI, maximum, text.c_str(), parent.get(),
                        PoiParams(request));
    return FetchAtMost(output, maximum, progress, [&](int32_t* count, auto callback, void* userData) {
        return selection->FetchPOIs(&made, &output, count, callback, userData);
    });
}

int32_t CPoiRadiusEngine::SearchGroup(SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                                      const Progress& progress)
{
    const cvnPlaceKind15* group = GroupOf(m_parent.get());
    if (group == nullptr)
        return kFetchBadRequest;
    const QSharedPointer<cvnCDestinationSelection> selection = m_lookup ? m_lookup(m_source) : nullptr;
    if (!selection)
        return kFetchNoSearcher;
    const int32_t maximum = RequestedMaximum(maximumCount);
    const std::u16string text = TextOf(request);
    cvnCGroupRequest made(kRequestSourceSearcher, kFetchNew, kRequestGroup, maximum, text.c_str(), nullptr,
                          GroupParams(request, *group));
    return FetchAtMost(output, maximum, progress, [&](int32_t* count, auto callback, void* userData) {
        return selection->FetchGroup(&made, &output, count, callback, userData);
    });
}

int32_t CPoiRadiusEngine::ResolvePlace(SRadiusRequest& request, cvnBCPlace& place, const AbortTest& abortTest)
{
    const cvnPlaceKind15* group = GroupOf(m_parent.get());
    if (group == nullptr || place.GetKind() != cvnPlaceKind16::kKind)
        return kFetchBadRequest;
    const QSharedPointer<cvnCDestinationSelection> selection = m_lookup ? m_lookup(m_source) : nullptr;
    if (!selection)
        return kFetchNoSearcher;
    cvnCGroupRequest made(kRequestSourceSearcher, kFetchNew, kRequestGroup, 1, nullptr, nullptr,
                          GroupParams(request, *group));
    CAbortCancel cancel(abortTest);
    return selection->FetchGroupEntry(&made, &place, &cancel);
}

IRadiusSearchEngine_Ptr MakePoiRadiusEngine(const SPlaceSource& source, const cvnBCPlace* parent)
{
    return IRadiusSearchEngine_Ptr(new CPoiRadiusEngine(source, parent));
}

// ---- The lists' radius engines ----

namespace {

// Composite lists hold lists, never themselves; the depth only guards against a broken tree.
constexpr int kMaxLevelDepth = 16;

void AttachBelow(CListQuery* level, const RadiusEngineMaker& engines, int depth)
{
    if (level == nullptr || depth > kMaxLevelDepth || !engines)
        return;
    if (CDecoratedLevel* decorated = AsDecorated(level)) {
        AttachBelow(decorated->Inner().data(), engines, depth + 1);
        return;
    }
    if (CCompositeList* composite = AsComposite(level)) {
        const std::vector<CListQuery_Ptr> children = composite->Children();
        for (const CListQuery_Ptr& child : children)
            AttachBelow(child.data(), engines, depth + 1);
        return;
    }
    // The lists come with the program's engine; the maker's own takes its place.
    if (auto* pois = dynamic_cast<CPOIList*>(level)) {
        pois->SetRadiusEngine(
            engines(pois->Source(), pois->Subcategory() != nullptr ? pois->Subcategory() : pois->Category()));
    } else if (auto* members = dynamic_cast<CGroupMemberList*>(level)) {
        members->SetRadiusEngine(engines(members->Source(), members->Group()));
    }
}

}  // namespace

void AttachRadiusEngines(const CListQuery_Ptr& level, const RadiusEngineMaker& engines)
{
    AttachBelow(level.data(), engines, 0);
}

CEngineCategoryGroupMaker::CEngineCategoryGroupMaker(RadiusEngineMaker engines) : m_engines(std::move(engines)) {}

CListQuery_Ptr CEngineCategoryGroupMaker::BuildGroupList(const CCategoryGroup& group, const SearchContext_Ptr& details,
                                                         bool skipFlagged)
{
    CListQuery_Ptr list = m_levels.BuildGroupList(group, details, skipFlagged);
    AttachRadiusEngines(list, m_engines);
    return list;
}

CListQuery_Ptr CEngineCategoryGroupMaker::CreateAllPlacesList(CCategoryGroupList& list)
{
    CListQuery_Ptr all = m_levels.CreateAllPlacesList(list);
    AttachRadiusEngines(all, m_engines);
    return all;
}

QList<CListQuery_Ptr> CEngineCategoryGroupMaker::CreateTravelAgentLists(const CCategoryGroupList_Ptr& list,
                                                                       const SearchContext_Ptr& details)
{
    // Group lists: what their groups open comes through BuildGroupList.
    return m_levels.CreateTravelAgentLists(list, details);
}

void InstallEngineCategoryGroupMaker()
{
    static CEngineCategoryGroupMaker maker;
    SetCategoryGroupMaker(&maker);
}

// ---- The kept databases ----

class CKeptPlaceDatabases::CKeptDatabase : public IPlaceDatabase, public IPlaceRegion {
public:
    explicit CKeptDatabase(const IPlaceDatabase& database)
        : m_path(database.GetPath().left(kMaxMapTextBytes)), m_kind(database.GetKind())
    {
        const IPlaceRegion* region = database.GetRegionCount() > 0 ? database.GetRegion(0) : nullptr;
        m_hasRegion = region != nullptr;
        if (region != nullptr) {
            m_name = region->GetName().left(kMaxMapTextBytes);
            region->GetBoundingBox(m_box);
        }
    }
    bool Matches(const IPlaceDatabase& database) const
    {
        const IPlaceRegion* region = database.GetRegionCount() > 0 ? database.GetRegion(0) : nullptr;
        if (database.GetPath().left(kMaxMapTextBytes) != m_path || database.GetKind() != m_kind ||
            (region != nullptr) != m_hasRegion)
            return false;
        if (region == nullptr)
            return true;
        double box[4] = {0.0, 0.0, 0.0, 0.0};
        region->GetBoundingBox(box);
        // Bit for bit: a box of NaNs from a broken map is still the same box.
        return region->GetName().left(kMaxMapTextBytes) == m_name && std::memcmp(box, m_box, sizeof box) == 0;
    }

    QByteArray GetPath() const override { return m_path; }
    int GetKind() const override { return m_kind; }
    int GetRegionCount() const override { return m_hasRegion ? 1 : 0; }
    const IPlaceRegion* GetRegion(int index) const override { return m_hasRegion && index == 0 ? this : nullptr; }
    QByteArray GetName() const override { return m_name; }
    void GetBoundingBox(double out[4]) const override { std::copy(m_box, m_box + 4, out); }

private:
    QByteArray m_path;
    int m_kind = 0;
    bool m_hasRegion = false;
    QByteArray m_name;
    double m_box[4] = {0.0, 0.0, 0.0, 0.0};
};

CKeptPlaceDatabases::CKeptPlaceDatabases(Snapshot snapshot) : m_snapshot(std::move(snapshot))
{
    if (!m_snapshot)
        m_snapshot = [] { return SnapshotPlaceDatabases(cvnZephraManager::GetDbEngine()); };
}

CKeptPlaceDatabases::~CKeptPlaceDatabases() = default;

void CKeptPlaceDatabases::Refresh() const
{
    const std::unique_ptr<IPlaceDatabases> open = m_snapshot();
    std::vector<const CKeptDatabase*> current;
    const int count = open ? open->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const IPlaceDatabase* database = open->GetAt(i);
        if (database == nullptr)
            continue;
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                       [database](const std::unique_ptr<CKeptDatabase>& k) { return k->Matches(*database); });
        if (kept != m_kept.end()) {
            if (std::find(current.begin(), current.end(), kept->get()) == current.end())
                current.push_back(kept->get());
            continue;
        }
        if (static_cast<int>(m_kept.size()) >= kMaxKept)
            continue;
        m_kept.push_back(std::make_unique<CKeptDatabase>(*database));
        current.push_back(m_kept.back().get());
    }
    m_current.swap(current);
}

int CKeptPlaceDatabases::GetCount() const
{
    QMutexLocker locker(&m_lock);
    Refresh();
    return static_cast<int>(m_current.size());
}

const IPlaceDatabase* CKeptPlaceDatabases::GetAt(int index) const
{
    QMutexLocker locker(&m_lock);
    if (index < 0 || index >= static_cast<int>(m_current.size()))
        return nullptr;
    return m_current[static_cast<size_t>(index)];
}

int CKeptPlaceDatabases::KeptCount() const
{
    QMutexLocker locker(&m_lock);
    return static_cast<int>(m_kept.size());
}

void InstallPoiLevelEngine()
{
    static CKeptPlaceDatabases databases;
    SetPlaceDatabases(&databases);
    static CPoiLevelEngine engine;
    SetPoiLevelEngine(&engine);
}

}  // namespace ns_PlaceSearch
