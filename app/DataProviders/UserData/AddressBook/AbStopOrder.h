#pragma once

// Ordering the stops of a trip: the distance, the tour solver's problem and the new stop order.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace AddressBook {

// Metres between two points given in radians, on a sphere of radius 6366707.02 m.
float GeoDistance(double lat1, double lon1, double lat2, double lon2);

// n flag bytes and n x n costs, row after row.
struct TourCostMatrix {
    explicit TourCostMatrix(int n)
        : size(n < 0 ? 0 : n), flags(size_t(size), 0), costs(size_t(size) * size_t(size), 0)
    {
    }
    int32_t& Cost(int from, int to) { return costs[size_t(from) * size_t(size) + size_t(to)]; }
    int32_t Cost(int from, int to) const { return costs[size_t(from) * size_t(size) + size_t(to)]; }

    int size;
    std::vector<uint8_t> flags;
    std::vector<int32_t> costs;
};

// The solved order, the start point first.
using TourOrder = std::vector<uint16_t>;

// The tour solver of the destination search; the application installs its own.
class ITourSolver {
public:
    virtual ~ITourSolver() = default;
    // Keeps the problem; endPoint -1 for no fixed end. 0 when taken.
    virtual int Solve(const TourCostMatrix& matrix, int startPoint, int endPoint) = 0;
    // Solves the kept problem: 0 with the order, else a failure code.
    virtual int GetOrder(TourOrder& order) = 0;
};
using ITourSolverPtr = std::shared_ptr<ITourSolver>;

// Where the solvers come from: the destination search installs its maker at start-up; until then
// (and for a maker that gives none) no stops are reordered.
void SetTourSolverMaker(std::function<ITourSolverPtr()> maker);
ITourSolverPtr MakeTourSolver();

struct StopPoint {
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
};

// Whole metres between two points in degrees, as the solver's costs hold them.
int32_t StopCost(const StopPoint& a, const StopPoint& b);

// The new order of the stops (indexes into stops) starting from current; with keepLast the last
// stop stays last. Nothing for no stops, no solver, or when the solver gives no usable order.
std::optional<std::vector<int>> OrderStops(const StopPoint& current, const std::vector<StopPoint>& stops,
                                           bool keepLast, ITourSolver* solver);

}  // namespace AddressBook
