// The guided tour over containers written for the test: "gtr.ini" in both file forms with
// "_mmedia_.dat", missing parts, defaults, and closing at engine shutdown.
#include "CGuidedTour.h"

#include "CMapEngine.h"
#include "CMediaList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBinaryIniWriter.h"
#include "CContainerImageWriter.h"
#include "CEngineStartupDouble.h"
#include "CIniTextWriter.h"
#include "CMediaFileWriter.h"

using cvnMapTesting::CBinaryIniWriter;
using cvnMapTesting::CContainerImageWriter;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CMediaFileWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::IniContent;

namespace {

class GuidedTour : public cvnMapTesting::EngineStartupTest {
protected:
    void SetUp() override
    {
        EngineStartupTest::SetUp();
        CreateOver(TwoMaps());
    }
    void TearDown() override
    {
        EngineStartupTest::TearDown();
        // The engine's shutdown closed the tour: none is left without an engine.
        EXPECT_EQ(CGuidedTour::Get(), nullptr);
    }

    // A container with the tour description (text or ".dat" form) and, unless left out, the
    // media file; its device path.
    std::string WriteTour(const IniContent& tour, bool binary, bool withMedia = true)
    {
        ContainerImage image;
        if (binary) {
            image.files.push_back({"gtr.dat", CBinaryIniWriter::Build(tour)});
        } else {
            image.files.push_back({"gtr.ini", CIniTextWriter::Build(tour)});
        }
        if (withMedia) {
            std::vector<uint32_t> offsets;
            image.files.push_back(
                {"_mmedia_.dat", CMediaFileWriter::BuildSimple({{5, {{"pic", "view", "bytes"}}}}, &offsets)});
            mediaOffset_ = offsets[0];
        }
        const std::string name = "SDMMC/tours/t" + std::to_string(next_++) + ".img";
        EXPECT_TRUE(CContainerImageWriter::Write(image, Host(name)));
        std::string path = "\\" + name;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    static IniContent ThreePlaces()
    {
        return {{{"COMMON", {{"Author", "A. Guide"}, {"MediaDescr", "4"}, {"MediaStart", "5"}, {"Qty", "3"}}},
                 {"ELEM_1",
                  {{"GeoPosition", "12.5 47.25"},
                   {"Name", "Castle"},
                   {"M_Before", "1"},
                   {"M_After", "2"},
                   {"Icon", "3"},
                   {"M_Array", "9"},
                   {"EntryType", "Via"}}},
                 {"ELEM_2", {{"GeoPosition", "8.75"}, {"EntryType", "via"}}}}};
    }

    uint32_t mediaOffset_ = 0;
    int next_ = 0;
};

class GuidedTourForms : public GuidedTour, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(TextAndDat, GuidedTourForms, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dat" : "Text"; });

TEST_P(GuidedTourForms, LoadReadsThePlacesAndOpensTheMedia)
{
    CGuidedTour* tour = CGuidedTour::Get();
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(CGuidedTour::Get(), tour);
    ASSERT_EQ(tour->Load(WriteTour(ThreePlaces(), GetParam()).c_str()), 1);
    EXPECT_EQ(tour->IsLoaded(), 1);
    EXPECT_STREQ(tour->Author().c_str(), "A. Guide");
    EXPECT_EQ(tour->MediaDescription(), 4);
    EXPECT_EQ(tour->MediaStart(), 5);
    EXPECT_EQ(tour->MediaEnd(), -1);
    ASSERT_EQ(tour->PlaceCount(), 3u);

    const CTourPlace* castle = tour->Place(0);
    EXPECT_EQ(castle->valid, 1);
    EXPECT_EQ(castle->via, 1);
    EXPECT_DOUBLE_EQ(castle->first, 12.5);
    EXPECT_DOUBLE_EQ(castle->second, 47.25);
    EXPECT_STREQ(castle->name.c_str(), "Castle");
    EXPECT_EQ(castle->mediaBefore, 1);
    EXPECT_EQ(castle->mediaAfter, 2);
    EXPECT_EQ(castle->icon, 3);
    EXPECT_EQ(castle->mediaArray, 9);
    // "via" in lower case is a destination; one number is the first, the second is 0.
    const CTourPlace* second = tour->Place(1);
    EXPECT_EQ(second->via, 0);
    EXPECT_DOUBLE_EQ(second->first, 8.75);
    EXPECT_DOUBLE_EQ(second->second, 0.0);
    // A section that is missing: every default.
    const CTourPlace* third = tour->Place(2);
    EXPECT_EQ(third->via, 0);
    EXPECT_EQ(third->icon, -1);
    EXPECT_EQ(third->mediaArray, -1);
    EXPECT_STREQ(third->name.c_str(), "");
    EXPECT_EQ(tour->Place(3), nullptr);

    EXPECT_EQ(tour->GetMedia(-1), nullptr);
    const std::unique_ptr<CMediaList> media = tour->GetMedia(static_cast<int32_t>(mediaOffset_));
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->GetListValue(), 5u);
    ASSERT_EQ(media->GetCount(), 1u);
    EXPECT_STREQ(media->GetName(0), "pic");
}

TEST_F(GuidedTour, AnEmptyTourStillOpensItsMedia)
{
    CGuidedTour* tour = CGuidedTour::Get();
    ASSERT_NE(tour, nullptr);
    ASSERT_EQ(tour->Load(WriteTour({{{"COMMON", {{"Qty", "0"}}}}}, false).c_str()), 1);
    EXPECT_EQ(tour->IsLoaded(), 1);
    EXPECT_EQ(tour->PlaceCount(), 0u);
    EXPECT_TRUE(tour->HasMediaFile());
    EXPECT_STREQ(tour->Author().c_str(), "");
}

TEST_F(GuidedTour, MissingPartsFailKeepingWhatWasRead)
{
    CGuidedTour* tour = CGuidedTour::Get();
    ASSERT_NE(tour, nullptr);
    // No container.
    EXPECT_EQ(tour->Load("\\SDMMC\\tours\\none.img"), 0);
    EXPECT_EQ(tour->Container(), -1);
    EXPECT_EQ(tour->Reset(), -1);

    // No "gtr.ini": the container stays mounted until the reset.
    ContainerImage image;
    image.files.push_back({"other.txt", "x"});
    ASSERT_TRUE(CContainerImageWriter::Write(image, Host("SDMMC/tours/empty.img")));
    EXPECT_EQ(tour->Load("\\SDMMC\\tours\\empty.img"), 0);
    EXPECT_EQ(tour->IsLoaded(), 0);
    EXPECT_GE(tour->Container(), 0);
    EXPECT_EQ(tour->Reset(), 0);
    EXPECT_EQ(tour->Container(), -1);

    // No media file: the places stay.
    ASSERT_EQ(tour->Load(WriteTour(ThreePlaces(), false, false).c_str()), 0);
    EXPECT_EQ(tour->PlaceCount(), 3u);
    EXPECT_FALSE(tour->HasMediaFile());
    EXPECT_EQ(tour->GetMedia(0), nullptr);

    // A second load starts from empty.
    ASSERT_EQ(tour->Load(WriteTour({{{"COMMON", {{"Qty", "1"}}}}}, true).c_str()), 1);
    EXPECT_EQ(tour->PlaceCount(), 1u);
    EXPECT_EQ(tour->MediaDescription(), -1);
}

TEST_F(GuidedTour, ADamagedQuantityIsBounded)
{
    CGuidedTour* tour = CGuidedTour::Get();
    ASSERT_NE(tour, nullptr);
    ASSERT_EQ(tour->Load(WriteTour({{{"COMMON", {{"Qty", "2000000000"}}}}}, false).c_str()), 1);
    EXPECT_EQ(tour->PlaceCount(), static_cast<uint32_t>(CGuidedTour::kMaxPlaces));
    ASSERT_EQ(tour->Load(WriteTour({{{"COMMON", {{"Qty", "-4"}}}}}, false).c_str()), 1);
    EXPECT_EQ(tour->PlaceCount(), 0u);
}

TEST_F(GuidedTour, EngineShutdownClosesTheTourLoadedOrNot)
{
    for (bool load : {true, false}) {
        SCOPED_TRACE(load);
        CGuidedTour* tour = CGuidedTour::Get();
        ASSERT_NE(tour, nullptr);
        if (load) {
            ASSERT_EQ(tour->Load(WriteTour(ThreePlaces(), false).c_str()), 1);
        }
        CMapEngine::Delete(engine_);
        engine_ = nullptr;
        EXPECT_EQ(CGuidedTour::Get(), nullptr);
        // A new engine starts without the old tour.
        CreateOver(TwoMaps());
        CGuidedTour* fresh = CGuidedTour::Get();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->PlaceCount(), 0u);
        EXPECT_EQ(fresh->IsLoaded(), 0);
        EXPECT_EQ(fresh->Container(), -1);
    }
}

} // namespace
