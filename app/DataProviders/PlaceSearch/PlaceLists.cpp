#include "PlaceLists.h"

#include "CategoryNames.h"
#include "QueryRun.h"
#include "cvnBCPlace.h"
#include "cvnCDestinationSelection.h"

#include <QMutexLocker>

#include <algorithm>

namespace ns_PlaceSearch {

namespace {

// The engine's abort test: the list's abort request.
class CListAbortTest : public cvnIFetchCancel {
public:
    explicit CListAbortTest(CListQuery& list) : m_list(list) {}
    int IsCancelled() override { return m_list.IsAbortRequested(); }

private:
    CListQuery& m_list;
};

// Adds a place the output must own; when it cannot keep it, the place is deleted here.
void AddOwned(PlaceOutput& output, cvnBCPlace* place)
{
    if (!output.Add(place))
        delete place;
}

// Appends every place of from to to, in order; from is left empty, its places now to's.
void MovePlaces(PlaceOutput& from, PlaceOutput& to)
{
    for (int i = 0; i < from.GetCount(); ++i)
        AddOwned(to, from.GetAt(i));
    from.Clear();
}

}  // namespace

QString PlaceSourceFileName(const SPlaceSource& source)
{
    return SourceFileName(source.database);
}

QString PlaceSourceRegionName(const SPlaceSource& source)
{
    return source.region != nullptr ? QString::fromLocal8Bit(source.region->GetName()) : QString();
}

CPlaceListBase::CPlaceListBase(const SSourceQueryParams& params) : CListQuery(params.params), m_source(params.source)
{
}

void CPlaceListBase::GetItemSources(QStringList& out, int /*index*/)
{
    out = QStringList{PlaceSourceFileName(m_source)};
}

RegionNames_Ptr CPlaceListBase::GetRegions()
{
    return RegionNames_Ptr::create(GetCategoryNames(GetCategories()));
}

SPlaceSources_Ptr CPlaceListBase::GetCategories()
{
    return SPlaceSources_Ptr::create(SPlaceSources{m_source});
}

SSourceQueryParams CPlaceListBase::GetSourceQueryParams() const
{
    return SSourceQueryParams{Params(), m_source};
}

void CPlaceListBase::UpdateSourceMatch()
{
    m_sourceMatch = Context() ? SourceMatchCode(GetCategories(), *Context()) : 0;
}

CPlaceList::CPlaceList(const SSourceQueryParams& params)
    : CPlaceListBase(params), m_main(QSharedPointer<PlaceOutput>::create()),
      m_pending(QSharedPointer<PlaceOutput>::create())
{
}

CPlaceList::~CPlaceList()
{
    // A run still going would write into the stages below.
    WaitForWorker();
    m_engineOutput.DeleteAll();
    QMutexLocker lock(&m_lock);
    m_pending.reset();
    m_main.reset();
}

int CPlaceList::GetCount()
{
    QMutexLocker lock(&m_lock);
    return m_main->GetCount();
}

int CPlaceList::GetTotalCount()
{
    QMutexLocker lock(&m_lock);
    return m_main->GetCount() + m_pending->GetCount();
}

double CPlaceList::ReachedRadius()
{
    ISearchMethod* centre = HasSearchMethod() != 0 ? GetSearchMethodInterface() : nullptr;
    return centre != nullptr ? centre->GetReferenceDistance() : 0.0;
}

int CPlaceList::DoSearch()
{
    if (IsComplete())
        return 1;
    m_engineOutput.DeleteAll();
    if (SearchStep()) {
        FinishSearchStep();
        return 1;
    }
    NotifyQueryFailed();
    return 0;
}

void CPlaceList::FinishSearchStep()
{
    const double radius = ReachedRadius();
    if (TransferResults()) {
        SetListDirty();
        NotifyListChanged(radius);
    }
    m_complete.store(1);
}

uint32_t CPlaceList::ResolvePlace(cvnBCPlace& place)
{
    const QSharedPointer<cvnCDestinationSelection> engine = EngineSelection();
    if (!engine || m_request == nullptr)
        return kResolveFailure;
    CListAbortTest abortTest(*this);
    return static_cast<uint32_t>(engine->FetchGroupEntry(m_request, &place, &abortTest));
}

bool CPlaceList::TransferResults()
{
    // Read before the lock: only the engine's resolve is called while it is held.
    double limit = -1.0;
    ISearchMethod* centre = HasSearchMethod() != 0 ? GetSearchMethodInterface() : nullptr;
    if (centre != nullptr && centre->GetMethod() == kByDistance)
        limit = centre->GetReferenceDistance();
    const SearchContext* context = Context().data();

    QMutexLocker lock(&m_lock);
    if (IsAbortRequested() != 0) {
        m_engineOutput.DeleteAll();
        return false;
    }
    if (m_engineOutput.IsEmpty())
        return false;

    // Every pointer leaves the engine output here: the held and left-out places are deleted,
    // the moved ones belong to the pending list.
    const int total = m_engineOutput.GetCount();
    std::vector<cvnBCPlace*> places;
    places.reserve(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
        places.push_back(m_engineOutput.GetAt(i));
    m_engineOutput.Clear();

    const int held = std::min(m_main->GetCount() + m_pending->GetCount(), total);
    int end = total;
    for (int i = held; i < total; ++i) {
        cvnBCPlace* place = places[static_cast<size_t>(i)];
        if (place == nullptr)
            continue;
        if (limit > -0.1 && static_cast<double>(GetPlaceDistance(*place)) > limit) {
            end = i;
            break;
        }
        if (m_resolveAtTransfer != 0 && place->GetKind() == kResolvedKind &&
            (ResolvePlace(*place) & kResolveFailure) == kResolveFailure) {
            delete place;
            continue;
        }
        AddOwned(*m_pending, place);
    }
    for (int i = 0; i < held; ++i)
        delete places[static_cast<size_t>(i)];
    for (int i = end; i < total; ++i)
        delete places[static_cast<size_t>(i)];

    if (context != nullptr && m_main->GetCount() + m_pending->GetCount() >= context->resultLimit)
        m_complete.store(1);
    return true;
}

CPlaceList* CPlaceList::ProcessResults(PlaceOutput& /*places*/, bool /*isMain*/)
{
    return this;
}

void CPlaceList::CommitResults()
{
    QSharedPointer<PlaceOutput> taken;
    QSharedPointer<PlaceOutput> main;
    {
        QMutexLocker lock(&m_lock);
        if (m_pending->GetCount() > 0) {
            taken = m_pending;
            m_pending = QSharedPointer<PlaceOutput>::create();
        }
        main = m_main;
    }
    if (!IsComplete()) {
        // An aborted or failed search: its places go and nothing is announced. They must not
        // come back as pending afterwards: they are freed here.
        if (taken)
            taken->DeleteAll();
        return;
    }
    ProcessResults(*main, true);
    if (taken)
        ProcessResults(*taken, false);
    if (taken) {
        {
            QMutexLocker lock(&m_lock);
            // Places a transfer added meanwhile stay, after the taken ones.
            MovePlaces(*m_pending, *taken);
            m_pending = taken;
        }
        SetListDirty();
        NotifyListChanged(ReachedRadius());
    } else {
        NotifyListItemsUpdated();
    }
}

void CPlaceList::Clear(bool stopFirst)
{
    ResetListState();
    if (stopFirst)
        Abort(0);
    m_engineOutput.DeleteAll();
    {
        QMutexLocker lock(&m_lock);
        m_main = QSharedPointer<PlaceOutput>::create();
        m_pending->DeleteAll();
    }
    TransferResults();
    SetListDirty();
    NotifyListChanged(0.0);
    ISearchMethod* centre = HasSearchMethod() != 0 ? GetSearchMethodInterface() : nullptr;
    if (centre != nullptr)
        centre->SetReferenceDistance(0.0, true);
    m_complete.store(0);
}

QSharedPointer<PlaceOutput> CPlaceList::MergeAndSort()
{
    QMutexLocker lock(&m_lock);
    if (m_pending->GetCount() > 0)
        MovePlaces(*m_pending, *m_main);
    if (m_less != nullptr && m_main->GetCount() > 1) {
        std::vector<cvnBCPlace*> places;
        places.reserve(static_cast<size_t>(m_main->GetCount()));
        for (int i = 0; i < m_main->GetCount(); ++i)
            places.push_back(m_main->GetAt(i));
        const PlaceLess less = m_less;
        std::sort(places.begin(), places.end(), [less](cvnBCPlace* a, cvnBCPlace* b) { return less(a, b); });
        // The vector keeps its capacity: adding the same places back cannot fail.
        m_main->Clear();
        for (cvnBCPlace* place : places)
            AddOwned(*m_main, place);
    }
    return m_main;
}

}  // namespace ns_PlaceSearch
