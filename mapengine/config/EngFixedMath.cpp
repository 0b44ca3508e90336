#include "EngFixedMath.h"

#include <bit>
#include <mutex>
#include <new>

namespace {

int32_t Cut(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// floor(262144 / (8 + i)): 1 / (1.i) for the three bits after the leading one.
constexpr int32_t kSeeds[8] = {32768, 29127, 26214, 23831, 21845, 20164, 18724, 17476};

// A 16.16 value's range where its own reciprocal is used: below 256.0 in magnitude.
bool SmallDivisor(int32_t b)
{
    return static_cast<uint32_t>(b) < 0x1000000u || static_cast<uint32_t>(b) > 0xFEFFFFFFu;
}

// 14.18 product.
int64_t BMul(int64_t a, int64_t b)
{
    return (a * b) >> 18;
}

int64_t Cube(int64_t t)
{
    return t > 0 ? BMul(BMul(t, t), t) : 0;
}

}  // namespace

int32_t EngFixMul(int32_t a, int32_t b)
{
    return Cut((static_cast<int64_t>(a) * b) >> 16);
}

int32_t EngFixReciprocal(int32_t a)
{
    if (a == 0) {
        return 0x7FFFFFFF;
    }
    const uint32_t m = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
    const int e = std::countl_zero(m);
    const int top = 31 - e;   // bit of the leading one
    const uint32_t bits = top >= 3 ? (m >> (top - 3)) & 7u : (m << (3 - top)) & 7u;
    int64_t f = static_cast<int64_t>(kSeeds[bits]) * 4;
    f = e > 16 ? f << (e - 16) : f >> (16 - e);
    const int64_t mm = m;
    const int32_t g = Cut((f * (0x20000 - static_cast<int64_t>(Cut((f * mm) >> 16)))) >> 16);
    const int32_t h = Cut((static_cast<int64_t>(g) * (0x20000 - static_cast<int64_t>(Cut((mm * g) >> 16)))) >> 16);
    return a < 0 ? Cut(-static_cast<int64_t>(h)) : h;
}

int32_t EngFixDiv(int32_t a, int32_t b)
{
    if (SmallDivisor(b)) {
        return EngFixMul(EngFixReciprocal(b), a);
    }
    return Cut((static_cast<int64_t>(a >> 8) * EngFixReciprocal(b >> 8)) >> 16);
}

int32_t EngFixSqrt(int32_t a)
{
    int32_t r = Cut((static_cast<int64_t>(a) + kFixOne) >> 1);
    for (int i = 0; i < 6; ++i) {
        r = Cut((static_cast<int64_t>(r) + EngFixDiv(a, r)) >> 1);
    }
    return r;
}

void EngFixNormalize3(int32_t v[3])
{
    const int32_t d = EngFixSqrt(Cut(static_cast<int64_t>(EngFixMul(v[0], v[0])) + EngFixMul(v[1], v[1]) +
                                     EngFixMul(v[2], v[2])));
    for (int i = 0; i < 3; ++i) {
        v[i] = EngFixDiv(v[i], d);
    }
}

int32_t EngBSplineWeight(int32_t x)
{
    const int64_t one = kBSplineOne;
    const int64_t sum = Cube(x + 2 * one) - 4 * Cube(x + one) + 6 * Cube(x) - 4 * Cube(x - one);
    return Cut(sum / 6);
}

int32_t EngBSplineWeightAt(int32_t i)
{
    return EngBSplineWeight(Cut(static_cast<int64_t>(i) * 64));
}

namespace {

struct BSplineTable {
    int32_t* weights = nullptr;
    ~BSplineTable() { delete[] weights; }
};

BSplineTable g_bspline;
std::mutex g_bsplineLock;

}  // namespace

const int32_t* EngGetBSplineTable()
{
    std::lock_guard<std::mutex> hold(g_bsplineLock);
    if (g_bspline.weights == nullptr) {
        int32_t* weights = new (std::nothrow) int32_t[kBSplineEntries];
        if (weights == nullptr) {
            return nullptr;
        }
        for (int32_t i = 0; i < kBSplineEntries; ++i) {
            weights[i] = EngBSplineWeight((i - kBSplineCentre) * 64);
        }
        g_bspline.weights = weights;
    }
    return g_bspline.weights;
}
