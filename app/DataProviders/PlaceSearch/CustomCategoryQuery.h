// The user's own categories of the user geodata store, one level below a parent category: an
// entry with subcategories opens the next level, one without opens the map objects of that
// category. Runs in the caller's thread.
#pragma once

#include "CListQuery.h"
#include "ItemLists.h"
#include "UgdsXmlRecord.h"
#include "UgdsManager.h"

#include <QSet>

#include <functional>
#include <memory>
#include <vector>

namespace ns_PlaceSearch {

inline constexpr int kCategoryEntryType = 10;

// Category record fields.
inline constexpr uint32_t kCategoryNameField = 1;
inline constexpr uint32_t kCategoryIdField = 128;
inline constexpr uint32_t kCategorySymbolField = 256;

// The user-data manager's table of category icon files: the file of a category symbol number,
// empty for a number the table lacks. Installed by its owner; without one every category shows
// the default icon.
using CategoryIconFileLookup = std::function<QString(int symbol)>;
void SetCategoryIconFileLookup(CategoryIconFileLookup lookup);

// Entries share their record with the query, so a view still held after the query cleared its
// results reads a valid record.
using CategoryRecord_Ptr = std::shared_ptr<const UgdsXmlRecord>;

class CCategoryEntry : public ISearchableObject, public IObjectCategories {
public:
    using CategoryId = UserDataObjects::UgdsManager::UgdsID_t;
    // Picture files larger than this on a side are not loaded.
    static constexpr int kMaxIconSide = 512;

    explicit CCategoryEntry(CategoryRecord_Ptr record) : m_record(std::move(record)) {}

    IObjectCategories* GetCategories() override { return this; }
    int IsMapObject() override { return 0; }
    int GetType() override { return kCategoryEntryType; }
    int GetReservedValue() override { return 0; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    ISearchableMapObject* AsMapObject() override { return nullptr; }

    // The category's own store identifier; 0 when the record's text is not a number.
    CategoryId GetCategoryId() const;
    int GetSymbolNumber() const;

private:
    QString Field(uint32_t field) const;

    CategoryRecord_Ptr m_record;
};

class CCustomCategoryQuery : public CListQuery, public IQueryGroup {
public:
    using CategoryId = CCategoryEntry::CategoryId;
    static constexpr int kProxyCacheSize = 16;
    // The most single-entry levels one descent skips.
    static constexpr int kMaxSkippedLevels = 64;

    CCustomCategoryQuery(const SearchContext_Ptr& context, CategoryId parent, const QString& title);
    ~CCustomCategoryQuery() override;

    int IsObjectList() override { return 0; }
    int IsItemMapObject(int /*index*/) override { return 0; }
    int GetCount() override;
    int GetTotalCount() override { return static_cast<int>(m_records.size()); }
    void GetItemSources(QStringList& out, int /*index*/) override { out.clear(); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    void GetCountText(QString& out) override;
    void GetInfoText(QString& out) override { out.clear(); }
    int DoSearch() override;
    void AfterSearch() override {}
    int HasQueryGroup() override { return 1; }
    IQueryGroup* GetQueryGroup() override { return this; }
    void ClearResults(int full) override;
    IItemList_Ptr GetItemView(bool refresh) override;
    IItemList_Ptr BuildItems(bool rebuild) override;
    QList<IQuery_Ptr> CreateChildQueries(int index) override;
    RegionNames_Ptr GetRegions() override { return {}; }

    // Reads the categories below the parent; 1.
    int RunQuery();

    // IQueryGroup: the "KmlMap objects" group of the three object kinds.
    IQuery* GetQuery() override { return this; }
    void CreateGroup(ISearchableObject_Ptr& out) override;

    CategoryId ParentCategory() const { return m_parent; }
    int HeldRecordCount() const { return static_cast<int>(m_records.size()); }

private:
    // visited: the categories of the chain so far; skipped: the single levels passed.
    QList<IQuery_Ptr> Descend(int index, QSet<CategoryId>& visited, int skipped);
    IQuery_Ptr MakeObjectsQuery(const CCategoryEntry& entry) const;
    QSharedPointer<CCategoryEntry> EntryAt(int index) const;

    QSharedPointer<CObjectList> m_entries;
    std::vector<CategoryRecord_Ptr> m_records;
    CategoryId m_parent = 0;
};

}  // namespace ns_PlaceSearch
