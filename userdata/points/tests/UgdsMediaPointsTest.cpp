// Media points: the tag in file names, registration and removal by path, the GPX text, the
// paths published for a second process, and the synchronisation with the media folders.
#include "UgdsCommaLocale.h"
#include "UgdsMapPointTexts.h"
#include "UgdsMediaPoints.h"
#include "UgdsPathText.h"
#include "UgdsPointIndex.h"
#include "UgdsTestStore.h"
#include "cvnHost.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

constexpr char kTag[] = "[N4550000E00725000T3B9ACA00H006400]";

UgdsMediaTag TagOf(double lat, double lon, uint32_t time, double metres)
{
    UgdsMediaTag tag;
    UgdsStorePoint_t point;
    tag.lat = UgdsApi::LatToStoreUnits(point, lat);
    tag.lon = UgdsApi::LonToStoreUnits(point, lon);
    tag.time = time;
    tag.elevation = static_cast<uint32_t>(static_cast<int32_t>(metres * 256) * 256);
    return tag;
}

std::string Built(const UgdsMediaTag& tag)
{
    char16_t out[kUgdsMediaTagChars + 1];
    EXPECT_EQ(MP_BuildName(tag, out), 1);
    return cvnHost::ToUtf8(out);
}

std::u16string Wide(const std::string& text) { return cvnHost::ToUtf16(text); }

TEST(MediaTagTest, TagsBuildFromPositionTimeAndElevation)
{
    const struct {
        const char* name;
        UgdsMediaTag tag;
        const char* text;
    } cases[] = {
        {"north east", TagOf(45.5, 7.25, 0x3B9ACA00, 100), kTag},
        {"latitude 0 is S", TagOf(0, 7.25, 1, 0), "[S0000000E00725000T00000001H000000]"},
        {"latitude 90 is S and zeros", TagOf(90, 0, 0, 0), "[S0000000W00000000T00000000H000000]"},
        {"south west, below the sea", TagOf(-33.86785, -151.20732, 0xABCDEF12, -12.5),
         "[S3386785W15120732TABCDEF12HFFF380]"},
        {"longitude -180 is W and zeros", TagOf(10, -180, 0, 0), "[N1000000W00000000T00000000H000000]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Built(c.tag), c.text);
    }
}

TEST(MediaTagTest, TagsParseOnlyInTheirExactForm)
{
    const struct {
        const char* name;
        const char* path;
        bool valid;
    } cases[] = {
        {"upper case", "\\HDD\\IMG\\pic[N4550000E00725000T3B9ACA00H006400].jpg", true},
        {"lower-case letters", "/a/pic[n4550000e00725000t3b9aca00h006400]x.jpg", true},
        {"south west", "x[S3386785W15120732TABCDEF12HFFF380]", true},
        {"one longitude digit missing", "x[N4550000E0072500T3B9ACA00H006400]", false},
        {"latitude above 90", "x[N9000001E00725000T3B9ACA00H006400]", false},
        {"longitude above 180", "x[N4550000E18000001T3B9ACA00H006400]", false},
        {"other sign letter", "x[X4550000E00725000T3B9ACA00H006400]", false},
        {"digit that is no digit", "x[N45500a0E00725000T3B9ACA00H006400]", false},
        {"hex digit that is no hex digit", "x[N4550000E00725000T3B9ACG00H006400]", false},
        {"time letter missing", "x[N4550000E00725000X3B9ACA00H006400]", false},
        {"no brackets", "holiday.jpg", false},
        {"closing bracket first", "a]b[N4550000E00725000T3B9ACA00H006400]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UgdsMediaTag tag;
        EXPECT_EQ(MP_ParseName(Wide(c.path).c_str(), tag), c.valid ? 1 : 0);
        if (c.valid) {
            // What a tag says builds the same tag again.
            const std::string path = c.path;
            std::string expected = path.substr(path.find('['), kUgdsMediaTagChars);
            for (char& ch : expected)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            EXPECT_EQ(Built(tag), expected);
        }
    }
    UgdsMediaTag tag;
    ASSERT_EQ(MP_ParseName(Wide(std::string("p") + kTag).c_str(), tag), 1);
    EXPECT_EQ(tag.time, 0x3B9ACA00u);
    EXPECT_EQ(tag.elevation, 100u * 256 * 256);
    EXPECT_NEAR(UgdsApi::StoreUnitsToLat(tag.lat), 45.5, 1e-6);
    EXPECT_NEAR(UgdsApi::StoreUnitsToLon(tag.lon), 7.25, 1e-6);
}

uint16_t Symbols(void* user, uint32_t kind, const char16_t* name, uint16_t* symbol)
{
    auto* seen = static_cast<std::vector<std::string>*>(user);
    seen->push_back(std::to_string(kind) + ":" + cvnHost::ToUtf8(name));
    *symbol = static_cast<uint16_t>(40 + seen->size());
    return *symbol;
}

class MediaPointsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        text_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = text_.c_str();
        params_.mountedStorages = 3;
        params_.symbolLookup = &Symbols;
        params_.user = &symbols_;
        ASSERT_TRUE(Open());
        symbols_.clear();
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    // A file below the device root; its device path.
    std::u16string File(const std::string& relative)
    {
        WriteHost(relative, "media");
        std::string device = "\\" + relative;
        for (char& c : device)
            if (c == '/')
                c = '\\';
        return Wide(device);
    }
    uint32_t Count() { return Engine().AddU32(kUgdsMediaCount); }
    int Length(int strip) { return Engine().Strips().StripGetLength(strip); }
    uint32_t Word(UgdsID_t id, uint32_t word)
    {
        CSmart_IDT_Entry entry(Engine(), id);
        EXPECT_TRUE(entry.Ok());
        return entry.Ok() ? entry.Word(word) : 0;
    }
    // The media writer's text, which the store's select gives too for a point on the map (one
    // without a tag has no place and is not selected).
    std::string Gpx(UgdsID_t id, bool onMap = true)
    {
        std::string direct = "(null)";
        {
            CSmart_IDT_Entry entry(Engine(), id);
            const char* text = entry.Ok() ? MP_SelectAsGpx(Engine(), entry) : nullptr;
            if (text)
                direct = text;
        }
        uint32_t length = 0;
        const uint8_t* selected = CP_Select(Engine(), id, false, false, &length);
        const std::string viaSelect =
            selected ? std::string(reinterpret_cast<const char*>(selected), length) : "(null)";
        EXPECT_EQ(viaSelect, onMap ? direct : "(null)");
        return direct;
    }
    bool Traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }

    std::u16string text_;
    std::string trace_;
    std::vector<std::string> symbols_;
};

TEST_F(MediaPointsTest, AFileIsRegisteredWithItsTagAndFoundAndRemovedByPath)
{
    const std::u16string picture = File("HDD/USR/IMG/pic" + std::string(kTag) + ".jpg");
    // A type of no table section or a storage beyond 3: refused before anything is filed.
    EXPECT_EQ(MP_Add(Engine(), picture.c_str(), 3, 0), 0);
    EXPECT_TRUE(Traced("MP_AddNewMP: Unsupported MediaPoint type (3)."));
    EXPECT_EQ(MP_Add(Engine(), picture.c_str(), UgdsMediaType::kPicture, 4), 0);
    ASSERT_EQ(api_.MP_Add(picture.c_str(), UgdsMediaType::kPicture, 1), 1);
    const UgdsID_t id = api_.MP_GetByFile(picture.c_str());
    ASSERT_EQ(id, UGDS_MakeId(1, UGDS_Object_e::MediaPoint));
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(symbols_, std::vector<std::string>{"4:PICTURES"});
    UgdsCellPoint point;
    ASSERT_EQ(CP_GetShortInfo(Engine(), id, point), 1);
    UgdsMediaTag tag;
    ASSERT_EQ(UgdsApi::MP_GetInfoByPath(picture.c_str(), tag), 1);
    EXPECT_EQ(point.lon, tag.lon);
    EXPECT_EQ(point.lat, tag.lat);
    EXPECT_EQ(point.symbol, 41);
    EXPECT_EQ(Word(id, 1), 1u | 1u << 4);  // type, storage
    EXPECT_EQ(Word(id, 3), 0x3B9ACA00u);
    EXPECT_EQ(Length(17), 1);              // times
    EXPECT_EQ(Length(94), 1);              // storage 1
    EXPECT_EQ(Length(16), 1);              // types

    // Twice the same file: refused, nothing more filed.
    EXPECT_EQ(MP_Add(Engine(), picture.c_str(), UgdsMediaType::kPicture, 1), 0);
    EXPECT_TRUE(Traced("Try to add same MediaPoint twice: \\HDD\\USR\\IMG\\pic"));
    EXPECT_EQ(Count(), 1u);

    // Without a tag: listed, but not on the map.
    const std::u16string song = File("HDD/USR/SND/song.mp3");
    ASSERT_EQ(MP_Add(Engine(), song.c_str(), UgdsMediaType::kSound, 0), 1);
    const UgdsID_t songId = MP_GetByFile(Engine(), song.c_str());
    ASSERT_NE(songId, 0u);
    EXPECT_EQ(Word(songId, 2), 0u);
    EXPECT_EQ(Word(songId, 3), 0u);
    EXPECT_EQ(Count(), 2u);

    ASSERT_EQ(api_.MP_DeleteByPath(picture.c_str()), 1);
    EXPECT_EQ(MP_GetByFile(Engine(), picture.c_str()), 0u);
    EXPECT_EQ(MP_DeleteByPath(Engine(), picture.c_str()), 0);
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(Length(17), 1);
    EXPECT_EQ(Length(94), 0);
    EXPECT_EQ(Length(16), 1);
    EXPECT_EQ(CP_GetShortInfo(Engine(), id, point), 0);
    ASSERT_EQ(MP_DeleteByPath(Engine(), song.c_str()), 1);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(Length(19), 0);

    // Removing an id that is no media point stops the list.
    const UgdsID_t ids[] = {UGDS_MakeId(7, UGDS_Object_e::MediaPoint)};
    ASSERT_EQ(Engine().StartSession(), 1);
    EXPECT_EQ(Point_DeleteMPs(Engine(), ids, 1), 0);
    ASSERT_EQ(Engine().EndSession(), 1);
    EXPECT_TRUE(Traced("Can't retrieve MediaPoint ID 00000072"));
}

TEST_F(MediaPointsTest, EntriesRefuseAStoreThatIsNotInitialised)
{
    const std::u16string picture = File("HDD/USR/IMG/a.jpg");
    api_.Engine()->DeInit();
    EXPECT_EQ(MP_Add(Engine(), picture.c_str(), 1, 0), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NOT_INITIALISED);
    EXPECT_EQ(MP_GetByFile(Engine(), picture.c_str()), 0u);
    EXPECT_EQ(MP_DeleteByPath(Engine(), picture.c_str()), 0);
    EXPECT_FALSE(SynchroWithMediaFiles(Engine(), 1));
}

TEST_F(MediaPointsTest, TheGpxTextEscapesThePathAndTheShortName)
{
    const std::u16string picture = File("HDD/USR/IMG/Tom & \"Jerry\" " + std::string(kTag) + " <1>.jpg");
    ASSERT_EQ(MP_Add(Engine(), picture.c_str(), UgdsMediaType::kPicture, 0), 1);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx version=\"1.0\">\r\n"
        "   <wpt lat=\"45.500000\" lon=\"7.250000\">\r\n"
        "      <name>\\HDD\\USR\\IMG\\Tom &amp; &quot;Jerry&quot; " + std::string(kTag) + " &lt;1&gt;.jpg</name>\r\n"
        "      <time>2011-09-14T01:46:40Z</time>\r\n"
        "      <ele>100.000000</ele>\r\n"
        "      <type>Mediapoint_Picture</type>\r\n"
        "      <short_name>Tom &amp; &quot;Jerry&quot;  &lt;1&gt;.jpg</short_name>\r\n"
        "   </wpt>\r\n</gpx>";
    const UgdsID_t id = MP_GetByFile(Engine(), picture.c_str());
    EXPECT_EQ(Gpx(id), expected);
    {
        // The same numbers under a locale that writes decimal commas.
        CommaLocale locale(Host("locales"));
        ASSERT_TRUE(locale.Ok());
        char printed[16];
        std::snprintf(printed, sizeof(printed), "%.1f", 8.5);
        ASSERT_STREQ(printed, "8,5");
        EXPECT_EQ(Gpx(id), expected);
        UgdsMediaTag tag;
        ASSERT_EQ(MP_ParseName(picture.c_str(), tag), 1);
        EXPECT_EQ(Built(tag), kTag);
    }

    const std::u16string plain = File("HDD/USR/VID/clip.avi");
    ASSERT_EQ(MP_Add(Engine(), plain.c_str(), UgdsMediaType::kVideo, 0), 1);
    const std::string text = Gpx(MP_GetByFile(Engine(), plain.c_str()), false);
    EXPECT_NE(text.find("<short_name>clip.avi</short_name>"), std::string::npos) << text;
    EXPECT_NE(text.find("<type>Mediapoint_Movie</type>"), std::string::npos) << text;
    EXPECT_TRUE(Traced("CP_Select: This MP (without SqBrackets) can't be select on Map!"));
}

class MediaPublicationTest : public MediaPointsTest {
protected:
    // Reads the publication from a second process: one "offset path" line a path.
    std::string ReadFromPeer(const std::u16string& name)
    {
        const std::string out = Host("names.txt");
        cvnHostTesting::PeerProcess peer(CVN_UGDS_MEDIA_READER, {cvnHost::ToUtf8(name), out});
        EXPECT_TRUE(peer.Started());
        EXPECT_EQ(peer.Wait(), 0);
        return ReadHost("names.txt");
    }
    // A name of this test process alone: tests of other processes publish at the same time.
    const std::u16string name_ = std::u16string(kUgdsMediaExchangeName) + Wide("." + std::to_string(::getpid()));
};

TEST_F(MediaPublicationTest, ASecondProcessReadsThePathsOfAResult)
{
    const std::u16string a = File("HDD/USR/IMG/a" + std::string(kTag) + ".jpg");
    const std::u16string b = File("SDMMC/USR/SND/Zo\xC3\xAB.mp3");
    ASSERT_EQ(MP_Add(Engine(), a.c_str(), UgdsMediaType::kPicture, 0), 1);
    ASSERT_EQ(MP_Add(Engine(), b.c_str(), UgdsMediaType::kSound, 1), 1);
    const UgdsID_t ids[] = {MP_GetByFile(Engine(), b.c_str()), MP_GetByFile(Engine(), a.c_str())};
    ASSERT_EQ(MP_MapResultNames(Engine(), name_.c_str(), ids, 2, UGDS_Object_e::MediaPoint), 1);
    // Entry i at 4 + 4 x count + 520 x i.
    EXPECT_EQ(ReadFromPeer(name_), "12 " + cvnHost::ToUtf8(b) + "\n532 " + cvnHost::ToUtf8(a) + "\n");
    // One publication at a time.
    EXPECT_EQ(MP_MapResultNames(Engine(), name_.c_str(), ids, 1, UGDS_Object_e::MediaPoint), 0);
    EXPECT_EQ(MP_UnmapResultNames(Engine(), 1), 1);
    EXPECT_EQ(MP_UnmapResultNames(Engine(), 1), 0);

    // Other kinds: empty entries of 120 units.
    ASSERT_EQ(MP_MapResultNames(Engine(), name_.c_str(), ids, 2, UGDS_Object_e::Waypoint), 1);
    cvnHANDLE mapping = cvnOS_CreateSharedMemory(name_.c_str(), 8);
    ASSERT_NE(mapping, nullptr);
    const auto* words = static_cast<const uint32_t*>(cvnOS_MapSharedMemory(mapping, 12));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[1], 12u);
    EXPECT_EQ(words[2], 252u);
    cvnOS_UnmapSharedMemory(const_cast<uint32_t*>(words));
    cvnOS_CloseFile(mapping);
    EXPECT_EQ(MP_UnmapResultNames(Engine(), 1), 1);
}

TEST_F(MediaPublicationTest, AnIdWithoutPathFailsThePublication)
{
    const std::u16string a = File("HDD/USR/IMG/a.jpg");
    ASSERT_EQ(MP_Add(Engine(), a.c_str(), UgdsMediaType::kPicture, 0), 1);
    const UgdsID_t good = MP_GetByFile(Engine(), a.c_str());
    const UgdsID_t ids[] = {good, UGDS_MakeId(9, UGDS_Object_e::MediaPoint)};
    EXPECT_EQ(MP_MapResultNames(Engine(), name_.c_str(), ids, 2, UGDS_Object_e::MediaPoint), 0);
    EXPECT_TRUE(Traced("Wrong MediaPoint: NLI = 00000000"));
    // Nothing stays open.
    EXPECT_EQ(MP_UnmapResultNames(Engine(), 1), 0);
    ASSERT_EQ(MP_MapResultNames(Engine(), name_.c_str(), ids, 1, UGDS_Object_e::MediaPoint), 1);
    EXPECT_EQ(ReadFromPeer(name_), "8 \\HDD\\USR\\IMG\\a.jpg\n");
    EXPECT_EQ(MP_UnmapResultNames(Engine(), 1), 1);
}

class MediaSyncTest : public MediaPointsTest {
protected:
    // The paths of the media points and their types, in path order.
    std::vector<std::string> Points()
    {
        std::vector<std::string> out;
        const int count = Length(19);
        const void* ids = Engine().Strips().StripGetConst(20);
        std::vector<uint32_t> copy(static_cast<size_t>(count));
        if (count > 0)
            std::memcpy(copy.data(), ids, 4 * copy.size());
        if (ids)
            Engine().Strips().StripFree(ids);
        for (uint32_t id : copy) {
            char16_t path[256] = {};
            Engine().Strips().NameAt(Word(id, 0), path, 256);
            out.push_back(cvnHost::ToUtf8(path) + " " + std::to_string(Word(id, 1)));
        }
        return out;
    }
};

TEST_F(MediaSyncTest, FilesComeAndGoWithTheFolders)
{
    File("HDD/USR/IMG/b.jpg");
    File("HDD/USR/IMG/a" + std::string(kTag) + ".jpg");
    File("HDD/USR/IMG/.hidden.jpg");
    File("HDD/USR/IMG/sub/c.jpg");
    File("HDD/USR/VID/v.avi");
    File("SDMMC/USR/SND/s.mp3");
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 3));
    const std::string a = "\\HDD\\USR\\IMG\\a" + std::string(kTag) + ".jpg";
    EXPECT_EQ(Points(), (std::vector<std::string>{a + " 1", "\\HDD\\USR\\IMG\\b.jpg 1", "\\HDD\\USR\\VID\\v.avi 4",
                                                  "\\SDMMC\\USR\\SND\\s.mp3 18"}));
    // Pictures first, then sounds, then videos.
    EXPECT_EQ(symbols_, (std::vector<std::string>{"4:PICTURES"}));
    const UgdsID_t sound = MP_GetByFile(Engine(), u"\\SDMMC\\USR\\SND\\s.mp3");
    const UgdsID_t video = MP_GetByFile(Engine(), u"\\HDD\\USR\\VID\\v.avi");
    EXPECT_LT(UgdsIds::NumberOf(sound), UgdsIds::NumberOf(video));

    // Once more: nothing changes.
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 3));
    EXPECT_EQ(Count(), 4u);

    // A picture goes, a sound comes.
    std::filesystem::remove(Host("HDD/USR/IMG/b.jpg"));
    File("HDD/USR/SND/new.wav");
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 1));
    EXPECT_EQ(Points(), (std::vector<std::string>{a + " 1", "\\HDD\\USR\\SND\\new.wav 2", "\\HDD\\USR\\VID\\v.avi 4",
                                                  "\\SDMMC\\USR\\SND\\s.mp3 18"}));
    EXPECT_EQ(Count(), 4u);
}

TEST_F(MediaSyncTest, OnlyTheStoragesOfTheMaskAreChecked)
{
    File("HDD/USR/IMG/a.jpg");
    File("SDMMC/USR/IMG/b.jpg");
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 3));
    ASSERT_EQ(Count(), 2u);
    // Both files go, but only the internal storage is synchronised: the card's point stays.
    std::filesystem::remove(Host("HDD/USR/IMG/a.jpg"));
    std::filesystem::remove_all(Host("SDMMC"));
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 1));
    EXPECT_EQ(Points(), std::vector<std::string>{"\\SDMMC\\USR\\IMG\\b.jpg 17"});
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 2));
    EXPECT_EQ(Count(), 0u);
}

TEST_F(MediaSyncTest, AFolderThatCannotBeReadKeepsItsPoints)
{
    File("HDD/USR/SND/a.mp3");
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 1));
    ASSERT_EQ(Count(), 1u);
    // The folder is there but cannot be listed (a link to itself): its files are not known to
    // be gone, so their points stay.
    std::filesystem::remove_all(Host("HDD/USR/SND"));
    std::filesystem::create_directory_symlink("SND", Host("HDD/USR/SND"));
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 1));
    EXPECT_EQ(Points(), std::vector<std::string>{"\\HDD\\USR\\SND\\a.mp3 2"});
    // Gone for good once the folder reads again without the file.
    std::filesystem::remove(Host("HDD/USR/SND"));
    std::filesystem::create_directory(Host("HDD/USR/SND"));
    ASSERT_TRUE(SynchroWithMediaFiles(Engine(), 1));
    EXPECT_EQ(Count(), 0u);
}

}  // namespace
