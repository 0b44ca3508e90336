// The store's self-test of the hidden service menu: FillStore fills the store to its limits,
// RunStoreTest deletes, inserts, queries, modifies and map-searches objects in passes and
// writes what it does to a log file. Everything runs in the interface thread; the progress
// pop-up shows the steps and lets the user abort between any two objects.
#pragma once

#include "UgdsManager.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class ProgressScreenEx;
class QWidget;
struct TrackPoint;

namespace UserDataObjects {

// The tests' own pseudo-random numbers: 0 to 32767 from the classic linear congruential
// generator, one sequence for the process (the runs go on where the last one stopped).
void SelfTestSeed(uint32_t seed);
int SelfTestRand();
inline constexpr int kSelfTestRandMax = 32767;

// An index of a list of count ids for a random value 0..kSelfTestRandMax, spread over the whole
// list and never outside it (0 for an empty list).
int SelfTestRandomIndex(int random, int count);

// How many objects of each kind the delete, insert and access/modify tests take.
struct StoreTestSizes {
    int waypoints = 100;
    int geocaches = 100;
    int tracks = 10;
    int routes = 50;
};

struct StoreStatistics {
    int waypoints = 0;
    int geocaches = 0;
    int tracks = 0;
    int routes = 0;
};

class UgdsSelfTest {
public:
    using UgdsID_t = UgdsManager::UgdsID_t;

    // The parent of the progress pop-up and of nothing else; the manager must outlive the test.
    UgdsSelfTest(UgdsManager* manager, QWidget* parent);
    ~UgdsSelfTest();
    UgdsSelfTest(const UgdsSelfTest&) = delete;
    UgdsSelfTest& operator=(const UgdsSelfTest&) = delete;

    void SetSizes(const StoreTestSizes& sizes) { m_sizes = sizes; }

    bool FillStore();
    // passes 0: until aborted; ask: a question after every test.
    bool RunStoreTest(int passes, bool ask);

    // The log: the application folder followed by "//UgdsTest.log", fixed at the first use.
    static QString LogPath();
    // Appends the text (after the local time "hh:mm:ss:zzz | " when asked) to the log, as
    // UTF-8; a log that cannot be opened loses the text.
    static void StoreTestLog(bool timestamp, const QString& text);

    int CountQuery(const QString& query);
    StoreStatistics CollectStatistics();

    // A walk of count points from a random start with the step scale (metres, about).
    static QVector<TrackPoint> RandomTrackWalk(int scale, int count);
    static double RandomLatitude();
    static double RandomLongitude();
    // 10 to 410.
    static int RandomStepScale();

    // The pop-up of the run in progress, null outside a run.
    ProgressScreenEx* Popup() const { return m_popup; }

private:
    // The same, with the ids found (none when the search fails).
    int CountQuery(const QString& query, QVector<UgdsID_t>& ids);
    bool MakePopup(const QString& headline, const QString& text);
    void DeletePopup();
    // Neither aborted nor hidden.
    bool Live() const;
    void ShowStep(const QString& item, int progress);
    void ShowProgress(int progress);
    void Pump();
    // One kind's step of a test: its ids, and the first size of them (or as many as there are)
    // each handed to one with its pick number and the count, while the run is live. False when
    // the run was no longer live at the start.
    bool PickEach(const char* item, const char* query, int size,
                  const std::function<void(QVector<UgdsID_t>& ids, int done, int count)>& one);

    void DeleteTest();
    void InsertTest();
    void QueryTest();
    void AccessModifyTest();
    void MapSearchTest(int repetitions);

    UgdsID_t InsertWaypoint(const QString& name, bool log);
    UgdsID_t InsertGeocache(const QString& code, const QString& cacheName, bool forFill, bool log);
    UgdsID_t InsertTrack(const QString& name, int points, bool log);
    UgdsID_t InsertRoute(const QString& name, int points, bool log);

    bool ModifyWaypoint(UgdsID_t& id);
    bool ModifyGeocache(UgdsID_t& id);
    bool ModifyTrack(UgdsID_t id);
    bool ModifyRoute(UgdsID_t id);

    UgdsManager* m_manager;
    QWidget* m_parent;
    ProgressScreenEx* m_popup = nullptr;
    StoreTestSizes m_sizes;
    StoreStatistics m_last;
};

// The service menu's entries. Without a parent the topmost visible flow is the parent, and
// without one nothing runs (false).
bool FillStore(QWidget* parent);
bool RunStoreTest(QWidget* parent, int passes, bool ask);

}  // namespace UserDataObjects
