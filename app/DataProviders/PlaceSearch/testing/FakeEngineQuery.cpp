#include "FakeEngineQuery.h"

#include "CQuery_EventsMngrImpl.h"
#include "ItemLists.h"
#include "cvnBCPlace.h"

#include <QMutexLocker>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <vector>

namespace ns_PlaceSearch::fakeengine {

namespace {

class NamedRow : public ISearchableObject {
public:
    explicit NamedRow(QString name) : m_name(std::move(name)) {}
    int GetType() override { return 7; }
    QString& GetName(QString& out) override
    {
        out = m_name;
        return out;
    }
    QPixmap& GetIcon(QPixmap& out, int, int) override
    {
        out = QPixmap();
        return out;
    }

private:
    QString m_name;
};

// Measures how long the list's lock is held.
class TimedLock {
public:
    TimedLock(QMutex& mutex, std::atomic<int64_t>& longest)
        : m_locker(&mutex), m_longest(longest), m_start(std::chrono::steady_clock::now())
    {
    }
    ~TimedLock()
    {
        const int64_t held =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start).count();
        int64_t seen = m_longest.load();
        while (held > seen && !m_longest.compare_exchange_weak(seen, held)) {
        }
    }

private:
    QMutexLocker<QMutex> m_locker;
    std::atomic<int64_t>& m_longest;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace

FakeEngineQuery::FakeEngineQuery(const QueryParams& params, FakePlaceEngine& engine)
    : CListQuery(params), m_engine(engine)
{
}

FakeEngineQuery::~FakeEngineQuery()
{
    WaitForWorker();
}

int FakeEngineQuery::GetCount()
{
    TimedLock lock(m_lock, m_longestHold);
    return m_main.GetCount();
}

int FakeEngineQuery::IsLimitReached()
{
    const int limit = Context() ? Context()->resultLimit : -1;
    return limit >= 0 && GetCount() >= limit ? 1 : 0;
}

int FakeEngineQuery::DoSearch()
{
    const CQuery_EventsMngrImpl* events = EventsManager();
    const int method = m_method.load();
    const int limit = Context() ? Context()->resultLimit : -1;
    {
        TimedLock lock(m_lock, m_longestHold);
        const bool blocked = events != nullptr && events->signalsBlocked();
        m_passes.append(FakeSearchPass{method, limit, blocked, m_sortMode.load()});
    }
    if (m_failing.load()) {
        NotifyQueryFailed();
        return 0;
    }
    QString text;
    GetFilterText(text);
    if (method == kAlphabetical) {
        m_engine.SearchByName(text, limit, m_output);
        Transfer();
        return 1;
    }
    if (!m_engine.HasStepLeft()) {
        m_engine.SearchNearest(text, -1.0, limit, m_output);
        Transfer();
        return 1;
    }
    while (m_engine.HasStepLeft() && IsAbortRequested() == 0) {
        const int32_t code = m_engine.RunStep(m_output);
        if (FakePlaceEngine::IsFailure(code)) {
            m_output.DeleteAll();
            NotifyQueryFailed();
            return 0;
        }
        Transfer();
        SetListDirty();
        NotifyListChanged(m_engine.LastRadius());
    }
    return 1;
}

void FakeEngineQuery::Transfer()
{
    if (IsAbortRequested() != 0) {
        m_output.DeleteAll();
        return;
    }
    std::vector<cvnBCPlace*> places;
    places.reserve(static_cast<size_t>(m_output.GetCount()));
    for (int i = 0; i < m_output.GetCount(); ++i)
        places.push_back(m_output.GetAt(i));
    // Handed over: the main list owns them now.
    m_output.Clear();
    TimedLock lock(m_lock, m_longestHold);
    for (cvnBCPlace* place : places) {
        if (!m_main.Add(place))
            delete place;
    }
    if (m_sortMode.load() != 0)
        return;
    std::vector<cvnBCPlace*> all;
    for (int i = 0; i < m_main.GetCount(); ++i)
        all.push_back(m_main.GetAt(i));
    std::stable_sort(all.begin(), all.end(), [](const cvnBCPlace* a, const cvnBCPlace* b) {
        return FakePlaceDistance(a) < FakePlaceDistance(b);
    });
    m_main.Clear();
    for (cvnBCPlace* place : all)
        m_main.Add(place);
}

void FakeEngineQuery::ClearResults(int /*full*/)
{
    {
        TimedLock lock(m_lock, m_longestHold);
        m_main.DeleteAll();
    }
    m_output.DeleteAll();
    SetListDirty();
}

IItemList_Ptr FakeEngineQuery::BuildItems(bool /*rebuild*/)
{
    auto list = QSharedPointer<CObjectList>::create();
    for (const QString& name : Names())
        list->Append(ISearchableObject_Ptr(new NamedRow(name)));
    return list;
}

QStringList FakeEngineQuery::Names()
{
    QStringList names;
    TimedLock lock(m_lock, m_longestHold);
    for (int i = 0; i < m_main.GetCount(); ++i)
        names << FakePlaceName(m_main.GetAt(i));
    return names;
}

QList<FakeSearchPass> FakeEngineQuery::Passes()
{
    TimedLock lock(m_lock, m_longestHold);
    return m_passes;
}

}  // namespace ns_PlaceSearch::fakeengine
