// Device path resolution: case-insensitive matching, spelling of new names, and refusal of
// paths that would leave the device root.
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "testing/cvnHostTestRoot.h"

#include <filesystem>
#include <map>
#include <string>

namespace {

using cvnHost::ResolvePath;

class HostPaths : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        WriteHost("App/Maps/Europe.IMG", "map");
        WriteHost("HDD/APP/draw_res.bin", "res");
        WriteHost("SD Card/Tracks/t1.gpx", "trk");
        WriteHost("C/Data/x.txt", "x");
        WriteHost("\xC3\x84rger/\xC5\x93uvre.TXT", "u");            // Ärger/œuvre.TXT
        WriteHost("\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/\xCE\xA7\xCE\x86", "g");  // Карты/ΧΆ
    }
};

TEST_F(HostPaths, MatchesEachComponentCaseInsensitively)
{
    struct Case {
        std::u16string device;
        std::string host;  // below the root
    };
    const Case cases[] = {
        {u"\\app\\maps\\europe.img", "App/Maps/Europe.IMG"},
        {u"\\APP\\MAPS\\EUROPE.IMG", "App/Maps/Europe.IMG"},
        {u"/App/maps/europe.Img", "App/Maps/Europe.IMG"},
        {u"\\hdd\\app\\DRAW_RES.BIN", "HDD/APP/draw_res.bin"},
        {u"\\sd card\\TRACKS\\T1.GPX", "SD Card/Tracks/t1.gpx"},
        {u"c:\\DATA\\X.txt", "C/Data/x.txt"},
        {u"\\\\App\\\\.\\Maps\\..\\maps\\Europe.img", "App/Maps/Europe.IMG"},
        {u"\\\u00E4RGER\\\u0152UVRE.txt", "\xC3\x84rger/\xC5\x93uvre.TXT"},
        {u"\\\u041A\u0410\u0420\u0422\u042B\\\u03C7\u03AC", "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/\xCE\xA7\xCE\x86"},
        // Names that do not exist keep the spelling given, below the existing part.
        {u"\\app\\MAPS\\New.Img", "App/Maps/New.Img"},
        {u"\\APP\\Missing\\Sub\\F.txt", "App/Missing/Sub/F.txt"},
        {u"\\", ""},
        {u"\\App\\..", ""},
    };
    const auto resolveAll = [&cases, this] {
        for (const Case& c : cases) {
            SCOPED_TRACE(cvnHost::ToUtf8(c.device));
            const std::optional<std::string> host = ResolvePath(c.device);
            ASSERT_TRUE(host.has_value());
            EXPECT_EQ(*host, Host(c.host));
        }
    };
    resolveAll();
    // A scan's kept folders and files give the same answers, the second time from what it kept.
    const cvnHost::PathScanScope scan;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        resolveAll();
    }
}

TEST_F(HostPaths, AScanKeepsItsFoldersUntilItsOutermostScopeEnds)
{
    WriteHost("Maps/Europe/a.img", "a");
    {
        const cvnHost::PathScanScope scan;
        ASSERT_EQ(ResolvePath(u"\\maps\\europe\\a.img"), Host("Maps/Europe/a.img"));
        {
            const cvnHost::PathScanScope nested;
            ASSERT_EQ(ResolvePath(u"\\MAPS\\EUROPE\\A.IMG"), Host("Maps/Europe/a.img"));
        }
        std::filesystem::rename(Host("Maps/Europe"), Host("Maps/EUROPE2"));
        std::filesystem::create_directories(Host("Maps/eu"));
        // Still the scan's: the inner scope's end dropped nothing.
        EXPECT_EQ(ResolvePath(u"\\maps\\europe\\a.img"), Host("Maps/Europe/a.img"));
        // What it never saw resolves as ever.
        EXPECT_EQ(ResolvePath(u"\\maps\\EU"), Host("Maps/eu"));
        EXPECT_EQ(ResolvePath(u"\\maps\\europe2\\A.img"), Host("Maps/EUROPE2/a.img"));
    }
    // The scan is over: the rename is seen.
    EXPECT_EQ(ResolvePath(u"\\maps\\europe\\a.img"), Host("Maps/europe/a.img"));
    EXPECT_EQ(ResolvePath(u"\\maps\\europe2\\a.img"), Host("Maps/EUROPE2/a.img"));

    // Another root inside a scan never gets the first root's folders.
    const cvnHost::PathScanScope scan;
    ASSERT_EQ(ResolvePath(u"\\maps\\europe2\\a.img"), Host("Maps/EUROPE2/a.img"));
    const std::string other = root_ + "/other";
    std::filesystem::create_directories(other + "/Maps");
    cvnHost::SetDeviceRoot(other);
    EXPECT_EQ(ResolvePath(u"\\maps\\europe2\\a.img"), other + "/Maps/europe2/a.img");
    cvnHost::SetDeviceRoot(root_);
}

TEST_F(HostPaths, RefusesPathsThatLeaveTheRoot)
{
    const std::filesystem::path outside = root_ + ".outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, Host("App/Out"));
    std::filesystem::create_symlink(outside / "not-yet", Host("App/Dangling"));
    std::filesystem::create_directory_symlink(Host("App/Maps"), Host("Inner"));

    struct Case {
        std::u16string device;
        uint32_t error;
    };
    const Case cases[] = {
        {u"\\..\\etc\\passwd", cvnHost::kErrorAccessDenied},
        {u"\\App\\..\\..\\x", cvnHost::kErrorAccessDenied},
        {u"..", cvnHost::kErrorAccessDenied},
        {u"\\app\\out\\secret", cvnHost::kErrorAccessDenied},
        {u"\\APP\\OUT", cvnHost::kErrorAccessDenied},
        {u"\\app\\dangling", cvnHost::kErrorAccessDenied},
        {std::u16string(u"\\App\\") + char16_t(0xD800) + u"x", cvnHost::kErrorInvalidName},
        {std::u16string(u"\\App\\a\0b", 9), cvnHost::kErrorInvalidName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cvnHost::ToUtf8(c.device));
        cvnHost::SetLastError(0);
        EXPECT_FALSE(ResolvePath(c.device).has_value());
        EXPECT_EQ(cvnHost::LastError(), c.error);
    }
    // A link that stays inside the root is followed.
    EXPECT_EQ(ResolvePath(u"\\inner\\EUROPE.img"), Host("Inner/Europe.IMG"));
    std::filesystem::remove_all(outside);
}

TEST_F(HostPaths, SearchMarksLinksSoThatWalksNeedNotFollowThem)
{
    WriteHost("Data/file.bin", "12345");
    std::filesystem::create_directories(Host("Data/Sub"));
    std::filesystem::create_directory_symlink(Host("Data"), Host("Data/Loop"));
    std::filesystem::create_symlink(Host("Data/file.bin"), Host("Data/Alias"));
    std::map<std::string, std::pair<bool, bool>> seen;  // name: directory, link
    cvnHost::FindEntry entry;
    cvnHost::Ref<cvnHost::Search> search = cvnHost::FindFirst(u"\\Data\\*.*", entry);
    for (bool more = static_cast<bool>(search); more; more = search->Next(entry))
        seen[cvnHost::ToUtf8(entry.name)] = {entry.stat.directory, entry.link};
    const std::map<std::string, std::pair<bool, bool>> expected = {
        {"file.bin", {false, false}}, {"Sub", {true, false}}, {"Loop", {true, true}}, {"Alias", {false, true}}};
    EXPECT_EQ(seen, expected);
}

TEST_F(HostPaths, CacheFollowsRenamesBehindItsBack)
{
    ASSERT_EQ(ResolvePath(u"\\app\\maps\\europe.img"), Host("App/Maps/Europe.IMG"));
    std::filesystem::rename(Host("App/Maps/Europe.IMG"), Host("App/Maps/EUROPE.img"));
    EXPECT_EQ(ResolvePath(u"\\app\\maps\\europe.img"), Host("App/Maps/EUROPE.img"));
    std::filesystem::remove(Host("App/Maps/EUROPE.img"));
    EXPECT_EQ(ResolvePath(u"\\app\\maps\\europe.img"), Host("App/Maps/europe.img"));
}

TEST_F(HostPaths, RootFromEnvironmentWhenNoneIsSet)
{
    cvnHost::SetDeviceRoot("");
    ::unsetenv(cvnHost::kDeviceRootVariable);
    cvnHost::SetLastError(0);
    EXPECT_FALSE(ResolvePath(u"\\App").has_value());
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorPathNotFound);

    ::setenv(cvnHost::kDeviceRootVariable, root_.c_str(), 1);
    EXPECT_EQ(ResolvePath(u"\\app"), Host("App"));
    ::unsetenv(cvnHost::kDeviceRootVariable);
}

}  // namespace
