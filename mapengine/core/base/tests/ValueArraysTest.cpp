// The engine's 16-bit and 32-bit value arrays and the shared type sets.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CTypeSetHolder.h"
#include "CTypeSetVector.h"
#include "CUIntArray.h"
#include "CUShortArray.h"
#include "CUShortSortedArray.h"

namespace {

std::vector<uint16_t> Values(const CUShortArray& a)
{
    return std::vector<uint16_t>(a.Data(), a.Data() + a.Length());
}

void Fill(CUShortArray& a, const std::vector<uint16_t>& values)
{
    for (uint16_t v : values) {
        ASSERT_EQ(a.Append(v), 1);
    }
}

TEST(CUShortArrayTest, InsertAtMovesUpOrPadsWithZeros)
{
    struct Case {
        std::vector<uint16_t> before;
        uint16_t value;
        uint32_t index;
        std::vector<uint16_t> after;
    };
    const Case cases[] = {
        {{1, 2, 3}, 9, 5, {1, 2, 3, 0, 0, 9}},
        {{1, 2, 3}, 9, 1, {1, 9, 2, 3}},
        {{1, 2, 3}, 9, 0, {9, 1, 2, 3}},
        {{1, 2, 3}, 9, 3, {1, 2, 3, 9}},
        {{}, 7, 0, {7}},
        {{}, 7, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CUShortArray a;
        Fill(a, c.before);
        EXPECT_EQ(a.InsertAt(c.value, c.index), 1);
        EXPECT_EQ(Values(a), c.after);
        EXPECT_GE(a.Capacity(), a.Length());
    }

    CUShortArray a;
    EXPECT_EQ(a.InsertAt(1, UINT32_MAX), 0);
    EXPECT_EQ(a.Length(), 0u);
}

TEST(CUShortArrayTest, GrowsByItsStepAndCopies)
{
    struct Case {
        uint32_t step;
        uint32_t appended;
        uint32_t capacity;
    };
    const Case cases[] = {{10, 1, 10}, {10, 11, 20}, {3, 7, 9}, {0, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step * 100 + c.appended);
        CUShortArray a(c.step);
        for (uint32_t i = 0; i < c.appended; ++i) {
            ASSERT_EQ(a.Append(static_cast<uint16_t>(i * 3)), 1);
        }
        EXPECT_EQ(a.Capacity(), c.capacity);
        EXPECT_EQ(a.Length(), c.appended);
        for (uint32_t i = 0; i < c.appended; ++i) {
            EXPECT_EQ(a[i], i * 3);
        }
    }

    CUShortArray a(4);
    Fill(a, {5, 6, 7});
    EXPECT_EQ(a.Reserve(2), 1);
    EXPECT_EQ(a.Capacity(), 4u);
    const CUShortArray copy(a);
    EXPECT_EQ(copy.GrowthStep(), 4u);
    EXPECT_EQ(copy.Capacity(), 3u);
    EXPECT_EQ(Values(copy), Values(a));
    EXPECT_NE(copy.Data(), a.Data());
}

TEST(CUShortArrayTest, AssignCopiesValuesAndStepAndMoveEmptiesTheSource)
{
    CUShortArray source(4);
    Fill(source, {5, 6, 7});
    CUShortArray target(10);
    Fill(target, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(target.Assign(source), 1);
    EXPECT_EQ(Values(target), Values(source));
    EXPECT_EQ(target.GrowthStep(), 4u);
    EXPECT_NE(target.Data(), source.Data());
    // Assigning an array to itself keeps it.
    EXPECT_EQ(target.Assign(target), 1);
    EXPECT_EQ(Values(target), (std::vector<uint16_t>{5, 6, 7}));

    CUShortArray moved(std::move(source));
    EXPECT_EQ(Values(moved), (std::vector<uint16_t>{5, 6, 7}));
    EXPECT_EQ(source.Length(), 0u);
    EXPECT_EQ(source.Capacity(), 0u);
    EXPECT_EQ(source.Append(9), 1);
}

TEST(CUShortSortedArrayTest, FindInsertPosIsTheLowerBound)
{
    struct Case {
        std::vector<uint16_t> values;
        uint16_t probe;
        uint32_t pos;
    };
    const Case cases[] = {
        {{1, 3, 5, 7}, 5, 2}, {{1, 3, 5, 7}, 8, 4}, {{1, 3, 5, 7}, 0, 0}, {{1, 3, 5, 7}, 1, 0},
        {{1, 3, 5, 7}, 6, 3}, {{1, 3, 5, 7}, 7, 3}, {{}, 5, 0},           {{4}, 4, 0},
        {{4}, 9, 1},          {{2, 4}, 3, 1},       {{0, 65535}, 65535, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        CUShortSortedArray a;
        Fill(a, c.values);
        EXPECT_EQ(a.FindInsertPos(c.probe), c.pos);
    }
}

TEST(CUIntArrayTest, ResizeFillsGrowthAndKeepsCapacityWhenShrinking)
{
    CUIntArray a;
    ASSERT_EQ(a.Resize(4, 0xAB), 1);
    EXPECT_EQ(a.Length(), 4u);
    EXPECT_EQ(a[3], 0xABu);
    a[1] = 5;
    ASSERT_EQ(a.Resize(2, 0), 1);
    EXPECT_EQ(a.Length(), 2u);
    EXPECT_EQ(a.Capacity(), 4u);
    EXPECT_EQ(a[1], 5u);
    ASSERT_EQ(a.Resize(6, 7), 1);
    EXPECT_EQ(a[1], 5u);
    EXPECT_EQ(a[2], 7u);
    EXPECT_EQ(a[5], 7u);
    EXPECT_EQ(a.Reserve(3), 1);
    EXPECT_EQ(a.Capacity(), 6u);
}

// Layers share holders; releasing the vector frees every set exactly once.
TEST(CTypeSetTest, SharedHoldersAreFreedOnceWithTheVector)
{
    CUShortSortedArray types;
    Fill(types, {2, 8, 9});
    CTypeSetHolder* shared = CTypeSetHolder::Create(types);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Values(shared->Set()), Values(types));
    EXPECT_EQ(shared->Set().FindInsertPos(8), 1u);

    CTypeSetVector* layers = CTypeSetVector::Create(3);
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->Count(), 3u);
    EXPECT_EQ((*layers)[2], nullptr);
    (*layers)[0] = shared;
    shared->AddRef();
    (*layers)[2] = shared;
    EXPECT_EQ(shared->RefCount(), 2);
    (*layers)[1] = CTypeSetHolder::Create(CUShortArray());
    ASSERT_NE((*layers)[1], nullptr);
    EXPECT_EQ((*layers)[1]->Set().Length(), 0u);

    CTypeSetVector::Release(layers);
    CTypeSetVector::Release(nullptr);
    CTypeSetHolder::Release(nullptr);
}

}  // namespace
