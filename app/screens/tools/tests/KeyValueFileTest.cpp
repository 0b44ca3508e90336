#include "CKeyValueFile.h"
#include "cvnHostFile.h"
#include "cvnHostFileHook.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kPath = QStringLiteral("\\App\\Awards.txt");
const char* const kHostPath = "App/Awards.txt";

class KeyValueFileTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        WriteHost("App/.keep", "");
        file_.SetFileName(kPath);
    }
    void TearDown() override
    {
        cvnHost::SetFileHook({});
        DeviceRootTest::TearDown();
    }

    CKeyValueFile file_;
};

struct Case {
    const char* name;
    std::optional<std::string> initial;  // nullopt: no file
    std::function<void(CKeyValueFile&)> act;
    std::string expectedFile;
    std::vector<std::pair<QByteArray, int>> reads;  // GetValue(key, -1) after act
};

TEST_F(KeyValueFileTest, FileAfterEachKindOfChange)
{
    const std::string longLine(300, 'a');
    const std::vector<Case> cases = {
        {"missing file is created empty, then holds one line", std::nullopt,
         [](CKeyValueFile& f) {
             ASSERT_TRUE(f.Load());
             EXPECT_EQ(f.GetValue("Map Antique", 0), 0);
             EXPECT_TRUE(f.Lines().isEmpty());
             EXPECT_TRUE(f.SetValueAndSave("Map Antique", 1));
         },
         "Map Antique: 1\r\n", {{"Map Antique", 1}}},
        {"existing key replaced in place, other lines kept", "Traditional Cache: 2\r\n\r\nnote line\r\nMulti Cache: 3\r\n",
         [](CKeyValueFile& f) { EXPECT_TRUE(f.SetValueAndSave("Traditional Cache", 5)); },
         "Traditional Cache: 5\r\n\r\nnote line\r\nMulti Cache: 3\r\n", {{"Traditional Cache", 5}, {"Multi Cache", 3}}},
        {"keys differing in case are different keys", "multi cache: 7\r\n",
         [](CKeyValueFile& f) { EXPECT_TRUE(f.SetValueAndSave("Multi Cache", 1)); },
         "multi cache: 7\r\nMulti Cache: 1\r\n", {{"Multi Cache", 1}, {"multi cache", 7}}},
        {"key followed by an equals sign is no value line", "Earth Cache = 4\r\n",
         [](CKeyValueFile& f) {
             ASSERT_TRUE(f.Load());
             EXPECT_EQ(f.GetValue("Earth Cache", -1), -1);
             EXPECT_TRUE(f.SetValueAndSave("Earth Cache", 2));
         },
         "Earth Cache = 4\r\nEarth Cache: 2\r\n", {{"Earth Cache", 2}}},
        {"colon without blank reads, rewritten in normal form", "Time to Find:4\r\nMap Treasure:  7\r\n",
         [](CKeyValueFile& f) {
             ASSERT_TRUE(f.Load());
             EXPECT_EQ(f.GetValue("Time to Find", -1), 4);
             EXPECT_TRUE(f.SetValueAndSave("Time to Find", 3));
         },
         "Time to Find: 3\r\nMap Treasure:  7\r\n", {{"Time to Find", 3}, {"Map Treasure", 7}}},
        {"value that does not parse reads as 0, not the default", "Distance Traveled: 12 km\r\nX: 1x\r\nY:\r\n",
         [](CKeyValueFile& f) { ASSERT_TRUE(f.Load()); }, "Distance Traveled: 12 km\r\nX: 1x\r\nY:\r\n",
         {{"Distance Traveled", 0}, {"X", 0}, {"Y", 0}}},
        {"negative values round-trip", std::string(),
         [](CKeyValueFile& f) {
             EXPECT_TRUE(f.SetValueAndSave("Compass Antique", -42));
             ASSERT_TRUE(f.Load());
         },
         "Compass Antique: -42\r\n", {{"Compass Antique", -42}}},
        {"line over 254 bytes is read as two lines", longLine + "\r\nA: 1\r\n",
         [](CKeyValueFile& f) {
             EXPECT_TRUE(f.SetValueAndSave("A", 2));
             ASSERT_EQ(f.Lines().size(), 3);
             EXPECT_EQ(f.Lines()[0].size(), 254);
         },
         std::string(254, 'a') + "\r\n" + std::string(46, 'a') + "\r\nA: 2\r\n", {{"A", 2}}},
        {"LF-only lines and a last line without end", "A: 1\nB: 2",
         [](CKeyValueFile& f) { EXPECT_TRUE(f.SetValueAndSave("C", 3)); }, "A: 1\r\nB: 2\r\nC: 3\r\n",
         {{"A", 1}, {"B", 2}, {"C", 3}}},
        {"SetValue is lost to the reload of SetValueAndSave", "A: 1\r\n",
         [](CKeyValueFile& f) {
             ASSERT_TRUE(f.Load());
             f.SetValue("B", 2);
             EXPECT_EQ(f.GetValue("B", -1), 2);
             EXPECT_TRUE(f.SetValueAndSave("A", 3));
         },
         "A: 3\r\n", {{"A", 3}, {"B", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Host(kHostPath));
        if (c.initial)
            WriteHost(kHostPath, *c.initial);
        CKeyValueFile f;
        f.SetFileName(kPath);
        c.act(f);
        EXPECT_EQ(ReadHost(kHostPath), c.expectedFile);
        EXPECT_FALSE(ExistsHost("App/Awards.txt.tmp"));
        for (const auto& [key, value] : c.reads)
            EXPECT_EQ(f.GetValue(key, -1), value) << key.constData();
    }
}

TEST_F(KeyValueFileTest, NoPathOrMissingFolderFailsAndKeepsLines)
{
    WriteHost(kHostPath, "A: 1\r\n");
    ASSERT_TRUE(file_.Load());
    for (const QString& path : {QString(), QStringLiteral("\\NoSuchFolder\\Awards.txt")}) {
        SCOPED_TRACE(path.toStdString());
        file_.SetFileName(path);
        EXPECT_FALSE(file_.Load());
        EXPECT_FALSE(file_.SetValueAndSave("A", 2));
        EXPECT_EQ(file_.GetValue("A", -1), 1);
    }
}

// An awards file that exists but cannot be opened must come through untouched: emptying it
// would lose every award.
TEST_F(KeyValueFileTest, UnreadableFileIsNeverEmptied)
{
    const std::string content = "Traditional Cache: 9\r\nTime to Find: 4\r\n";
    WriteHost(kHostPath, content);
    ASSERT_TRUE(file_.Load());

    {
        // Held by another handle that shares nothing.
        cvnHost::Ref<cvnHost::File> holder = cvnHost::OpenFile(kPath.toStdU16String(), cvnHost::kAccessRead,
                                                               cvnHost::Disposition::OpenExisting, cvnHost::Sharing::None);
        ASSERT_TRUE(holder);
        EXPECT_FALSE(file_.Load());
        EXPECT_FALSE(file_.SetValueAndSave("Traditional Cache", 10));
    }
    EXPECT_EQ(ReadHost(kHostPath), content);
    EXPECT_EQ(file_.GetValue("Traditional Cache", -1), 9);

    if (::geteuid() != 0) {
        // Writable but not readable: a blind "create when the read fails" would empty it.
        std::filesystem::permissions(Host(kHostPath), std::filesystem::perms::owner_write);
        EXPECT_FALSE(file_.Load());
        std::filesystem::permissions(Host(kHostPath), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(ReadHost(kHostPath), content);
    }
    EXPECT_EQ(file_.GetValue("Time to Find", -1), 4);
}

// A write that fails part-way (medium full, power lost) must leave the old file whole.
TEST_F(KeyValueFileTest, FailedWriteKeepsOldFile)
{
    const std::string content = "Traditional Cache: 9\r\nMulti Cache: 2\r\n";
    struct Fault {
        const char* name;
        cvnHost::FileOperation::Kind kind;
        uint32_t bytesBefore;
    };
    const Fault faults[] = {
        {"first write fails", cvnHost::FileOperation::Kind::Write, 0},
        {"write stops after a few bytes", cvnHost::FileOperation::Kind::Write, 5},
        {"flush fails", cvnHost::FileOperation::Kind::Sync, 0},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        WriteHost(kHostPath, content);
        int writes = 0;
        cvnHost::SetFileHook([&](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
            if (op.kind == cvnHost::FileOperation::Kind::Write)
                ++writes;
            if (op.kind == fault.kind)
                return cvnHost::FileFault{fault.bytesBefore, 112};
            return std::nullopt;
        });
        EXPECT_FALSE(file_.SetValueAndSave("Traditional Cache", 10));
        cvnHost::SetFileHook({});
        EXPECT_GT(writes, 0);
        EXPECT_EQ(ReadHost(kHostPath), content);
        EXPECT_FALSE(ExistsHost("App/Awards.txt.tmp"));
        // The change stays in memory for a later save.
        EXPECT_EQ(file_.GetValue("Traditional Cache", -1), 10);
        EXPECT_TRUE(file_.Save());
        EXPECT_EQ(ReadHost(kHostPath), "Traditional Cache: 10\r\nMulti Cache: 2\r\n");
    }
}

}  // namespace
