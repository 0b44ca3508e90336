// Typed registry values in key files below the device root.
#include "cvnHostRegistry.h"

#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnHost::RegistryRoot;

class HostRegistry : public cvnHostTesting::DeviceRootTest {
protected:
    static constexpr char16_t kKey[] = u"Software\\Media\\Camera";
    const std::string keyFile_ = "Registry/HKEY_CURRENT_USER/Software/Media/Camera/.values";
};

TEST_F(HostRegistry, ValuesReadBackWithTheirTypesAndNamesCompareWithoutCase)
{
    const std::u16string odd = u"C:\\Media 100%\n@\u00e9\u4e2d";
    ASSERT_TRUE(cvnHost::RegistrySetString(RegistryRoot::CurrentUser, kKey, u"ImgDevice", odd));
    ASSERT_TRUE(cvnHost::RegistrySetDword(RegistryRoot::CurrentUser, kKey, u"Format", 0xFFFFFFFFu));
    ASSERT_TRUE(cvnHost::RegistrySetString(RegistryRoot::CurrentUser, kKey, u"", u""));

    EXPECT_EQ(cvnHost::RegistryGetString(RegistryRoot::CurrentUser, u"SOFTWARE\\media\\camera", u"imgdevice"), odd);
    EXPECT_EQ(cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kKey, u"FORMAT"), 0xFFFFFFFFu);
    EXPECT_EQ(cvnHost::RegistryGetString(RegistryRoot::CurrentUser, kKey, u""), u"");
    // The other type, another value, another root: missing.
    EXPECT_FALSE(cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kKey, u"ImgDevice"));
    EXPECT_FALSE(cvnHost::RegistryGetString(RegistryRoot::CurrentUser, kKey, u"Format"));
    EXPECT_FALSE(cvnHost::RegistryGetString(RegistryRoot::CurrentUser, kKey, u"ImgSD"));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorFileNotFound);
    EXPECT_FALSE(cvnHost::RegistryGetDword(RegistryRoot::LocalMachine, kKey, u"Format"));

    // A value of the same name in any case replaces the old one, whatever its type.
    ASSERT_TRUE(cvnHost::RegistrySetDword(RegistryRoot::CurrentUser, kKey, u"imgdevice", 7));
    EXPECT_EQ(cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kKey, u"ImgDevice"), 7u);
    EXPECT_FALSE(cvnHost::RegistryGetString(RegistryRoot::CurrentUser, kKey, u"ImgDevice"));
}

TEST_F(HostRegistry, AKeyIsWrittenWholeInOneFileBelowTheRootWithoutATemporaryLeft)
{
    const std::vector<cvnHost::RegistryValue> values {
        {u"WidthxHeight", uint32_t {1}}, {u"SavingPath", uint32_t {0}}, {u"Quality", uint32_t {2}}};
    ASSERT_TRUE(cvnHost::RegistrySetValues(RegistryRoot::CurrentUser, u"Software\\Media\\Camera\\Still", values));
    // A subkey is a folder of its key: both keep their own values.
    ASSERT_TRUE(cvnHost::RegistrySetDword(RegistryRoot::CurrentUser, kKey, u"Format", 2));
    EXPECT_EQ(cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, u"Software\\Media\\Camera\\Still", u"Quality"), 2u);
    EXPECT_FALSE(cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kKey, u"Quality"));

    const std::string still = "Registry/HKEY_CURRENT_USER/Software/Media/Camera/Still/";
    EXPECT_EQ(ReadHost(still + ".values"), "CVNREG 1\nd @WidthxHeight 1\nd @SavingPath 0\nd @Quality 2\n");
    EXPECT_FALSE(ExistsHost(still + ".values.tmp"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        EXPECT_EQ(entry.path().string().rfind(root_, 0), 0u) << entry.path();
}

TEST_F(HostRegistry, KeysAndValuesPastTheBoundsAreRefusedAndWriteNothing)
{
    const std::u16string longName(cvnHost::kMaxRegistryNameUnits + 1, u'n');
    const std::u16string longText(cvnHost::kMaxRegistryTextUnits + 1, u't');
    std::u16string deep = u"k";
    for (size_t i = 0; i < cvnHost::kMaxRegistryKeyDepth; ++i)
        deep += u"\\k";
    const std::u16string badKeys[] = {u"", u"Software\\", u"\\Software", u"Software\\\\Media", u"Software\\..\\x",
                                      u"..", u"Software\\.values", u"So/ft", u"Soft\nware", deep, longName};
    for (const std::u16string& key : badKeys) {
        EXPECT_FALSE(cvnHost::RegistrySetDword(RegistryRoot::CurrentUser, key, u"v", 1)) << cvnHost::ToUtf8(key);
        EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidParameter);
        EXPECT_FALSE(cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, key, u"v"));
    }
    EXPECT_FALSE(cvnHost::RegistrySetDword(RegistryRoot::CurrentUser, kKey, longName, 1));
    EXPECT_FALSE(cvnHost::RegistrySetDword(RegistryRoot::CurrentUser, kKey, u"a\x01", 1));
    EXPECT_FALSE(cvnHost::RegistrySetString(RegistryRoot::CurrentUser, kKey, u"v", longText));
    EXPECT_TRUE(cvnHost::RegistrySetString(RegistryRoot::CurrentUser, kKey, u"v", longText.substr(1)));
    EXPECT_FALSE(ExistsHost("Registry/HKEY_CURRENT_USER/Software/.values"));
    EXPECT_FALSE(ExistsHost("x"));
}

TEST_F(HostRegistry, AMalformedKeyFileReadsAsMissingValuesAndIsReplacedByTheNextWrite)
{
    const std::string malformed[] = {
        "",                                    // no header
        "CVNREG 2\nd @Format 2\n",             // another version
        "CVNREG 1\nd @Format 2",               // cut
        "CVNREG 1\nd @Format 4294967296\n",    // past 32 bits
        "CVNREG 1\nd @Format -1\n",
        "CVNREG 1\nd Format 2\n",              // name without its mark
        "CVNREG 1\ns @Format @a b\n",          // a raw blank
        "CVNREG 1\ns @Format @%4\n",           // escape cut
        "CVNREG 1\nx @Format 2\n",             // unknown type
        "CVNREG 1\nd @Format 2 3\n",
    };
    for (const std::string& text : malformed) {
        WriteHost(keyFile_, text);
        EXPECT_FALSE(cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kKey, u"Format")) << text;
    }
    ASSERT_TRUE(cvnHost::RegistrySetDword(RegistryRoot::CurrentUser, kKey, u"Quality", 1));
    EXPECT_EQ(ReadHost(keyFile_), "CVNREG 1\nd @Quality 1\n");
}

TEST_F(HostRegistry, WritersOfOneKeyOnSeveralThreadsLoseNoValue)
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (uint32_t i = 0; i < 10; ++i)
                cvnHost::RegistrySetDword(RegistryRoot::CurrentUser, kKey, u"v" + std::u16string(1, u'a' + t) +
                                          std::u16string(1, u'0' + i), i);
        });
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < 4; ++t)
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kKey,
                                                u"v" + std::u16string(1, u'a' + t) + std::u16string(1, u'0' + i)),
                      i);
}

}  // namespace
