// Heights from the elevation levels: at a point, along a list of points (profiles) as doubles
// or 16-bit values, the number of tiles such a list needs, a level's measured decode time,
// and the mesh grid the contour builder draws from. Every query chooses the level it needs
// and puts the previous current level back before it returns, so that it does not disturb
// the map view's level; a query that finds no level leaves none current.
#pragma once

#include "CGridProjection.h"
#include "IElevationView.h"

#include <cstdint>

class CElevationLevel;
class CElevationLevels;

// A point in degrees.
struct ElevationGeoPoint {
    double lon = 0.0;
    double lat = 0.0;
};

class CElevationLevelSet {
public:
    static constexpr int32_t kNoLevelIndex = -2;

    CElevationLevelSet() = default;
    ~CElevationLevelSet();
    CElevationLevelSet(const CElevationLevelSet&) = delete;
    CElevationLevelSet& operator=(const CElevationLevelSet&) = delete;

    int Open(ElevationViewHolder* holder, CElevationLevels* levels);
    int Close();
    int ReleaseCaches();
    int Reopen(int flag);

    CElevationLevel* CurrentLevel();
    // 20.12 heights; without a current level -300 m, 10000 m and factor 1, result 0.
    int HeightRange(int32_t* lowest, int32_t* highest, int32_t* unitFactor);
    // The previous current index, or kNoLevelIndex (no level current afterwards).
    int32_t SetLevel(int32_t index);
    // 20.12 height x unit factor, or kElevationNoHeight.
    int32_t HeightAt(CellPoint cell);

    CElevationLevels* Levels() const { return m_levels; }
    IElevationView* View() const { return m_holder != nullptr ? m_holder->view : nullptr; }

    // Window bookkeeping of ReadArea.
    int32_t windowWidth = 0;   // 20.12
    int32_t windowHeight = 0;
    int32_t windowLevel = -1;

private:
    ElevationViewHolder* m_holder = nullptr;
    CElevationLevels* m_levels = nullptr;
};

class CElevationProfile {
public:
    // ComputePoints' results.
    static constexpr int kAllFound = 1;
    static constexpr int kSomeMissing = 2;
    static constexpr int kNoneFound = 3;

    // Heights in metres; kElevationNoSample (as a double) where there is no data. 1 or 0.
    static int Compute(CElevationLevelSet& set, const ElevationGeoPoint* points, int32_t count, double* heights,
                       int32_t levelIndex);
    static int ComputePoints(CElevationLevelSet& set, const ElevationGeoPoint* points, int32_t count,
                             int16_t* heights, int32_t levelIndex);
    // Distinct tiles (counts[0]) and those in no file (counts[1]); -1 on failure.
    static int32_t CountTiles(CElevationLevelSet& set, const ElevationGeoPoint* points, int32_t count,
                              int32_t levelIndex, int32_t counts[2]);
    static double GetTileDecodeTime(CElevationLevelSet& set, int32_t levelIndex);
    static int ReadArea(CElevationLevelSet& set, const CellParallelogram& area, ElevationGrid& grid, int realCentre,
                        int shading);

    // Keeps a level's average decode time: the first measurement as it is, later ones averaged.
    static void RecordDecodeTime(CElevationLevel& level, double milliseconds);
};
