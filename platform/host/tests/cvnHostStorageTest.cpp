// The SD card's storage requests on a desktop: the card is a folder inside the device root,
// formatting empties it without reaching through links, and every step is recorded.
#include "cvnHostStorage.h"

#include "cvnHostDevice.h"
#include "cvnHostHardware.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Kind = cvnHost::StorageRequest::Kind;

class HostStorage : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ::unsetenv(cvnHost::kSdCardFolderVariable);
        cvnHost::ClearStorageRequests();
    }
    void TearDown() override
    {
        cvnHost::SetStorageFailureHook(nullptr);
        cvnHost::SetSdCardFolder(u"");
        cvnHost::ClearStorageRequests();
        DeviceRootTest::TearDown();
    }
    // A card with a file, a sub-folder and links to a folder and a file outside it.
    void MakeCard()
    {
        WriteHost("SD/Maps/world.img", "map");
        WriteHost("SD/notes.txt", "notes");
        WriteHost("Outside/keep.txt", "keep");
        std::filesystem::create_directory_symlink(Host("Outside"), Host("SD/outside"));
        std::filesystem::create_symlink(Host("Outside/keep.txt"), Host("SD/keep-link.txt"));
        cvnHost::SetSdCardFolder(u"\\SD");
    }
    static std::vector<std::pair<Kind, bool>> Recorded()
    {
        std::vector<std::pair<Kind, bool>> steps;
        for (const cvnHost::StorageRequest& request : cvnHost::StorageRequests()) {
            EXPECT_EQ(request.folder, u"\\SD");
            steps.emplace_back(request.kind, request.succeeded);
        }
        return steps;
    }
};

TEST_F(HostStorage, FormatEmptiesTheCardAndLeavesWhatItsLinksPointAt)
{
    MakeCard();
    ASSERT_TRUE(cvnHost::SdCardMounted());
    EXPECT_TRUE(cvnHost::DismountSdCard());
    EXPECT_FALSE(cvnHost::SdCardMounted());
    EXPECT_TRUE(cvnHost::FormatSdCard());
    EXPECT_TRUE(cvnHost::MountSdCard());
    EXPECT_TRUE(cvnHost::SdCardMounted());

    EXPECT_TRUE(std::filesystem::is_directory(Host("SD")));
    EXPECT_TRUE(std::filesystem::is_empty(Host("SD")));
    EXPECT_EQ(ReadHost("Outside/keep.txt"), "keep");
    EXPECT_EQ(Recorded(), (std::vector<std::pair<Kind, bool>>{{Kind::Dismount, true}, {Kind::Format, true}, {Kind::Mount, true}}));
}

TEST_F(HostStorage, StepsOutOfOrderOrWithoutACardFailAndChangeNothing)
{
    MakeCard();
    EXPECT_FALSE(cvnHost::FormatSdCard()) << "a mounted card is not formatted";
    EXPECT_TRUE(ExistsHost("SD/notes.txt"));
    EXPECT_FALSE(cvnHost::MountSdCard()) << "already mounted";
    EXPECT_TRUE(cvnHost::DismountSdCard());
    EXPECT_FALSE(cvnHost::DismountSdCard()) << "already dismounted";
    EXPECT_EQ(Recorded(), (std::vector<std::pair<Kind, bool>>{
                              {Kind::Format, false}, {Kind::Mount, false}, {Kind::Dismount, true}, {Kind::Dismount, false}}));

    // The card folder is the root itself, a link, or not configured: no card to touch.
    struct Case {
        const char* name;
        std::u16string folder;
    };
    std::filesystem::create_directory_symlink(Host("SD"), Host("SDLink"));
    const Case cases[] = {{"root", u"\\"}, {"link", u"\\SDLink"}, {"missing", u"\\NoCard"}, {"none", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cvnHost::ClearStorageRequests();
        cvnHost::SetSdCardFolder(c.folder);
        EXPECT_FALSE(cvnHost::DismountSdCard());
        EXPECT_FALSE(cvnHost::FormatSdCard());
        EXPECT_FALSE(cvnHost::MountSdCard());
        EXPECT_EQ(cvnHost::StorageRequests().size(), 3u);
    }
    EXPECT_EQ(ReadHost("SD/notes.txt"), "notes");
    EXPECT_EQ(ReadHost("Outside/keep.txt"), "keep");
}

TEST_F(HostStorage, AFailingStepIsRecordedAsFailedAndTouchesNothing)
{
    for (Kind failing : {Kind::Dismount, Kind::Format, Kind::Mount}) {
        SCOPED_TRACE(static_cast<int>(failing));
        MakeCard();
        cvnHost::ClearStorageRequests();
        cvnHost::SetStorageFailureHook([failing](Kind kind) { return kind == failing; });
        const bool dismounted = cvnHost::DismountSdCard();
        const bool formatted = dismounted && cvnHost::FormatSdCard();
        const bool mounted = formatted && cvnHost::MountSdCard();
        EXPECT_FALSE(mounted);
        EXPECT_EQ(cvnHost::SdCardMounted(), failing == Kind::Dismount);
        EXPECT_EQ(ExistsHost("SD/notes.txt"), failing == Kind::Dismount || failing == Kind::Format);
        ASSERT_FALSE(cvnHost::StorageRequests().empty());
        EXPECT_EQ(cvnHost::StorageRequests().back().kind, failing);
        EXPECT_FALSE(cvnHost::StorageRequests().back().succeeded);
        cvnHost::SetStorageFailureHook(nullptr);
        std::filesystem::remove_all(Host("SD"));
        std::filesystem::remove_all(Host("Outside"));
    }
}

TEST_F(HostStorage, DiskSpaceOfAPathInsideTheRoot)
{
    WriteHost("HDD/a.txt", "a");
    const std::optional<cvnHost::DiskSpace> space = cvnHost::GetDiskSpace(u"\\HDD");
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->totalBytes, 0u);
    EXPECT_LE(space->freeBytes, space->totalBytes);
    EXPECT_FALSE(cvnHost::GetDiskSpace(u"\\..\\..").has_value());
}

}  // namespace
