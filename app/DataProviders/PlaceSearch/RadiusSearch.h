// Points of interest around a position are searched in widening circles: each step asks the
// destination search up to a larger radius, moves the places found within it into the list and
// announces the radius up to which the list is now complete. The POI list asks for the points of
// interest of a category in four coarse steps, the group POI list for those of a group in up to
// eighteen fine ones; the group list afterwards resolves the places that came without a
// distance and announces each one (ItemInfoCompleted).
#pragma once

#include "CenteredPlaceList.h"

#include <QSharedPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class cvnBCPlace;
class PlaceOutput;
struct SearchContext;

namespace ns_PlaceSearch {

inline constexpr std::array<float, 18> kFineRadiusSteps = {0.1f, 0.2f, 0.4f, 0.7f, 1.0f,    2.0f,
                                                           4.0f, 7.0f, 10.0f, 20.0f, 40.0f, 70.0f,
                                                           200.0f, 500.0f, 1000.0f, 5000.0f, 10000.0f, 40000.0f};
inline constexpr std::array<float, 4> kCoarseRadiusSteps = {10.0f, 100.0f, 2000.0f, 40000.0f};

// The radii (kilometres) one search goes through: the single step 0.0 without a centre; else
// the details' radius when positive, the default radius when set, or the coarse / fine table.
void MakeRadiusSteps(float defaultRadius, int locationMode, const SearchContext* details, std::vector<float>* steps,
                     bool coarse);

// What one radius search asks the engine.
struct SRadiusRequest {
    // Units of the text field, the terminating zero included.
    static constexpr int kTextUnits = 128;

    uint8_t useCentre = 0;
    char16_t text[kTextUnits] = {};
    double longitude = 0.0;
    double latitude = 0.0;
    int32_t maximumCount = 0;
    float radius = 0.0f;
    // The group search's: resolve during the search, resolve at completion.
    uint8_t resolveMode[2] = {0, 0};
};

// At most 127 units are kept, cut before a surrogate pair rather than inside it; the field is
// always terminated.
void SetRequestText(SRadiusRequest& request, const QString& text);
// The text up to its first zero, at most 127 units whatever the field holds.
QString RequestText(const SRadiusRequest& request);

// A result code with all these bits set is a failure.
inline constexpr uint32_t kRadiusSearchFailure = 0x800F0000u;
inline bool IsRadiusSearchFailure(int32_t code)
{
    return (static_cast<uint32_t>(code) & kRadiusSearchFailure) == kRadiusSearchFailure;
}

// The destination search as the radius searches call it.
class IRadiusSearchEngine {
public:
    // Found so far, radius reached, the engine's rebuilt output (may be null), whether the output
    // was rebuilt (false: a mere continue question). False asks the engine to stop.
    using Progress = std::function<bool(int found, double radius, PlaceOutput* output, bool partial)>;
    using AbortTest = std::function<bool()>;

    virtual ~IRadiusSearchEngine() = default;
    // Append to output; maximumCount may be lowered by the engine.
    virtual int32_t SearchPOIs(SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                               const Progress& progress) = 0;
    virtual int32_t SearchGroup(SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                                const Progress& progress) = 0;
    // Completes the place's position and distance; 0 on success.
    virtual int32_t ResolvePlace(SRadiusRequest& request, cvnBCPlace& place, const AbortTest& abortTest) = 0;
};
using IRadiusSearchEngine_Ptr = QSharedPointer<IRadiusSearchEngine>;

// The progress callback both searches give the engine. False when the list was asked to abort
// (QueryAborted() then goes out). With a rebuilt output: when it holds as many places as the
// main list it is emptied; otherwise its new places move into the list, announced with radius.
bool SearchProgress(int foundCount, double radius, PlaceOutput* output, CCenteredPlaceList& list, bool partial);

// The search step and the engine of both radius lists.
class CRadiusPlaceList : public CCenteredPlaceList {
public:
    explicit CRadiusPlaceList(const SSourceQueryParams& params);
    ~CRadiusPlaceList() override;

    // The engine the steps call; without one a step fails.
    void SetRadiusEngine(const IRadiusSearchEngine_Ptr& engine) { m_engine = engine; }
    const IRadiusSearchEngine_Ptr& RadiusEngine() const { return m_engine; }
    const SRadiusRequest& RadiusRequest() const { return m_request; }
    // Whether the last step searched around the centre.
    uint32_t CentreUsed() const { return m_centreUsed; }

protected:
    // Steps 2 and 3 of both searches: centre, text, position and maximum count into the request.
    void PrepareRequest();
    IRadiusSearchEngine::Progress MakeProgress();
    // Moves what the engine found into the list; a list that grew is announced with the radius.
    void TransferStep(double radius);

    SRadiusRequest m_request;
    uint32_t m_centreUsed = 0;

private:
    IRadiusSearchEngine_Ptr m_engine;
};

// The points of interest of a category, in the coarse steps.
class CPOIRadiusList : public CRadiusPlaceList {
public:
    using CRadiusPlaceList::CRadiusPlaceList;
    ~CPOIRadiusList() override;

    bool SearchStep() override;
};

// The points of interest of a group, in the fine steps, with the completion of the places that
// came without a distance.
class CGroupRadiusList : public CRadiusPlaceList {
public:
    using CRadiusPlaceList::CRadiusPlaceList;
    ~CGroupRadiusList() override;

    bool SearchStep() override;
    // Resolves each point of interest without a distance, updates the detail place it is, drops
    // its loaded row (on the interface thread) and announces it.
    CPlaceList* ProcessResults(PlaceOutput& places, bool isMain) override;

protected:
    uint32_t ResolvePlace(cvnBCPlace& place) override;

private:
    void InvalidateShownRow(int row);
};

}  // namespace ns_PlaceSearch
