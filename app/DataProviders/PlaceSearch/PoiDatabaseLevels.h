// The levels a place database's points of interest are browsed in: its categories, the
// subcategories of one category, the points of interest of a subcategory (or a whole category),
// its groups and the members of one group. Each level asks the destination search with one
// request; the category root merges the categories of every source into one row per name.
#pragma once

#include "CategoryGroupList.h"
#include "ListRows.h"
#include "PlaceLists.h"
#include "RadiusSearch.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class cvnBCPlace;

namespace ns_PlaceSearch {

class CUnionPlaceList;

// One request to the destination search, as the levels make it.
struct SPoiLevelRequest {
    // Units of the search text, the terminating zero not counted.
    static constexpr int kTextUnits = 127;

    int32_t first = 0;
    int32_t second = 0;
    int32_t kind = 0;
    // -1: no maximum.
    int32_t maximum = -1;
    QString text;
    const cvnBCPlace* parent = nullptr;
    std::vector<uint8_t> options;
    // The search centre of the detail requests.
    double longitude = 0.0;
    double latitude = 0.0;
    // The group whose member a member detail request reads; -1 for none.
    int32_t group = -1;
};

// Place kinds the levels ask for.
inline constexpr int32_t kCategoryRequestKind = 10;
inline constexpr int32_t kGroupsRequestKind = 15;
inline constexpr int32_t kPoiDetailRequestKind = 12;
inline constexpr int32_t kMemberDetailRequestKind = 17;

// The destination search as the index levels call it: appends the places found to output.
class IPoiLevelEngine {
public:
    virtual ~IPoiLevelEngine() = default;
    virtual int32_t Run(const SPlaceSource& source, const SPoiLevelRequest& request, PlaceOutput& output) = 0;
};
// Not owned; null removes it (every index step then fails).
void SetPoiLevelEngine(IPoiLevelEngine* engine);
IPoiLevelEngine* GetPoiLevelEngine();

// A copy of a category, group or point of interest; null for null or a kind it does not copy.
std::unique_ptr<cvnBCPlace> CopyLevelPlace(const cvnBCPlace* place);

// The shared body of the three index levels: one request, rows over the main list.
class CPoiIndexLevel : public CPlaceList {
public:
    explicit CPoiIndexLevel(const SSourceQueryParams& params);
    ~CPoiIndexLevel() override;

    bool SearchStep() override;
    void GetCountText(QString& out) override { out = QString::number(GetCount()); }
    void GetInfoText(QString& out) override { out.clear(); }
    void RequestAbort() override { m_abort.store(1); }
    int IsAbortRequested() override { return m_abort.load(); }
    void ClearAbortRequest() override { m_abort.store(0); }
    int HasSearchMethod() override { return 0; }
    ISearchMethod* GetSearchMethodInterface() override { return nullptr; }
    // The accessor under a plain view of 16 cached rows.
    IItemList_Ptr GetItemView(bool refresh) override;
    // With rebuild the pending places are merged first; row i is a row over place i.
    IItemList_Ptr BuildItems(bool rebuild) override;
    // The main list as the last accessor read it.
    const QSharedPointer<PlaceOutput>& Shown() const { return m_shown; }
    // The place of row index of the last accessor; null outside.
    const cvnBCPlace* PlaceAt(int index) const;
    bool HasSearched() const { return m_searched; }
    const SPoiLevelRequest& LastRequest() const { return m_lastRequest; }

protected:
    virtual SPoiLevelRequest MakeRequest() const = 0;
    // Whether the step asks the engine at all.
    virtual bool SkipsSearch() const { return false; }
    virtual ISearchableObject_Ptr MakeRow(const PlaceOutput* output, int index, const SSourceQueryParams* params) = 0;

    QSharedPointer<PlaceOutput> m_shown;

private:
    std::atomic<int> m_abort{0};
    bool m_searched = false;
    SPoiLevelRequest m_lastRequest;
};

class CCategoryRootList : public CPoiIndexLevel, public IListFactory {
public:
    explicit CCategoryRootList(const SSourceQueryParams& params);
    ~CCategoryRootList() override;
    // The category's subcategories; one subcategory opens its places at once, several come
    // under "All subcategories".
    QList<IQuery_Ptr> CreateChildQueries(int index) override;
    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override;

protected:
    SPoiLevelRequest MakeRequest() const override;
    ISearchableObject_Ptr MakeRow(const PlaceOutput* output, int index, const SSourceQueryParams* params) override;
};

class CSubcategoryList : public CPoiIndexLevel, public IListFactory {
public:
    CSubcategoryList(const SSourceQueryParams& params, const cvnBCPlace* category);
    ~CSubcategoryList() override;
    const cvnBCPlace* Category() const { return m_category.get(); }
    QList<IQuery_Ptr> CreateChildQueries(int index) override;
    CListQuery* GetOwner() override { return this; }
    // Every point of interest of the category.
    CListQuery_Ptr CreateList() override;

protected:
    SPoiLevelRequest MakeRequest() const override;
    ISearchableObject_Ptr MakeRow(const PlaceOutput* output, int index, const SSourceQueryParams* params) override;

private:
    std::unique_ptr<cvnBCPlace> m_category;
};

class CGroupList : public CPoiIndexLevel, public IListFactory {
public:
    explicit CGroupList(const SSourceQueryParams& params);
    ~CGroupList() override;
    QList<IQuery_Ptr> CreateChildQueries(int index) override;
    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override;

protected:
    SPoiLevelRequest MakeRequest() const override;
    // While the details' POI visibility byte is 1 the groups are not searched.
    bool SkipsSearch() const override;
    ISearchableObject_Ptr MakeRow(const PlaceOutput* output, int index, const SSourceQueryParams* params) override;
};

// A point-of-interest row: a map object over one place of the list's shown places. Neither the
// place nor the parameters are owned: both belong to the list's item accessor, which outlives
// its rows.
class CPOIRow : public CMapObjectBase, public IItemIconSource {
public:
    static constexpr int kType = 3;
    // The address data's and the icon's symbol set of a point of interest.
    static constexpr int kSymbolSet = 5;

    // The output's place at index; none outside it.
    CPOIRow(const PlaceOutput* output, int index, const SSourceQueryParams* params);

    // The row's second interface is the icon source, with the map references.
    IObjectCategories* GetCategories() override { return static_cast<IItemIconSource*>(this); }
    int GetType() override { return kType; }
    // The trimmed name; "[ %1 ]" with the translated category name when that is empty.
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetIconRef(ObjectIconRef& out) override;
    // (category, icon number, the source's region).
    QList<SMapRef> GetMapRefs() override;
    void GetDescription(QString& out) override;
    // The place's own distance; -1.0 without a place.
    double GetDistance() override;
    double GetLatitude() override;
    double GetLongitude() override;
    // Name, position and the icon numbers, then the place's attributes, when it has any.
    void GetAddressData(IPOIAddressData_Ptr& out) override;

    const cvnBCPlace* Place() const { return m_place; }

protected:
    int32_t RegionWord() const;
    // The icon numbers of the address data and the icon key.
    virtual int IconKind() const;
    virtual int IconCategory() const;
    virtual int IconNumber() const;

    const cvnBCPlace* m_place = nullptr;
    const SSourceQueryParams* m_params = nullptr;
};

// A group member's row: named as a point of interest, its symbol from the member's icon class,
// no icon number and no description.
class CGroupMemberRow : public CPOIRow {
public:
    static constexpr int kType = 6;
    using CPOIRow::CPOIRow;
    int GetType() override { return kType; }
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    // (none, none, the source's region).
    QList<SMapRef> GetMapRefs() override;
    void GetDescription(QString& out) override { out.clear(); }

protected:
    int IconKind() const override;
    int IconNumber() const override;
};

// The points of interest of a category, or of one of its subcategories.
class CPOIList : public CPOIRadiusList {
public:
    CPOIList(const SSourceQueryParams& params, const cvnBCPlace* category, const cvnBCPlace* subcategory);
    ~CPOIList() override;
    const cvnBCPlace* Category() const { return m_category.get(); }
    const cvnBCPlace* Subcategory() const { return m_subcategory.get(); }
    IItemList_Ptr CreateItemAccessor(bool rebuild) override;
    // The details of the place around the details' position; null without a result.
    ISearchableMapObject_Ptr CreateItemObject(const cvnBCPlace& place) override;

private:
    std::unique_ptr<cvnBCPlace> m_category;
    std::unique_ptr<cvnBCPlace> m_subcategory;
};

// The members of one group.
class CGroupMemberList : public CGroupRadiusList {
public:
    CGroupMemberList(const SSourceQueryParams& params, const cvnBCPlace* group);
    ~CGroupMemberList() override;
    const cvnBCPlace* Group() const { return m_group.get(); }
    IItemList_Ptr CreateItemAccessor(bool rebuild) override;
    ISearchableMapObject_Ptr CreateItemObject(const cvnBCPlace& place) override;

private:
    std::unique_ptr<cvnBCPlace> m_group;
};

// An empty union place list for the details, without a name.
QSharedPointer<CUnionPlaceList> CreateEmptyUnion(const SearchContext_Ptr& details);

// The root of one database: the joined list of its groups and categories (groups first) when
// both have rows, else the one with rows, else the group list.
CListQuery_Ptr CreateCategoryAndGroupRoot(const SSourceQueryParams& params);

// Every source's categories and groups become the group list's rows, one per interned name;
// the list keeps the places its rows refer to.
void AddSources(CCategoryGroupList& groupList, const SPlaceSources& sources);

// A category group list over every installed source.
CCategoryGroupList_Ptr CreateAllSourcesGroupList(const SearchContext_Ptr& details);

// Adds the sources whose file names match: the include names (the details' when empty) or,
// without any, all but the details' special sources and exclude names.
void AddMatchingSources(CCategoryGroupList& groupList, const QStringList& includeNames);

// The POI root: a category group list over the matching sources, then the root's extra sources.
CListQuery_Ptr CategoryRootLevel(const SearchContext_Ptr& details);

// What a category group opens, installed as the group list's maker.
class CPoiCategoryGroupMaker : public ICategoryGroupMaker {
public:
    // One level per entry (a group's members or a category's places), in a union when there are
    // several; with skipFlagged the entries whose flag is set are left out.
    CListQuery_Ptr BuildGroupList(const CCategoryGroup& group, const SearchContext_Ptr& details,
                                  bool skipFlagged) override;
    // What every group opens (an index level's list of all places instead of the level), in a
    // union with the list's title; a single one alone.
    CListQuery_Ptr CreateAllPlacesList(CCategoryGroupList& list) override;
    // list filled with the travel-agent database's categories that the details name (all of
    // them when they name none), the details' pinned names first.
    QList<CListQuery_Ptr> CreateTravelAgentLists(const CCategoryGroupList_Ptr& list,
                                                const SearchContext_Ptr& details) override;
};
// Installs one maker for the process.
void InstallPoiCategoryGroupMaker();

}  // namespace ns_PlaceSearch
