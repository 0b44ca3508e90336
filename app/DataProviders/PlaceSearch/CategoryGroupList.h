// The category group list: a level whose rows are category groups, each a category name with
// the places that every source (place database and region) holds under it. Its creators fill
// it; it does not search. Also the enumeration of the sources the installed databases offer,
// filtered by file name, and the travel-agent list made from a query's details.
#pragma once

#include "CListQuery.h"
#include "CompositeLists.h"
#include "ListRows.h"
#include "ObjectListViews.h"
#include "PlaceLists.h"
#include "cvnCGenericOutput.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

class cvnBCPlace;

namespace ns_PlaceSearch {

// The name and category key of a group.
struct SCategoryGroupRecord {
    QString name;
    int32_t key = 0;
};

// One source and a place found for it under the group's category.
struct SCategoryGroupEntry {
    SPlaceSource source;
    // Owned by the group list once added.
    cvnBCPlace* place = nullptr;
    // The category place of a subcategory place; not owned.
    cvnBCPlace* secondPlace = nullptr;
    int32_t flag = 0;
    int32_t extra = 0;
};

// A group row: the source-group row with its entries, whose addresses stay put while the
// group grows (the row's references point into them).
class CCategoryGroup : public CSourceGroupRow {
public:
    explicit CCategoryGroup(const SCategoryGroupRecord& record);

    // The first place that is no group entry gives the group its symbol.
    void AddEntry(const SCategoryGroupEntry& entry);
    const std::deque<SCategoryGroupEntry>& Entries() const { return m_entries; }
    int32_t Key() const { return Number(); }
    const QString& Name() const { return m_name; }

private:
    QString m_name;
    std::deque<SCategoryGroupEntry> m_entries;
};
using CCategoryGroup_Ptr = QSharedPointer<CCategoryGroup>;

// The groups in insertion order, read through an optional order.
class CGroupStore : public IItemList {
public:
    int GetCount() override { return Size(); }
    int Size() const { return static_cast<int>(m_groups.size()); }
    // Null outside the store; through the order where it reaches.
    void GetItem(ISearchableObject_Ptr& out, int index) override;
    CCategoryGroup_Ptr GroupAt(int index) const;

    void Append(const CCategoryGroup_Ptr& group) { m_groups.push_back(group); }
    void SetOrder(std::vector<int32_t> order) { m_order = std::move(order); }
    void Clear();
    const std::vector<CCategoryGroup_Ptr>& Groups() const { return m_groups; }

private:
    std::vector<CCategoryGroup_Ptr> m_groups;
    std::vector<int32_t> m_order;
};
using CGroupStore_Ptr = QSharedPointer<CGroupStore>;

class CCategoryGroupList;
using CCategoryGroupList_Ptr = QSharedPointer<CCategoryGroupList>;

// What the group list asks of the levels above it: the result list of one group and the list
// of all places below a group list, and the travel-agent category lists of a details record.
// Installed at start-up; until then a group opens nothing.
class ICategoryGroupMaker {
public:
    virtual ~ICategoryGroupMaker() = default;
    // Null when the group opens nothing.
    virtual CListQuery_Ptr BuildGroupList(const CCategoryGroup& group, const SearchContext_Ptr& details,
                                          bool skipFlagged) = 0;
    // Null when there is none.
    virtual CListQuery_Ptr CreateAllPlacesList(CCategoryGroupList& list) = 0;
    // The lists the travel-agent holder makes over the group list.
    virtual QList<CListQuery_Ptr> CreateTravelAgentLists(const CCategoryGroupList_Ptr& list,
                                                        const SearchContext_Ptr& details) = 0;
};
// Not owned; null removes it.
void SetCategoryGroupMaker(ICategoryGroupMaker* maker);
ICategoryGroupMaker* GetCategoryGroupMaker();

class CCategoryGroupList : public CListQuery, public IListFactory, public ILevelSources {
public:
    // A non-empty title replaces the query's title.
    CCategoryGroupList(const SearchContext_Ptr& details, const QString& title);
    // Deletes the places it owns.
    ~CCategoryGroupList() override;

    int IsCategoryGroupList() const { return 1; }
    CCategoryGroupList* AsCategoryGroupList() { return this; }

    int IsObjectList() override { return 0; }
    int IsItemMapObject(int /*index*/) override { return 0; }
    int GetCount() override { return m_store->GetCount(); }
    int GetTotalCount() override { return GetCount(); }
    void GetCountText(QString& out) override;
    void GetInfoText(QString& out) override;
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    // Announces ListChanged(0.0) and succeeds: the creators fill the groups.
    int DoSearch() override;
    void AfterSearch() override {}
    void ClearResults(int /*full*/) override {}
    IItemList_Ptr BuildItems(bool /*rebuild*/) override { return m_store; }
    // The store, its rows in UTF-16 code-unit order of their names.
    IItemList_Ptr GetItemView(bool refresh) override;
    // The file names of the databases of the shown row's entries, one per entry.
    void GetItemSources(QStringList& out, int index) override;
    // The result list of the shown row's group, labelled with this list's label and the name;
    // a list that is no search centre comes under "All subcategories" when the details offer it.
    QList<IQuery_Ptr> CreateChildQueries(int index) override;
    RegionNames_Ptr GetRegions() override;

    // The distinct sources of all entries, worked out on the first call and kept.
    SPlaceSources_Ptr GetCategories() override;

    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override;

    // The group of the record's key (made from the record when new) gets the entry; the list
    // takes over its place.
    void AddEntry(const SCategoryGroupRecord& record, const SCategoryGroupEntry& entry);
    // Moves other's groups here, only those of the keys when keys is not empty; the places of
    // the groups left out are deleted and other is left empty.
    void MergeFrom(CCategoryGroupList& other, const QList<int32_t>& keys);
    // No rows and no places any more (the places are deleted); the sources are worked out again.
    void ClearGroups();
    // The positions in sources of the sources of the group's entries, in entry order.
    void GetGroupSourceIndices(int index, const SPlaceSources& sources, std::vector<int32_t>& out) const;

    const CGroupStore& Store() const { return *m_store; }
    int OwnedPlaceCount() const { return m_places.GetCount(); }
    bool OwnsPlace(const cvnBCPlace* place) const { return m_owned.count(place) != 0; }

private:
    // The store's group at the shown row, null outside.
    CCategoryGroup_Ptr GroupAtRow(int index) const;
    bool Adopt(cvnBCPlace* place);

    CGroupStore_Ptr m_store;
    QMap<int32_t, int> m_keyIndex;
    PlaceOutput m_places;
    std::unordered_set<const cvnBCPlace*> m_owned;
    SPlaceSources_Ptr m_categories;
};

// Empty filter text, search type (sort mode) 2, the details.
QueryParams MakeQueryParams(const SearchContext_Ptr& details);

// The names the level lists first, each decoded as a category name when the details' names
// are coded; the view is made again.
void SetPinnedNames(CListQuery& level, const QStringList& names);

// The (database, region) pairs of the installed databases whose file names match: none of the
// exclude names and, when include names are given, one of them (by the language order).
// Kinds 4, 3, 2, 1 first, then the rest; each database's regions in its order. The vector
// keeps the databases it names alive.
SPlaceSources_Ptr EnumerateSources(const QStringList& includeNames, const QStringList& excludeNames);

// The sources of a level over the details: the include names, else the details' default
// regions, else all but the details' special sources (AAA, travel agent, code 4000000, further)
// and excluded regions. Without details, the include names alone (all sources when empty).
SPlaceSources_Ptr EnumerateDetailSources(const SearchContext_Ptr& details, const QStringList& includeNames = {});

// The details offer the travel-agent category, name its source and that source is installed.
bool HasTravelAgentSource(const SearchContext_Ptr& details);

// The last travel-agent list over a new group list; null without a travel-agent source.
CListQuery_Ptr MakeTravelAgentList(const SearchContext_Ptr& details);

// The list's rows made again from the matching sources: the include names (the details' when
// empty) or, without any, all but the details' special sources and exclude names.
void SetSources(CCategoryGroupList& groupList, const QStringList& includeNames);

// A region entry of the search context: a path key and indices of sources.
struct SRegionIndexEntry {
    QString key;
    std::vector<int32_t> indices;
};
struct SRegionIndexRecord {
    std::vector<SRegionIndexEntry> entries;
    QMap<QString, int> positions;
};
// A new key is appended; a known one gains the new entry's indices it lacks, in their order.
void MergeRegionIndices(SRegionIndexRecord& record, const SRegionIndexEntry& entry);

}  // namespace ns_PlaceSearch
