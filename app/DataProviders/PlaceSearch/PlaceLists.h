// Place lists: the result of one place search that the destination search runs against one
// source (a place database, optionally one of its regions). The engine fills the list in steps,
// often on the place-search worker while the interface thread reads what was found so far, so
// the places pass three stages: the engine output the engine appends to during a step, the
// pending list each step's new places move into under the list's lock, and the main list the
// pending places are merged (and sorted) into before the results are read.
#pragma once

#include "CListQuery.h"
#include "ObjectListViews.h"
#include "PlaceDatabases.h"
#include "cvnCGenericOutput.h"

#include <QMutex>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <vector>

class cvnBCPlace;
class cvnBCRequest;
class cvnCDestinationSelection;

namespace ns_PlaceSearch {

// A place database and one of its regions (null: the whole database).
// The open map set owns both; they outlive the lists made over them.
struct SPlaceSource {
    const IPlaceDatabase* database = nullptr;
    const IPlaceRegion* region = nullptr;
    bool operator==(const SPlaceSource&) const = default;
};

// The database's path reduced to its last component (split at "/" and "\"); empty without one.
QString PlaceSourceFileName(const SPlaceSource& source);
// The region's name; empty without a region.
QString PlaceSourceRegionName(const SPlaceSource& source);

// A list's query parameters with its source; copies share the context.
struct SSourceQueryParams {
    QueryParams params;
    SPlaceSource source;
};

class CPlaceList;

// Binds a list query to its source.
class CPlaceListBase : public CListQuery {
public:
    explicit CPlaceListBase(const SSourceQueryParams& params);

    // The source database's file name, whatever the index.
    void GetItemSources(QStringList& out, int index) override;
    // The region names of the sources, else their file names.
    RegionNames_Ptr GetRegions() override;
    // A new vector holding the source.
    virtual SPlaceSources_Ptr GetCategories();
    virtual int IsPlaceList() { return 1; }
    virtual CPlaceList* AsPlaceList() = 0;

    const SPlaceSource& Source() const { return m_source; }
    SSourceQueryParams GetSourceQueryParams() const;
    // The special code the sources give against the context's source names.
    void UpdateSourceMatch();
    int32_t SourceMatch() const { return m_sourceMatch; }

private:
    SPlaceSource m_source;
    int32_t m_sourceMatch = 0;
};

// The three stages, the lock and the moves between them. Subclasses give the search step, the
// views and the texts.
class CPlaceList : public CPlaceListBase {
public:
    // True when a comes before b.
    using PlaceLess = bool (*)(const cvnBCPlace* a, const cvnBCPlace* b);
    // A resolve code with all these bits set is a failure.
    static constexpr uint32_t kResolveFailure = 0x800F0000u;
    // The kind that is resolved before it enters the pending list, when asked.
    static constexpr int32_t kResolvedKind = 16;

    explicit CPlaceList(const SSourceQueryParams& params);
    // Waits for the worker before anything goes.
    ~CPlaceList() override;

    CPlaceList* AsPlaceList() override { return this; }
    int IsObjectList() override { return 1; }
    int IsItemMapObject(int /*index*/) override { return 1; }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    // The main list's places, read under the lock.
    int GetCount() override;
    // Main plus pending places, read under the lock.
    int GetTotalCount() override;
    // One search: nothing when complete; else the engine output is emptied, the step runs and a
    // successful one is finished, a failed one reports QueryFailed().
    int DoSearch() override;
    void AfterSearch() override { CommitResults(); }
    // full: stop the worker first.
    void ClearResults(int full) override { Clear(full != 0); }

    // Called after a search finished.
    virtual void CommitResults();
    virtual void Clear(bool stopFirst);
    // Does nothing in this class.
    virtual CPlaceList* ProcessResults(PlaceOutput& places, bool isMain);
    // The engine's part of one search.
    virtual bool SearchStep() = 0;

    // Interface thread: the pending places join the main list, which is then sorted with the
    // comparator when one is set. The main list's holder.
    QSharedPointer<PlaceOutput> MergeAndSort();
    // Searching thread: the engine output's new places move into the pending list. False when
    // nothing was moved (aborted, or an empty output).
    bool TransferResults();
    void FinishSearchStep();

    bool IsComplete() const { return m_complete.load() != 0; }
    // A new search area: the next search runs again over a list that was complete.
    void MarkIncomplete() { m_complete.store(0); }
    void SetComparator(PlaceLess less) { m_less = less; }
    void SetResolveAtTransfer(bool on) { m_resolveAtTransfer = on ? 1 : 0; }
    // The engine appends to it during a step; only the searching thread touches it.
    PlaceOutput& EngineOutput() { return m_engineOutput; }
    cvnBCRequest* Request() const { return m_request; }

protected:
    void SetRequest(cvnBCRequest* request) { m_request = request; }
    // Completes one place of kind 16 (position and distance); 0 on success. Without a request
    // or an engine selection for the source it fails.
    virtual uint32_t ResolvePlace(cvnBCPlace& place);
    // The engine of the calling thread for this list's source; none here.
    virtual QSharedPointer<cvnCDestinationSelection> EngineSelection() { return {}; }
    // The centre's reached radius, 0.0 without a centre.
    double ReachedRadius();

private:
    QSharedPointer<PlaceOutput> m_main;
    QSharedPointer<PlaceOutput> m_pending;
    PlaceLess m_less = nullptr;
    // Guards the main and pending holders and the moves between the stages; never recursive.
    QMutex m_lock;
    PlaceOutput m_engineOutput;
    cvnBCRequest* m_request = nullptr;
    std::atomic<uint8_t> m_complete{0};
    uint8_t m_resolveAtTransfer = 0;
};

}  // namespace ns_PlaceSearch
