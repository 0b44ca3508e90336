#include "EngVirtualPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SplitCase {
    const char* path;
    int result;
    const char* container;
    const char* file;
};

TEST(FilesVirtualPath, SplitSeparatesContainerAndFile)
{
    const SplitCase cases[] = {
        {"\\\\.\\a.img|b\\c.ini", 1, "a.img", "b\\c.ini"},
        {"\\\\.\\maps\\base.img|map.ini", 1, "maps\\base.img", "map.ini"},
        {"\\\\.\\a.img|x|y", 1, "a.img", "x|y"},   // only the first bar separates
        {"\\\\.\\|x.ini", 1, "", "x.ini"},
        {"d:\\x.ini", 0, "", "d:\\x.ini"},
        {"\\\\.\\a.img", 0, "a.img", ""},        // prefix without a bar
        {"\\\\x\\a.img|b", 0, "", "\\\\x\\a.img|b"},
        {"", 0, "", ""},
    };
    for (const SplitCase& c : cases) {
        char container[kEngMaxPath + 1] = "junk";
        char file[kEngMaxPath + 1] = "junk";
        EXPECT_EQ(EngSplitVirtualPath(c.path, container, sizeof container, file, sizeof file), c.result) << c.path;
        EXPECT_STREQ(container, c.container) << c.path;
        EXPECT_STREQ(file, c.file) << c.path;
    }
}

TEST(FilesVirtualPath, SplitIntoSmallOrMissingOutputsNeverOverruns)
{
    char file[8] = "junk";
    EXPECT_EQ(EngSplitVirtualPath("\\\\.\\a.img|b.ini", nullptr, 0, file, sizeof file), 1);
    EXPECT_STREQ(file, "b.ini");

    char container[4] = "jun";
    char tooSmall[4] = "jun";
    EXPECT_EQ(EngSplitVirtualPath("\\\\.\\a.img|b.ini", container, sizeof container, tooSmall, sizeof tooSmall), 0);
    EXPECT_STREQ(container, "");
    EXPECT_STREQ(tooSmall, "");
}

TEST(FilesVirtualPath, MakeBuildsThePrefixContainerAndBar)
{
    struct Case {
        const char* container;
        const char* file;
        int result;
        const char* path;
    };
    const Case cases[] = {
        {"a.img", "b\\c.ini", 1, "\\\\.\\a.img|b\\c.ini"},
        {"a.img", nullptr, 0, "\\\\.\\a.img|"},
        {nullptr, "x.ini", 1, "\\\\.\\|x.ini"},
        {"a.img", "", 1, "\\\\.\\a.img|"},
    };
    for (const Case& c : cases) {
        char out[kEngMaxPath + 1] = "junk";
        EXPECT_EQ(EngMakeVirtualPath(c.container, c.file, out, sizeof out), c.result);
        EXPECT_STREQ(out, c.path);
    }

    char small[10];
    EXPECT_EQ(EngMakeVirtualPath("a.img", "b.ini", small, sizeof small), 0);
    EXPECT_STREQ(small, "\\\\.\\a.img");
}

TEST(FilesVirtualPath, StrCopyCutsToTheDestination)
{
    char out[4] = "xyz";
    EXPECT_EQ(EngStrCopy(out, sizeof out, "ab"), 2u);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(EngStrCopy(out, sizeof out, "abcdef"), 3u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(EngStrCopy(out, 0, "abcdef"), 0u);
}

}  // namespace
