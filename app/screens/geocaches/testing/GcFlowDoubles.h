// What the geocache flow's tests stand on: a store of in-memory caches with real stored logs
// (the data manager the flow makes), a sort-and-search object whose saved state lives in the
// test's map of settings, the system manager's card notice, and the services that hand all of
// it to a new flow while counting the returns to the map.
#pragma once

#include "FakeGeocaches.h"
#include "GcFlowMngr.h"
#include "UgdsRecords.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace GcFlowTesting {

class StoredGeocaches;

// A cache whose logs, file and destination mark the test sets; saves and deletions counted.
class StoredGeocache : public GeocacheTesting::FakeGeocache {
public:
    StoredGeocache(const GeocacheTesting::GeocacheFields& fields, GeocacheTesting::FakePositionSource* source,
                   StoredGeocaches* store);

    GeocacheLogList logs;  // latest first
    QString filePath;
    bool destination = false;
    int saves = 0;      // Save(false)
    int fullSaves = 0;  // Save(true)
    int deletes = 0;
    bool favoriteCleared = false;

    // A log in front of the others (the latest).
    void PutLog(int typeBit, const QString& text, const QString& isoDate = QStringLiteral("2024-03-05T10:20:30Z"));
    // Null outside the logs.
    QString LogText(int index) const;
    int LogType(int index) const;

    QString GetFilePath() override { return filePath; }
    bool IsRouteDestination() override { return destination; }
    Geocaches::CGeocacheLogListPtr GetLogs(int maximum) override;
    // The status and a log of its type with the text, as the store writes one.
    bool SetStatus(Geocaches::GeocacheStatus status, const QString& comment) override;
    bool AddLog(int logTypeBit, const QString& text) override;
    bool DeleteLog(int index) override;
    void ClearFavorite() override { favoriteCleared = true; }
    int Save(bool full) override;
    int Delete() override;

private:
    StoredGeocaches* m_store;
};
using StoredGeocachePtr = QSharedPointer<StoredGeocache>;

// The caches of the store when the list was made; the store's changes renew it and notify.
class StoredList : public QObject, public Geocaches::IGeocacheInfoList {
    Q_OBJECT
public:
    explicit StoredList(QString queryText) : query(std::move(queryText)) {}
    std::vector<StoredGeocachePtr> items;
    QString query;

    int Count() override { return static_cast<int>(items.size()); }
    Geocaches::IGeocacheInfoPtr GetItem(int index) override;
    bool SetQuery(const QString& queryText) override { return query = queryText, true; }
    UserDataObjects::UdoID_t GetID(int index) override;
    bool GetIDs(std::vector<UserDataObjects::UdoID_t>& ids) override;
    bool ConnectListChanged(const QObject* receiver, const char* member) override;
    bool DisconnectListChanged(const QObject* receiver, const char* member) override;

signals:
    void ListChangeNotify();
};

class StoredGeocaches : public GeocacheTesting::FakeGeocachesDataManager {
public:
    explicit StoredGeocaches(GeocacheTesting::FakePositionSource* source);

    std::vector<StoredGeocachePtr> caches;
    std::vector<QString> queries;  // of every list made
    int deleteAlls = 0;

    // Caches 0 .. count-1 with the plain fields (GeocacheTesting::DefaultFields).
    void AddDefault(int count);
    StoredGeocachePtr Add(const GeocacheTesting::GeocacheFields& fields);
    // Null for none.
    StoredGeocachePtr Find(UserDataObjects::UdoID_t id) const;
    // From the store and every list (a deletion).
    void Remove(UserDataObjects::UdoID_t id);

    Geocaches::IGeocacheInfoListPtr CreateList(const QString& queryText) override;
    Geocaches::IGeocachePtr GetObject(UserDataObjects::UdoID_t id) override { return Find(id); }
    bool DeleteAll() override;

private:
    void RenewLists();
    GeocacheTesting::FakePositionSource* m_source;
    std::vector<QWeakPointer<StoredList>> m_lists;
};

// The saved search in the test's settings map (id to text) instead of the settings store.
class SettingsSearch : public GeocacheTesting::FakeGeocachesSSManager {
public:
    explicit SettingsSearch(std::map<int, QString>* settings) : m_settings(settings) {}
    int loads = 0;
    int stores = 0;
    // No text under the id fails, as an empty setting does.
    bool LoadFromSetting(int settingId) override;
    bool SaveToSetting(int settingId) override;

private:
    std::map<int, QString>* m_settings;
};

// The system manager's side: the card notice.
class FakeSystemManager : public QObject {
    Q_OBJECT
signals:
    void SigSdCardRemove(QString root);
};

// Everything one test needs to make flows over the store.
struct GcFlowHarness {
    GeocacheTesting::FakePositionSource position;
    StoredGeocaches store{&position};
    std::map<int, QString> settings;
    FakeSystemManager system;
    int mapShows = 0;
    // The search of the last flow made.
    QSharedPointer<SettingsSearch> search;

    GcFlowServices Services();
    // A flow over the store, full size.
    GcFlowMngr* MakeFlow(QWidget* parent = nullptr);
};

}  // namespace GcFlowTesting
