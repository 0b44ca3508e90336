// Typed street prefixes over a street table in the built-in accent-aware sort order, against
// the names an independent fold finds (reference/make_street_prefix_reference.py): case,
// accents, letters without a decomposition and hyphens typed otherwise than stored. Typed city
// prefixes over a zip/city table in the same order.
#include "AddressSearcherFixture.h"
#include "EngResultCodes.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace cvnSearcherTesting;

namespace {

#include "streetPrefixReference.inc"

class StreetPrefixTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        group_.sortOrder = kCollationCompositeKey;
        const uint32_t zip = Zip(10001, "SPRINGFIELD");
        std::vector<StreetRow> rows;
        for (const char* name : kPrefixNames) {
            rows.push_back({name, zip});
        }
        Open(rows);
    }

    int IndexOfName(const std::string& name) const
    {
        for (size_t i = 0; i < std::size(kPrefixNames); ++i) {
            if (name == kPrefixNames[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(StreetPrefixTest, EveryTypedPrefixFindsExactlyTheFoldedMatchesInTableOrder)
{
    for (const PrefixCase& c : kPrefixCases) {
        SCOPED_TRACE(c.typed);
        // The names the prefix must find, in the table's record order.
        std::vector<std::string> expected;
        for (const StreetRow& row : rows_) {
            const int i = IndexOfName(row.name);
            ASSERT_GE(i, 0);
            if ((c.found >> i & 1u) != 0) {
                expected.push_back(row.name);
            }
        }
        const int32_t first = searcher_->FindStreets(c.typed, 0);
        std::vector<std::string> found;
        if (first != -1) {
            const int32_t count = searcher_->CountNameRange(c.typed, false);
            for (int32_t r = first; r < first + count; ++r) {
                found.push_back(NameOf(r));
            }
        }
        EXPECT_EQ(found, expected);
        EXPECT_EQ(found.size(), static_cast<size_t>(std::popcount(c.found)));
    }
}

// Cities in the zip/city table's accent-aware order; a typed prefix lists the places whose
// city starts with it on base letters, whatever its case and accents.
class CityPrefixTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        for (const char* city : {"Zaandam", "Zug", "Zugspitze", "Z\374rich", "Zwolle"}) {
            zips_.push_back(Zip(int32_t(10000 + zips_.size()), city));
        }
        Open({{"MAIN", zips_[0]}});
        zip_.SetCollationIndex(kCollationCompositeKey);
    }

    std::vector<int32_t> Places(const char* typed)
    {
        std::vector<int32_t> records;
        if (searcher_->StartZipRange(typed) != kEngDone) {
            return records;
        }
        CSearcherZipPlace place;
        while (searcher_->NextZipPlace(&place, false, false) == kEngDone && records.size() < 10) {
            records.push_back(place.record);
        }
        return records;
    }

    std::vector<uint32_t> zips_;
};

TEST_F(CityPrefixTest, TypedCityPrefixesIgnoreCaseAndAccents)
{
    const auto records = [this](std::initializer_list<int> indexes) {
        std::vector<int32_t> out;
        for (int i : indexes) {
            out.push_back(static_cast<int32_t>(zips_[size_t(i)]));
        }
        return out;
    };
    struct Case {
        const char* typed;
        std::vector<int32_t> places;
    };
    const Case cases[] = {
        {"ZU", records({1, 2, 3})},
        {"zu", records({1, 2, 3})},
        {"Z\374", records({1, 2, 3})},
        {"ZUR", records({3})},
        {"zug", records({1, 2})},
        {"ZUGS", records({2})},
        {"zw", records({4})},
        {"Z", records({0, 1, 2, 3, 4})},
        {"ZZ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Places(c.typed), c.places);
    }
}

}  // namespace
