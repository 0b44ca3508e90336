#!/usr/bin/env python3
"""Writes tsp_reference_cases.txt: random cost matrices of 5 to 8 nodes with the exact best
tour of each, found by trying every order of the inner stops (itertools.permutations over the
inner nodes in ascending order, the first order kept on ties).

Each case is one block:
  case <n> <start> <end>          end -1 = open end
  sel <n flags>
  row <n costs>                   n rows
  tour <count> <nodes...>
  cost <tour cost>
Run it from anywhere; it writes next to itself.
"""
import itertools
import os
import random


def tour_cost(costs, tour):
    return sum(costs[a][b] for a, b in zip(tour, tour[1:]))


def best_tour(costs, selected, start, end):
    closed = start == end
    inner = [i for i in range(len(costs)) if selected[i] and i != start and (closed or i != end)]
    best = None
    for order in itertools.permutations(inner):
        tour = [start, *order]
        if closed:
            tour.append(start)
        elif end != -1:
            tour.append(end)
        cost = tour_cost(costs, tour)
        if best is None or cost < best[1]:
            best = (tour, cost)
    return best


def main():
    rng = random.Random(20261231)
    lines = []
    for case in range(30):
        n = 5 + case % 4
        start = rng.randrange(n)
        mode = case % 3  # 0 closed, 1 fixed end, 2 open end
        end = start if mode == 0 else (-1 if mode == 2 else rng.choice([i for i in range(n) if i != start]))
        selected = [1] * n
        if case % 5 == 4:  # one stop left out
            candidates = [i for i in range(n) if i not in (start, end)]
            selected[rng.choice(candidates)] = 0
        # Small costs make equal tours common, so that the tie rule is exercised; a few are
        # near the 32-bit limit, so that the sums need 64 bits.
        top = 4000000000 if case % 7 == 6 else 9
        costs = [[0 if i == j else rng.randint(1, top) for j in range(n)] for i in range(n)]
        tour, cost = best_tour(costs, selected, start, end)
        lines.append(f"case {n} {start} {end}")
        lines.append("sel " + " ".join(map(str, selected)))
        for row in costs:
            lines.append("row " + " ".join(map(str, row)))
        lines.append(f"tour {len(tour)} " + " ".join(map(str, tour)))
        lines.append(f"cost {cost}")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tsp_reference_cases.txt")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
