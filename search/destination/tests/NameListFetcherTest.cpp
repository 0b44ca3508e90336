// The name-list fetcher over written street and city files and address data held in vectors:
// its letter results, the threshold's reversed meaning, the keyboard alphabet for a missing
// postal-code list and the kind-7 fallback of the road lists.
#include "CNameListWriter.h"
#include "NameListTestDatabase.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnNameListDatabases.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace cvnNameListTesting;

namespace {

class Databases final : public INameListDatabases {
public:
    FakeDatabase db;
    INameListDatabase* ForMap(CMapHandle*, CMapInfoEntry*) override { return &db; }
    INameListDatabase* ForMapSet(CMapHandle*, CMapEntry*, std::string* name) override
    {
        *name = db.container;
        return &db;
    }
};

std::vector<std::string> Numbered(const std::string& stem, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(stem + " " + std::to_string(100 + i));
    }
    return names;
}

class NameListFetcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cvnSetNameListDatabases(&m_databases);
        db().code = "XX";
        db().words = new CNameWordList;
        db().words->Parse("2\nST\nELM\n", "1\nSTREET\n0\n", kCollationCompositeKey);
        NameListFormat format;
        const auto full = CNameListWriter::BuildKeyed(format, {{5, Numbered("ELM", 12)}, {6, Numbered("OAK", 25)}});
        const auto streets = CNameListWriter::BuildKeyed(format, {{5, Numbered("STREET", 12)}});
        const auto cities = CNameListWriter::BuildList(format, {{1, {"PARIS", "PARMA", "SALEM"}}});
        m_full = std::make_unique<MountedNameLists>(
            "FULL.IMG", std::vector<cvnMapTesting::ContainerFile>{{"XX_fsnic.nlt", full.bytes},
                                                                  {"XX_fsnic.idx", full.index},
                                                                  {"XX_map.nlt", cities.bytes}});
        m_plain = std::make_unique<MountedNameLists>(
            "PLAIN.IMG", std::vector<cvnMapTesting::ContainerFile>{{"XX_strpl.nlt", streets.bytes},
                                                                   {"XX_strpl.idx", streets.index}});
        db().container = "FULL.IMG";
        m_selection.Init(reinterpret_cast<CMapHandle*>(&m_handle), nullptr, reinterpret_cast<CMapInfoEntry*>(&m_map),
                         0, 0, 20);
    }
    void TearDown() override { cvnSetNameListDatabases(nullptr); }

    FakeDatabase& db() { return m_databases.db; }

    struct Answer {
        int32_t code = 0;
        int32_t count = -1;
        std::u16string letters;
        int32_t database = -1;
        int32_t matches = -1;
    };
    Answer Cities(int fetchMode, const char16_t* text, bool postal)
    {
        cvnCityRequestParams params;
        params.postalCode = postal ? 1 : 0;
        cvnCCityRequest request(1, fetchMode, 3, 0, text, nullptr, params);
        return Run([&](cvnCDestinationOutput& out, int32_t* count) {
            return m_selection.NLTFetcher().FetchCities(&request, &out, count);
        });
    }
    Answer Roads(int fetchMode, const char16_t* text, uint32_t cityKey, cvnBCPlace* parent = nullptr)
    {
        cvnCCity city;
        city.SetEntryId(cityKey);
        city.SetSourceFlag(0);
        city.SetRequestValue(1);
        cvnCRoadRequest request(1, fetchMode, 5, 0, text, parent != nullptr ? parent : &city, cvnRoadRequestParams{});
        return Run([&](cvnCDestinationOutput& out, int32_t* count) {
            return m_selection.NLTFetcher().FetchRoads(&request, &out, count);
        });
    }
    template <class F>
    Answer Run(F fetch)
    {
        cvnCDestinationOutput out(false, true);
        Answer answer;
        answer.code = fetch(out, &answer.count);
        if (out.GetCount() == 1) {
            auto* label = static_cast<cvnPlaceLabel*>(out.GetAt(0));
            EXPECT_EQ(label->GetKind(), 0);
            answer.letters = label->GetText();
            answer.database = label->GetFirstValue();
            answer.matches = label->GetSecondValue();
        } else {
            EXPECT_EQ(out.GetCount(), 0);
        }
        return answer;
    }

    Databases m_databases;
    std::unique_ptr<MountedNameLists> m_full;
    std::unique_ptr<MountedNameLists> m_plain;
    cvnCDestinationSelection m_selection;
    alignas(8) char m_handle[8] = {};
    alignas(8) char m_map[8] = {};
};

}  // namespace

TEST_F(NameListFetcherTest, RoadsAgainstTheThreshold)
{
    // Threshold 20: 12 roads are few enough to list (1), 25 are not (0).
    const Answer twelve = Roads(0, u"", 5);
    EXPECT_EQ(twelve.code, 1);
    EXPECT_EQ(twelve.count, 12);
    EXPECT_EQ(twelve.letters, u"E");
    EXPECT_EQ(twelve.database, 0);
    EXPECT_EQ(twelve.matches, 12);
    const Answer many = Roads(0, u"", 6);
    EXPECT_EQ(many.code, 0);
    EXPECT_EQ(many.matches, 25);
    // A later mode matches against the list opened last.
    EXPECT_EQ(Roads(1, u"OAK 1", 6).letters, u"012");
    EXPECT_EQ(Roads(1, u"OAK 12", 6).code, 1);
    EXPECT_EQ(Roads(1, u"OAK 9", 6).code, static_cast<int32_t>(0x80000000u));
    EXPECT_TRUE(m_selection.NLTFetcher().RoadListFlag());
    EXPECT_EQ(m_selection.NameDictionary().LoadedKey(), 6u);

    cvnPlaceLabel notACity(u"MAIN");
    EXPECT_EQ(Roads(0, u"", 5, &notACity).code, kFetchBadRequest);
    EXPECT_EQ(Roads(0, u"", 0x1FFFFFFF).code, kFetchBadRequest);
    cvnCCityRequest wrong(1, 0, 3, 0, u"", nullptr, cvnCityRequestParams{});
    cvnCDestinationOutput out(false, true);
    EXPECT_EQ(m_selection.NLTFetcher().FetchRoads(&wrong, &out), kFetchBadRequest);
}

TEST_F(NameListFetcherTest, KindSevenFallbackDropsTheWordCondition)
{
    // With the kind-8 list, a dictionary word below the threshold is not "few enough".
    EXPECT_EQ(Roads(0, u"ELM", 5).code, 0) << "ELM is a word of the dictionary";
    EXPECT_EQ(Roads(0, u"ELM 10", 5).code, 1);

    db().container = "PLAIN.IMG";
    const Answer plain = Roads(0, u"STREET", 5);
    EXPECT_FALSE(m_selection.NLTFetcher().RoadListFlag());
    EXPECT_EQ(plain.letters, u" ");
    EXPECT_EQ(plain.matches, 12);
    db().container = "FULL.IMG";
    EXPECT_EQ(Roads(0, u"ELM", 5).code, 1) << "the flag is not set back";
    db().container = "NONE.IMG";
    EXPECT_EQ(Roads(0, u"ELM", 5).code, kFetchNoNameList);
}

TEST_F(NameListFetcherTest, CityLettersAndTheMissingPostalList)
{
    const Answer par = Cities(0, u"PAR", false);
    EXPECT_EQ(par.code, 1);
    EXPECT_EQ(par.letters, u"IM");
    EXPECT_EQ(par.database, 0);
    EXPECT_EQ(par.count, 2);
    EXPECT_EQ(Cities(1, u"PARX", false).code, static_cast<int32_t>(0x80000000u));
    // The typed text is put in the list's search form first: a separator character ends it.
    const Answer cut = Cities(0, u"PAR\u0009X", false);
    EXPECT_EQ(cut.code, 1);
    EXPECT_EQ(cut.letters, u"IM");
    EXPECT_EQ(cut.count, 2);

    const Answer postal = Cities(0, u"1", true);
    EXPECT_EQ(postal.code, 0);
    EXPECT_EQ(postal.letters, u"QWERTYUIOPASDFGHJKLZXCVBNM1234567890-");
    EXPECT_EQ(postal.database, 1);
    EXPECT_EQ(postal.matches, 255);
    EXPECT_FALSE(m_selection.NLTFetcher().CityListOpen());
    EXPECT_EQ(Cities(1, u"12", true).matches, 255) << "the flag keeps its value between fetches";

    db().container = "NONE.IMG";
    EXPECT_EQ(Cities(0, u"PAR", false).code, kFetchNoNameList);
    cvnCCityRequest road(1, 0, 5, 0, u"", nullptr, cvnCityRequestParams{});
    cvnCDestinationOutput out(false, true);
    EXPECT_EQ(m_selection.NLTFetcher().FetchCities(&road, &out), kFetchBadRequest);
    cvnCDestinationSelection unbound;
    unbound.Init(nullptr, nullptr, nullptr, 0, 0, 20);
    cvnCCityRequest city(1, 0, 3, 0, u"", nullptr, cvnCityRequestParams{});
    EXPECT_EQ(unbound.NLTFetcher().FetchCities(&city, &out), kFetchNoSearcher);
}
