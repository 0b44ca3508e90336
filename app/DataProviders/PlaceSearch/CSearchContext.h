// One place search the user walks through: the stack of query levels (root first, the last one
// current) over one shared details record, and this search's record in the process-wide region
// table.
#pragma once

#include "CListQuery.h"
#include "SearchContext.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct GeoPosition;

namespace ns_PlaceSearch {

struct SSavedSearch;

// Search kinds of the details' first field.
inline constexpr int kSearchPoi = 0;
inline constexpr int kSearchTravelAgent = 1;
inline constexpr int kSearchCurrents = 2;
inline constexpr int kSearchTides = 3;
inline constexpr int kSearchAllChartObjects = 4;

// Makes the category root of a points-of-interest search over the details (null when none can
// be made); by default the category group list over the details' databases. Tests stand in theirs.
using PoiRootMaker = std::function<CListQuery_Ptr(const SearchContext_Ptr& details)>;
// An empty maker restores the default.
void SetPoiRootMaker(PoiRootMaker maker);

class CSearchContext {
public:
    // Copies the details, builds the root and sets the centre: the details' position when they
    // do not follow the current position, else the current position (the fixed centre cleared).
    explicit CSearchContext(const SearchContext& details);
    // A complete search for any saved-search text: default details of the text's search kind,
    // the root, the search location, then the levels the text names as far as they are found.
    // regionsOn sets the details' regions byte before the root is built.
    explicit CSearchContext(const QString& savedText, bool regionsOn = false);
    // Stops every level, clears the fixed centre and frees the region record.
    ~CSearchContext();
    CSearchContext(const CSearchContext&) = delete;
    CSearchContext& operator=(const CSearchContext&) = delete;

    // Null when no root could be built.
    CListQuery_Ptr CurrentLevel() const;
    const QVector<CListQuery_Ptr>& Levels() const { return m_levels; }
    const SearchContext_Ptr& Details() const { return m_details; }
    int RegionRecordIndex() const { return m_regionRecord; }

    // Appends the level; the one below stops sending signals. Null is ignored.
    void Push(const CListQuery_Ptr& level);
    // Opens the row of the current level; with openObjects a last level that is a list factory
    // opens as the list of all its places. Answers the new current level.
    CListQuery_Ptr OpenItem(int row, bool openObjects);
    // Null at the root (nothing popped).
    CListQuery_Ptr Back();
    CListQuery_Ptr SearchByName(const QString& text);
    // The list of all places below a list factory; else the current level as it is.
    CListQuery_Ptr OpenObjectList();

    // Fixes the process-wide centre there and moves every level's centre.
    void SetSearchCenter(double longitude, double latitude);
    // Moves the centre to the current position unless a centre is fixed.
    void UpdateSearchCenter();
    // Nothing without levels; else the current level stops before the details change.
    void ApplySearchCenter(const GeoPosition& position);
    // The box of rows first.. (count of them) of the current place list, extended by the
    // device's position: b1 west, b2 north, b3 east, b4 south. False without a place list or
    // when the list has no box.
    bool GetItemsRect(int first, int count, double* b1, double* b2, double* b3, double* b4);

    // The saved-search text of the levels and the fixed centre.
    QString ToSavedText() const;

    // The regions (source names) that hold the current level, worked out once per level; none
    // for a list factory or while the regions feature is off.
    QStringList GetRegionNames();
    // Replaces the current level by the union of what its path opens over the sources of that
    // region; the stack keeps its depth. Answers the current level.
    CListQuery_Ptr ApplyRegion(const QString& name);
    // The region applied to the current level; empty when none.
    QString ChosenRegion() const;

    // Records in the process-wide region table, free ones included.
    static int RegionTableSize();

private:
    CSearchContext(const SSavedSearch& search, bool regionsOn);
    // With several regions holding the level: the one its special source names, else the
    // preferred one.
    void ChooseRegion(CListQuery& level);
    void CreateRootLevel();
    CListQuery_Ptr MakeRoot();
    void ResetRegionState();
    void ConnectPosition(CListQuery& level);

    QVector<CListQuery_Ptr> m_levels;
    SearchContext_Ptr m_details;
    int m_regionRecord = -1;
};

}  // namespace ns_PlaceSearch
