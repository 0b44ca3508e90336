// Result lists of places: what an owning list deletes and when, what a list that does not own
// its places leaves alone, the category place copy, and the default validity of a place.
#include "PlaceResultLists.h"

#include "FakePlaceEngine.h"
#include "cvnCGenericOutput.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ns_PlaceSearch;

namespace {

// Counts its destructions in a shared counter.
class CountedPlace : public cvnBCPlace {
public:
    explicit CountedPlace(int* deaths) : cvnBCPlace(11), m_deaths(deaths) {}
    ~CountedPlace() override { ++*m_deaths; }

private:
    int* m_deaths;
};

class NotOwningOutput : public cvnCPlaceOutput<cvnBCPlace> {
public:
    NotOwningOutput() : cvnCPlaceOutput<cvnBCPlace>(false, false) {}
};

TEST(PlaceResultListsTest, AnOwningListDeletesEachPlaceOnceAndSkipsNullEntries)
{
    int deaths = 0;
    {
        PlaceOutput output;
        output.DeleteAll();
        EXPECT_EQ(output.GetCount(), 0);

        output.Add(new CountedPlace(&deaths));
        output.Add(static_cast<cvnBCPlace*>(nullptr));
        output.Add(new CountedPlace(&deaths));
        EXPECT_EQ(output.GetCount(), 3);
        EXPECT_EQ(output.GetAt(1), nullptr);
        EXPECT_EQ(output.GetItem(3), nullptr);
        EXPECT_EQ(output.GetItem(-1), nullptr);
        output.DeleteAll();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(output.GetCount(), 0);

        // Destruction deletes what is still held, once.
        output.Add(new CountedPlace(&deaths));
        output.Add(new CountedPlace(&deaths));
    }
    EXPECT_EQ(deaths, 4);
}

TEST(PlaceResultListsTest, PlacesHandedOverOrNotOwnedSurviveTheList)
{
    int deaths = 0;
    auto first = std::make_unique<CountedPlace>(&deaths);
    auto second = std::make_unique<CountedPlace>(&deaths);
    {
        NotOwningOutput borrowed;
        borrowed.Add(first.get());
        borrowed.Add(second.get());
        borrowed.DeleteAll();
        EXPECT_EQ(borrowed.GetCount(), 0);
        borrowed.Add(first.get());
    }
    EXPECT_EQ(deaths, 0);

    // Clear hands the pointers over: the taking list deletes them, the giving one does not.
    PlaceOutput giving;
    giving.Add(first.release());
    giving.Add(second.release());
    {
        PlaceOutput taking;
        for (int i = 0; i < giving.GetCount(); ++i)
            taking.Add(giving.GetAt(i));
        giving.Clear();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 2);
    giving.DeleteAll();
    EXPECT_EQ(deaths, 2);
}

TEST(PlaceResultListsTest, ACategoryPlaceCopyOutlivesTheListThatDeliveredIt)
{
    int record = 42;
    std::unique_ptr<cvnPlaceKind15> copy;
    {
        PlaceOutput delivered;
        auto* category = new cvnPlaceKind15();
        category->SetName(u"Restaurants");
        category->SetEntry(&record);
        category->SetIndex(7);
        delivered.Add(category);
        copy.reset(CopyCategoryPlace(delivered.GetAt(0)));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), category);
        EXPECT_EQ(QString::fromUtf16(category->GetName()), "Restaurants");
    }
    EXPECT_EQ(copy->GetKind(), 15);
    EXPECT_EQ(QString::fromUtf16(copy->GetName()), "Restaurants");
    EXPECT_EQ(copy->GetEntry(), &record);
    EXPECT_EQ(copy->GetIndex(), 7);
    EXPECT_EQ(record, 42);

    // Only a category place is copied as one.
    cvnPlaceKind11 object;
    cvnBCPlace posingAsCategory(15);
    EXPECT_EQ(CopyCategoryPlace(&object), nullptr);
    EXPECT_EQ(CopyCategoryPlace(&posingAsCategory), nullptr);
    EXPECT_EQ(CopyCategoryPlace(nullptr), nullptr);
}

TEST(PlaceResultListsTest, EveryPlaceIsValidUnlessItsClassSaysOtherwise)
{
    const cvnBCPlace base;
    const cvnCFreewayExit exit;
    const cvnPlaceKind15 category;
    const cvnPlaceKind16 point;
    for (const cvnBCPlace* place : {&base, static_cast<const cvnBCPlace*>(&exit),
                                    static_cast<const cvnBCPlace*>(&category), static_cast<const cvnBCPlace*>(&point)})
        EXPECT_TRUE(place->IsValid());
}

TEST(PlaceResultListsTest, TheScriptedEngineMakesPlacesItCanNameAgain)
{
    for (const int kind : {11, 15, 16}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<cvnBCPlace> place(fakeengine::MakeFakePlace({"Elm", 2.5f, kind}));
        EXPECT_EQ(place->GetKind(), kind);
        EXPECT_EQ(fakeengine::FakePlaceName(place.get()), "Elm");
        EXPECT_FLOAT_EQ(fakeengine::FakePlaceDistance(place.get()), kind == 15 ? -1.0f : 2.5f);
    }
}

}  // namespace
