// A tour solver for the address book tests: the exact open-path search over the costs it is
// given (every order of the stops after the start), remembering the problem; a set order or a
// refusal stands in for the search where a test asks.
#pragma once

#include "AbStopOrder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace AddressBookTesting {

class ExactTourSolver : public AddressBook::ITourSolver {
public:
    int Solve(const AddressBook::TourCostMatrix& m, int start, int end) override
    {
        matrix = std::make_unique<AddressBook::TourCostMatrix>(m);
        startPoint = start;
        endPoint = end;
        return failSolve;
    }
    int GetOrder(AddressBook::TourOrder& order) override
    {
        if (fixedOrder) {
            order = *fixedOrder;
            return 0;
        }
        std::vector<uint16_t> rest;
        for (int i = 0; i < matrix->size; ++i)
            if (i != startPoint)
                rest.push_back(uint16_t(i));
        int64_t best = std::numeric_limits<int64_t>::max();
        do {
            int64_t cost = 0;
            int at = startPoint;
            for (uint16_t next : rest) {
                cost += matrix->Cost(at, next);
                at = next;
            }
            if (cost < best) {
                best = cost;
                order.assign(1, uint16_t(startPoint));
                order.insert(order.end(), rest.begin(), rest.end());
            }
        } while (std::next_permutation(rest.begin(), rest.end()));
        return 0;
    }

    std::unique_ptr<AddressBook::TourCostMatrix> matrix;
    int startPoint = -2;
    int endPoint = -2;
    int failSolve = 0;
    std::optional<AddressBook::TourOrder> fixedOrder;
};

}  // namespace AddressBookTesting
