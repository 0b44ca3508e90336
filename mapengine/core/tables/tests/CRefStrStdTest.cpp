// Assigning and appending texts: shared buffers are never written through, a string appended
// to itself keeps its source until the copy is done.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CRefStrStd.h"

namespace {

TEST(CRefStrStdAppend, ASharedBufferIsCopiedBeforeItChanges)
{
    CRefStrStd text("abc");
    CRefStrStd other(text);
    ASSERT_EQ(text.ShareCount(), 2);
    text.Append("de");
    EXPECT_STREQ(text.c_str(), "abcde");
    EXPECT_EQ(text.GetLength(), 5);
    EXPECT_EQ(text.ShareCount(), 1);
    EXPECT_STREQ(other.c_str(), "abc");
    EXPECT_EQ(other.ShareCount(), 1);

    // Even an empty text makes the buffer private.
    CRefStrStd third(other);
    other.Append("");
    EXPECT_NE(other.c_str(), third.c_str());
    EXPECT_STREQ(other.c_str(), "abc");
    EXPECT_EQ(third.ShareCount(), 1);

    // A buffer at the share limit is shared too: appending copies it and drops one share.
    std::vector<CRefStrStd> shares(253, text);
    ASSERT_EQ(text.ShareCount(), 254);
    shares[0].AppendStr(other);
    EXPECT_STREQ(shares[0].c_str(), "abcdeabc");
    EXPECT_EQ(text.ShareCount(), 253);
    EXPECT_STREQ(shares[1].c_str(), "abcde");
}

TEST(CRefStrStdAppend, AStringAppendedToItselfDoublesItsText)
{
    const struct {
        const char* what;
        void (*append)(CRefStrStd&);
        const char* expected;
    } cases[] = {
        {"itself", [](CRefStrStd& s) { s.AppendStr(s); }, "abcabc"},
        {"its own characters", [](CRefStrStd& s) { s.Append(s.c_str()); }, "abcabc"},
        {"its own tail", [](CRefStrStd& s) { s.Append(s.c_str() + 1); }, "abcbc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRefStrStd alone("abc");
        c.append(alone);
        EXPECT_STREQ(alone.c_str(), c.expected);
        EXPECT_EQ(alone.GetLength(), static_cast<int32_t>(std::strlen(c.expected)));

        CRefStrStd shared("abc");
        const CRefStrStd keeper(shared);
        c.append(shared);
        EXPECT_STREQ(shared.c_str(), c.expected);
        EXPECT_STREQ(keeper.c_str(), "abc");
    }
}

TEST(CRefStrStdAppend, EmptyTextsAndNull)
{
    CRefStrStd text;
    text.AppendStr(CRefStrStd());   // an empty other appends nothing, not even a buffer
    EXPECT_EQ(text.ShareCount(), 0);
    text.Append(nullptr);
    EXPECT_EQ(text.ShareCount(), 0);
    text.Append("");   // an empty text to the empty string leaves an empty buffer
    EXPECT_EQ(text.ShareCount(), 1);
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_STREQ(text.c_str(), "");
    text.Append("xy").Append("z");
    EXPECT_STREQ(text.c_str(), "xyz");

    CRefStrStd copy(text);
    copy = nullptr;   // drops only this share
    EXPECT_EQ(copy.ShareCount(), 0);
    EXPECT_EQ(text.ShareCount(), 1);
    copy = "new";
    EXPECT_STREQ(copy.c_str(), "new");
    copy = copy.c_str() + 1;   // a text inside the string's own buffer
    EXPECT_STREQ(copy.c_str(), "ew");
    CRefStrStd fromNull(nullptr);
    EXPECT_STREQ(fromNull.c_str(), "");
}

}  // namespace
