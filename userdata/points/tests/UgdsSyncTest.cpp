// Storage synchronisation and the storage events: files copied in, deleted and touched while
// the store was away, compaction of files with many deleted entries, storages mounted and
// removed, and the suspend entries.
#include "UgdsCellGrid.h"
#include "UgdsDataFiles.h"
#include "UgdsMapPointTexts.h"
#include "UgdsPathText.h"
#include "UgdsPaths.h"
#include "UgdsProducedFile.h"
#include "UgdsSync.h"
#include "UgdsTestStore.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

using namespace UgdsTesting;

constexpr uint32_t kWaypointCounter = 168;  // the last waypoint number handed out

std::string Gpx(int count, const std::string& extra = "", const std::string& name = "P")
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    for (int i = 0; i < count; ++i)
        text += "<wpt lat=\"47." + std::to_string(i + 1) + "\" lon=\"8.5\"><name>" + name + std::to_string(i) +
                "</name></wpt>\n";
    return text + extra + "</gpx>\n";
}

class SyncTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        paths_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 1;
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    // A restart of the device: the store closed and opened again, synchronising at start-up.
    bool Restart()
    {
        api_.DeInit();
        return Open();
    }
    int Waypoints() { return api_.GetCount(UGDS_Object_e::Waypoint); }
    uint32_t Handed() { return Engine().AddU32(kWaypointCounter); }
    void Touch(const std::string& relative, int64_t seconds)
    {
        const std::string host = Host(relative);
        std::filesystem::last_write_time(host, std::filesystem::last_write_time(host) + std::chrono::seconds(seconds));
    }
    bool Traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }

    std::u16string paths_;
    std::string trace_;
};

TEST_F(SyncTest, FilesCopiedInTouchedAndDeletedWhileAway)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(Waypoints(), 0);
    WriteHost("HDD/USR/WP/walk.gpx", Gpx(3));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Waypoints(), 3);
    const uint32_t handed = Handed();
    EXPECT_NE(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\WP\\walk.gpx"), 0u);

    // Unchanged: nothing is read again.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Waypoints(), 3);
    EXPECT_EQ(Handed(), handed);

    // Touched, the same bytes: its points are dropped and read again under new numbers.
    Touch("HDD/USR/WP/walk.gpx", 10);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Waypoints(), 3);
    EXPECT_EQ(Handed(), handed + 3);

    // Rewritten with fewer points.
    WriteHost("HDD/USR/WP/walk.gpx", Gpx(2));
    Touch("HDD/USR/WP/walk.gpx", 20);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Waypoints(), 2);

    std::filesystem::remove(Host("HDD/USR/WP/walk.gpx"));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Waypoints(), 0);
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\WP\\walk.gpx"), 0u);
}

// UGDS.BIN is outside input: an identifier counter beyond what its table holds would make
// the start-up walk every number up to it (for a vanished file, its points are looked for among
// them all). Such a file is rebuilt from the data files instead.
TEST_F(SyncTest, ADamagedPointCounterRebuildsTheStore)
{
    WriteHost("HDD/USR/WP/stay.gpx", Gpx(2));
    WriteHost("HDD/USR/WP/walk.gpx", Gpx(3));
    ASSERT_TRUE(Open());
    ASSERT_EQ(Waypoints(), 5);
    ASSERT_EQ(Handed(), 5u);
    const uint32_t perBlock = Engine().Blocks().BlockSize() / 16;  // one block of waypoint entries
    api_.DeInit();
    std::vector<char> original;
    {
        std::ifstream in(Host(kBinHost), std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string walk = ReadHost("HDD/USR/WP/walk.gpx");
    for (const uint32_t counter : {perBlock + 1, 0x0FFFFFFFu, 0x10000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(counter);
        std::vector<char> bytes = original;
        std::memcpy(bytes.data() + 48 + kWaypointCounter, &counter, 4);
        {
            std::ofstream out(Host(kBinHost), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        std::filesystem::remove(Host("HDD/USR/WP/walk.gpx"));
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Engine().Flags() & UGDS::kFlagCreated);
        EXPECT_EQ(Waypoints(), 2);
        EXPECT_EQ(Handed(), 2u);
        api_.DeInit();
        WriteHost("HDD/USR/WP/walk.gpx", walk);
    }
}

TEST_F(SyncTest, TrackAndRouteFilesComeAndGo)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    WriteHost("HDD/USR/TRK/walk.gpx", head + "<trk><name>W</name><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"/>"
                                             "<trkpt lat=\"47.2\" lon=\"8.2\"/></trkseg></trk></gpx>\n");
    WriteHost("HDD/USR/RTE/way.gpx", head + "<rte><name>R</name><rtept lat=\"47.1\" lon=\"8.1\"/>"
                                            "<rtept lat=\"47.3\" lon=\"8.3\"/></rte></gpx>\n");
    ASSERT_TRUE(Open());
    const int tracks = api_.GetCount(UGDS_Object_e::Track);
    const int routes = api_.GetCount(UGDS_Object_e::Route);
    ASSERT_GE(tracks, 1);
    ASSERT_GE(routes, 1);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Track), tracks);
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Route), routes);

    std::filesystem::remove(Host("HDD/USR/TRK/walk.gpx"));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Track), tracks - 1);
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Route), routes);
    std::filesystem::remove(Host("HDD/USR/RTE/way.gpx"));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Route), routes - 1);
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\RTE\\way.gpx"), 0u);
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\TRK\\walk.gpx"), 0u);
}

TEST_F(SyncTest, FilesOfTheInitBlockOutsideTheFoldersStay)
{
    params_.gcExtensionsFile = u"\\HDD\\USR\\ext.gpx";
    params_.addressBookFile = u"\\HDD\\USR\\book.abx";
    ASSERT_TRUE(Open());
    const uint32_t extensions = PTHI_GetGcExtensionsFile(Engine());
    const uint32_t book = PTHI_GetAddressBookFile(Engine(), UgdsFixedFile::AddressBook);
    ASSERT_NE(extensions, 0u);
    ASSERT_NE(book, 0u);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\ext.gpx"), extensions);
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\book.abx"), book);
    // Gone from the disk: its record goes too.
    std::filesystem::remove(Host("HDD/USR/book.abx"));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\book.abx"), 0u);
}

// A file whose deleted entries make up the given share of its live bytes: the comment's text
// ("cvnDel" and padding) counts as deleted, the rest of the file as live.
std::string FileWithDeletedShare(size_t share)
{
    for (size_t pad = 0;; ++pad) {
        const std::string spaces(pad, ' ');
        const size_t live = Gpx(2, spaces).size() + 7;  // "<!--" and "-->" count as live
        if (live % share == 0)
            return Gpx(2, spaces + "<!--cvnDel" + std::string(live / share - 6, 'z') + "-->");
    }
}

TEST_F(SyncTest, CompactionAtOneEighthAndNotAtOneNinth)
{
    for (const size_t share : {8u, 9u}) {
        SCOPED_TRACE(share);
        const std::string text = FileWithDeletedShare(share);
        ASSERT_NE(text.find("<!--cvnDel"), std::string::npos);
        std::filesystem::remove_all(Host("HDD/USR/WP"));
        WriteHost("HDD/USR/WP/old.gpx", text);
        ASSERT_TRUE(Restart());
        ASSERT_EQ(Waypoints(), 2);
        // The second start finds it unchanged and counts its deleted bytes.
        ASSERT_TRUE(Restart());
        EXPECT_EQ(Waypoints(), 2);
        const std::string now = ReadHost("HDD/USR/WP/old.gpx");
        if (share == 8) {
            std::string compacted = text;
            const size_t start = text.find("<!--cvnDel");
            compacted.erase(start, text.find("-->", start) + 3 - start);
            EXPECT_EQ(now, compacted);
        } else {
            EXPECT_EQ(now, text);
        }
        // Read at the new offsets: the texts still read whole.
        ASSERT_TRUE(Restart());
        EXPECT_EQ(Waypoints(), 2);
        EXPECT_EQ(ReadHost("HDD/USR/WP/old.gpx"), now);
    }
}

TEST_F(SyncTest, UnreadableAndForeignFilesAreKept)
{
    const std::string bad = "<gpx><wpt lat=\"1\" lon=\"2\"><name>cut";
    WriteHost("HDD/USR/WP/bad.gpx", bad);
    WriteHost("HDD/USR/POI/README", "not a data file");
    WriteHost("HDD/USR/WP/.mine.gpx", "my own hidden file");
    WriteHost("HDD/USR/WP/.notes_ABCDEFGH.gpx", "upper case is no produced name");
    WriteHost("HDD/USR/WP/.walk_0a1b2c3d.gpx", "<gpx><wpt");  // half a produced file
    WriteHost("HDD/USR/WP/good.gpx", Gpx(2));
    // Refused after its first 150 points were registered: none of them stays.
    const std::string refused =
        Gpx(150, "<wpt lat=\"1\" lon=\"2\"><name>" + std::string(600 * 1024, 'n') + "</name></wpt>\n", "L");
    WriteHost("HDD/USR/WP/long.gpx", refused);
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(start == 0 ? Open() : Restart());
        EXPECT_EQ(Waypoints(), 2);
        EXPECT_EQ(ReadHost("HDD/USR/WP/long.gpx"), refused);
        EXPECT_TRUE(Traced("Wrong input file: \"\\HDD\\USR\\WP\\bad.gpx\"."));
        EXPECT_EQ(ReadHost("HDD/USR/WP/bad.gpx"), bad);
        EXPECT_EQ(ReadHost("HDD/USR/POI/README"), "not a data file");
        EXPECT_EQ(ReadHost("HDD/USR/WP/.mine.gpx"), "my own hidden file");
        EXPECT_TRUE(ExistsHost("HDD/USR/WP/.notes_ABCDEFGH.gpx"));
        EXPECT_FALSE(ExistsHost("HDD/USR/WP/.walk_0a1b2c3d.gpx"));
        trace_.clear();
    }
}

TEST(ProducedHiddenName, OnlyTheImportsPattern)
{
    static const struct {
        const char16_t* name;
        bool produced;
    } kCases[] = {
        {u".walk_0a1b2c3d.gpx", true},     {u".walk_0a1b2c3d", true},      {u".a.b_zzzzzzzz.kml.gpx", true},
        {u".walk_0a1b2c3.gpx", false},     {u".walk_0a1b2c3dd.gpx", false}, {u".walk_0A1B2C3D.gpx", false},
        {u"walk_0a1b2c3d.gpx", false},     {u"..walk_0a1b2c3d.gpx", false}, {u".bashrc", false},
        {u"._0a1b2c3d", true},             {u".walk-0a1b2c3d.gpx", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(UgdsIsProducedHiddenName(c.name), c.produced) << cvnHost::ToUtf8(c.name);
}

TEST_F(SyncTest, MountingTheCardSynchronisesOnlyItsFoldersOnce)
{
    WriteHost("HDD/USR/WP/a.gpx", Gpx(2));
    WriteHost("SDMMC/USR/WP/b.gpx", Gpx(3));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Waypoints(), 2);
    // Came while the store ran: only a start-up or a change of the paths brings it in.
    WriteHost("HDD/USR/WP/c.gpx", Gpx(4));
    EXPECT_EQ(api_.OnStorageChanged(1), 0);
    EXPECT_EQ(Engine().MountedStorages(), 3u);
    EXPECT_EQ(Waypoints(), 5);
    const uint32_t handed = Handed();
    // Reported twice: synchronised once.
    WriteHost("SDMMC/USR/WP/d.gpx", Gpx(1));
    EXPECT_EQ(api_.OnStorageChanged(1), 0);
    EXPECT_EQ(Handed(), handed);
    EXPECT_EQ(Waypoints(), 5);

    // Removed: its points stay in the store, hidden from the map.
    EXPECT_EQ(api_.OnStorageRemoved(1), 0);
    EXPECT_EQ(Engine().MountedStorages(), 1u);
    EXPECT_EQ(Waypoints(), 5);
    // Not mounted, or no storage at all: nothing changes.
    EXPECT_EQ(api_.OnStorageRemoved(1), 0);
    EXPECT_EQ(api_.OnStorageRemoved(4), 0);
    EXPECT_EQ(api_.OnStorageChanged(4), 0);
    EXPECT_EQ(Engine().MountedStorages(), 1u);
    EXPECT_EQ(Handed(), handed);

    // Back again: the new file comes, the known one is not read again.
    EXPECT_EQ(api_.OnStorageChanged(1), 0);
    EXPECT_EQ(Waypoints(), 6);
    EXPECT_EQ(Handed(), handed + 1);
}

TEST_F(SyncTest, ANewPathTextSynchronisesTheMountedStorages)
{
    ASSERT_TRUE(Open());
    WriteHost("HDD/USR/OTHER/o.gpx", Gpx(2));
    std::vector<PathKey> keys = StandardPathKeys();
    keys[0].internal = u"\\HDD\\USR\\OTHER\\";
    const std::u16string text = BuildMutablePaths(keys, false);
    ASSERT_EQ(api_.ChangeInitParameter(kUgdsParamMutablePaths, text.c_str()), 1);
    EXPECT_EQ(Waypoints(), 2);
}

TEST_F(SyncTest, SuspendAndResume)
{
    ASSERT_EQ(api_.Create(), 1);
    EXPECT_EQ(api_.Suspend(), 0);
    EXPECT_EQ(api_.GetLastError(), 1);
    EXPECT_EQ(api_.Resume(), 0);
    EXPECT_EQ(api_.GetLastError(), 1);
    EXPECT_FALSE(ExistsHost(kBinHost));
    EXPECT_EQ(api_.OnStorageChanged(1), 0);
    EXPECT_EQ(api_.GetLastError(), 1);

    ASSERT_EQ(api_.Init(params_), 1);
    ASSERT_EQ(api_.GetLastError(), 0);
    EXPECT_EQ(api_.Resume(), 0);
    EXPECT_EQ(api_.GetLastError(), 0);

    // The store writes back only when asked: Suspend asks.
    WriteHost("HDD/USR/WP/a.gpx", Gpx(2));
    FileRecorder recorder("UGDS.BIN");
    EXPECT_EQ(api_.OnStorageRemoved(0), 0);
    EXPECT_EQ(api_.OnStorageChanged(0), 0);
    ASSERT_EQ(Waypoints(), 2);
    recorder.Clear();
    EXPECT_EQ(api_.Suspend(), 0);
    bool wrote = false;
    for (const cvnHost::FileOperation& op : recorder.Operations())
        wrote = wrote || op.kind == cvnHost::FileOperation::Kind::Write;
    EXPECT_TRUE(wrote);
    EXPECT_EQ(api_.GetLastError(), 0);
}

// Stand for the owners of custom POIs and the address book: a file read becomes a record of
// the kind with one entry; the slots dropped are noted.
std::vector<std::string> hookCalls;

int ReadAsKind(UGDS& engine, const char16_t* path, uint32_t storage, uint32_t kind)
{
    hookCalls.push_back("read " + std::to_string(kind) + " " + cvnHost::ToUtf8(path));
    EXPECT_EQ(engine.StartSession(), 1);
    const uint32_t slot = engine.Strips().XmlSlotAlloc();
    {
        UgdsXmlSlotAccess access(engine, slot, false);
        std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
        UgdsDataFileRecord record(access.Data());
        record.SetPath(path);
        record.RefreshInfo();
        record.SetU32(UgdsDataFileRecord::kKind, kind);
        record.SetU32(UgdsDataFileRecord::kStorage, storage);
        record.SetU32(UgdsDataFileRecord::kLiveEntries, 1);
        access.MarkChanged();
    }
    EXPECT_EQ(engine.EndSession(), 1);
    return 1;
}

TEST_F(SyncTest, CustomPoiAndAddressBookFilesGoToTheirOwners)
{
    hookCalls.clear();
    struct Unhook {
        ~Unhook()
        {
            PTHI_SetSyncKindHooks(16, nullptr);
            PTHI_SetSyncKindHooks(512, nullptr);
        }
    } unhook;
    const UgdsSyncKindHooks pois{[](UGDS& e, const char16_t* p, uint32_t s) { return ReadAsKind(e, p, s, 16); },
                                 [](UGDS& e, uint32_t) {
                                     hookCalls.push_back("drop 16 " + std::to_string(e.MountedStorages()));
                                     return 1;
                                 }};
    const UgdsSyncKindHooks book{[](UGDS& e, const char16_t* p, uint32_t s) { return ReadAsKind(e, p, s, 512); },
                                 [](UGDS&, uint32_t) {
                                     hookCalls.push_back("drop 512");
                                     return 0;  // a failure stops the synchronisation
                                 }};
    PTHI_SetSyncKindHooks(16, &pois);
    PTHI_SetSyncKindHooks(512, &book);
    WriteHost("HDD/USR/POI/fuel.kml", "<kml/>");
    WriteHost("HDD/USR/AB/home.abx", "<ab/>");
    ASSERT_TRUE(Open());
    // The read list goes in path order.
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"read 512 \\HDD\\USR\\AB\\home.abx",
                                                   "read 16 \\HDD\\USR\\POI\\fuel.kml"}));
    hookCalls.clear();
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(hookCalls.empty());

    std::filesystem::remove(Host("HDD/USR/POI/fuel.kml"));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"drop 16 1"}));
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\POI\\fuel.kml"), 0u);

    hookCalls.clear();
    std::filesystem::remove(Host("HDD/USR/AB/home.abx"));
    WriteHost("HDD/USR/WP/late.gpx", Gpx(1));
    api_.DeInit();
    ASSERT_TRUE(Open());  // the store opens; its data may be incomplete
    EXPECT_TRUE(Traced("Error during SynchronizeDBWithGPXs."));
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"drop 512"}));
    EXPECT_NE(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\AB\\home.abx"), 0u);
    EXPECT_EQ(Waypoints(), 0);
}

}  // namespace

TEST_F(SyncTest, SpeedTrapFilesAreReadAndDroppedWithTheirFiles)
{
    const auto speedTraps = [this] {
        uint32_t counter = 0, chain = 0, size = 0;
        UGDS::KindTableOf(UGDS_Object_e::SpeedTrap, counter, chain, size);
        int n = 0;
        for (uint32_t i = 1; i <= Engine().AddU32(counter); ++i) {
            UgdsCellPoint p;
            n += CP_GetShortInfo(Engine(), UgdsIds::Make(UGDS_Object_e::SpeedTrap, i), p) == 1;
        }
        return n;
    };
    const std::string columns = "\xEF\xBB\xBFX,Y,TYPE,SPEED,DIRTYPE,DIRECTION,NAME,TIME\r\n";
    const std::string first = "8.5,47.25,1,50,0,90,Bridge,0";
    WriteHost("HDD/USR/ST/cams.csv", columns + first + "\r\n9.5,46.75,1,80,1,180,Tunnel,0\r\n");
    WriteHost("HDD/USR/ST/none.csv", columns);
    const std::string foreign = columns + "no,numbers,here\r\n";
    WriteHost("HDD/USR/ST/foreign.csv", foreign);
    ASSERT_TRUE(Open());
    EXPECT_EQ(ReadHost("HDD/USR/ST/foreign.csv"), foreign) << "lines that give no speed trap stay the user's";
    EXPECT_EQ(speedTraps(), 2);
    EXPECT_FALSE(Traced("Wrong input file"));
    EXPECT_FALSE(ExistsHost("HDD/USR/ST/none.csv")) << "a file without speed traps goes with its record";
    uint32_t length = 0;
    const uint8_t* text = CP_Select(Engine(), UgdsIds::Make(UGDS_Object_e::SpeedTrap, 1), false, false, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), length),
              "X,Y,TYPE,SPEED,DIRTYPE,DIRECTION,NAME,TIME\r\n" + first);

    ASSERT_TRUE(Restart());
    EXPECT_EQ(speedTraps(), 2) << "an unchanged file is kept as it is";
    std::filesystem::remove(Host("HDD/USR/ST/cams.csv"));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(speedTraps(), 0);
}

TEST_F(SyncTest, ANewSpeedTrapGoesAfterThoseOfTheFileOnDisk)
{
    ASSERT_TRUE(Open());
    const std::string columns = "X,Y,TYPE,SPEED,DIRTYPE,DIRECTION,NAME,TIME\r\n";
    WriteHost("HDD/USR/ST/new.csv", columns + "8.5,47.25,1,50,0,90,Old,0\r\n");
    const UgdsManager::UgdsID_t id = CP_Update(Engine(), 0, (columns + "9.5,46.75,1,80,1,180,New,0").c_str());
    ASSERT_NE(id, 0u);
    const std::string bytes = ReadHost("HDD/USR/ST/new.csv");
    EXPECT_NE(bytes.find("Old"), std::string::npos);
    EXPECT_NE(bytes.find("New"), std::string::npos);
    uint32_t length = 0;
    const uint8_t* old = CP_Select(Engine(), UgdsIds::Make(UGDS_Object_e::SpeedTrap, 1), false, false, &length);
    ASSERT_NE(old, nullptr) << "the file's own speed trap was read in first";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(old), length), columns + "8.5,47.25,1,50,0,90,Old,0");
}
