// Result lists: counting, indexing, removing, and deleting what a list owns as the type it was
// made as.
#include <gtest/gtest.h>

#include <cstdint>

#include "cvnBCPlace.h"
#include "cvnCGenericOutput.h"

namespace {

// Counts its destructions; larger than the base, so that deleting an array of them through
// a base pointer would walk the elements wrongly.
class CountedPlace : public cvnBCPlace {
public:
    static int destroyed;
    CountedPlace() : cvnBCPlace(16) {}
    ~CountedPlace() override { ++destroyed; }
    double payload[4] = {};
};
int CountedPlace::destroyed = 0;

class PlaceListTest : public testing::Test {
protected:
    void SetUp() override { CountedPlace::destroyed = 0; }
};

TEST_F(PlaceListTest, IndexesStayInsideTheList)
{
    CountedPlace a;
    CountedPlace b;
    CountedPlace c;
    cvnCPlaceOutput<cvnBCPlace> list(false, false);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.RemoveLast();   // empty: nothing happens
    list.RemoveAt(0);
    EXPECT_EQ(list.GetCount(), 0);

    ASSERT_TRUE(list.Add(&a));
    ASSERT_TRUE(list.Add(&b));
    ASSERT_TRUE(list.Add(&c));
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetAt(0), &a);
    EXPECT_EQ(list.GetItem(2), &c);
    EXPECT_EQ(list.GetAt(3), nullptr);   // the count itself
    EXPECT_EQ(list.GetItem(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);

    list.RemoveAt(0);   // the later ones move down
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), &b);
    EXPECT_EQ(list.GetAt(1), &c);
    list.RemoveAt(2);
    list.RemoveAt(-1);
    EXPECT_EQ(list.GetCount(), 2);
    list.RemoveLast();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0), &b);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(CountedPlace::destroyed, 0);
}

TEST_F(PlaceListTest, AListThatDoesNotOwnOnlyForgets)
{
    CountedPlace items[2];
    {
        cvnCPlaceOutput<cvnBCPlace> list(false, false);
        list.Add(&items[0]);
        list.Add(&items[1]);
        list.DeleteAll();
        EXPECT_EQ(list.GetCount(), 0);
        list.Add(&items[0]);
    }
    EXPECT_EQ(CountedPlace::destroyed, 0);
}

TEST_F(PlaceListTest, AnOwningListDeletesItsItemsOnce)
{
    {
        cvnCPlaceOutput<cvnBCPlace> list(false, true);
        EXPECT_TRUE(list.OwnsItems());
        EXPECT_FALSE(list.ItemsAreArrays());
        list.Add(new CountedPlace);
        list.Add(static_cast<cvnBCPlace*>(nullptr));   // skipped
        list.Add(static_cast<cvnBCPlace*>(new CountedPlace));
        list.DeleteAll();
        EXPECT_EQ(CountedPlace::destroyed, 2);
        EXPECT_TRUE(list.IsEmpty());
        list.Add(new CountedPlace);
        // Removed items are no longer the list's.
        auto* kept = new CountedPlace;
        list.Add(kept);
        list.RemoveLast();
        delete kept;
        EXPECT_EQ(CountedPlace::destroyed, 3);
    }
    // The list's end deletes what it still holds.
    EXPECT_EQ(CountedPlace::destroyed, 4);
}

TEST_F(PlaceListTest, ArrayItemsAreDeletedAsTheArraysTheyWereMadeAs)
{
    {
        cvnCPlaceOutput<cvnBCPlace> list(true, true);
        list.Add(new CountedPlace[3]);
        list.Add(new CountedPlace[1]);
        EXPECT_EQ(list.GetAt(0)->GetKind(), 16);
    }
    EXPECT_EQ(CountedPlace::destroyed, 4);

    // Numbers: new[] paired with delete[] (the sanitizer checks the pairing).
    cvnCPlaceOutput<uint16_t> numbers(true, true);
    auto* values = new uint16_t[5]{1, 2, 3, 4, 5};
    numbers.Add(values);
    EXPECT_EQ(numbers.GetAt(0)[4], 5);
    numbers.DeleteAll();
    EXPECT_TRUE(numbers.IsEmpty());

    cvnCPlaceOutput<uint16_t> single(false, true);
    single.Add(new uint16_t(7));
    EXPECT_EQ(*single.GetItem(0), 7);
}

TEST_F(PlaceListTest, ABaseListPointerEndsTheWholeList)
{
    cvnCGenericOutput* list = new cvnCPlaceOutput<cvnBCPlace>(false, true);
    static_cast<cvnCPlaceOutput<cvnBCPlace>*>(list)->Add(new CountedPlace);
    delete list;
    EXPECT_EQ(CountedPlace::destroyed, 1);
}

}   // namespace
