#include "cvnTravelingSalesman.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

template <typename T>
std::unique_ptr<T[]> NewArray(size_t n)
{
    return std::unique_ptr<T[]>(new T[n]);  // left uninitialised where the caller says so
}

}  // namespace

// --- Records ---------------------------------------------------------------------------

cvnTSCostMatrix::cvnTSCostMatrix(int16_t n)
{
    Resize(n);
    if (count > 0)
        std::memset(selected.get(), 0, static_cast<size_t>(count));
}

cvnTSCostMatrix::cvnTSCostMatrix(const cvnTSCostMatrix& other) { *this = other; }

cvnTSCostMatrix& cvnTSCostMatrix::operator=(const cvnTSCostMatrix& other)
{
    if (this == &other)
        return *this;
    Resize(other.count);
    if (count > 0) {
        std::memcpy(selected.get(), other.selected.get(), static_cast<size_t>(count));
        std::memcpy(costs.get(), other.costs.get(), sizeof(uint32_t) * count * count);
    }
    return *this;
}

void cvnTSCostMatrix::Resize(int16_t n)
{
    count = n > 0 ? n : 0;
    selected = count > 0 ? NewArray<uint8_t>(count) : nullptr;
    costs = count > 0 ? NewArray<uint32_t>(static_cast<size_t>(count) * count) : nullptr;
}

cvnTSTour::cvnTSTour(int16_t n)
{
    Resize(n);
    if (count > 0)
        std::fill(nodes.get(), nodes.get() + count, int16_t(0));
}

cvnTSTour::cvnTSTour(const cvnTSTour& other) { *this = other; }

cvnTSTour& cvnTSTour::operator=(const cvnTSTour& other)
{
    if (this == &other)
        return *this;
    Resize(other.count);
    if (count > 0)
        std::copy(other.nodes.get(), other.nodes.get() + count, nodes.get());
    return *this;
}

void cvnTSTour::Resize(int16_t n)
{
    count = n > 0 ? n : 0;
    nodes = count > 0 ? NewArray<int16_t>(count) : nullptr;
}

cvnTSSelection::cvnTSSelection(int16_t n) : count(n > 0 ? n : 0)
{
    if (count > 0) {
        flags = NewArray<uint8_t>(count);
        std::memset(flags.get(), 0, static_cast<size_t>(count));
    }
}

cvnTSSelection& cvnTSSelection::operator=(const cvnTSSelection& other)
{
    if (this == &other)
        return *this;
    count = other.count > 0 ? other.count : 0;
    flags = count > 0 ? NewArray<uint8_t>(count) : nullptr;
    if (count > 0)
        std::memcpy(flags.get(), other.flags.get(), static_cast<size_t>(count));
    return *this;
}

uint64_t cvnTSTourCost(const cvnTSCostMatrix& problem, const cvnTSTour& tour)
{
    uint64_t sum = 0;
    for (int i = 0; i + 1 < tour.count; ++i)
        sum += problem.Cost(tour.nodes[i], tour.nodes[i + 1]);
    return sum;
}

// --- Solver base -----------------------------------------------------------------------

int cvnBCTravelingSalesmanSolver::SetProblem(const cvnTSCostMatrix& problem, int16_t start, int16_t end)
{
    const int16_t n = problem.count;
    if (n <= 0)
        return kTSEmptyProblem;
    if (start < 0 || start >= n || ((end < 0 || end >= n) && end != -1))
        return kTSBadNode;
    m_problem = problem;
    m_start = start;
    m_end = end;
    m_solved = false;
    OnEndChanged();
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::CheckNode(int16_t node, bool allowOpenEnd) const
{
    if (m_problem.count <= 0)
        return kTSEmptyProblem;
    if ((node < 0 || node >= m_problem.count) && !(allowOpenEnd && node == -1))
        return kTSBadNode;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::SetStart(int16_t start)
{
    if (const int rc = CheckNode(start, false); rc != kTSOk)
        return rc;
    m_start = start;
    m_solved = false;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::SetEnd(int16_t end)
{
    if (const int rc = CheckNode(end, true); rc != kTSOk)
        return rc;
    m_end = end;
    m_solved = false;
    OnEndChanged();
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::SetSelection(const cvnTSSelection& selection)
{
    if (m_problem.count <= 0 || selection.count != m_problem.count)
        return kTSEmptyProblem;
    std::memcpy(m_problem.selected.get(), selection.flags.get(), static_cast<size_t>(m_problem.count));
    m_solved = false;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::SetSelected(int16_t node, uint8_t flag)
{
    if (const int rc = CheckNode(node, false); rc != kTSOk)
        return rc;
    m_problem.selected[node] = flag;
    m_solved = false;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::Deselect(int16_t node)
{
    return SetSelected(node, 0);
}

int cvnBCTravelingSalesmanSolver::Select(int16_t node)
{
    return SetSelected(node, 1);
}

int cvnBCTravelingSalesmanSolver::GetProblem(cvnTSCostMatrix& out) const
{
    out = m_problem;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::GetProblemPointer(const cvnTSCostMatrix*& out) const
{
    out = &m_problem;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::GetProblemPointer2(const cvnTSCostMatrix*& out) const
{
    out = &m_problem;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::GetStart(int16_t& out) const
{
    out = m_start;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::GetEnd(int16_t& out) const
{
    out = m_end;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::GetNodeCount(int16_t& out) const
{
    out = m_problem.count;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::GetSelection(cvnTSSelection& out) const
{
    out = cvnTSSelection(m_problem.count);
    if (m_problem.count > 0)
        std::memcpy(out.flags.get(), m_problem.selected.get(), static_cast<size_t>(m_problem.count));
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::GetResult(cvnTSTour& out)
{
    const cvnTSTour* tour = nullptr;
    const int code = Solve(tour);
    if (code != kTSOk)
        return code;
    out = *tour;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::Solve(const cvnTSTour*& out)
{
    return SolveWith(out, kTSFailed);
}

int cvnBCTravelingSalesmanSolver::SolveWith(const cvnTSTour*& out, int unselectedCode)
{
    bool done = false;
    int selectedCount = 0;
    const int code = SolveCommon(out, unselectedCode, done, selectedCount);
    if (code != kTSOk || done)
        return code;
    const int large = SolveLarge(selectedCount);
    if (large != kTSOk)
        return large;
    m_solved = true;
    out = &m_tour;
    return kTSOk;
}

int cvnBCTravelingSalesmanSolver::SolveCommon(const cvnTSTour*& out, int unselectedCode, bool& done,
                                              int& selectedCount)
{
    out = nullptr;
    done = false;
    const int16_t n = m_problem.count;
    if (n <= 0)
        return kTSEmptyProblem;
    if (m_solved) {
        out = &m_tour;
        done = true;
        return kTSOk;
    }
    if (!m_problem.selected[m_start] || (m_end != -1 && !m_problem.selected[m_end]))
        return unselectedCode;
    int k = 0;
    for (int i = 0; i < n; ++i)
        k += m_problem.selected[i] ? 1 : 0;
    selectedCount = k;
    if (k == 0)
        return kTSFailed;
    if (k > 2)
        return kTSOk;
    if (k == 1) {
        m_tour.Resize(1);
        m_tour.nodes[0] = m_start;
    } else {
        int16_t x = -1;
        for (int16_t i = 0; i < n && x < 0; ++i) {
            if (m_problem.selected[i] && i != m_start)
                x = i;
        }
        const bool closed = m_start == m_end;
        m_tour.Resize(closed ? 3 : 2);
        m_tour.nodes[0] = m_start;
        m_tour.nodes[1] = x;
        if (closed)
            m_tour.nodes[2] = m_start;
    }
    m_solved = true;
    out = &m_tour;
    done = true;
    return kTSOk;
}

// --- Brute force -----------------------------------------------------------------------

cvnCTSBruteForce::cvnCTSBruteForce(const cvnTSCostMatrix& problem, int16_t start, int16_t end)
{
    cvnBCTravelingSalesmanSolver::SetProblem(problem, start, end);
}

int cvnCTSBruteForce::Solve(const cvnTSTour*& out)
{
    return SolveWith(out, kTSEmptyProblem);
}

int cvnCTSBruteForce::SolveLarge(int k)
{
    const bool closed = m_start == m_end;
    const bool fixedEnd = !closed && m_end != -1;
    const int16_t size = static_cast<int16_t>(closed ? k + 1 : k);
    cvnTSTour order(size);
    int pos = 0;
    order.nodes[pos++] = m_start;
    for (int16_t i = 0; i < m_problem.count; ++i) {
        if (m_problem.selected[i] && i != m_start && !(fixedEnd && i == m_end))
            order.nodes[pos++] = i;
    }
    if (closed)
        order.nodes[pos++] = m_start;
    else if (fixedEnd)
        order.nodes[pos++] = m_end;
    if (pos != size)
        return kTSFailed;

    // The inner entries are permuted; the fixed first and last entries stay.
    int16_t* first = order.nodes.get() + 1;
    int16_t* last = order.nodes.get() + (closed || fixedEnd ? size - 1 : size);
    m_tour = order;
    uint64_t best = cvnTSTourCost(m_problem, order);
    while (std::next_permutation(first, last)) {
        const uint64_t cost = cvnTSTourCost(m_problem, order);
        if (cost < best) {
            best = cost;
            m_tour = order;
        }
    }
    return kTSOk;
}

// --- Farthest insertion ----------------------------------------------------------------

cvnCTSInsertionAnd2Opt::cvnCTSInsertionAnd2Opt(const cvnTSCostMatrix& problem, int16_t start, int16_t end)
{
    cvnBCTravelingSalesmanSolver::SetProblem(problem, start, end);
    m_openEnd = m_end == -1;
}

int cvnCTSInsertionAnd2Opt::Solve(const cvnTSTour*& out) { return cvnBCTravelingSalesmanSolver::Solve(out); }

int cvnCTSInsertionAnd2Opt::SolveLarge(int k)
{
    if (!m_openEnd)
        return SolveClosedOrFixed(k);
    // An open end is solved as a closed tour whose closing leg costs the same from every node;
    // the matrix is given back as it was afterwards.
    const int16_t n = m_problem.count;
    m_savedReturnCosts.reset(new (std::nothrow) uint32_t[n > 1 ? n - 1 : 1]);
    if (!m_savedReturnCosts)
        return kTSOutOfMemory;
    uint32_t maximum = 0;
    for (int i = 0, saved = 0; i < n; ++i) {
        if (i == m_start)
            continue;
        m_savedReturnCosts[saved++] = m_problem.Cost(i, m_start);
        maximum = std::max(maximum, m_problem.Cost(i, m_start));
    }
    for (int i = 0; i < n; ++i) {
        if (i != m_start)
            m_problem.Cost(i, m_start) = maximum;
    }
    m_end = m_start;
    const int code = SolveClosedOrFixed(k);
    for (int i = 0, saved = 0; i < n; ++i) {
        if (i != m_start)
            m_problem.Cost(i, m_start) = m_savedReturnCosts[saved++];
    }
    m_savedReturnCosts.reset();
    m_end = -1;
    if (code == kTSOk && m_tour.count > 0)
        --m_tour.count;  // the closing return to the start
    return code;
}

int cvnCTSInsertionAnd2Opt::SolveClosedOrFixed(int k)
{
    const int16_t n = m_problem.count;
    const bool closed = m_start == m_end;
    m_remaining.Resize(static_cast<int16_t>(k));
    int listed = 0;
    for (int16_t i = 0; i < n; ++i) {
        if (!m_problem.selected[i])
            continue;
        if (listed >= k)
            return kTSFailed;
        m_remaining.nodes[listed++] = (i == m_start || i == m_end) ? int16_t(-1) : i;
    }
    if (listed != k)
        return kTSFailed;
    const auto cost = [this](int a, int b) -> uint64_t { return m_problem.Cost(a, b); };

    const int16_t size = static_cast<int16_t>(closed ? k + 1 : k);
    m_tour.Resize(size);
    int length = 0;
    if (closed) {
        int bestA = -1, bestB = -1;
        uint64_t bestValue = 0;
        bool forward = true;
        for (int i = 0; i < k; ++i) {
            const int a = m_remaining.nodes[i];
            if (a < 0)
                continue;
            for (int j = i + 1; j < k; ++j) {
                const int b = m_remaining.nodes[j];
                if (b < 0)
                    continue;
                const uint64_t c1 = cost(m_start, a) + cost(a, b) + cost(b, m_start);
                const uint64_t c2 = cost(m_start, b) + cost(b, a) + cost(a, m_start);
                const uint64_t value = std::min(c1, c2);
                if (bestA < 0 || value > bestValue) {
                    bestA = i;
                    bestB = j;
                    bestValue = value;
                    forward = c1 <= c2;
                }
            }
        }
        if (bestA < 0)
            return kTSFailed;
        const int16_t a = m_remaining.nodes[bestA];
        const int16_t b = m_remaining.nodes[bestB];
        m_tour.nodes[0] = m_start;
        m_tour.nodes[1] = forward ? a : b;
        m_tour.nodes[2] = forward ? b : a;
        m_tour.nodes[3] = m_start;
        length = 4;
        m_remaining.nodes[bestA] = -1;
        m_remaining.nodes[bestB] = -1;
    } else {
        int best = -1;
        uint64_t bestValue = 0;
        for (int i = 0; i < k; ++i) {
            const int x = m_remaining.nodes[i];
            if (x < 0)
                continue;
            const uint64_t value = cost(m_start, x) + cost(x, m_end);
            if (best < 0 || value >= bestValue) {  // the later node wins ties
                best = i;
                bestValue = value;
            }
        }
        if (best < 0)
            return kTSFailed;
        m_tour.nodes[0] = m_start;
        m_tour.nodes[1] = m_remaining.nodes[best];
        m_tour.nodes[2] = m_end;
        length = 3;
        m_remaining.nodes[best] = -1;
    }

    int16_t* t = m_tour.nodes.get();
    std::unique_ptr<int16_t[]> reversed(new (std::nothrow) int16_t[size]);
    if (!reversed)
        return kTSOutOfMemory;
    const auto tourCost = [&](const int16_t* nodes) {
        uint64_t sum = 0;
        for (int i = 0; i + 1 < length; ++i)
            sum += cost(nodes[i], nodes[i + 1]);
        return sum;
    };
    // Cheapest insertion of e into nodes: the resulting tour cost and its position.
    const auto cheapest = [&](const int16_t* nodes, int e, uint64_t base, int& position) {
        uint64_t best = 0;
        position = -1;
        for (int p = 1; p <= length - 1; ++p) {
            const uint64_t value = base + cost(nodes[p - 1], e) + cost(e, nodes[p]) - cost(nodes[p - 1], nodes[p]);
            if (position < 0 || value < best) {
                best = value;
                position = p;
            }
        }
        return best;
    };
    while (length < size) {
        std::reverse_copy(t, t + length, reversed.get());
        const uint64_t forwardCost = tourCost(t);
        const uint64_t reversedCost = closed ? tourCost(reversed.get()) : 0;
        int chosen = -1, chosenPosition = -1;
        bool chosenReversed = false;
        uint64_t chosenValue = 0;
        for (int i = 0; i < k; ++i) {
            const int e = m_remaining.nodes[i];
            if (e < 0)
                continue;
            int position = -1;
            uint64_t value = cheapest(t, e, forwardCost, position);
            bool useReversed = false;
            if (closed) {
                int reversedPosition = -1;
                const uint64_t reversedValue = cheapest(reversed.get(), e, reversedCost, reversedPosition);
                if (reversedValue < value) {
                    value = reversedValue;
                    position = reversedPosition;
                    useReversed = true;
                }
            }
            if (chosen < 0 || value > chosenValue) {
                chosen = i;
                chosenValue = value;
                chosenPosition = position;
                chosenReversed = useReversed;
            }
        }
        if (chosen < 0 || chosenPosition < 1)
            return kTSFailed;
        if (chosenReversed)
            std::copy(reversed.get(), reversed.get() + length, t);
        std::copy_backward(t + chosenPosition, t + length, t + length + 1);
        t[chosenPosition] = m_remaining.nodes[chosen];
        m_remaining.nodes[chosen] = -1;
        ++length;
    }
    return kTSOk;
}

// --- Selector --------------------------------------------------------------------------

int cvnTSSolverSelector::SetProblem(const cvnTSCostMatrix& problem, int16_t start, int16_t end)
{
    const bool insertion = problem.count > m_threshold;
    if (m_solver && m_insertion == insertion)
        return m_solver->SetProblem(problem, start, end);
    m_solver.reset();
    if (insertion)
        m_solver.reset(new (std::nothrow) cvnCTSInsertionAnd2Opt(problem, start, end));
    else
        m_solver.reset(new (std::nothrow) cvnCTSBruteForce(problem, start, end));
    m_insertion = insertion;
    return kTSOk;
}

int cvnTSSolverSelector::GetResult(cvnTSTour& out)
{
    if (!m_solver)
        return kTSNoSolver;
    return m_solver->GetResult(out);
}
