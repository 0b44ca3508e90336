#include "EngBinarySearch.h"

void* EngBinarySearch(const void* key, const void* base, size_t count, size_t elementSize, EngCompareFn compare)
{
    if (base == nullptr || compare == nullptr) {
        return nullptr;
    }
    auto* const table = static_cast<const unsigned char*>(base);
    // The n elements from low on are still open; the probe splits them so that the lower
    // part is never the larger one.
    size_t low = 0;
    size_t n = count;
    while (n >= 2) {
        const size_t half = n / 2;
        const size_t below = (n & 1) != 0 ? half : half - 1;
        const size_t probe = low + below;
        const unsigned char* element = table + probe * elementSize;
        const int order = compare(key, element);
        if (order == 0) {
            return const_cast<unsigned char*>(element);
        }
        if (order < 0) {
            n = below;
        } else {
            low = probe + 1;
            n = half;
        }
    }
    if (n == 1) {
        const unsigned char* element = table + low * elementSize;
        if (compare(key, element) == 0) {
            return const_cast<unsigned char*>(element);
        }
    }
    return nullptr;
}

int EngDoubleEqual(double a, double b)
{
    return a == b ? 1 : 0;
}
