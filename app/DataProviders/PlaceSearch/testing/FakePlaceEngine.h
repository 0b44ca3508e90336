// A scripted stand-in for the destination search as the place lists use it, and a stand-in
// for the open place databases. The engine holds a catalogue of places; a search by name gives
// the places whose names begin with the text (up to the limit), a search by nearest gives them
// by distance, and a scripted search hands out prepared steps one call at a time. Every place
// it makes is new, on the heap, and belongs to the output it was appended to.
//
// Calls may come from the worker thread while a test reads the counters; all of it is locked.
#pragma once

#include "PlaceDatabases.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class cvnBCPlace;
class PlaceOutput;

namespace ns_PlaceSearch::fakeengine {

struct FakePlace {
    QString name;
    // Kilometres; -1.0 when unknown.
    float distance = -1.0f;
    // 11 a map object, 15 a group entry, 16 a point of interest.
    int32_t kind = 11;
};

struct FakeEngineStep {
    std::vector<FakePlace> places;
    // What the step reports as the radius it reached.
    double radius = 0.0;
    // 0, or a code with all bits of kFailure set.
    int32_t result = 0;
};

// A new place of that kind, name and distance (kinds 11, 15 and 16; any other kind gives 11).
cvnBCPlace* MakeFakePlace(const FakePlace& place);
// Name and distance as the engine set them; empty / -1.0 for a place it does not make.
QString FakePlaceName(const cvnBCPlace* place);
float FakePlaceDistance(const cvnBCPlace* place);

class FakePlaceEngine {
public:
    static constexpr int32_t kFailure = static_cast<int32_t>(0x800F0000u);
    static bool IsFailure(int32_t code) { return (static_cast<uint32_t>(code) & 0x800F0000u) == 0x800F0000u; }
    // found so far, radius; false stops the search.
    using Progress = std::function<bool(int found, double radius)>;

    FakePlaceEngine() = default;
    FakePlaceEngine(const FakePlaceEngine&) = delete;
    FakePlaceEngine& operator=(const FakePlaceEngine&) = delete;

    // ---- Catalogue searches ----
    void AddPlace(const FakePlace& place);
    // count places named prefix + number, at distances step, 2 * step, ...
    void AddPlaces(const QString& prefix, int count, float step);
    // The places whose names begin with text (case-insensitive), in catalogue order, at most
    // limit of them (limit < 0: all). Appends to out; answers the number appended.
    int SearchByName(const QString& text, int limit, PlaceOutput& out);
    // The places within radius (radius < 0: all) whose names begin with text (empty: any),
    // nearest first, at most limit. Appends to out; answers the number appended.
    int SearchNearest(const QString& text, double radius, int limit, PlaceOutput& out);

    // ---- Scripted steps ----
    void AddStep(const FakeEngineStep& step);
    // Appends the next step's places to out, one at a time, calling progress after each;
    // answers the step's result. Without a step left: 0 and nothing appended.
    int32_t RunStep(PlaceOutput& out, const Progress& progress = {});
    bool HasStepLeft() const;
    double LastRadius() const;

    // ---- Resolving one place ----
    // The code that resolving a place of that name answers (0 when not set).
    void SetResolveResult(const QString& name, int32_t code);
    // Sets the place's distance to 0.5 on success; does nothing once abortTest says so.
    int32_t Resolve(cvnBCPlace* place, const std::function<bool()>& abortTest = {});

    // ---- Holding a search ----
    // The next search (any kind) waits, once started, until Release(); WaitUntilHeld blocks
    // until a search waits there. For tests that need a run that is still going.
    void HoldNextSearch();
    void Release();
    void WaitUntilHeld();

    int SearchCalls() const { return m_searchCalls.load(); }
    int StepCalls() const { return m_stepCalls.load(); }
    int ResolveCalls() const { return m_resolveCalls.load(); }
    // The texts and limits of the searches by name and by nearest, in order.
    std::vector<QString> SearchLog() const;

private:
    void Gate();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<FakePlace> m_catalogue;
    std::vector<FakeEngineStep> m_steps;
    size_t m_nextStep = 0;
    double m_lastRadius = 0.0;
    std::vector<std::pair<QString, int32_t>> m_resolveResults;
    std::vector<QString> m_log;
    bool m_holdNext = false;
    bool m_held = false;
    bool m_released = false;
    std::atomic<int> m_searchCalls{0};
    std::atomic<int> m_stepCalls{0};
    std::atomic<int> m_resolveCalls{0};
};

// Place databases given by the test: each with its path, kind and regions.
class FakePlaceDatabases : public IPlaceDatabases {
public:
    struct Region {
        QByteArray name;
        double box[4] = {0.0, 0.0, 0.0, 0.0};
    };
    FakePlaceDatabases();
    ~FakePlaceDatabases() override;

    // The database's index.
    int AddDatabase(const QByteArray& path, int kind, const std::vector<Region>& regions = {});

    int GetCount() const override;
    const IPlaceDatabase* GetAt(int index) const override;

private:
    class Database;
    std::vector<std::unique_ptr<Database>> m_databases;
};

}  // namespace ns_PlaceSearch::fakeengine
