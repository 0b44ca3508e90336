// Typed street prefixes over a street table in the built-in accent-aware sort order, against
// the names an independent fold finds (reference/make_street_prefix_reference.py): case,
// accents, letters without a decomposition and hyphens typed otherwise than stored.
#include "AddressSearcherFixture.h"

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

}  // namespace
