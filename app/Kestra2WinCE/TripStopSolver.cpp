#include "TripStopSolver.h"

#include "cvnTravelingSalesman.h"

#include <limits>

namespace {

class TripStopSolver final : public AddressBook::ITourSolver {
public:
    int Solve(const AddressBook::TourCostMatrix& matrix, int startPoint, int endPoint) override
    {
        // The solvers count nodes in 16 bits; the costs are whole metres, never negative.
        if (matrix.size < 1 || matrix.size > std::numeric_limits<int16_t>::max() || startPoint < 0 ||
            startPoint >= matrix.size || endPoint < -1 || endPoint >= matrix.size)
            return kTSEmptyProblem;
        const auto n = static_cast<int16_t>(matrix.size);
        cvnTSCostMatrix problem(n);
        for (int i = 0; i < n; ++i) {
            problem.selected[size_t(i)] = matrix.flags[size_t(i)] != 0 ? 1 : 0;
            for (int j = 0; j < n; ++j)
                problem.Cost(i, j) = static_cast<uint32_t>(std::max<int32_t>(0, matrix.Cost(i, j)));
        }
        return m_selector.SetProblem(problem, static_cast<int16_t>(startPoint), static_cast<int16_t>(endPoint));
    }

    int GetOrder(AddressBook::TourOrder& order) override
    {
        cvnTSTour tour;
        const int code = m_selector.GetResult(tour);
        if (code != kTSOk)
            return code;
        order.clear();
        for (int i = 0; i < tour.count; ++i) {
            if (tour.nodes[size_t(i)] >= 0)
                order.push_back(static_cast<uint16_t>(tour.nodes[size_t(i)]));
        }
        return kTSOk;
    }

private:
    cvnTSSolverSelector m_selector;
};

}  // namespace

AddressBook::ITourSolverPtr CreateTripStopSolver()
{
    return std::make_shared<TripStopSolver>();
}

void InstallTripStopSolver()
{
    AddressBook::SetTourSolverMaker(&CreateTripStopSolver);
}

void RemoveTripStopSolver()
{
    AddressBook::SetTourSolverMaker({});
}
