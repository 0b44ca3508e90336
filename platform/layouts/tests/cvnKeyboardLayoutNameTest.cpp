#include <gtest/gtest.h>

#include <string>

#include "cvnKeyboardLayoutName.h"

namespace {

TEST(cvnKeyboardLayoutName, FileNameWithoutPrefixAndSuffixFollowedByContainer)
{
    const struct {
        std::u16string path;
        std::string name;
    } cases[] = {
        {u"\\Storage Card\\Keyboards\\Kestra2CoordKeyboard_EN.dll", "Kestra2CoordKeyboard_ENContainer"},
        {u"/opt/app/keyboards/libKestra2CoordKeyboard_EN.so", "Kestra2CoordKeyboard_ENContainer"},
        {u"/opt/app/keyboards\\Kestra2CoordKeyboard_EN.so", "Kestra2CoordKeyboard_ENContainer"},
        // No separator, no suffix: the whole path.
        {u"Keyboard", "KeyboardContainer"},
        // Cut at the first suffix, wherever it stands; only a leading "lib" goes, in that case.
        {u"\\K\\Num.dll.so", "NumContainer"},
        {u"\\K\\Num.so.1", "NumContainer"},
        {u"\\K\\Library.dll", "LibraryContainer"},
        {u"\\K\\mylib.dll", "mylibContainer"},
        {u"\\K\\NUM.DLL", "NUM.DLLContainer"},
        {u"\\K\\", "Container"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, cvnLayouts::KeyboardLayoutName(c.path)) << std::string(c.path.begin(), c.path.end());
    }
}

TEST(cvnKeyboardLayoutName, AtMostNinetyNineCharacters)
{
    const std::u16string base90(90, u'k');
    // 90 + "Container" is 99 characters, one more is too long.
    EXPECT_EQ(std::string(90, 'k') + "Container", cvnLayouts::KeyboardLayoutName(u"\\K\\" + base90 + u".dll"));
    EXPECT_EQ("", cvnLayouts::KeyboardLayoutName(u"\\K\\" + base90 + u"k.dll"));
    // Characters, not bytes: 90 accented letters still fit.
    const std::u16string accented(90, u'\u00e9');
    EXPECT_EQ(99u + 90u, cvnLayouts::KeyboardLayoutName(u"/k/" + accented + u".so").size());
}

}  // namespace
