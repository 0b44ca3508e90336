// Stop ordering: a good visiting order of the stops of a route over a matrix of travel costs.
// The tour starts at a fixed node and ends at a fixed node, back at the start, or anywhere
// (end -1). Small problems are solved exactly, larger ones by farthest insertion; the selector
// picks by the matrix size. Costs are unsigned 32-bit, tour costs summed in 64 bits.
#pragma once

#include <cstdint>
#include <memory>

// Result codes of the solvers.
enum : int {
    kTSOk = 0,
    kTSNoSolver = 101,
    kTSEmptyProblem = 110,  // also a size mismatch, or (exact solver) start/end not selected
    kTSBadNode = 111,
    kTSOutOfMemory = 401,
    kTSFailed = -1,
};

// n nodes, n selection flags (1 = must be visited), n x n costs row-major: cost(i, j) at i*n + j.
struct cvnTSCostMatrix {
    cvnTSCostMatrix() = default;
    explicit cvnTSCostMatrix(int16_t n);
    cvnTSCostMatrix(const cvnTSCostMatrix& other);
    cvnTSCostMatrix& operator=(const cvnTSCostMatrix& other);
    ~cvnTSCostMatrix() = default;
    // New, uninitialised arrays for n nodes.
    void Resize(int16_t n);

    uint32_t& Cost(int i, int j) { return costs[static_cast<size_t>(i) * count + j]; }
    uint32_t Cost(int i, int j) const { return costs[static_cast<size_t>(i) * count + j]; }

    int16_t count = 0;
    std::unique_ptr<uint8_t[]> selected;
    std::unique_ptr<uint32_t[]> costs;
};

struct cvnTSTour {
    cvnTSTour() = default;
    explicit cvnTSTour(int16_t n);
    cvnTSTour(const cvnTSTour& other);
    cvnTSTour& operator=(const cvnTSTour& other);
    void Resize(int16_t n);

    int16_t count = 0;
    std::unique_ptr<int16_t[]> nodes;
};

struct cvnTSSelection {
    cvnTSSelection() = default;
    explicit cvnTSSelection(int16_t n);
    cvnTSSelection(const cvnTSSelection& other) { *this = other; }
    cvnTSSelection& operator=(const cvnTSSelection& other);

    int16_t count = 0;
    std::unique_ptr<uint8_t[]> flags;
};

// The sum of cost(t[i], t[i+1]) over the tour.
uint64_t cvnTSTourCost(const cvnTSCostMatrix& problem, const cvnTSTour& tour);

class cvnBCTravelingSalesmanSolver {
public:
    virtual ~cvnBCTravelingSalesmanSolver() = default;
    virtual int SetProblem(const cvnTSCostMatrix& problem, int16_t start, int16_t end);
    virtual int SetStart(int16_t start);
    virtual int SetEnd(int16_t end);
    virtual int SetSelection(const cvnTSSelection& selection);
    virtual int Deselect(int16_t node);
    virtual int Select(int16_t node);
    virtual int GetProblem(cvnTSCostMatrix& out) const;
    virtual int GetProblemPointer(const cvnTSCostMatrix*& out) const;
    virtual int GetStart(int16_t& out) const;
    virtual int GetEnd(int16_t& out) const;
    virtual int GetNodeCount(int16_t& out) const;
    virtual int GetSelection(cvnTSSelection& out) const;
    virtual int GetProblemPointer2(const cvnTSCostMatrix*& out) const;
    // Solves when needed and copies the tour out; the solve's code otherwise.
    virtual int GetResult(cvnTSTour& out);
    // On success out addresses the solver's own tour.
    virtual int Solve(const cvnTSTour*& out);

protected:
    // The checks common to both solvers; on 0 with done set the tour is already final.
    int SolveCommon(const cvnTSTour*& out, int unselectedCode, bool& done, int& selectedCount);
    // SolveCommon, then SolveLarge when three or more nodes are selected.
    int SolveWith(const cvnTSTour*& out, int unselectedCode);
    // kTSEmptyProblem with no problem set, kTSBadNode outside it (-1 passes when allowOpenEnd).
    int CheckNode(int16_t node, bool allowOpenEnd) const;
    int SetSelected(int16_t node, uint8_t flag);
    virtual void OnEndChanged() {}
    // The orders of three or more selected nodes.
    virtual int SolveLarge(int selectedCount) = 0;

    cvnTSCostMatrix m_problem;
    int16_t m_start = 0;
    int16_t m_end = -1;
    cvnTSTour m_tour;
    bool m_solved = false;
};

// Every order of the inner stops; the earliest order wins ties.
class cvnCTSBruteForce : public cvnBCTravelingSalesmanSolver {
public:
    cvnCTSBruteForce(const cvnTSCostMatrix& problem, int16_t start, int16_t end);
    int Solve(const cvnTSTour*& out) override;

protected:
    int SolveLarge(int selectedCount) override;
};

// Farthest insertion without exchange steps afterwards.
class cvnCTSInsertionAnd2Opt : public cvnBCTravelingSalesmanSolver {
public:
    cvnCTSInsertionAnd2Opt(const cvnTSCostMatrix& problem, int16_t start, int16_t end);
    int Solve(const cvnTSTour*& out) override;

protected:
    void OnEndChanged() override { m_openEnd = m_end == -1; }
    int SolveLarge(int selectedCount) override;

private:
    int SolveClosedOrFixed(int selectedCount);

    cvnTSTour m_remaining;  // entries become -1 when used
    bool m_openEnd = false;
    std::unique_ptr<uint32_t[]> m_savedReturnCosts;
};

// Brute force up to the threshold (8 nodes in the matrix), insertion above it.
class cvnTSSolverSelector {
public:
    cvnTSSolverSelector() = default;
    int SetProblem(const cvnTSCostMatrix& problem, int16_t start, int16_t end);
    int GetResult(cvnTSTour& out);
    // Which solver is held: 1 insertion, 0 brute force (meaningful only with a solver).
    bool HoldsInsertionSolver() const { return m_insertion; }
    bool HasSolver() const { return m_solver != nullptr; }

private:
    std::unique_ptr<cvnBCTravelingSalesmanSolver> m_solver;
    int16_t m_threshold = 8;
    bool m_insertion = false;
};
