#include "AbStopOrder.h"

#include <cmath>
#include <utility>

namespace AddressBook {

namespace {
constexpr double kEarthRadius = 6366707.02;
constexpr double kFlatLimit = 0.174532925;
constexpr double kDegToRad = 0.017453292519943295;

std::function<ITourSolverPtr()>& SolverMaker()
{
    static std::function<ITourSolverPtr()> maker;
    return maker;
}

}  // namespace

void SetTourSolverMaker(std::function<ITourSolverPtr()> maker)
{
    SolverMaker() = std::move(maker);
}

ITourSolverPtr MakeTourSolver()
{
    return SolverMaker() ? SolverMaker()() : nullptr;
}

float GeoDistance(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = lat2 - lat1;
    const double dLon = lon2 - lon1;
    if (std::fabs(dLat) < kFlatLimit && std::fabs(dLon) < kFlatLimit) {
        const double x = dLon * std::cos((lat1 + lat2) / 2.0);
        return float(std::sqrt(dLat * dLat + x * x) * kEarthRadius);
    }
    double c = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dLon);
    c = std::fmax(-1.0, std::fmin(1.0, c));  // rounding may step outside acos's domain
    return float(std::acos(c) * kEarthRadius);
}

int32_t StopCost(const StopPoint& a, const StopPoint& b)
{
    const double d = GeoDistance(a.latitude * kDegToRad, a.longitude * kDegToRad, b.latitude * kDegToRad,
                                 b.longitude * kDegToRad);
    if (!std::isfinite(d) || d < 0.0)
        return 0;
    return d >= 2147483647.0 ? INT32_MAX : int32_t(d);
}

std::optional<std::vector<int>> OrderStops(const StopPoint& current, const std::vector<StopPoint>& stops,
                                           bool keepLast, ITourSolver* solver)
{
    int n = int(stops.size());
    if (keepLast)
        --n;
    if (n <= 0)
        return std::nullopt;
    std::vector<int> order;
    if (n == 1) {
        order.push_back(0);
    } else {
        if (!solver)
            return std::nullopt;
        std::vector<StopPoint> points;
        points.reserve(size_t(n) + 1);
        points.push_back(current);
        points.insert(points.end(), stops.begin(), stops.begin() + n);
        TourCostMatrix matrix(n + 1);
        for (int i = 0; i <= n; ++i) {
            matrix.flags[size_t(i)] = 1;
            for (int j = 0; j <= n; ++j)
                matrix.Cost(i, j) = i == j ? 0 : StopCost(points[size_t(i)], points[size_t(j)]);
        }
        TourOrder tour;
        if (solver->Solve(matrix, 0, -1) != 0 || solver->GetOrder(tour) != 0)
            return std::nullopt;
        // The solver's answer is bounded: each stop once, nothing out of range.
        std::vector<bool> seen(size_t(n), false);
        for (size_t k = 1; k < tour.size(); ++k) {
            const int index = int(tour[k]) - 1;
            if (index < 0 || index >= n || seen[size_t(index)])
                continue;
            seen[size_t(index)] = true;
            order.push_back(index);
        }
        if (int(order.size()) != n)
            return std::nullopt;
    }
    if (keepLast)
        order.push_back(n);
    return order;
}

}  // namespace AddressBook
