#include "GcFlowDoubles.h"

#include "CGeocacheImpl.h"

#include <algorithm>

namespace GcFlowTesting {

namespace {

int LogTypeOfStatus(Geocaches::GeocacheStatus status)
{
    switch (status) {
    case Geocaches::Found:
        return Geocaches::kLogFound;
    case Geocaches::NotFound:
        return Geocaches::kLogNotFound;
    case Geocaches::NeedsMaintenance:
        return Geocaches::kLogNeedsMaintenance;
    default:
        return 512;  // Write Note
    }
}

}  // namespace

StoredGeocache::StoredGeocache(const GeocacheTesting::GeocacheFields& f, GeocacheTesting::FakePositionSource* source,
                               StoredGeocaches* store)
    : FakeGeocache(f, source), m_store(store)
{
}

void StoredGeocache::PutLog(int typeBit, const QString& text, const QString& isoDate)
{
    auto record = std::make_unique<GeocacheLogRecord>();
    record->SetValue(Geocaches::CGeocacheLog::kType, Geocaches::GetLogTypeText(static_cast<uint32_t>(typeBit)));
    record->SetValue(Geocaches::CGeocacheLog::kDate, isoDate);
    record->SetValue(Geocaches::CGeocacheLog::kText, text);
    logs.insert(logs.begin(), std::move(record));
}

QString StoredGeocache::LogText(int index) const
{
    if (index < 0 || index >= static_cast<int>(logs.size()))
        return QString();
    return logs[static_cast<size_t>(index)]->GetValue(Geocaches::CGeocacheLog::kText);
}

int StoredGeocache::LogType(int index) const
{
    if (index < 0 || index >= static_cast<int>(logs.size()))
        return 0;
    return Geocaches::ParseLogType(logs[static_cast<size_t>(index)]->GetValue(Geocaches::CGeocacheLog::kType));
}

Geocaches::CGeocacheLogListPtr StoredGeocache::GetLogs(int)
{
    return Geocaches::CGeocacheLogListPtr::create(&logs, std::unique_ptr<GeocacheLogList>());
}

bool StoredGeocache::SetStatus(Geocaches::GeocacheStatus status, const QString& comment)
{
    fields.status = status;
    PutLog(LogTypeOfStatus(status), comment);
    return true;
}

bool StoredGeocache::AddLog(int logTypeBit, const QString& text)
{
    PutLog(logTypeBit, text);
    return true;
}

bool StoredGeocache::DeleteLog(int index)
{
    if (index < 0 || index >= static_cast<int>(logs.size()))
        return false;
    logs.erase(logs.begin() + index);
    return true;
}

int StoredGeocache::Save(bool full)
{
    ++(full ? fullSaves : saves);
    return 0;
}

int StoredGeocache::Delete()
{
    ++deletes;
    if (m_store != nullptr)
        m_store->Remove(fields.id);
    return 0;
}

Geocaches::IGeocacheInfoPtr StoredList::GetItem(int index)
{
    if (index < 0 || index >= Count())
        return {};
    return items[static_cast<size_t>(index)];
}

UserDataObjects::UdoID_t StoredList::GetID(int index)
{
    return index >= 0 && index < Count() ? items[static_cast<size_t>(index)]->fields.id : 0;
}

bool StoredList::GetIDs(std::vector<UserDataObjects::UdoID_t>& ids)
{
    ids.clear();
    for (const StoredGeocachePtr& item : items)
        ids.push_back(item->fields.id);
    return true;
}

bool StoredList::ConnectListChanged(const QObject* receiver, const char* member)
{
    return connect(this, SIGNAL(ListChangeNotify()), receiver, member);
}

bool StoredList::DisconnectListChanged(const QObject* receiver, const char* member)
{
    return disconnect(this, SIGNAL(ListChangeNotify()), receiver, member);
}

StoredGeocaches::StoredGeocaches(GeocacheTesting::FakePositionSource* source)
    : FakeGeocachesDataManager(source), m_source(source)
{
}

void StoredGeocaches::AddDefault(int count)
{
    for (int i = 0; i < count; ++i)
        Add(GeocacheTesting::DefaultFields(i));
}

StoredGeocachePtr StoredGeocaches::Add(const GeocacheTesting::GeocacheFields& fields)
{
    auto cache = StoredGeocachePtr::create(fields, m_source, this);
    caches.push_back(cache);
    RenewLists();
    return cache;
}

StoredGeocachePtr StoredGeocaches::Find(UserDataObjects::UdoID_t id) const
{
    for (const StoredGeocachePtr& cache : caches)
        if (cache->fields.id == id)
            return cache;
    return {};
}

void StoredGeocaches::Remove(UserDataObjects::UdoID_t id)
{
    caches.erase(std::remove_if(caches.begin(), caches.end(),
                                [id](const StoredGeocachePtr& cache) { return cache->fields.id == id; }),
                 caches.end());
    RenewLists();
}

Geocaches::IGeocacheInfoListPtr StoredGeocaches::CreateList(const QString& queryText)
{
    queries.push_back(queryText);
    if (queryText.isEmpty())
        return {};
    auto list = QSharedPointer<StoredList>::create(queryText);
    list->items = caches;
    m_lists.push_back(list.toWeakRef());
    return list;
}

bool StoredGeocaches::DeleteAll()
{
    ++deleteAlls;
    caches.clear();
    RenewLists();
    return true;
}

void StoredGeocaches::RenewLists()
{
    m_lists.erase(std::remove_if(m_lists.begin(), m_lists.end(),
                                 [](const QWeakPointer<StoredList>& list) { return list.isNull(); }),
                  m_lists.end());
    for (const QWeakPointer<StoredList>& weak : m_lists)
        if (const QSharedPointer<StoredList> list = weak.toStrongRef()) {
            list->items = caches;
            emit list->ListChangeNotify();
        }
}

bool SettingsSearch::LoadFromSetting(int settingId)
{
    ++loads;
    const auto found = m_settings->find(settingId);
    if (found == m_settings->end() || found->second.isEmpty())
        return false;
    QString text = found->second;
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return Parse(text);
}

bool SettingsSearch::SaveToSetting(int settingId)
{
    ++stores;
    QString text;
    if (!BuildQuery(text) || text.isEmpty())
        return false;
    (*m_settings)[settingId] = text;
    return true;
}

GcFlowServices GcFlowHarness::Services()
{
    GcFlowServices s;
    // The store outlives the flows the test makes.
    s.createDataManager = [this] { return Geocaches::IGeocachesDataManagerPtr(&store, [](auto*) {}); };
    s.createSearch = [this] {
        search = QSharedPointer<SettingsSearch>::create(&settings);
        return search.staticCast<Geocaches::IGeocachesSSManager>();
    };
    s.systemManager = [this]() -> QObject* { return &system; };
    s.showMap = [this](QWidget* caller) {
        ++mapShows;
        // As the map's entry does: every other flow that is not persistent is closed.
        if (caller != nullptr)
            caller->close();
    };
    return s;
}

GcFlowMngr* GcFlowHarness::MakeFlow(QWidget* parent)
{
    auto* flow = new GcFlowMngr(parent, Services());
    flow->setGeometry(0, 0, 240, 320);
    return flow;
}

}  // namespace GcFlowTesting
