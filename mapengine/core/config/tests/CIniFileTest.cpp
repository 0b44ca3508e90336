// Opening a configuration file: the ".dat" twin before the text form, on the device and in a
// mounted container; lookups without a reader; paths resolved against the file's directory.
#include "CBinaryIniWriter.h"
#include "CIniFile.h"
#include "CIniFileSet.h"
#include "CIniTextWriter.h"
#include "CStringPairArray.h"
#include "ConfigTestFixture.h"

#include <string>

using cvnMapTesting::CBinaryIniWriter;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;

namespace {

IniContent Named(const std::string& from)
{
    return IniContent{{{"MAP", {{"NAME", from}}}}};
}

class IniFile : public cvnConfigTesting::ConfigTest {
protected:
    static std::string Name(CIniFile& ini)
    {
        char buffer[32];
        ini.GetString("MAP", "NAME", "<absent>", buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(IniFile, TheDatTwinIsPreferredOverTheText)
{
    const std::string damaged = [] {
        std::string b = CBinaryIniWriter::Build(Named("dat"));
        b[b.size() - 2] ^= 0x40;
        return b;
    }();
    const struct {
        const char* what;
        bool text;
        std::string dat;   // empty: no twin
        int opened;
        const char* name;
    } cases[] = {
        {"text only", true, "", 1, "text"},
        {"both", true, CBinaryIniWriter::Build(Named("dat")), 1, "dat"},
        {"twin only", false, CBinaryIniWriter::Build(Named("dat")), 1, "dat"},
        {"damaged twin beside good text", true, damaged, 0, "<absent>"},
        {"neither", false, "", 0, "<absent>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = std::string("SDMMC/") + c.what + "/";
        if (c.text) {
            CIniTextWriter::Write(Named("text"), Host(folder + "map.ini"));
        }
        if (!c.dat.empty()) {
            WriteDevice(folder + "map.dat", c.dat);
        }
        CIniFile ini;
        EXPECT_EQ(ini.Open(Device(folder + "map.ini").c_str()), c.opened);
        EXPECT_EQ(ini.IsOpen(), c.opened == 1);
        EXPECT_EQ(Name(ini), c.name);
    }
}

TEST_F(IniFile, FilesInsideAMountedContainerAreFound)
{
    const std::string container = MountContainer(
        "SDMMC/maps/set.img",
        {.files = {{"map.ini", CIniTextWriter::Build(Named("text"))},
                   {"MAP.DAT", CBinaryIniWriter::Build(Named("dat"))},
                   {"other.ini", CIniTextWriter::Build(Named("other"))}}});
    CIniFile ini;
    ASSERT_EQ(ini.Open(Virtual(container, "map.ini").c_str()), 1);   // names fold in containers
    EXPECT_EQ(Name(ini), "dat");
    ASSERT_EQ(ini.Open(Virtual(container, "other.ini").c_str()), 1);
    EXPECT_EQ(Name(ini), "other");
    EXPECT_TRUE(CIniFile::FileExists(Virtual(container, "other.ini").c_str()));
    EXPECT_FALSE(CIniFile::FileExists(Virtual(container, "none.ini").c_str()));
    // A container that is not mounted is refused before anything is read.
    EXPECT_EQ(ini.Open(Virtual("\\SDMMC\\maps\\absent.img", "map.ini").c_str()), 0);
}

TEST_F(IniFile, PathsTheProviderRejectsAreNotOpened)
{
    CIniFile ini;
    EXPECT_EQ(ini.Open(nullptr), 0);
    EXPECT_STREQ(ini.GetFilePath().c_str(), "");
    EXPECT_EQ(ini.Open(""), 0);
    EXPECT_EQ(ini.Open(("\\" + std::string(kEngMaxPath, 'p')).c_str()), 0);
}

TEST_F(IniFile, AFileWithoutReaderGivesDefaults)
{
    CIniFile ini;
    char buffer[8];
    EXPECT_EQ(ini.GetString("S", "k", "default", buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "default");
    EXPECT_EQ(ini.GetNextString("S", "k", "dflt", buffer, 3), 2);
    EXPECT_STREQ(buffer, "df");
    EXPECT_EQ(ini.GetInt("S", "k", 42), 42);
    CStringPairArray entries;
    EXPECT_EQ(ini.GetSectionEntries("S", &entries), 0);
    EXPECT_FALSE(ini.HasSection("S"));
    EXPECT_FALSE(ini.HasKey("S", "k"));
}

TEST_F(IniFile, PathsResolveAgainstTheFilesDirectory)
{
    const IniContent content{{{"FILES",
                               {{"plain", "layer.dat"},
                                {"absolute", "\\SDMMC\\other\\x.dat"},
                                {"drive", "C:x.dat"},
                                {"empty", ""}}}}};
    const std::string container = MountContainer("SDMMC/maps/set.img",
                                                 {.files = {{"map.ini", CIniTextWriter::Build(content)}}});
    CIniTextWriter::Write(content, Host("SDMMC/cfg/map.ini"));
    const std::string deviceDir = "\\SDMMC\\cfg\\";
    const std::string containerDir = "\\\\.\\" + container + "|";
    const struct {
        std::string file;
        const char* key;
        uint32_t size;
        std::string expected;
    } cases[] = {
        {Device("SDMMC/cfg/map.ini"), "plain", 64, deviceDir + "layer.dat"},
        {Device("SDMMC/cfg/map.ini"), "absolute", 64, "\\SDMMC\\other\\x.dat"},
        {Device("SDMMC/cfg/map.ini"), "drive", 64, "C:x.dat"},
        {Device("SDMMC/cfg/map.ini"), "missing", 64, deviceDir + "dflt.bin"},
        {Device("SDMMC/cfg/map.ini"), "plain", 5, "\\SDM"},                          // below the directory
        {Device("SDMMC/cfg/map.ini"), "plain", 15, deviceDir + "lay"},              // the value cut
        {Virtual(container, "map.ini"), "plain", 128, containerDir + "layer.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.key + " " + std::to_string(c.size));
        CIniFile ini;
        ASSERT_EQ(ini.Open(c.file.c_str()), 1);
        char buffer[128];
        EXPECT_EQ(ini.GetPath("FILES", c.key, "dflt.bin", buffer, c.size), static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::string(buffer), c.expected);
    }
}

TEST_F(IniFile, ASetDestroysOnlyTheFileItOwns)
{
    CIniFile kept;
    {
        CIniFileSet set;
        set.SetFile(new CIniFile, true);
        EXPECT_TRUE(set.OwnsFile());
        set.SetFile(&kept, false);   // the owned one goes here
        EXPECT_FALSE(set.OwnsFile());
        EXPECT_EQ(set.GetFile(), &kept);
    }
    EXPECT_FALSE(kept.IsOpen());
}

}  // namespace
