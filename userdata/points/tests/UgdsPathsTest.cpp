// Path sets from the mutable-path text, their states and selection, sorted file lists, the
// default files and the data-file records.
#include "GpxDialect.h"
#include "UgdsDataFiles.h"
#include "UgdsPathText.h"
#include "UgdsPaths.h"
#include "UgdsTestStore.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace UgdsTesting;

class PathsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
    }
    void TearDown() override
    {
        PTHI_SetFileSwallower(nullptr);
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    bool OpenWith(const std::u16string& text, uint32_t mounted)
    {
        text_ = text;
        params_.mutablePaths = text_.c_str();
        params_.mountedStorages = mounted;
        return Open();
    }
    CPTHI_MutablePath& Set(UgdsPathKey key) { return Engine().PathState().Set(key); }
    bool Traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }
    std::string Path8(const char16_t* path) const { return path ? cvnHost::ToUtf8(path) : std::string("(null)"); }

    std::u16string text_;
    std::string trace_;
};

// Each row: a text for one key, whether it is accepted, the error position, and the set it
// gives (mask, paths with storages).
struct ParseCase {
    const char* name;
    std::u16string text;
    bool accepted;
    int position;  // of a rejected text
    std::u16string mask;
    std::u16string paths[2];
    uint32_t storages[2];
    const char* message;
};

TEST_F(PathsTest, ValuesParseAsTheTableSays)
{
    const ParseCase cases[] = {
        {"mask and two folders", u"WpFolder: \"*.gpx\",\r\n  \"\\HDD\\USR\\WP\\\", 0\r\n  \"\\SDMMC\\WP\\\", 1\r\n", true,
         0, u"*.gpx", {u"\\HDD\\USR\\WP\\", u"\\SDMMC\\WP\\"}, {0, 1}, nullptr},
        {"mask only", u"WpFolder: \"*.gpx\"\r\n", true, 0, u"*.gpx", {u"", u""}, {0, 0}, "No mutable path given!"},
        {"short form", u"WpFolder \"\\HDD\\USR\\WP\\\", 1", true, 0, u"*.gpx", {u"\\HDD\\USR\\WP\\", u""}, {1, 0},
         "Obsolette style of Mutable Path used?"},
        {"lower-case key with colon", u"wpfolder: \"*.x\", \"\\A\\\", 3", true, 0, u"*.x", {u"\\A\\", u""}, {3, 0},
         nullptr},
        {"five paths", u"WpFolder: \"*\", \"\\a\\\", 0, \"\\b\\\", 0, \"\\c\\\", 0, \"\\d\\\", 0, \"\\e\\\", 0", false,
         55, u"", {u"", u""}, {0, 0}, "Wrong MutablePath giwen!  offset = 55"},
        {"path without digit", u"WpFolder: \"*\", \"\\a\\\" x", false, 21, u"", {u"", u""}, {0, 0}, nullptr},
        {"unknown key", u"WpFolder: \"*\", \"\\a\\\", 0 Bogus: \"*\"", false, 24, u"", {u"", u""}, {0, 0}, nullptr},
        {"no opening quote", u"GcFolder: *.gpx", false, 10, u"", {u"", u""}, {0, 0}, nullptr},
        {"fault at the end is accepted", u"WpFolder: \"*\", \"\\a\\\"", true, 0, u"", {u"", u""}, {0, 0}, nullptr},
    };
    ASSERT_TRUE(Open());
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        trace_.clear();
        Engine().PathState() = UgdsPathState();
        const UgdsPathKey key = c.text[0] == u'G' ? UgdsPathKey::GcFolder : UgdsPathKey::WpFolder;
        EXPECT_EQ(PTHI_ParseMutablePaths(Engine(), c.text.c_str()), c.accepted ? 1 : 0);
        if (!c.accepted) {
            EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_DATA);
            EXPECT_EQ(Engine().LastErrorDetails(), c.position);
        }
        const CPTHI_MutablePath& set = Set(key);
        EXPECT_EQ(std::u16string(set.Mask()), c.mask);
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(std::u16string(set.At(i).path), c.paths[i]) << i;
            EXPECT_EQ(set.At(i).storage, c.storages[i]) << i;
        }
        EXPECT_EQ(std::u16string(set.At(2).path), u"");
        if (c.message) {
            EXPECT_TRUE(Traced(c.message)) << trace_;
        }
    }
    EXPECT_EQ(PTHI_ParseMutablePaths(Engine(), u""), 0);
    EXPECT_EQ(PTHI_ParseMutablePaths(Engine(), nullptr), 0);
}

TEST_F(PathsTest, ARejectedTextKeepsEverySet)
{
    ASSERT_TRUE(OpenWith(BuildMutablePaths(StandardPathKeys(), false), 1));
    const std::u16string before = Set(UgdsPathKey::GcFolder).At(0).path;
    EXPECT_EQ(api_.ChangeInitParameter(kUgdsParamMutablePaths, u"GcFolder: \"*.gpx\", \"\\X\\\", 0 WpFolder: x"), 0);
    EXPECT_EQ(std::u16string(Set(UgdsPathKey::GcFolder).At(0).path), before);
    // Keys the text does not name keep their value; named ones change.
    EXPECT_EQ(api_.ChangeInitParameter(kUgdsParamMutablePaths, u"GcFolder: \"*.gpx\", \"\\HDD\\X\\\", 0"), 1);
    EXPECT_EQ(std::u16string(Set(UgdsPathKey::GcFolder).At(0).path), u"\\HDD\\X\\");
    EXPECT_EQ(std::u16string(Set(UgdsPathKey::GcFolder).At(1).path), u"");
    EXPECT_EQ(std::u16string(Set(UgdsPathKey::WpFolder).At(0).path), u"\\HDD\\USR\\WP\\");
    EXPECT_TRUE(ExistsHost("HDD/X"));
}

TEST_F(PathsTest, InitRefusesABadTextWithItsPosition)
{
    EXPECT_FALSE(OpenWith(u"  Nonsense", 1));
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_WRONG_DATA);
    EXPECT_EQ(api_.GetLastErrorDetails(), 2);
}

TEST_F(PathsTest, StatesFollowTheMountedStoragesAndSelectionCreatesFolders)
{
    // The manager's text with the SD card first; the card is not mounted.
    ASSERT_TRUE(OpenWith(BuildMutablePaths(StandardPathKeys(), true), 1));
    CPTHI_MutablePath& wp = Set(UgdsPathKey::WpFolder);
    EXPECT_EQ(std::u16string(wp.Mask()), u"*.gpx");
    EXPECT_EQ(std::u16string(Set(UgdsPathKey::AddressBookFolder).Mask()), u"*.abx");
    EXPECT_EQ(std::u16string(Set(UgdsPathKey::MediaImageFolder).Mask()), u"*.*");
    EXPECT_EQ(wp.At(0).state, CPTHI_MutablePath::kNotMounted);
    // "NewStFile" in the text selects the key NewSTFile.
    EXPECT_EQ(std::u16string(Set(UgdsPathKey::NewSTFile).At(1).path), u"\\HDD\\USR\\ST\\new.csv");
    // Selection at start-up created the missing internal folder.
    EXPECT_EQ(wp.At(1).state, CPTHI_MutablePath::kPresent);
    EXPECT_TRUE(ExistsHost("HDD/USR/WP"));
    EXPECT_EQ(Path8(wp.GetSelectedPath()), Path8(u"\\HDD\\USR\\WP\\"));
    EXPECT_EQ(wp.GetSelectedStorage(), 0);
    EXPECT_FALSE(Set(UgdsPathKey::WpFolder).Changed());

    // The card comes: its folder is missing until selected, then preferred as listed first.
    Engine().SetMountedStorages(3);
    PTHI_OnStorageChange(Engine(), false);
    EXPECT_EQ(wp.At(0).state, CPTHI_MutablePath::kMissing);
    EXPECT_TRUE(wp.Changed());
    EXPECT_EQ(wp.SelectIndex(), 0);
    EXPECT_TRUE(ExistsHost("SDMMC/USR/WP"));
    EXPECT_EQ(wp.At(0).state, CPTHI_MutablePath::kPresent);

    // The same mask again changes nothing and says so.
    trace_.clear();
    PTHI_OnStorageChange(Engine(), true);
    EXPECT_TRUE(Traced("no storage changed"));
    EXPECT_FALSE(wp.Changed());

    EXPECT_EQ(wp.GetPath(2), nullptr);
    EXPECT_NE(wp.GetPath(1), nullptr);
    EXPECT_EQ(wp.GetPath(4), nullptr);
    EXPECT_TRUE(Traced("Wrong call CPTHI_MutablePath::GetPath - NULL returned !!"));

    EXPECT_TRUE(PTHI_IsInStoreFolder(Engine(), u"\\sdmmc\\usr\\wp\\a.gpx"));
    EXPECT_TRUE(PTHI_IsInStoreFolder(Engine(), u"\\SDMMC\\USR\\AB\\x.abx"));
    EXPECT_FALSE(PTHI_IsInStoreFolder(Engine(), u"\\HDD\\USR\\IMG\\a.jpg"));  // media folders are not
    EXPECT_FALSE(PTHI_IsInStoreFolder(Engine(), u"\\HDD\\USR\\a.gpx"));
}

TEST_F(PathsTest, FolderChecks)
{
    ASSERT_TRUE(Open());
    WriteHost("HDD/f", "x");
    EXPECT_EQ(PTHI_CheckDir(u"nofolder.gpx", true), 0);
    EXPECT_EQ(PTHI_CheckDir(u"\\HDD\\A\\B\\c.gpx", false), 0);
    EXPECT_EQ(PTHI_CheckDir(u"\\HDD\\A\\B\\c.gpx", true), 1);
    EXPECT_TRUE(ExistsHost("HDD/A/B"));
    EXPECT_EQ(PTHI_CheckDir(u"\\HDD\\A\\B\\", false), 1);
    EXPECT_EQ(PTHI_CheckDir(u"\\HDD\\f\\", true), 0);  // a file where the folder should be
    const std::u16string deep = u"\\HDD\\" + std::u16string(300, u'a') + u"\\";
    EXPECT_EQ(PTHI_CreateDirTree(deep.c_str()), 0);
    EXPECT_TRUE(Traced("Wrong DirName to create given:"));
}

TEST_F(PathsTest, SortedFileListsOrderByCollation)
{
    CSortedFileList list;
    cvnOSFileInfo_t info{};
    for (const char16_t* path : {u"\\b\\C.gpx", u"\\a\\z.gpx", u"\\B\\a.gpx", u"\\a\\Y.gpx"})
        ASSERT_TRUE(list.AddPath(path, info, 1, 0));
    list.Sort();
    const char16_t* sorted[] = {u"\\a\\Y.gpx", u"\\a\\z.gpx", u"\\B\\a.gpx", u"\\b\\C.gpx"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::u16string(list[i].path), sorted[i]);
    EXPECT_EQ(list.Find(u"\\A\\Z.GPX"), 1);
    EXPECT_LT(list.Find(u"\\a\\b.gpx"), 0);
    EXPECT_EQ(list[0].slot, static_cast<uint32_t>(-1));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_FALSE(list.Remove(3));
    EXPECT_TRUE(trace_.find("Try to delete SortedList item by invalid index!") != std::string::npos);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Find(u"\\b\\c.gpx"), 2);
    ASSERT_TRUE(list.AddPath(u"\\0.gpx", info, 2, 1));  // reuses the freed item
    list.Sort();
    EXPECT_EQ(list[0].kind, 2u);
    EXPECT_EQ(list.Find(u"\\a\\y.gpx"), 1);
}

TEST_F(PathsTest, NewFilesAreCreatedWithTheirHeadsAndRecords)
{
    ASSERT_TRUE(OpenWith(BuildMutablePaths(StandardPathKeys(), false), 1));
    const uint32_t slot = PTHI_GetNewWpFile(Engine());
    ASSERT_NE(slot, 0u);
    EXPECT_EQ(PTHI_GetNewWpFile(Engine()), slot);  // cached
    const std::string full = GpxDialect::kFullHeader;
    EXPECT_EQ(ReadHost("HDD/USR/WP/new.gpx"), full + "</gpx>");
    EXPECT_FALSE(ExistsHost("HDD/USR/WP/new.gpx.new~"));
    {
        UgdsXmlSlotAccess access(Engine(), slot, true);
        ASSERT_TRUE(access.Ok());
        const UgdsDataFileRecord record(access.Data());
        EXPECT_EQ(record.U32(UgdsDataFileRecord::kKind), 1u);
        EXPECT_EQ(record.U32(UgdsDataFileRecord::kStorage), 0u);
        EXPECT_EQ(record.U32(UgdsDataFileRecord::kAppendPosition), full.size());
        EXPECT_EQ(record.U32(UgdsDataFileRecord::kHeadLength), 0u);
        EXPECT_EQ(record.U32(UgdsDataFileRecord::kLiveEntries), 0u);
        EXPECT_EQ(record.U32(UgdsDataFileRecord::kHeadCopyLength), 61u);
        EXPECT_EQ(std::memcmp(record.HeadCopy(), UgdsDataFileTexts::kShortGpxHead, 61), 0);
        EXPECT_EQ(record.Info().sizeLow, full.size() + 6);
        char16_t path[260];
        record.Path(path);
        EXPECT_EQ(std::u16string(path), u"\\HDD\\USR\\WP\\new.gpx");
    }
    // A default file without entries is kept by a release, and found again after a restart.
    api_.DeInit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(PTHI_GetNewWpFile(Engine()), slot);
    EXPECT_TRUE(ExistsHost("HDD/USR/WP/new.gpx"));

    // The speed-trap file holds its column line only; the log book is scrambled whole.
    ASSERT_NE(PTHI_GetNewStFile(Engine()), 0u);
    EXPECT_EQ(ReadHost("HDD/USR/ST/new.csv"), "\xEF\xBB\xBFX,Y,TYPE,SPEED,DIRTYPE,DIRECTION,NAME,TIME\r\n");
}

TEST_F(PathsTest, FixedFilesLiveOnStorageZeroAndTheLogBookIsScrambled)
{
    params_.logBookFile = u"\\HDD\\USR\\AB\\log.abx";
    params_.addressBookFile = u"\\HDD\\USR\\AB\\book.abx";
    ASSERT_TRUE(OpenWith(BuildMutablePaths(StandardPathKeys(), false), 2));  // only the card "mounted"
    ASSERT_NE(PTHI_GetAddressBookFile(Engine(), UgdsFixedFile::AddressBook), 0u);
    ASSERT_NE(PTHI_GetAddressBookFile(Engine(), UgdsFixedFile::LogBook), 0u);
    const std::string plain = std::string(UgdsDataFileTexts::kAddressBookHead) + "</cvnAddressBook>";
    EXPECT_EQ(ReadHost("HDD/USR/AB/book.abx"), plain);
    std::string log = ReadHost("HDD/USR/AB/log.abx");
    ASSERT_EQ(log.size(), plain.size());
    EXPECT_NE(log, plain);
    TXT_Scramble(reinterpret_cast<uint8_t*>(log.data()), log.size());
    EXPECT_EQ(log, plain);
    // No file name given: nothing to create.
    EXPECT_EQ(PTHI_GetAddressBookFile(Engine(), UgdsFixedFile::Itinerary), 0u);
    // The store's own file sets are no old-style text of a user's: opening warns of none.
    EXPECT_FALSE(Traced("Obsolette")) << trace_;
    EXPECT_EQ(Path8(Engine().PathState().fixed[static_cast<size_t>(UgdsFixedFile::LogBook)].At(0).path),
              "\\HDD\\USR\\AB\\log.abx");
}

int swallowed = 0;

// Stands for the point-file reader: registers the file with one entry.
int RegisterWithOneEntry(UGDS& engine, const char16_t* path, uint32_t storage, uint32_t kind)
{
    ++swallowed;
    EXPECT_EQ(engine.StartSession(), 1);
    const uint32_t slot = engine.Strips().XmlSlotAlloc();
    {
        UgdsXmlSlotAccess access(engine, slot, false);
        std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
        UgdsDataFileRecord record(access.Data());
        record.SetPath(path);
        record.SetU32(UgdsDataFileRecord::kKind, kind);
        record.SetU32(UgdsDataFileRecord::kStorage, storage);
        record.SetU32(UgdsDataFileRecord::kLiveEntries, 1);
        access.MarkChanged();
    }
    EXPECT_EQ(engine.EndSession(), 1);
    return 1;
}

TEST_F(PathsTest, AUserFileInPlaceOfTheNewFileIsReadInFirst)
{
    WriteHost("HDD/USR/GC/new.gpx", "<gpx>user's</gpx>");
    ASSERT_TRUE(OpenWith(BuildMutablePaths(StandardPathKeys(), false), 1));
    swallowed = 0;
    PTHI_SetFileSwallower(&RegisterWithOneEntry);
    const uint32_t slot = PTHI_GetNewGcFile(Engine());
    ASSERT_NE(slot, 0u);
    EXPECT_EQ(swallowed, 1);
    EXPECT_EQ(ReadHost("HDD/USR/GC/new.gpx"), "<gpx>user's</gpx>");
    EXPECT_EQ(PTHI_GetNewGcFile(Engine()), slot);
    EXPECT_EQ(swallowed, 1);

    // A file that yields nothing stays on disk and gives no slot.
    PTHI_SetFileSwallower(nullptr);
    WriteHost("HDD/USR/WP/new.gpx", "README");
    EXPECT_EQ(PTHI_GetNewWpFile(Engine()), 0u);
    EXPECT_EQ(ReadHost("HDD/USR/WP/new.gpx"), "README");
}

TEST_F(PathsTest, NoUsableFolderGivesNoFile)
{
    ASSERT_TRUE(OpenWith(u"NewWpFile: \"*.*\", \"\\SDMMC\\new.gpx\", 1", 1));
    EXPECT_EQ(PTHI_GetNewWpFile(Engine()), 0u);
    EXPECT_TRUE(Traced("Error create(open) file"));
    EXPECT_EQ(Engine().Strips().XmlSlotNext(1), 0u);
    EXPECT_FALSE(Engine().Flags() & UGDS::kFlagSession);
}

TEST_F(PathsTest, DataFilesAreListedByStorage)
{
    ASSERT_TRUE(OpenWith(BuildMutablePaths(StandardPathKeys(), false), 3));
    ASSERT_EQ(Engine().StartSession(), 1);
    const char16_t* paths[] = {u"\\SDMMC\\b.gpx", u"\\HDD\\c.gpx", u"\\HDD\\A.gpx"};
    const uint32_t storages[] = {1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const uint32_t slot = Engine().Strips().XmlSlotAlloc();
        UgdsXmlSlotAccess access(Engine(), slot, true);
        std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
        UgdsDataFileRecord record(access.Data());
        record.SetPath(paths[i]);
        record.SetU32(UgdsDataFileRecord::kStorage, storages[i]);
        record.SetU32(UgdsDataFileRecord::kDeletedBytes, 10u + static_cast<uint32_t>(i));
        access.MarkChanged();
    }
    ASSERT_EQ(Engine().EndSession(), 1);
    CSortedFileList internal, all;
    ASSERT_EQ(PTHI_ListDataFiles(Engine(), internal, 1), 1);
    ASSERT_EQ(internal.Count(), 2);
    EXPECT_EQ(std::u16string(internal[0].path), u"\\HDD\\A.gpx");
    EXPECT_EQ(internal[0].slot, 3u);
    EXPECT_EQ(internal[0].deletedBytes, 12u);
    ASSERT_EQ(PTHI_ListDataFiles(Engine(), all, 3), 1);
    EXPECT_EQ(all.Count(), 3);
}

TEST_F(PathsTest, ByteRoutines)
{
    ASSERT_TRUE(Open());
    WriteHost("HDD/t.txt", "0123456789");
    cvnHANDLE file = cvnOS_CreateFile(u"\\HDD\\t.txt", CVN_OPEN_READWRITE);
    ASSERT_NE(file, CVN_INVALID_HANDLE_VALUE);
    EXPECT_EQ(TXT_WriteAt(file, "ab", false, 2), 0);
    EXPECT_EQ(TXT_WriteAt(file, "c", false, -1), 0);
    EXPECT_EQ(TXT_WriteAt(file, "\xC3\xA4", true, 10), 0);
    EXPECT_EQ(TXT_WriteAt(file, "\xC3", true, 10), -1);  // not UTF-8
    cvnOS_CloseFile(file);
    EXPECT_EQ(ReadHost("HDD/t.txt"), std::string("01abc56789\xE4\x00", 12));
    EXPECT_EQ(TXT_WriteAt(CVN_INVALID_HANDLE_VALUE, "x", false, 0), -1);

    const uint8_t bom[] = {0xFF, 0xFE, 0x3C, 0};
    const uint8_t big[] = {0xFE, 0xFF};
    EXPECT_TRUE(TXT_IsUtf16(bom, 4));
    EXPECT_TRUE(TXT_IsUtf16(big, 2));
    EXPECT_FALSE(TXT_IsUtf16(bom, 1));
    EXPECT_FALSE(TXT_IsUtf16(reinterpret_cast<const uint8_t*>("<?xml"), 5));

    // A tail longer than one chunk is copied whole.
    std::string big1(120000, 'x');
    for (size_t i = 0; i < big1.size(); ++i)
        big1[i] = static_cast<char>('a' + i % 23);
    WriteHost("HDD/s.bin", big1);
    WriteHost("HDD/d.bin", "HEAD");
    cvnHANDLE source = cvnOS_CreateFile(u"\\HDD\\s.bin", CVN_OPEN_READ);
    cvnHANDLE target = cvnOS_CreateFile(u"\\HDD\\d.bin", CVN_OPEN_READWRITE);
    ASSERT_EQ(cvnOS_SeekFile(target, 0, 2), 4u);
    EXPECT_EQ(TXT_CopyTail(source, target, 7), 0);
    cvnOS_CloseFile(source);
    cvnOS_CloseFile(target);
    EXPECT_EQ(ReadHost("HDD/d.bin"), "HEAD" + big1.substr(7));
}

}  // namespace
