// The media of a POI: the names of a MEDIA attribute's entries attached by the detail fetch,
// and the data of one entry or of all loaded by an attribute-data request, a TXT entry capped
// by the name length option. The entries are a written media file the map's image row loads.
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CMediaFileWriter.h"
#include "ConfigTestFixture.h"
#include "DestinationSelectionTestAccess.h"
#include "PlaceDBFetcherPlaces.h"
#include "PlaceFetchFixture.h"
#include "cvnPlaceSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cvnFetchTesting;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CMediaFileWriter;
using cvnMapTesting::IniContent;

// Record 1 of the place map carries the attributes "Phone" and "MEDIA"; its media list holds a
// TXT entry of 300 bytes, a JPG entry of 300 bytes and a TXT entry without data.
class MediaFetchTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConfigTest::SetUp());
        places_ = cvnNearTesting::SpreadPlaces(20);
        setup_ = std::make_unique<FetchSetup>(places_);
        text_.assign(300, 't');
        text_[0] = 'T';
        picture_.assign(300, 'p');
        std::vector<uint32_t> offsets;
        const std::string bytes = CMediaFileWriter::BuildSimple(
            {{7, {{"TXT ", "notes", text_}, {"JPG ", "photo", picture_}, {"TXT ", "blank", ""}}}}, &offsets);
        WriteDevice("SDMMC/maps/poi.mmf", bytes);
        IniContent ini;
        ini.sections.push_back({"MULTIMEDIA_DATA", {{"0", "poi.mmf"}}});
        const std::string iniPath = WriteDevice("SDMMC/maps/map.ini", CIniTextWriter::Build(ini));
        CIniFile file;
        ASSERT_EQ(file.Open(iniPath.c_str()), 1);
        images_.LoadFromIni(0, file, "MULTIMEDIA_DATA");
        setup_->map.images = &images_;
        setup_->map.textParts[1] = {{"Phone", "555 0100"}, {"MEDIA", "0:" + std::to_string(offsets[0])}};
    }
    void TearDown() override
    {
        detail_.reset();
        setup_.reset();
        images_.Clear();
        ConfigTest::TearDown();
    }

    // The details of record 1; the MEDIA item is item 1.
    void FetchDetail()
    {
        PlaceReference at;
        cvnNearTesting::FixtureFeature::PositionOf(1, at.position);
        cvnPlaceKind11 poi;
        poi.SetMapRef(cvnPlaceFetch::MapRefOf(at));
        cvnCPOIDetailRequest request(kRequestSourceSearcher, kFetchNew, kRequestPOIDetail, -1, nullptr, &poi, {});
        cvnCDestinationOutput output(false, false);
        ASSERT_EQ(setup_->selection.FetchPOIDetail(&request, &output), 0);
        ASSERT_EQ(output.GetCount(), 1);
        detail_.reset(dynamic_cast<cvnPlaceKind12*>(output.GetAt(0)));
        ASSERT_NE(detail_, nullptr);
        ASSERT_EQ(detail_->GetSections().GetCount(), 2);
    }

    struct Media {
        std::string type;
        std::string name;
        int32_t size;
        int32_t loaded;
        std::string data;
        bool operator==(const Media&) const = default;
    };
    std::vector<Media> MediaOf(int item) const
    {
        std::vector<Media> media;
        const cvnPlaceDetailRefList& details = detail_->GetSection(item)->GetDetails();
        for (int i = 0; i < details.GetCount(); ++i) {
            const auto* m = dynamic_cast<const cvnPlaceMediaDetail*>(details.GetAt(i));
            if (m == nullptr) {
                media.push_back({"?", "", 0, 0, ""});
                continue;
            }
            const char* data = reinterpret_cast<const char*>(m->GetData());
            media.push_back({m->GetType(), m->GetName(), m->GetFirstValue(), m->GetSecondValue(),
                             data != nullptr ? std::string(data, m->GetLength()) : std::string()});
        }
        return media;
    }
    int32_t Load(int16_t attribute, uint16_t media, int32_t* count)
    {
        cvnCPOIAttrDataRequest request(kRequestSourceSearcher, kFetchNew, kRequestPOIAttrData, -1, nullptr,
                                       detail_.get(), {.passAlong = 0, .allMaps = 0, .attributeIndex = attribute,
                                                       .mediaIndex = media});
        return setup_->selection.CreatePOIAttrData(&request, count);
    }

    PlaceMap places_;
    std::unique_ptr<FetchSetup> setup_;
    CImageList images_;
    std::unique_ptr<cvnPlaceKind12> detail_;
    std::string text_;
    std::string picture_;
};

TEST_F(MediaFetchTest, TheDetailNamesTheMediaEntriesWithoutTheirData)
{
    ASSERT_NO_FATAL_FAILURE(FetchDetail());
    EXPECT_EQ(std::u16string(detail_->GetSection(1)->GetTitle()), u"MEDIA");
    EXPECT_EQ(MediaOf(1), (std::vector<Media>{{"TXT", "notes", 0, 0, ""}, {"JPG", "photo", 0, 0, ""},
                                              {"TXT", "blank", 0, 0, ""}}));
    EXPECT_TRUE(MediaOf(0).empty()) << "the phone has no media";
}

TEST_F(MediaFetchTest, OneEntryOrAllLoadTheirDataATextCappedByTheNameLength)
{
    cvnDestinationSelectionTestAccess::SetNameLength(setup_->selection, 100);
    struct Case {
        const char* what;
        uint16_t media;
        std::vector<Media> loaded;
    };
    const Case cases[] = {
        {"entry 1 of 3 alone: the JPG whole", 1, {{"JPG", "photo", 300, 300, picture_}}},
        {"entry 0: the TXT capped at 100 of its 300", 0, {{"TXT", "notes", 300, 100, text_.substr(0, 100)}}},
        {"an entry of size 0 gives no item", 2, {}},
        {"all entries", cvnPOIAttrDataRequestParams::kAllMedia,
         {{"TXT", "notes", 300, 100, text_.substr(0, 100)}, {"JPG", "photo", 300, 300, picture_}}},
        {"an index beyond the entries empties the list", 3, {}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(FetchDetail());
        int32_t count = -1;
        EXPECT_EQ(Load(1, c.media, &count), 0) << c.what;
        EXPECT_EQ(count, 3) << c.what;
        EXPECT_EQ(MediaOf(1), c.loaded) << c.what;
    }

    // Without a name length option a TXT entry loads whole.
    cvnDestinationSelectionTestAccess::SetNameLength(setup_->selection, 0);
    ASSERT_NO_FATAL_FAILURE(FetchDetail());
    ASSERT_EQ(Load(1, 0, nullptr), 0);
    EXPECT_EQ(MediaOf(1), (std::vector<Media>{{"TXT", "notes", 300, 300, text_}}));
}

TEST_F(MediaFetchTest, ABadAttributeIndexFailsAndAnotherItemIsLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(FetchDetail());
    int32_t count = -1;
    EXPECT_EQ(Load(2, 0, &count), kFetchFailed) << "beyond the two items";
    EXPECT_EQ(Load(-1, 0, &count), kFetchFailed);
    EXPECT_EQ(Load(0, 0, &count), 0) << "the phone is no MEDIA item";
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(MediaOf(0).empty());
    EXPECT_EQ(MediaOf(1).size(), 3u) << "the MEDIA item keeps its names";

    cvnPlaceKind11 poi;
    cvnCPOIAttrDataRequest onPoi(kRequestSourceSearcher, kFetchNew, kRequestPOIAttrData, -1, nullptr, &poi, {});
    EXPECT_EQ(setup_->selection.CreatePOIAttrData(&onPoi, &count), kFetchBadRequest) << "the parent is no detail";
}

}  // namespace
