// The address book's trip planner orders its stops with the routing library's travelling
// salesman solvers: exact for a few stops, farthest insertion beyond.
#pragma once

#include "AbStopOrder.h"

AddressBook::ITourSolverPtr CreateTripStopSolver();

// The program's maker, for its life; removed at shutdown.
void InstallTripStopSolver();
void RemoveTripStopSolver();
