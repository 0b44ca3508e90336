// Assigning, sharing and locking the engine's two strings: both heaps follow the same rules.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CRefStr.h"
#include "CRefStrPair.h"
#include "CRefStrStd.h"

namespace {

template <class T>
class RefStrTest : public ::testing::Test {};

using StringKinds = ::testing::Types<CRefStr, CRefStrStd>;
TYPED_TEST_SUITE(RefStrTest, StringKinds);

TYPED_TEST(RefStrTest, AssignCopiesTheCharactersThatExist)
{
    const struct {
        const char* what;
        const char* text;
        size_t n;
        const char* expected;
    } cases[] = {
        {"a prefix", "abcdef", 3, "abc"},
        {"exactly the text", "abcdef", 6, "abcdef"},
        // The length is what was copied, not n: no length over bytes that were never set.
        {"n beyond the text", "abc", 1000, "abc"},
        {"n beyond a NUL inside the bytes", "ab\0cd", 5, "ab"},
        {"the largest n", "xyz", static_cast<size_t>(-1), "xyz"},
        {"length 0", "abc", 0, ""},
        {"an empty text", "", 5, ""},
        {"null", nullptr, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam s("previous text");
        EXPECT_EQ(s.Assign(c.text, c.n), 1);
        EXPECT_STREQ(s.c_str(), c.expected);
        EXPECT_EQ(s.GetLength(), static_cast<int32_t>(std::strlen(c.expected)));
        if (c.expected[0] == '\0') {
            EXPECT_EQ(s.ShareCount(), 0);   // empty is no buffer at all
        }
    }
}

TYPED_TEST(RefStrTest, AssignWritesItsOwnBufferOnlyWhenNobodyShares)
{
    TypeParam s("abcdefgh");
    const char* own = s.c_str();
    s.Assign("xy", 2);   // fits: written in place
    EXPECT_EQ(s.c_str(), own);
    EXPECT_STREQ(s.c_str(), "xy");

    TypeParam other(s);
    s.Assign("12", 2);   // shared: the other keeps its text
    EXPECT_STREQ(other.c_str(), "xy");
    EXPECT_STREQ(s.c_str(), "12");
    EXPECT_EQ(other.ShareCount(), 1);

    // A text inside the string's own buffer, in place and into a new buffer.
    TypeParam t("hello world");
    t.Assign(t.c_str() + 6, 100);
    EXPECT_STREQ(t.c_str(), "world");
    TypeParam u("abc");
    TypeParam keep(u);
    u.Assign(u.c_str() + 1, 2);
    EXPECT_STREQ(u.c_str(), "bc");
    EXPECT_STREQ(keep.c_str(), "abc");
}

TYPED_TEST(RefStrTest, SharingStopsAtTheLimitAndAtALock)
{
    const struct {
        const char* what;
        int sharesBefore;   // strings on the block before the new one asks
        bool lock;
        bool shares;
        uint8_t countAfter;
    } cases[] = {
        {"253 strings: the 254th still shares", 253, false, true, 254},
        {"254 strings: the 255th copies", 254, false, false, 254},
        {"a locked block is never shared", 1, true, false, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam first("shared text");
        if (c.lock) {
            ASSERT_NE(first.LockBuffer(), nullptr);
        }
        std::vector<TypeParam> holders(static_cast<size_t>(c.sharesBefore - 1), first);
        TypeParam asking;
        EXPECT_EQ(asking.AssignShared(first), 1);
        EXPECT_STREQ(asking.c_str(), "shared text");
        EXPECT_EQ(asking.c_str() == first.c_str(), c.shares);
        EXPECT_EQ(first.ShareCount(), c.countAfter);
        if (!c.shares) {
            EXPECT_EQ(asking.ShareCount(), 1);
        }
    }
}

TYPED_TEST(RefStrTest, LockBufferMakesAPrivateBlockThatDiesWithItsString)
{
    TypeParam a("abc");
    TypeParam b(a);
    ASSERT_EQ(a.ShareCount(), 2);
    char* text = b.LockBuffer();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, a.c_str());
    text[0] = 'X';   // written in place, the other string does not see it
    EXPECT_STREQ(b.c_str(), "Xbc");
    EXPECT_STREQ(a.c_str(), "abc");
    EXPECT_EQ(a.ShareCount(), 1);
    EXPECT_EQ(b.ShareCount(), 255);
    EXPECT_EQ(b.GetCapacity(), 3);

    // Copying from the locked string copies; the lock stays until it is released, which
    // frees the block at once (ASan sees a leak or a double free otherwise).
    TypeParam c;
    c = b;
    EXPECT_STREQ(c.c_str(), "Xbc");
    EXPECT_EQ(b.ShareCount(), 255);
    b.Release();
    EXPECT_EQ(b.ShareCount(), 0);
    EXPECT_STREQ(c.c_str(), "Xbc");

    TypeParam empty;
    EXPECT_EQ(empty.LockBuffer(), nullptr);
}

TYPED_TEST(RefStrTest, SelfAssignmentKeepsTheText)
{
    TypeParam a("same");
    TypeParam b(a);
    a = a;
    a.AssignShared(a);
    EXPECT_STREQ(a.c_str(), "same");
    EXPECT_EQ(a.ShareCount(), 2);
    a.Assign(a.c_str(), 100);   // own text through Assign, while shared
    EXPECT_STREQ(a.c_str(), "same");
    EXPECT_STREQ(b.c_str(), "same");
}

TYPED_TEST(RefStrTest, ReserveKeepsALargeEnoughPrivateBlock)
{
    TypeParam s;
    ASSERT_EQ(s.Reserve(20), 1);
    EXPECT_EQ(s.GetCapacity(), 20);
    EXPECT_EQ(s.GetLength(), 0);
    s.Assign("text", 4);   // fits the reserved room
    EXPECT_EQ(s.GetCapacity(), 20);
    const char* block = s.c_str();
    ASSERT_EQ(s.Reserve(10), 1);
    EXPECT_EQ(s.c_str(), block);
    EXPECT_STREQ(s.c_str(), "text");

    // A shared block is never reserved into: the share is dropped for a new block.
    TypeParam other(s);
    ASSERT_EQ(s.Reserve(10), 1);
    EXPECT_NE(s.c_str(), other.c_str());
    EXPECT_STREQ(other.c_str(), "text");
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(RefStrStdAssignFrom, CopiesNeverShares)
{
    CRefStrStd a("text");
    CRefStrStd b(a);
    b.AssignFrom(b);   // itself, while shared
    EXPECT_STREQ(b.c_str(), "text");
    EXPECT_NE(b.c_str(), a.c_str());
    EXPECT_EQ(a.ShareCount(), 1);
    a.AssignFrom(a);
    EXPECT_STREQ(a.c_str(), "text");

    const CRefStr engine("engine text");
    a.AssignFrom(engine);
    EXPECT_STREQ(a.c_str(), "engine text");
    a.AssignFrom(CRefStr());
    EXPECT_STREQ(a.c_str(), "");
}

// A pair holds a share of each text; releasing it gives both back and leaves it empty.
TEST(RefStrPair, ReleaseGivesBothSharesBack)
{
    const CRefStr name("name");
    const CRefStr value("value");
    CRefStrPair pair;
    pair.first = name;
    pair.second = value;
    EXPECT_EQ(name.ShareCount(), 2);
    EXPECT_EQ(value.ShareCount(), 2);

    pair.Release();
    EXPECT_STREQ(pair.first.c_str(), "");
    EXPECT_STREQ(pair.second.c_str(), "");
    EXPECT_EQ(name.ShareCount(), 1);
    EXPECT_EQ(value.ShareCount(), 1);
    pair.Release();   // a second release finds nothing to give back
    EXPECT_EQ(name.ShareCount(), 1);
}

}  // namespace
