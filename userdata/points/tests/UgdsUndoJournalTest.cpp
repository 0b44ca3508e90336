// The undo journal of in-place file changes: a change caught at any point is undone at the
// next start, an incomplete journal is only removed, a journal that cannot be made durable
// stops the change before it begins.
#include "UgdsUndoJournal.h"
#include "cvnHostFileHook.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class UndoJournalTest : public cvnHostTesting::DeviceRootTest {
protected:
    void TearDown() override
    {
        cvnHost::SetFileHook({});
        DeviceRootTest::TearDown();
    }
    cvnHANDLE Open() { return cvnOS_CreateFile(kPath, CVN_OPEN_READWRITE); }
    void Write(cvnHANDLE file, uint32_t offset, const std::string& bytes)
    {
        ASSERT_EQ(cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0), offset);
        ASSERT_EQ(cvnOS_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size())),
                  static_cast<int32_t>(bytes.size()));
    }

    static constexpr const char16_t* kPath = u"\\HDD\\d.gpx";
    static constexpr const char* kHost = "HDD/d.gpx";
    static constexpr const char* kJournal = "HDD/d.gpx.undo~";
    const std::string original_ = "<gpx><wpt>one</wpt><wpt>two</wpt></gpx>";
};

TEST_F(UndoJournalTest, ACrashAnywhereInTheChangeIsUndoneAtTheNextStart)
{
    // The change: "two" commented out in place, an entry appended over the closing tag.
    const std::string changed = "<gpx><wpt>one</wpt><!--cvnDel--><wpt>three</wpt></gpx>";
    const uint32_t tag = static_cast<uint32_t>(original_.size() - 6);
    // How far the change got before the crash: nothing, the comment, the comment and part of
    // the append, all of it but the journal's removal.
    for (int stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE(stage);
        WriteHost(kHost, original_);
        std::string image;
        {
            cvnHANDLE file = Open();
            UgdsUndoJournal journal(kPath);
            ASSERT_TRUE(journal.Begin(file, {{19, 14}, {tag, 100}}));
            image = ReadHost(kJournal);
            if (stage >= 1)
                Write(file, 19, "<!--cvnDel-->_");
            if (stage >= 2)
                Write(file, tag, "<wpt>thr");
            if (stage >= 3) {
                Write(file, 19, changed.substr(19));
                ASSERT_EQ(cvnOS_TruncateFile(file, static_cast<uint32_t>(changed.size())), 1);
            }
            ASSERT_TRUE(journal.Commit());
            cvnOS_CloseFile(file);
        }
        WriteHost(kJournal, image);  // as the crash left it
        EXPECT_EQ(UgdsUndoJournal::RecoverFolder(u"\\HDD"), 0);
        EXPECT_EQ(ReadHost(kHost), original_);
        EXPECT_FALSE(ExistsHost(kJournal));
    }
}

TEST_F(UndoJournalTest, TheRestoredFileGetsItsWriteTimeBackAndOldJournalsStillRecover)
{
    // The store tells changed files by their write time: a file restored as it was is unchanged.
    constexpr int64_t kBefore = 1262304000;  // 2010-01-01
    WriteHost(kHost, original_);
    ASSERT_EQ(cvnOS_SetFileTime(kPath, kBefore), 1);
    std::string image;
    {
        cvnHANDLE file = Open();
        UgdsUndoJournal journal(kPath);
        ASSERT_TRUE(journal.Begin(file, {{19, 14}}));
        image = ReadHost(kJournal);
        Write(file, 19, "<!--cvnDel-->_");
        ASSERT_TRUE(journal.Commit());
        cvnOS_CloseFile(file);
    }
    int64_t written = 0;
    ASSERT_EQ(cvnOS_GetFileTime(kPath, &written), 1);
    ASSERT_NE(written, kBefore);
    WriteHost(kJournal, image);
    EXPECT_EQ(UgdsUndoJournal::Recover(u"\\HDD\\d.gpx.undo~"), 1);
    EXPECT_EQ(ReadHost(kHost), original_);
    ASSERT_EQ(cvnOS_GetFileTime(kPath, &written), 1);
    EXPECT_EQ(written, kBefore);

    // A journal of the first form (no write time) restores the bytes alone.
    std::string first = image.substr(0, 20) + image.substr(28, image.size() - 32);
    first[7] = '1';
    const uint32_t total = static_cast<uint32_t>(first.size() + 4);
    first.replace(8, 4, reinterpret_cast<const char*>(&total), 4);
    uint32_t h = 2166136261u;
    for (unsigned char c : first)
        h = (h ^ c) * 16777619u;
    first.append(reinterpret_cast<const char*>(&h), 4);
    std::string half = original_;
    half.replace(19, 14, "<!--cvnDel-->_");
    WriteHost(kHost, half);
    WriteHost(kJournal, first);
    EXPECT_EQ(UgdsUndoJournal::Recover(u"\\HDD\\d.gpx.undo~"), 1);
    EXPECT_EQ(ReadHost(kHost), original_);
    EXPECT_FALSE(ExistsHost(kJournal));
}

TEST_F(UndoJournalTest, AnIncompleteJournalIsOnlyRemoved)
{
    WriteHost(kHost, original_);
    std::string image;
    {
        cvnHANDLE file = Open();
        UgdsUndoJournal journal(kPath);
        ASSERT_TRUE(journal.Begin(file, {{0, 10}}));
        image = ReadHost(kJournal);
        ASSERT_TRUE(journal.Commit());
        cvnOS_CloseFile(file);
    }
    // Cut anywhere, or one byte changed: the journal never described a change that began.
    std::string flipped = image;
    flipped[22] ^= 1;
    for (const std::string& bad : {image.substr(0, 3), image.substr(0, image.size() - 1), flipped, std::string()}) {
        SCOPED_TRACE(bad.size());
        WriteHost(kHost, "changed by a later, completed change");
        WriteHost(kJournal, bad);
        EXPECT_EQ(UgdsUndoJournal::Recover(u"\\HDD\\d.gpx.undo~"), 0);
        EXPECT_EQ(ReadHost(kHost), "changed by a later, completed change");
        EXPECT_FALSE(ExistsHost(kJournal));
    }
}

TEST_F(UndoJournalTest, AJournalThatCannotBeMadeDurableStopsTheChange)
{
    const std::string journal = Host(kJournal);
    for (cvnHost::FileOperation::Kind failing : {cvnHost::FileOperation::Kind::Write, cvnHost::FileOperation::Kind::Sync}) {
        WriteHost(kHost, original_);
        cvnHost::SetFileHook([&](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
            if (op.hostPath != journal || op.kind != failing)
                return std::nullopt;
            return cvnHost::FileFault{op.bytes / 2, 112};
        });
        cvnHANDLE file = Open();
        {
            UgdsUndoJournal undo(kPath);
            EXPECT_FALSE(undo.Begin(file, {{0, 5}}));
            EXPECT_EQ(cvnOS_GetLastError(), 112u);
            EXPECT_FALSE(undo.Active());
        }
        cvnOS_CloseFile(file);
        cvnHost::SetFileHook({});
        EXPECT_FALSE(ExistsHost(kJournal));
        EXPECT_EQ(ReadHost(kHost), original_);
    }
}

TEST_F(UndoJournalTest, AChangeThatNeverReportedSuccessIsRolledBack)
{
    WriteHost(kHost, original_);
    cvnHANDLE file = Open();
    {
        UgdsUndoJournal journal(kPath);
        ASSERT_TRUE(journal.Begin(file, {{5, 5}, {33, 50}}));
        Write(file, 5, "XXXXX");
        Write(file, 33, "<wpt>appended</wpt></gpx>");
        // Neither committed nor rolled back: the scope's end undoes it.
    }
    cvnOS_CloseFile(file);
    EXPECT_EQ(ReadHost(kHost), original_);
    EXPECT_FALSE(ExistsHost(kJournal));
    // An explicit rollback does the same and leaves the journal inactive.
    file = Open();
    UgdsUndoJournal journal(kPath);
    ASSERT_TRUE(journal.Begin(file, {{0, 4}}));
    Write(file, 0, "ABCD");
    EXPECT_TRUE(journal.RollBack(file));
    EXPECT_FALSE(journal.Active());
    cvnOS_CloseFile(file);
    EXPECT_EQ(ReadHost(kHost), original_);
    EXPECT_FALSE(ExistsHost(kJournal));
}

}  // namespace
