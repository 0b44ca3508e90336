// The communication file lists under a temporary device root.
#include "ComManager.h"
#include "FakeProviderServices.h"

#include "AppEnvironment.h"
#include "cvnHost.h"
#include "cvnSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class ComManagerTest : public cvnHostTesting::DeviceRootTest {
protected:
    // Creates the file at a device path (folders as needed).
    static void Put(const QString& devicePath)
    {
        const std::optional<std::string> host = cvnHost::ResolvePath(devicePath.toStdU16String());
        ASSERT_TRUE(host.has_value()) << devicePath.toStdString();
        std::filesystem::create_directories(std::filesystem::path(*host).parent_path());
        std::ofstream(*host) << "x";
        cvnHost::FlushPathCache();
    }
    static QString App(const char* rest) { return AppDirectory() + QString::fromLatin1(rest); }

    FakeProviderServices services;
    ComManager files;
    QStringList list{QStringLiteral("left over")};
};

TEST_F(ComManagerTest, ImportFilesMatchWithoutCaseInTheFolderItselfOnly)
{
    Put(QStringLiteral("SDMMC\\track.GPX"));
    Put(QStringLiteral("SDMMC\\places.kml"));
    Put(QStringLiteral("SDMMC\\notes.txt"));
    Put(QStringLiteral("SDMMC\\deeper\\hidden.gpx"));
    Put(App("\\cache.LOC"));
    EXPECT_EQ(files.Initialize(), 1);

    EXPECT_EQ(files.ListSdCardImportFiles(list), 2);
    list.sort();
    EXPECT_EQ(list, QStringList({QStringLiteral("SDMMC\\places.kml"), QStringLiteral("SDMMC\\track.GPX")}));
    EXPECT_EQ(files.ListInternalImportFiles(list), 1);
    EXPECT_EQ(list, QStringList({App("\\cache.LOC")}));
}

TEST_F(ComManagerTest, WithoutMatchesOrWithoutACardTheListIsEmptyAndTheResultMinusOne)
{
    EXPECT_EQ(files.ListSdCardImportFiles(list), -1);  // no card at all
    EXPECT_TRUE(list.isEmpty());
    Put(QStringLiteral("SDMMC\\readme.txt"));
    list = QStringList{QStringLiteral("left over")};
    EXPECT_EQ(files.ListSdCardImportFiles(list), -1);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(files.ListLogFiles(list), -1);
    EXPECT_EQ(files.ListBackgrounds(list), -1);
    EXPECT_EQ(files.ListCompassBackgrounds(list), -1);
}

TEST_F(ComManagerTest, LogsOnTheCardHideTheInternalLogs)
{
    Put(App("\\Logs\\old.log"));
    EXPECT_EQ(files.ListLogFiles(list), App("\\Logs\\").size());
    EXPECT_EQ(list, QStringList({App("\\Logs\\old.log")}));

    Put(QStringLiteral("SDMMC\\trip.BIN"));
    EXPECT_EQ(files.ListLogFiles(list), 6);
    EXPECT_EQ(list, QStringList({QStringLiteral("SDMMC\\trip.BIN")}));
}

TEST_F(ComManagerTest, BackgroundsLeaveOutTheDefaultPictureAndKeepTheFolderLength)
{
    Put(services.backgrounds + QStringLiteral("Default.png"));
    EXPECT_EQ(files.ListBackgrounds(list), services.backgrounds.size());
    EXPECT_TRUE(list.isEmpty());

    // The name is compared with its case: only the exact default goes.
    Put(services.backgrounds + QStringLiteral("mydefault.PNG"));
    Put(services.backgrounds + QStringLiteral("Forest.png"));
    EXPECT_EQ(files.ListBackgrounds(list), services.backgrounds.size());
    list.sort();
    EXPECT_EQ(list, QStringList({services.backgrounds + QStringLiteral("Forest.png"),
                                 services.backgrounds + QStringLiteral("mydefault.PNG")}));
}

TEST_F(ComManagerTest, CompassBackgroundsMatchTheirPrefix)
{
    Put(App("\\APP\\Kestra\\bkgd_Compass_Gold.png"));
    Put(App("\\APP\\Kestra\\bkgd_Map.png"));
    EXPECT_EQ(files.ListCompassBackgrounds(list), App("\\APP\\Kestra\\").size());
    EXPECT_EQ(list, QStringList({App("\\APP\\Kestra\\bkgd_Compass_Gold.png")}));
}

}  // namespace
