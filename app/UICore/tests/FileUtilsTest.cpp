// File helpers over a device root in a temporary folder: path forms as one table, byte-range
// reads checked against dd, searches by filter and depth.
#include "FileUtils.h"

#include "testing/cvnHostTestRoot.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

TEST(FilePaths, FormsOfOnePathAsTheDeviceWritesThem)
{
    struct Case {
        const char* path;
        const char* withTrailing;
        const char* stripped;
        const char* parent;
        const char* last;
    } cases[] = {
        {"\\A\\B", "\\A\\B\\", "\\A\\B", "\\A", "B"},
        {"/A/B/", "\\A\\B\\", "\\A\\B", "\\A\\B\\", "B"},
        {"\\A\\B\\c.txt", "\\A\\B\\c.txt\\", "\\A\\B\\c.txt", "\\A\\B", "c.txt"},
        {"c.txt", "c.txt\\", "c.txt", "", "c.txt"},
        {"\\A\\", "\\A\\", "\\A", "\\A\\", "A"},
        {"\\A\\B\\\\", "\\A\\B\\\\", "\\A\\B", "\\A\\B\\\\", "B"},
        {"/A\\b/c", "\\A\\b\\c\\", "\\A\\b\\c", "\\A\\b", "c"},
        {"", "\\", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(WithTrailingBackslash(path), QString::fromUtf8(c.withTrailing)) << c.path;
        EXPECT_EQ(StripTrailingSeparators(path), QString::fromUtf8(c.stripped)) << c.path;
        EXPECT_EQ(ParentFolderOf(path), QString::fromUtf8(c.parent)) << c.path;
        EXPECT_EQ(LastPathComponent(path), QString::fromUtf8(c.last)) << c.path;
    }
    EXPECT_FALSE(ParentFolderOf(QStringLiteral("c.txt")).isNull());
}

class FileUtils : public cvnHostTesting::DeviceRootTest {
protected:
    void TearDown() override
    {
        SetHddRootSource({});
        DeviceRootTest::TearDown();
    }
};

TEST_F(FileUtils, CanonicalPathsStayInsideTheRoot)
{
    WriteHost("HDD/APP/a.txt", "a");
    std::filesystem::create_symlink("/tmp", Host("HDD/out"));
    struct Case {
        const char* path;
        const char* canonical;  // null: no canonical form
    } cases[] = {
        {"\\HDD\\APP\\a.txt", "\\HDD\\APP\\a.txt"},
        {"/HDD//APP/./x/../a.txt", "\\HDD\\APP\\a.txt"},
        {"HDD\\APP\\", "\\HDD\\APP\\"},
        {"\\hdd\\app\\new.txt", "\\hdd\\app\\new.txt"},
        {"\\HDD\\..\\..\\etc", nullptr},
        {"\\HDD\\out\\x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const QString canonical = CanonicalPath(QString::fromUtf8(c.path));
        if (c.canonical == nullptr)
            EXPECT_TRUE(canonical.isNull()) << c.path << " gave " << canonical.toStdString();
        else
            EXPECT_EQ(canonical, QString::fromUtf8(c.canonical)) << c.path;
    }
    EXPECT_TRUE(CanonicalPath(QStringLiteral("\\") + QString(300, u'a')).isNull());
}

TEST_F(FileUtils, OnDiskCanonicalPathsSpellExistingNamesAsTheDiskDoes)
{
    WriteHost("HDD/Maps/Town.CVI", "a");
    std::filesystem::create_symlink("/tmp", Host("HDD/out"));
    struct Case {
        const char* path;
        const char* canonical;  // null: no canonical form
    } cases[] = {
        {"\\hdd\\maps\\town.cvi", "\\HDD\\Maps\\Town.CVI"},
        {"/hdd/MAPS/./x/../Town.cvi", "\\HDD\\Maps\\Town.CVI"},
        {"\\hdd\\maps\\", "\\HDD\\Maps\\"},
        {"\\hdd\\maps\\new\\Later.imi", "\\HDD\\Maps\\new\\Later.imi"},
        {"\\", "\\"},
        {"\\HDD\\out\\x", nullptr},
        {"\\HDD\\..\\..\\etc", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const QString canonical = CanonicalPathOnDisk(QString::fromUtf8(c.path));
        if (c.canonical == nullptr)
            EXPECT_TRUE(canonical.isNull()) << c.path << " gave " << canonical.toStdString();
        else
            EXPECT_EQ(canonical, QString::fromUtf8(c.canonical)) << c.path;
    }
}

TEST_F(FileUtils, UnderTheInternalStorageRootIgnoringCaseAndWholeNamesOnly)
{
    SetHddRootSource([] { return QStringLiteral("\\HDD\\"); });
    struct Case {
        const char* path;
        bool under;
    } cases[] = {
        {"\\HDD\\APP\\Tesca.ini", true}, {"/hdd/maps", true},        {"\\HDD", true},
        {"\\HDD2\\x", false},            {"\\SDMMC\\HDD\\x", false}, {"\\HDD\\..\\SDMMC\\x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUnderHddRoot(QString::fromUtf8(c.path)), c.under) << c.path;

    // Before the root is known nothing lies under it.
    SetHddRootSource([] { return QString(); });
    EXPECT_FALSE(IsUnderHddRoot(QStringLiteral("\\HDD\\APP\\Tesca.ini")));
}

TEST_F(FileUtils, TestsForFilesAndFoldersAndDeleting)
{
    WriteHost("App/Lang/Tesca_de_DE.qm", "x");
    EXPECT_TRUE(FileExists(QStringLiteral("/app/lang/tesca_de_de.qm")));
    EXPECT_FALSE(FileExists(QStringLiteral("\\App\\Lang")));
    EXPECT_TRUE(DirectoryExists(QStringLiteral("\\App\\Lang\\")));
    EXPECT_FALSE(DirectoryExists(QStringLiteral("\\App\\Lang\\Tesca_de_DE.qm")));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(DirectoryExists(QStringLiteral("\\..\\..")));

    EXPECT_TRUE(DeleteFileAt(QStringLiteral("\\App\\Lang\\Tesca_de_DE.qm")));
    EXPECT_FALSE(FileExists(QStringLiteral("\\App\\Lang\\Tesca_de_DE.qm")));
    EXPECT_FALSE(DeleteFileAt(QStringLiteral("\\App\\Lang\\Tesca_de_DE.qm")));
}

TEST_F(FileUtils, ReadFileAtGivesWhatDdGivesForTheSameRange)
{
    std::mt19937 random(1234);
    std::string content(5000, '\0');
    for (char& c : content)
        c = static_cast<char>(random());
    WriteHost("Data/random.bin", content);

    QByteArray out("left over");
    EXPECT_EQ(ReadFileAt(QStringLiteral("\\Data\\random.bin"), 10, 0, out), -1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(ReadFileAt(QStringLiteral("\\Data\\random.bin"), -1, 10, out), -1);
    EXPECT_EQ(ReadFileAt(QStringLiteral("\\Data\\missing.bin"), 0, 10, out), -1);

    WriteHost("Data/fifty.bin", std::string(50, 'z'));
    EXPECT_EQ(ReadFileAt(QStringLiteral("/Data/fifty.bin"), 10, 100, out), 40);
    EXPECT_EQ(out, QByteArray(40, 'z'));
    EXPECT_EQ(ReadFileAt(QStringLiteral("/Data/fifty.bin"), 50, 100, out), 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(ReadFileAt(QStringLiteral("/Data/fifty.bin"), 1LL << 40, 100, out), 0);

    const std::string file = Host("Data/random.bin");
    const std::string result = Host("result.bin");
    std::uniform_int_distribution<int> offsets(0, 5100);
    std::uniform_int_distribution<int> counts(1, 3000);
    for (int round = 0; round < 20; ++round) {
        const int offset = offsets(random);
        const int count = counts(random);
        const int read = ReadFileAt(QStringLiteral("\\Data\\random.bin"), offset, count, out);
        ASSERT_EQ(read, std::max(0, std::min(count, 5000 - offset)));
        ASSERT_EQ(out.size(), read);
        std::ofstream(result, std::ios::binary).write(out.constData(), out.size());
        const std::string command = "dd if='" + file + "' bs=1 skip=" + std::to_string(offset) +
                                    " count=" + std::to_string(count) + " status=none | cmp -s - '" + result + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << "offset " << offset << " count " << count;
    }
}

TEST_F(FileUtils, FindFilesRecursiveByFilterAndDepth)
{
    WriteHost("App/Lang/Tesca_de_DE.qm", "x");
    WriteHost("App/Lang/Tesca_xx.QM", "x");
    WriteHost("App/Lang/readme.txt", "x");
    WriteHost("App/Lang/old/Tesca_fr_FR.qm", "x");
    WriteHost("App/Lang/old/deeper/Tesca_it_IT.qm", "x");
    std::filesystem::create_directories(Host("App/Empty"));

    QStringList out;
    const QStringList qm{QStringLiteral("*.qm")};
    ASSERT_TRUE(FindFilesRecursive(QStringLiteral("\\App\\Lang"), qm, out, 0, false, true));
    out.sort();
    EXPECT_EQ(out, (QStringList{QStringLiteral("Tesca_de_DE.qm"), QStringLiteral("Tesca_xx.QM")}));

    ASSERT_TRUE(FindFilesRecursive(QStringLiteral("/App/Lang/"), qm, out, 1, false, false));
    out.sort();
    EXPECT_EQ(out, (QStringList{QStringLiteral("\\App\\Lang\\Tesca_de_DE.qm"), QStringLiteral("\\App\\Lang\\Tesca_xx.QM"),
                                QStringLiteral("\\App\\Lang\\old\\Tesca_fr_FR.qm")}));

    // A negative depth searches the whole tree; append keeps what is there.
    out = QStringList{QStringLiteral("kept")};
    ASSERT_TRUE(FindFilesRecursive(QStringLiteral("\\App"), qm, out, -1, true, true));
    EXPECT_EQ(out.size(), 5);
    EXPECT_EQ(out.front(), QStringLiteral("kept"));

    // No filters: every file.
    ASSERT_TRUE(FindFilesRecursive(QStringLiteral("\\App\\Lang"), {}, out, 0, false, true));
    EXPECT_EQ(out.size(), 3);

    // Other wildcards match the whole name without case, as QDir::match does.
    const QStringList others{QStringLiteral("tesca_??.qm"), QStringLiteral("READ*"), QStringLiteral("*_de_*")};
    ASSERT_TRUE(FindFilesRecursive(QStringLiteral("\\App\\Lang"), others, out, 0, false, true));
    out.sort();
    EXPECT_EQ(out, (QStringList{QStringLiteral("Tesca_de_DE.qm"), QStringLiteral("Tesca_xx.QM"), QStringLiteral("readme.txt")}));
    ASSERT_FALSE(FindFilesRecursive(QStringLiteral("\\App\\Lang"), {QStringLiteral("*.q"), QStringLiteral("Tesca")}, out, 0,
                                    false, true));

    EXPECT_FALSE(FindFilesRecursive(QStringLiteral("\\App\\Empty"), qm, out, -1, false, true));
    EXPECT_TRUE(out.isEmpty());
    out = QStringList{QStringLiteral("x")};
    EXPECT_FALSE(FindFilesRecursive(QString(), qm, out, 0, false, true));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(FindFilesRecursive(QStringLiteral("\\Missing"), qm, out, 0, false, true));
}

}  // namespace
