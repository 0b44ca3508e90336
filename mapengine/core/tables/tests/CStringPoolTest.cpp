// The string pool: one copy per distinct text, stable addresses, clean failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CNodeStore.h"
#include "CStringPool.h"
#include "EnginePoolDouble.h"

namespace {

using CStringPoolTest = EnginePoolTest;

TEST_F(CStringPoolTest, EqualTextsShareOneCopyAndCaseCounts)
{
    CStringPool pool;
    std::string name = "Name";
    const char* first = pool.Intern(name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, name.c_str());
    EXPECT_EQ(pool.Intern("Name"), first);
    const char* lower = pool.Intern("name");
    EXPECT_NE(lower, first);
    EXPECT_STREQ(lower, "name");
    EXPECT_STREQ(pool.Intern(""), "");
    EXPECT_EQ(pool.Count(), 3u);

    EXPECT_GE(pool.Find("Name"), 1);
    EXPECT_NE(pool.Find("Name"), pool.Find("name"));
    EXPECT_EQ(pool.Find("NAME"), -1);
    EXPECT_EQ(pool.Intern(nullptr), nullptr);
    EXPECT_EQ(pool.Find(nullptr), -1);
}

// Sorted input is the worst case for the tree; texts cross many node pages (20 nodes each).
TEST_F(CStringPoolTest, ManyTextsKeepTheirAddressesInEitherHeap)
{
    for (bool enginePool : {false, true}) {
        SCOPED_TRACE(enginePool ? "engine pool" : "runtime heap");
        for (bool shuffled : {false, true}) {
            std::vector<std::string> texts;
            for (int i = 0; i < 500; ++i) {
                texts.push_back("FIELD_" + std::to_string(100000 + i));
            }
            if (shuffled) {
                std::shuffle(texts.begin(), texts.end(), std::mt19937(7));
            }
            CStringPool pool(enginePool);
            std::vector<const char*> copies;
            for (const std::string& text : texts) {
                copies.push_back(pool.Intern(text.c_str()));
                ASSERT_NE(copies.back(), nullptr);
            }
            std::set<int32_t> indices;
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(pool.Intern(texts[i].c_str()), copies[i]);
                EXPECT_STREQ(copies[i], texts[i].c_str());
                indices.insert(pool.Find(texts[i].c_str()));
            }
            EXPECT_EQ(pool.Count(), 500u);
            EXPECT_EQ(indices.size(), 500u);
            EXPECT_EQ(*indices.begin(), 1);
            EXPECT_EQ(*indices.rbegin(), 500);

            pool.Clear();
            EXPECT_EQ(pool.Count(), 0u);
            EXPECT_EQ(pool.Find(texts[0].c_str()), -1);
            EXPECT_EQ(EnginePoolDouble::live, 0);
            EXPECT_STREQ(pool.Intern(texts[0].c_str()), texts[0].c_str());
            EXPECT_EQ(pool.Count(), 1u);
        }
    }
}

TEST_F(CStringPoolTest, NoMemoryKeepsNothing)
{
    CStringPool pool(true);
    EnginePoolDouble::allowance = 0;   // the first node page comes from the engine pool
    EXPECT_EQ(pool.Intern("A"), nullptr);
    EXPECT_EQ(pool.Count(), 0u);

    EnginePoolDouble::allowance = -1;
    const char* a = pool.Intern("A");
    ASSERT_NE(a, nullptr);
    const int before = EnginePoolDouble::live;
    EnginePoolDouble::allowance = 0;   // now the copy of the text cannot be made
    EXPECT_EQ(pool.Intern("B"), nullptr);
    EXPECT_EQ(pool.Find("B"), -1);
    EXPECT_EQ(EnginePoolDouble::live, before);
    EXPECT_EQ(pool.Intern("A"), a);

    EnginePoolDouble::allowance = -1;
    EXPECT_STREQ(pool.Intern("B"), "B");
    EXPECT_EQ(pool.Count(), 2u);
}

}  // namespace

// The node store sizes its pages by its layout: equal pages (the pool's), and a first page
// followed by pages of the growth; every node reads back from its own slot.
TEST_F(CStringPoolTest, NodeStorePagesFollowTheirLayout)
{
    static const char kEmpty[] = "";
    struct Case {
        const char* name;
        const CNodePoolLayout& layout;
        uint32_t pagesFor50;
    };
    const CNodePoolLayout shared = CNodePoolLayout::InitShared(20, kEmpty, 1);
    const CNodePoolLayout growing = CNodePoolLayout::InitGrowing(3, 5, kEmpty, 1);
    const CNodePoolLayout byOwner(nullptr);
    const Case cases[] = {{"shared", shared, 3}, {"growing", growing, 11}, {"owner", byOwner, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNodeStore store(c.layout);
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < 50; ++i) {
            texts.push_back(std::to_string(i));
        }
        for (uint32_t i = 0; i < 50; ++i) {
            uint32_t index = 0;
            ASSERT_TRUE(store.Append(CNodeStore::Node{texts[i].c_str(), i, i, static_cast<int32_t>(i)}, index));
            EXPECT_EQ(index, i);
        }
        EXPECT_EQ(store.PageCount(), c.pagesFor50);
        for (uint32_t i = 0; i < 50; ++i) {
            EXPECT_EQ(store[i].text, texts[i].c_str()) << i;
            EXPECT_EQ(store[i].parent, static_cast<int32_t>(i)) << i;
        }
    }
}
