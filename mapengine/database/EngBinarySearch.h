// The engine's generic binary search over a sorted table, and exact double comparison.
#pragma once

#include <cstddef>

// compare(key, element): negative when the key sorts before the element, 0 when they match,
// positive when after. The key is always passed first.
using EngCompareFn = int (*)(const void* key, const void* element);

// An element of the ascending table for which compare answers 0, or null. Among equal
// elements any one may be found. A table of one element is compared once; an empty one
// (or a null table) is not compared at all.
void* EngBinarySearch(const void* key, const void* base, size_t count, size_t elementSize, EngCompareFn compare);

// 1 when the two doubles are equal. Scales are compared exactly, never within a tolerance.
int EngDoubleEqual(double a, double b);
