// What the place search lends the settings and data providers: the category browser of the POI
// visibility list, walked through a search context of its own, and the search-nearby
// provider's search of the places around a position, run on the place-search worker.
#pragma once

#include "CListQuery.h"
#include "CSearchContext.h"
#include "POIVisibilityProvider.h"
#include "PlaceLists.h"
#include "SearchNearbyServices.h"

#include <QMutex>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace ns_PlaceSearch {

// The POI table that defines the categories of a source; null when none is known. By default
// the installed table directory, asked with the database's file name and the region's name.
using PoiTableFinder = std::function<PoiTableRef(const SPlaceSource& source)>;
// An empty finder restores the default.
void SetPoiTableFinder(PoiTableFinder finder);
PoiTableRef FindPoiTable(const SPlaceSource& source);

// The browser over a search context whose details carry the POI visibility byte (groups are
// not searched). Entries are the current level's rows.
class CPoiCategoryBrowser final : public IPoiCategoryBrowser {
public:
    // Null context: an empty browser.
    explicit CPoiCategoryBrowser(std::unique_ptr<CSearchContext> context);
    ~CPoiCategoryBrowser() override;

    int GetCount() override;
    // A category or subcategory row; the special rows and places are none.
    bool IsCategory(int entry) override;
    QString GetName(int entry) override;
    QPixmap GetIcon(int entry, const QSize& size) override;
    // The category field of the row's icon reference.
    uint16_t GetIdentifier(int entry) override;
    // One code per category place behind the row whose table is known; never null.
    PoiCodeList GetCodes(int entry) override;
    // Goes down into the row: a merged root row (which itself opens its category's places)
    // into the subcategories of its category places, one row per name; any other row through
    // the context. False when that gives no level of categories; Leave undoes it either way.
    bool Enter(int entry) override;
    void Leave() override;

    CSearchContext* Context() const { return m_context.get(); }

private:
    ISearchableObject_Ptr ItemAt(int entry);
    IItemList_Ptr View();

    std::unique_ptr<CSearchContext> m_context;
    IItemList_Ptr m_view;
    // The stack depth before each Enter not yet left.
    std::vector<int> m_depths;
};

// The default details with the POI visibility byte set.
std::unique_ptr<IPoiCategoryBrowser> CreatePoiCategoryBrowser();

// The list of all places below the POI root of a context centred on the position, searched on
// the place-search worker. The signals come from the worker thread; CurrentList() is
// readable from any thread.
class CNearbyPlaceSearch final : public SearchNearby::INearbyPlaceSearch {
    Q_OBJECT

public:
    CNearbyPlaceSearch(double longitude, double latitude);
    // Stops the run (waiting for the worker to let it go), then drops the context.
    ~CNearbyPlaceSearch() override;

    // Builds the context and posts the list; once only. QueryFailed() when there is no list
    // of places to search.
    void Start() override;
    std::shared_ptr<const SearchNearby::PlaceList> CurrentList() const override;

    // The level being searched; null before Start or without one.
    const CListQuery_Ptr& Level() const { return m_level; }

private slots:
    void OnListChanged(double radius);
    void OnQueryDone();
    void OnQueryFailed();
    void OnQueryAborted();
    void OnThreadStarted();
    void OnThreadStopped();

private:
    // Reads the level's rows into a new list, nearest first. Runs where the level's signals
    // are emitted: on the worker, inside the run.
    void TakeList();

    double m_longitude;
    double m_latitude;
    bool m_started = false;
    std::atomic<bool> m_stopping{false};
    std::unique_ptr<CSearchContext> m_context;
    CListQuery_Ptr m_level;
    mutable QMutex m_listLock;
    std::shared_ptr<const SearchNearby::PlaceList> m_places;
};

std::unique_ptr<SearchNearby::INearbyPlaceSearch> CreateNearbyPlaceSearch(double longitude, double latitude);

// Installs the browser factory of the POI visibility list and the nearby provider's maker.
void InstallPlaceSearchServices();

}  // namespace ns_PlaceSearch
