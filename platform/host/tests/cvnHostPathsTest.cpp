// Device path resolution: case-insensitive matching, spelling of new names, and refusal of
// paths that would leave the device root.
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "testing/cvnHostTestRoot.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <sys/stat.h>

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
    const std::filesystem::path outside = root_ + ".outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, Host("Data/Out"));
    const std::map<std::string, std::pair<bool, bool>> expected = {
        {"file.bin", {false, false}}, {"Sub", {true, false}}, {"Loop", {true, true}}, {"Alias", {false, true}},
        {"Out", {false, true}}};
    // A walk for names takes the kinds from the listing, and must see what the full search sees.
    for (const cvnHost::FindDetail detail : {cvnHost::FindDetail::Full, cvnHost::FindDetail::Kinds}) {
        SCOPED_TRACE(detail == cvnHost::FindDetail::Full ? "full" : "kinds");
        std::map<std::string, std::pair<bool, bool>> seen;  // name: directory, link
        cvnHost::FindEntry entry;
        cvnHost::Ref<cvnHost::Search> search = cvnHost::FindFirst(u"\\Data\\*.*", entry, detail);
        for (bool more = static_cast<bool>(search); more; more = search->Next(entry))
            seen[cvnHost::ToUtf8(entry.name)] = {entry.stat.directory, entry.link};
        EXPECT_EQ(seen, expected);
    }
    // Only the full search reads each entry's details.
    cvnHost::FindEntry entry;
    ASSERT_TRUE(cvnHost::FindFirst(u"\\Data\\FILE.BIN", entry, cvnHost::FindDetail::Full));
    EXPECT_EQ(entry.stat.size, 5u);
    std::filesystem::remove_all(outside);
}

// A walk that removes entries acts on a link itself: it is looked at and removed wherever it
// leads (out of the root, nowhere, to a folder), and what it leads to stays as it was.
TEST_F(HostPaths, EntryAtAndDeleteEntryNeverFollowALinkAsTheLastComponent)
{
    const std::filesystem::path outside = root_ + ".outside";
    std::filesystem::create_directories(outside);
    {
        std::ofstream(outside / "secret.txt") << "s";
    }
    WriteHost("Data/file.bin", "12345");
    std::filesystem::permissions(Host("Data/file.bin"), std::filesystem::perms::owner_read);
    std::filesystem::create_directories(Host("Data/Sub"));
    std::filesystem::create_symlink(outside / "secret.txt", Host("Data/Out"));
    std::filesystem::create_symlink(outside / "not-yet", Host("Data/Dangling"));
    std::filesystem::create_symlink(Host("Data/file.bin"), Host("Data/Alias"));
    std::filesystem::create_directory_symlink(Host("Data/Sub"), Host("Data/SubLink"));

    struct Case {
        std::u16string device;
        std::string onDisk;
        bool link;
        bool directory;
    };
    const Case cases[] = {
        {u"\\data\\OUT", "Out", true, false},
        {u"\\Data\\dangling", "Dangling", true, false},
        {u"\\Data\\alias", "Alias", true, false},
        {u"\\Data\\SUBLINK", "SubLink", true, false},
        {u"\\DATA\\File.Bin", "file.bin", false, false},
        {u"\\Data\\sub", "Sub", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDisk);
        const std::optional<cvnHost::FindEntry> entry = cvnHost::EntryAt(c.device);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(cvnHost::ToUtf8(entry->name), c.onDisk);
        EXPECT_EQ(entry->link, c.link);
        EXPECT_EQ(entry->stat.directory, c.directory);
        EXPECT_FALSE(entry->special);
    }
    EXPECT_TRUE(cvnHost::EntryAt(u"\\Data\\file.bin")->stat.readOnly);
    // A pipe is a system entry, for the look and for the search alike.
    ASSERT_EQ(::mkfifo(Host("Data/Pipe").c_str(), 0600), 0);
    EXPECT_TRUE(cvnHost::EntryAt(u"\\Data\\pipe")->special);
    for (const cvnHost::FindDetail detail : {cvnHost::FindDetail::Full, cvnHost::FindDetail::Kinds}) {
        cvnHost::FindEntry found;
        ASSERT_TRUE(cvnHost::FindFirst(u"\\Data\\Pipe", found, detail));
        EXPECT_TRUE(found.special);
        ASSERT_TRUE(cvnHost::FindFirst(u"\\Data\\Sub", found, detail));
        EXPECT_FALSE(found.special);
    }
    std::filesystem::remove(Host("Data/Pipe"));
    cvnHost::SetLastError(0);
    EXPECT_FALSE(cvnHost::EntryAt(u"\\Data\\missing").has_value());
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorFileNotFound);
    EXPECT_FALSE(cvnHost::EntryAt(u"\\Nowhere\\missing").has_value());
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorPathNotFound);
    // Through a link out of the root nothing is reached, not even for a look.
    std::filesystem::create_directory_symlink(outside, Host("OutDir"));
    EXPECT_FALSE(cvnHost::EntryAt(u"\\OutDir\\secret.txt").has_value());
    EXPECT_FALSE(cvnHost::DeleteEntry(u"\\OutDir\\secret.txt"));

    // The ordinary delete refuses the link out of the root; the entry delete removes it alone.
    EXPECT_FALSE(cvnHost::DeleteFile(u"\\Data\\Out"));
    for (const char16_t* link : {u"\\Data\\Out", u"\\Data\\Dangling", u"\\Data\\Alias", u"\\Data\\SubLink"})
        EXPECT_TRUE(cvnHost::DeleteEntry(link)) << cvnHost::ToUtf8(link);
    EXPECT_FALSE(ExistsHost("Data/Out") || ExistsHost("Data/Dangling") || ExistsHost("Data/Alias") ||
                 ExistsHost("Data/SubLink"));
    EXPECT_TRUE(std::filesystem::exists(outside / "secret.txt"));
    EXPECT_EQ(ReadHost("Data/file.bin"), "12345");
    EXPECT_TRUE(std::filesystem::is_directory(Host("Data/Sub")));

    // A folder is no entry to delete, and a file a handle holds stays, as with DeleteFile.
    cvnHost::SetLastError(0);
    EXPECT_FALSE(cvnHost::DeleteEntry(u"\\Data\\Sub"));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorAccessDenied);
    {
        const cvnHost::Ref<cvnHost::File> held =
            cvnHost::OpenFile(u"\\Data\\file.bin", cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                              cvnHost::Sharing::ReadWrite);
        ASSERT_TRUE(held);
        EXPECT_FALSE(cvnHost::DeleteEntry(u"\\Data\\file.bin"));
        EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorSharingViolation);
    }
    EXPECT_TRUE(cvnHost::DeleteEntry(u"\\data\\FILE.bin"));
    EXPECT_FALSE(ExistsHost("Data/file.bin"));
    std::filesystem::remove_all(outside);
}

// The descriptors the process holds open on something below a host folder.
size_t OpenDescriptorsBelow(const std::string& folder)
{
    size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        count += !error && target.starts_with(folder + '/') ? 1 : 0;
    }
    return count;
}

std::string ReadAll(std::u16string_view path)
{
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(path, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return "<not opened>";
    std::string text(64, '\0');
    const std::optional<uint32_t> read = file->Read(text.data(), static_cast<uint32_t>(text.size()));
    text.resize(read.value_or(0));
    return text;
}

TEST_F(HostPaths, AScanReachesFilesThroughTheFoldersItKeepsOpen)
{
    // More folders than a scan keeps open: those past the bound are reached by their paths.
    constexpr int kFolders = 300;
    for (int i = 0; i < kFolders; ++i)
        WriteHost("Maps/F" + std::to_string(i) + "/Map.IMG", "map " + std::to_string(i));
    {
        const cvnHost::PathScanScope scan;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (int i = 0; i < kFolders; ++i) {
                const std::u16string folder = u"\\maps\\f" + cvnHost::ToUtf16(std::to_string(i));
                ASSERT_EQ(ReadAll(folder + u"\\map.img"), "map " + std::to_string(i)) << i;
                const std::optional<cvnHost::FileStat> stat = cvnHost::StatPath(folder + u"\\MAP.img");
                ASSERT_TRUE(stat.has_value()) << i;
                EXPECT_EQ(stat->size, ("map " + std::to_string(i)).size());
                EXPECT_FALSE(stat->directory);
            }
        }
        // A file's attributes are looked at afresh each time, whatever the scan keeps of its path.
        WriteHost("Maps/F0/Map.IMG", "a longer map");
        EXPECT_EQ(cvnHost::StatPath(u"\\maps\\f0\\map.img").value_or(cvnHost::FileStat{}).size, 12u);
        // Files made, looked at and removed in a kept folder land where they would without a scan.
        ASSERT_TRUE(cvnHost::OpenFile(u"\\maps\\f1\\New.txt", cvnHost::kAccessWrite, cvnHost::Disposition::CreateNew,
                                      cvnHost::Sharing::None));
        EXPECT_TRUE(ExistsHost("Maps/F1/New.txt"));
        EXPECT_EQ(cvnHost::StatPath(u"\\maps\\f1\\new.TXT").value_or(cvnHost::FileStat{}).size, 0u);
        cvnHost::SetLastError(0);
        EXPECT_FALSE(cvnHost::StatPath(u"\\maps\\f1\\absent.txt").has_value());
        EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorFileNotFound);
        EXPECT_FALSE(cvnHost::OpenFile(u"\\maps\\f1\\absent.txt", cvnHost::kAccessRead,
                                       cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite));
        EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorFileNotFound);
        // The folder itself is no file to open, also when reached through its parent kept open.
        EXPECT_FALSE(cvnHost::OpenFile(u"\\maps\\f2", cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                                       cvnHost::Sharing::ReadWrite));
        EXPECT_TRUE(cvnHost::StatPath(u"\\maps\\F2").value_or(cvnHost::FileStat{}).directory);
        // Many folders held, but never so many that a wide walk would run out of descriptors.
        const size_t held = OpenDescriptorsBelow(Host("Maps"));
        EXPECT_GE(held, 200u);
        EXPECT_LE(held, 256u);
    }
    // The scan's end gives back every folder it held.
    EXPECT_EQ(OpenDescriptorsBelow(Host("Maps")), 0u);
}

TEST_F(HostPaths, ASeekToTheStartReadsFromTheStartWhereverThePositionWas)
{
    WriteHost("Data/abc.txt", "abcdef");
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(u"\\data\\abc.txt", cvnHost::kAccessRead | cvnHost::kAccessWrite,
                                                         cvnHost::Disposition::OpenExisting, cvnHost::Sharing::None);
    ASSERT_TRUE(file);
    const auto readTwo = [&file] {
        char two[2] = {};
        return file->Read(two, 2).value_or(0) == 2 ? std::string(two, 2) : std::string("<short>");
    };
    // Each step moves the position somewhere; the seek to the start must always land at 0.
    const std::function<void()> steps[] = {
        [] {},
        [&] { readTwo(); },
        [&] { ASSERT_EQ(file->Seek(4, 0), 4u); },
        [&] { ASSERT_EQ(file->Seek(0, 2), 6u); },
        [&] { ASSERT_EQ(file->Write("XY", 2), 2u); },
        [&] { ASSERT_EQ(file->Seek(-1, 1), 1u); },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        EXPECT_EQ(file->Seek(0, 0), 0u);
        EXPECT_EQ(readTwo(), "ab");
        EXPECT_EQ(file->Seek(0, 1), 2u);
    }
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
