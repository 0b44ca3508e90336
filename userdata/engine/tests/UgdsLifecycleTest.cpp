// The engine's life: Init and its refusals, the start-up steps, sessions, parameter changes,
// rebuild and shut-down.
#include "UgdsBlockFileChecker.h"
#include "UgdsTestStore.h"
#include "UgdsTrace.h"
#include "cvnDebugWindow.h"
#include "cvnHostWindows.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace UgdsTesting;

namespace {

class LifecycleTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
    }
    void TearDown() override
    {
        cvnHost::SetDebugSink({});
        StoreTest::TearDown();
    }
    bool Traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }

    std::string trace_;
};

class RecordingSteps : public IUgdsStartupSteps {
public:
    bool CatchActiveTrack(UGDS&) override { return Step("track"); }
    bool InitAddressBook(UGDS&) override { return Step("book"); }
    bool SynchronizeWithGpxFiles(UGDS&) override { return Step("gpx"); }
    bool SynchronizeWithMediaFiles(UGDS&) override { return Step("media"); }

    std::string failing;
    std::vector<std::string> ran;

private:
    bool Step(const std::string& name)
    {
        ran.push_back(name);
        return name != failing;
    }
};

TEST_F(LifecycleTest, BeforeInitEverythingFailsWithError1)
{
    EXPECT_EQ(api_.Init(params_), 0) << "no engine yet";
    ASSERT_EQ(api_.Create(), 1);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_NOT_INITIALISED);
    EXPECT_TRUE(Traced("UGDS created."));
    EXPECT_EQ(api_.Recreate(), 0);
    EXPECT_EQ(api_.ChangeInitParameter(kUgdsParamSortingTable, u"x"), 0);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_NOT_INITIALISED);
}

TEST_F(LifecycleTest, InitCreatesFoldersAndASecondInitIsRefused)
{
    params_.activeTrackFile = u"\\HDD\\Tracks\\Deep\\Active.dat";
    params_.addressBookFile = u"\\HDD\\AB\\book.abx";
    ASSERT_TRUE(Open());
    EXPECT_TRUE(ExistsHost("HDD/Tracks/Deep"));
    EXPECT_TRUE(ExistsHost("HDD/AB"));
    EXPECT_TRUE(Traced("i.pAddrBookFileName"));
    EXPECT_TRUE(Traced("UGDS::Init done successfull."));
    EXPECT_EQ(api_.Init(params_), 0);
    EXPECT_TRUE(Traced("Try to initialize UGDS Twice?"));
    EXPECT_TRUE(Engine().Initialised());
}

// A debugging tool's window of its class gets each store message as its text; the debugger
// output has it too.
TEST_F(LifecycleTest, MessagesReachTheDebugWindow)
{
    std::vector<std::u16string> texts;
    auto window = cvnHost::Window::Create(kDebugWindowClass, [&](cvnHost::WindowHandle, uint32_t message,
                                                                 cvnHost::WParam, cvnHost::LParam lParam) {
        const auto* copy = reinterpret_cast<const cvnHost::CopyData*>(lParam);
        if (message == cvnHost::kCopyDataMessage && copy->kind == kSetTextMessage)
            texts.emplace_back(static_cast<const char16_t*>(copy->data));
        return cvnHost::LResult(1);
    });
    ASSERT_TRUE(window);
    ASSERT_EQ(api_.Create(), 1);
    UGDS_Trace("Change UNSUPPORTED UGDS-init parameter %i", 7);
    window.reset();
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"UGDS created.", u"Change UNSUPPORTED UGDS-init parameter 7"}));
    EXPECT_TRUE(Traced("Change UNSUPPORTED UGDS-init parameter 7"));
}

TEST_F(LifecycleTest, CacheSlotParameter)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 256}, {1, 8}, {5, 8}, {8, 8}, {100, 100}, {256, 256}, {300, 256}};
    for (auto [given, slots] : cases) {
        params_.cacheSlots = given;
        ASSERT_TRUE(Open());
        EXPECT_EQ(Blocks().CacheSlots(), slots) << given;
        api_.DeInit();
    }
}

TEST_F(LifecycleTest, StartupStepsRunInOrderAndAFailureStillInitialises)
{
    RecordingSteps steps;
    steps.failing = "gpx";
    ASSERT_EQ(api_.Create(), 1);
    Engine().SetStartupSteps(&steps);
    ASSERT_EQ(api_.Init(params_), 1);
    EXPECT_EQ(steps.ran, (std::vector<std::string>{"track", "book", "gpx", "media"}));
    EXPECT_TRUE(Traced("Error during SynchronizeDBWithGPXs."));
    EXPECT_TRUE(Traced("It is possible to use UGDS, but some data may be unavailable."));
    EXPECT_NE(api_.GetLastError(), UGDS_OK);
    steps.ran.clear();
    EXPECT_EQ(api_.Recreate(), 0) << "the steps fail again";
    EXPECT_EQ(steps.ran.size(), 4u);
    steps.failing.clear();
    EXPECT_EQ(api_.Recreate(), 1);
    Engine().SetStartupSteps(nullptr);
}

TEST_F(LifecycleTest, ChangeInitParameter)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(api_.ChangeInitParameter(0, nullptr), 0);
    EXPECT_EQ(api_.ChangeInitParameter(3, u"x"), 0);
    EXPECT_TRUE(Traced("Change UNSUPPORTED UGDS-init parameter 3"));
    EXPECT_EQ(api_.ChangeInitParameter(kUgdsParamSortingTable, nullptr), 0);
    EXPECT_EQ(api_.ChangeInitParameter(kUgdsParamSortingTable, u"AB"), 1);
    // h = 'A' + 2 * 26 = 117; bit 5 of 117 is set: h = 'B' + 2 * (117 + 26) + 0x690FD3
    EXPECT_EQ(Engine().SortingStamp(), 0x42u + 2 * (117 + 26) + 0x690FD3);
}

TEST_F(LifecycleTest, NestedSessionDisablesTheStore)
{
    ASSERT_TRUE(Open());
    UgdsLock lock(Engine().Lock());
    EXPECT_EQ(Engine().StartSession(), 1);
    EXPECT_EQ(Engine().StartSession(), 0);
    EXPECT_TRUE(Traced("Start session inside started session??"));
    EXPECT_FALSE(Engine().Initialised());
    EXPECT_EQ(api_.Recreate(), 0);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_NOT_INITIALISED);
}

TEST_F(LifecycleTest, WritesOutsideASessionAreRefused)
{
    ASSERT_TRUE(Open());
    uint8_t* block = Blocks().BlockGet(17);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Blocks().BlockPut(block, true), 0);
    EXPECT_TRUE(Traced("Write outside of Session??"));
    Blocks().BlockRelease(block);
}

// Recreate throws the queue away first: nothing the old file had queued reaches the new one.
TEST_F(LifecycleTest, RecreateGivesAFreshSoundFile)
{
    ASSERT_TRUE(Open());
    {
        UgdsLock lock(Engine().Lock());
        Engine().StartSession();
        for (int i = 0; i < 5; ++i)
            ASSERT_NE(Engine().IDTEntryCreate(UGDS_Object_e::Waypoint), 0u);
        Engine().EndSession();
    }
    ASSERT_EQ(api_.Recreate(), 1);
    EXPECT_TRUE(Engine().Flags() & UGDS::kFlagCreated);
    EXPECT_EQ(Engine().AddU32(168), 0u);
    api_.DeInit();
    const CheckResult check = CheckBlockFile(Host(kBinHost), {});
    EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
    EXPECT_EQ(check.image.Add(168), 0u);
    EXPECT_EQ(check.image.totalBlocks, 20u) << "17 blocks, the cells and their table";
}

// Start-up steps that change the store, as a synchronisation with new files does.
class WritingSteps : public IUgdsStartupSteps {
public:
    bool CatchActiveTrack(UGDS&) override { return true; }
    bool InitAddressBook(UGDS&) override { return true; }
    bool SynchronizeWithGpxFiles(UGDS& store) override
    {
        UgdsLock lock(store.Lock());
        store.StartSession();
        bool made = true;
        for (int i = 0; i < 3; ++i)
            made = store.IDTEntryCreate(UGDS_Object_e::Waypoint) != 0 && made;
        store.EndSession();
        return made;
    }
    bool SynchronizeWithMediaFiles(UGDS&) override { return true; }
};

// The program dies later in its start, after the store opened (the file as it is on the medium
// at that moment stands for what the death leaves): the next start takes the store as the
// start-up left it instead of building it anew.
TEST_F(LifecycleTest, AStartThatDiesAfterTheStoreOpenedLeavesTheStoreAsItsStartUpMadeIt)
{
    ASSERT_TRUE(Open());
    api_.DeInit();
    WritingSteps steps;
    ASSERT_EQ(api_.Create(), 1);
    Engine().SetStartupSteps(&steps);
    ASSERT_EQ(api_.Init(params_), 1);
    ASSERT_EQ(Engine().AddU32(168), 3u);
    const std::string left = ReadHost(kBinHost);
    Engine().SetStartupSteps(nullptr);
    api_.DeInit();
    WriteHost(kBinHost, left);

    uint32_t counter = 0, start = 0, entrySize = 0;
    UGDS::KindTableOf(UGDS_Object_e::Waypoint, counter, start, entrySize);
    const CheckResult header = CheckBlockFile(Host(kBinHost), {});
    ASSERT_NE(header.verdict, Verdict::Rejected) << header.problem;
    const CheckResult check = CheckBlockFile(
        Host(kBinHost), {{header.image.Add(start), header.image.Add(counter) * entrySize}});
    EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
    trace_.clear();
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Traced("WRONG file-header")) << trace_;
    EXPECT_FALSE(Engine().Flags() & UGDS::kFlagCreated);
    EXPECT_EQ(Engine().AddU32(168), 3u);
}

// The rebuild makes the store file's folder again when it went away meanwhile.
TEST_F(LifecycleTest, RecreateMakesTheFolderOfTheStoreFile)
{
    ASSERT_TRUE(Open());
    std::filesystem::remove_all(Host("HDD/USR"));
    ASSERT_EQ(api_.Recreate(), 1);
    EXPECT_TRUE(Engine().Initialised());
    api_.DeInit();
    const CheckResult check = CheckBlockFile(Host(kBinHost), {});
    EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
}

// A head of the user-data skin: own length, child count, signature, version, stamp.
std::string SkinHead(uint32_t length, const char* signature, uint32_t version)
{
    std::string bytes;
    for (const uint32_t word : {length, 0u}) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(word >> (8 * i));
    }
    bytes.append(signature, 4);
    for (const uint32_t word : {version, 7u}) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(word >> (8 * i));
    }
    return bytes;
}

// The styles skin beside the store file is kept when a new store file is made; only a file of
// another kind under its name, an older manager's cache of the old store, goes.
TEST_F(LifecycleTest, ANewStoreFileKeepsTheStylesSkin)
{
    constexpr char kSkin[] = "HDD/USR/UGDS.msd";
    const struct {
        const char* what;
        std::string bytes;
        bool kept;
    } cases[] = {
        {"skin version 12", SkinHead(20, "cvnc", 12), true},
        {"skin version 11", SkinHead(16, "cvnc", 11), true},
        {"old manager cache", "UGDS manager cache of the old store", false},
        {"shorter than a head", "cvnc", false},
        {"another version", SkinHead(20, "cvnc", 13), false},
        {"head longer than a head", SkinHead(64, "cvnc", 12), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Host(kBinHost));
        WriteHost(kSkin, c.bytes);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Engine().Flags() & UGDS::kFlagCreated);
        EXPECT_EQ(ExistsHost(kSkin), c.kept);
        if (c.kept) {
            EXPECT_EQ(ReadHost(kSkin), c.bytes);
            // And again when the store is rebuilt.
            ASSERT_EQ(api_.Recreate(), 1);
            EXPECT_EQ(ReadHost(kSkin), c.bytes);
        }
        api_.DeInit();
    }
    // Without a skin nothing is made in its place.
    std::filesystem::remove(Host(kSkin));
    std::filesystem::remove(Host(kBinHost));
    ASSERT_TRUE(Open());
    EXPECT_FALSE(ExistsHost(kSkin));
}

TEST_F(LifecycleTest, WriteBackThreadStartsAtLowPriorityAndStopsOnDeInit)
{
    ASSERT_EQ(api_.Create(), 1);
    EXPECT_TRUE(Blocks().ThreadRunning());
    EXPECT_EQ(Blocks().ThreadPriority(), UgdsBlockFile::kThreadPriority);
    api_.DeInit();  // a thread left running would outlive the engine it points to
    EXPECT_EQ(api_.Engine(), nullptr);
}

}  // namespace
