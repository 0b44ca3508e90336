// Named lists and the reference-counted names they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNamedList.h"
#include "CRefStrStd.h"
#include "EngArrayHelpers.h"

namespace {

TEST(CNamedListTest, FirstMatchingNameWins)
{
    CNamedList list;
    int a = 0;
    int b = 0;
    int c = 0;
    EXPECT_EQ(list.Add(nullptr, &a), 0);
    EXPECT_EQ(list.Add("", &a), 0);
    EXPECT_EQ(list.Set("", &a), 0);
    EXPECT_EQ(list.count, 0u);

    ASSERT_EQ(list.Add("x", &a), 1);
    ASSERT_EQ(list.Add("x", &b), 1);
    EXPECT_EQ(list.Find("x"), &a);
    EXPECT_EQ(list.Find("X"), nullptr);
    EXPECT_EQ(list.Find(""), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);

    EXPECT_EQ(list.Set("x", &c), 1);   // the first entry only
    EXPECT_EQ(list.Find("x"), &c);
    EXPECT_EQ(list.items[1].data, &b);
    EXPECT_EQ(list.Set("y", &b), 1);   // an absent name is added
    EXPECT_EQ(list.count, 3u);
    EXPECT_EQ(list.Find("y"), &b);
}

TEST(CNamedListTest, GrowsKeepsNamesAndEmpties)
{
    CNamedList list;
    std::vector<int> data(25);
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(list.Add(("name" + std::to_string(i)).c_str(), &data[i]), 1);
    }
    EXPECT_EQ(list.capacity, 30u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(list.Find(("name" + std::to_string(i)).c_str()), &data[i]);
    }
    list.Clear();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.capacity, 30u);
    EXPECT_EQ(list.Find("name0"), nullptr);
    ASSERT_EQ(list.Add("again", &data[0]), 1);
    EXPECT_EQ(list.Find("again"), &data[0]);

    EngArrayDestroyRefStrings(list);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.capacity, 0u);
    EXPECT_EQ(list.Add("after", &data[1]), 1);
}

TEST(CRefStrStdTest, SharesBelowTheLimitThenCopies)
{
    CRefStrStd text("abc");
    std::vector<CRefStrStd> shares;
    shares.reserve(300);
    for (int i = 0; i < 253; ++i) {
        shares.emplace_back(text);
    }
    EXPECT_EQ(text.ShareCount(), 254);
    EXPECT_EQ(shares.back().c_str(), text.c_str());

    CRefStrStd copy(text);   // a buffer at 254 is copied
    EXPECT_NE(copy.c_str(), text.c_str());
    EXPECT_STREQ(copy.c_str(), "abc");
    EXPECT_EQ(copy.ShareCount(), 1);

    shares[0] = "other";   // a sharer that changes leaves the others alone
    EXPECT_STREQ(text.c_str(), "abc");
    shares.clear();
    EXPECT_EQ(text.ShareCount(), 1);

    text = text.c_str() + 1;   // a text from the string's own buffer
    EXPECT_STREQ(text.c_str(), "bc");
    EXPECT_EQ(text.GetLength(), 2);
    text = nullptr;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(text.Assign("xyz", 0), 1);
    EXPECT_EQ(text.ShareCount(), 0);
}

}  // namespace
