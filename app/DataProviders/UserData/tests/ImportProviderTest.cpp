// The import browser on a device root of its own: which folders and files a listing shows
// (the store's object folders hidden only in its data folder), the moves up and down, refused
// selections, and imports of the store's own fixtures through the user-data manager.
#include "ImportFixture.h"

#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ImportTesting;
using ns_Import::ImportProvider;
using ns_Import::ImportProviderServices;

// One sigFolderSelected as the provider sent it.
struct Listing {
    QStringList names;
    QString folder;
    bool listed = false;
};

// The provider's signals, recorded.
struct Recorder {
    explicit Recorder(ImportProvider& provider)
    {
        QObject::connect(&provider, &ImportProvider::sigFolderSelected, &provider,
                         [this](const ImportList& entries, QString folder, bool listed) {
                             listings.push_back({Grouped(entries), folder, listed});
                         });
        QObject::connect(&provider, &ImportProvider::sigFileSelected, &provider,
                         [this](QString name) { files.push_back(name); });
        QObject::connect(&provider, &ImportProvider::sigImportCompleted, &provider,
                         [this](QString name, bool success, UGDS_ImportStats_t stats) {
                             imports.push_back({name, success, stats});
                         });
        QObject::connect(&provider, &ImportProvider::sigImportProgress, &provider,
                         [this](int percent) { progress.push_back(percent); });
    }
    struct Import {
        QString name;
        bool success;
        UGDS_ImportStats_t stats;
    };
    std::vector<Listing> listings;
    QStringList files;
    std::vector<Import> imports;
    std::vector<int> progress;
};

// The storage-location setting as the bus would deliver it.
void DeliverUseSdCard(ImportProvider& provider, int value)
{
    auto* item = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(provider.FindData(ImportProvider::kUseSdCard, 0));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Lock(), 0);
    item->Record().SetInt(value);
    item->Unlock();
    provider.OnDataArrived(static_cast<int>(ImportProvider::kUseSdCard), 0);
}

class ImportBrowserTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        for (const char* folder : {"Waypoints", "Geocaches", "Tracks", "Routes", "waypoints", "x.gpx", "sub/Routes"})
            std::filesystem::create_directories(Host(std::string("HDD/") + folder));
        for (const char* file : {"a.GPX", "b.loc", "c.kml", "notes.txt", "gpx", "sub/d.gpx"})
            WriteHost(std::string("HDD/") + file, "x");
        for (const char* folder : {"Tracks", "Maps"})
            std::filesystem::create_directories(Host(std::string("SDMMC/") + folder));
        WriteHost("SDMMC/e.kml", "x");
    }

    ImportProviderServices Services()
    {
        ImportProviderServices services;
        services.iniString = [this](const QString& key) -> std::optional<QString> {
            const auto it = ini_.find(key.toStdString());
            if (it == ini_.end())
                return std::nullopt;
            return QString::fromStdString(it->second);
        };
        return services;
    }

    std::map<std::string, std::string> ini_;
};

TEST_F(ImportBrowserTest, ListingHidesTheStoreFoldersOnlyInItsDataFolder)
{
    const QStringList deviceRoot = {"Geocaches/", "Routes/", "Tracks/", "Waypoints/", "sub/", "waypoints/", "x.gpx/",
                                    "a.GPX", "b.loc", "c.kml"};
    const QStringList deviceRootHidden = {"sub/", "waypoints/", "x.gpx/", "a.GPX", "b.loc", "c.kml"};
    const QStringList sub = {"../", "Routes/", "d.gpx"};
    const QStringList subHidden = {"../", "d.gpx"};
    const QStringList card = {"Maps/", "Tracks/", "e.kml"};
    const QStringList cardHidden = {"Maps/", "e.kml"};
    struct Case {
        const char* what;
        std::string hddPath;
        std::string sdPath;
        bool sdCard;
        int useSdCard;  // -1: the setting never arrives
        const char* open;  // a folder opened from the root, or null
        QStringList expected;
    };
    const Case cases[] = {
        {"data folder at the device root", "HDD\\", "SDMMC\\", false, -1, nullptr, deviceRootHidden},
        {"one level down is not the data folder", "HDD\\", "SDMMC\\", false, -1, "sub", sub},
        {"data folder below the root", "HDD\\sub\\", "SDMMC\\", false, -1, nullptr, deviceRoot},
        {"data folder below the root, opened", "HDD\\sub\\", "SDMMC\\", false, -1, "sub", subHidden},
        {"no trailing backslash never hides", "HDD", "SDMMC", false, -1, nullptr, deviceRoot},
        {"other case does not match", "hdd\\", "SDMMC\\", false, -1, nullptr, deviceRoot},
        {"missing key hides nothing", "", "", false, -1, nullptr, deviceRoot},
        {"card while the store is on the card", "HDD\\", "SDMMC\\", true, 1, nullptr, cardHidden},
        {"card while the store is on the device", "HDD\\", "SDMMC\\", true, 0, nullptr, card},
        {"card before the setting arrives", "SDMMC\\", "SDMMC\\", true, -1, nullptr, card},
        {"device while the store is on the card", "HDD\\", "SDMMC\\", false, 1, nullptr, deviceRootHidden},
    };
    for (const Case& c : cases) {
        ini_.clear();
        if (!c.hddPath.empty())
            ini_["HddPath"] = c.hddPath;
        if (!c.sdPath.empty())
            ini_["SdPath"] = c.sdPath;
        ImportProvider provider(c.sdCard, 0x183, Services());
        if (c.useSdCard >= 0)
            DeliverUseSdCard(provider, c.useSdCard);
        Recorder recorder(provider);
        provider.Refresh();
        if (c.open != nullptr)
            provider.SelectItem(RowOf(provider.Entries(), QString::fromLatin1(c.open)));
        ASSERT_FALSE(recorder.listings.empty()) << c.what;
        const Listing& last = recorder.listings.back();
        EXPECT_EQ(last.names, c.expected) << c.what;
        EXPECT_TRUE(last.listed) << c.what;
        const QString root = c.sdCard ? QStringLiteral("SDMMC\\") : QStringLiteral("HDD\\");
        EXPECT_EQ(last.folder, c.open != nullptr ? root + QString::fromLatin1(c.open) + QLatin1Char('\\') : root)
            << c.what;
    }
}

TEST_F(ImportBrowserTest, MovesDownAndBackUpAndRefusesWhatIsNotThere)
{
    std::filesystem::create_directories(Host("HDD/sub/deeper/deepest"));
    WriteHost("HDD/sub/deeper/f.loc", "x");
    ImportProvider provider(false, 0x183, Services());
    Recorder recorder(provider);
    provider.Refresh();
    EXPECT_TRUE(provider.IsAtRoot());
    ASSERT_EQ(RowOf(provider.Entries(), QStringLiteral("..")), -1);

    struct Step {
        const char* select;  // an entry's name, or null for the row given
        int row;
        QString folder;
        bool listed;
    };
    const Step steps[] = {
        {"sub", 0, "HDD\\sub\\", true},
        {"deeper", 0, "HDD\\sub\\deeper\\", true},
        {"deepest", 0, "HDD\\sub\\deeper\\deepest\\", true},
        {"..", 0, "HDD\\sub\\deeper\\", true},
        {nullptr, -1, "HDD\\sub\\deeper\\", false},
        {nullptr, 99, "HDD\\sub\\deeper\\", false},
        {"..", 0, "HDD\\sub\\", true},
        {"..", 0, "HDD\\", true},
    };
    for (const Step& step : steps) {
        const int row = step.select != nullptr ? RowOf(provider.Entries(), QString::fromLatin1(step.select)) : step.row;
        const size_t before = recorder.listings.size();
        provider.SelectItem(row);
        ASSERT_EQ(recorder.listings.size(), before + 1) << step.folder.toStdString();
        EXPECT_EQ(recorder.listings.back().folder, step.folder);
        EXPECT_EQ(recorder.listings.back().listed, step.listed) << step.folder.toStdString();
        EXPECT_EQ(provider.CurrentFolder(), step.folder);
        if (step.folder != QLatin1String("HDD\\")) {
            EXPECT_EQ(provider.Entries().front()->name, QStringLiteral("..")) << step.folder.toStdString();
        }
    }
    EXPECT_TRUE(provider.IsAtRoot());
    EXPECT_TRUE(recorder.files.isEmpty());
}

TEST_F(ImportBrowserTest, SelectionIsOnlyAFileAndEveryOtherChoiceClearsIt)
{
    ImportProvider provider(false, 0x183, Services());
    Recorder recorder(provider);
    provider.Refresh();
    const int file = RowOf(provider.Entries(), QStringLiteral("b.loc"));
    provider.SelectItem(file);
    EXPECT_EQ(provider.Selected(), file);
    EXPECT_EQ(recorder.files, QStringList{"b.loc"});

    // A refused row and a folder both clear it; the import then fails with an empty name.
    for (const char* then : {"refused", "folder"}) {
        provider.SetSource(false);
        provider.SelectItem(RowOf(provider.Entries(), QStringLiteral("b.loc")));
        ASSERT_NE(provider.Selected(), -1);
        provider.SelectItem(then == std::string("refused") ? -5 : RowOf(provider.Entries(), QStringLiteral("sub")));
        EXPECT_EQ(provider.Selected(), -1) << then;
        provider.ImportSelected();
        ASSERT_FALSE(recorder.imports.empty());
        EXPECT_TRUE(recorder.imports.back().name.isEmpty()) << then;
        EXPECT_FALSE(recorder.imports.back().success) << then;
        EXPECT_EQ(recorder.imports.back().stats.waypoints, 0u);
    }
    // Switching the source resets the root and the selection.
    provider.SetSource(false);
    provider.SelectItem(RowOf(provider.Entries(), QStringLiteral("b.loc")));
    provider.SetSource(true);
    EXPECT_EQ(provider.Selected(), -1);
    EXPECT_TRUE(provider.IsFromSdCard());
    EXPECT_EQ(recorder.listings.back().folder, QStringLiteral("SDMMC\\"));
}

TEST_F(ImportBrowserTest, MissingFoldersGiveShortListingsAndTheCardIsSeenByItsFolder)
{
    ImportProvider provider(false, 0x183, Services());
    Recorder recorder(provider);
    provider.Refresh();
    provider.SelectItem(RowOf(provider.Entries(), QStringLiteral("sub")));
    std::filesystem::remove_all(Host("HDD/sub"));
    provider.Refresh();
    EXPECT_EQ(recorder.listings.back().names, QStringList{"../"});
    EXPECT_TRUE(recorder.listings.back().listed);

    EXPECT_TRUE(provider.IsSdCardPresent());
    std::filesystem::remove_all(Host("SDMMC"));
    EXPECT_FALSE(provider.IsSdCardPresent());
    // The provider lists a missing card without checking it: an empty root.
    provider.SetSource(true);
    EXPECT_TRUE(recorder.listings.back().names.isEmpty());
    EXPECT_EQ(recorder.listings.back().folder, QStringLiteral("SDMMC\\"));
}

// --- imports through the manager on a real store ---

class ImportProviderStoreTest : public StoreTest {};

TEST_F(ImportProviderStoreTest, ImportsGiveTheStoresCountsAndNotices)
{
    UserDataObjects::UgdsManager* manager = StartStore();
    ASSERT_NE(manager, nullptr);
    WriteHost("HDD/in/geo.loc", Fixture("geo.loc"));
    WriteHost("HDD/in/track.kml", Fixture("track.kml"));
    WriteHost("HDD/in/mixed.gpx", kWaypointsAndRoute);
    WriteHost("HDD/in/broken.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=");
    std::vector<uint32_t> notices;
    QObject::connect(manager, &UserDataObjects::UgdsManager::ObjectChangeNotify, manager,
                     [&](UGDS_Object_e kind, UserDataObjects::UgdsManager::UgdsID_t, UserDataObjects::UgdsManager::UgdsID_t) {
                         notices.push_back(static_cast<uint32_t>(kind));
                     });
    struct Case {
        const char* file;
        uint32_t kinds;
        bool success;
        std::vector<uint32_t> counts;
        std::vector<uint32_t> notices;
    };
    const Case cases[] = {
        {"geo.loc", 0x183, true, {1, 1, 0, 0}, {0x1, 0x2}},
        {"track.kml", 0x183, true, {3, 0, 2, 0}, {0x1, 0x2, 0x80}},
        {"mixed.gpx", 0x183, true, {3, 0, 0, 1}, {0x1, 0x2, 0x100}},
        // Tracks and routes only: the points of the file are left out.
        {"geo.loc", 0x180, true, {0, 0, 0, 0}, {}},
        {"broken.gpx", 0x183, false, {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        ImportProvider provider(false, c.kinds);
        Recorder recorder(provider);
        provider.Refresh();
        provider.SelectItem(RowOf(provider.Entries(), QStringLiteral("in")));
        provider.SelectItem(RowOf(provider.Entries(), QString::fromLatin1(c.file)));
        notices.clear();
        provider.ImportSelected();
        ASSERT_EQ(recorder.imports.size(), 1u) << c.file;
        const Recorder::Import& got = recorder.imports.front();
        EXPECT_EQ(got.name, QString::fromLatin1(c.file));
        EXPECT_EQ(got.success, c.success) << c.file;
        EXPECT_EQ((std::vector<uint32_t>{got.stats.waypoints, got.stats.geocaches, got.stats.tracks, got.stats.routes}),
                  c.counts)
            << c.file;
        EXPECT_EQ(notices, c.notices) << c.file;
    }
}

TEST_F(ImportProviderStoreTest, ManagerProgressIsPassedOnWithoutItsText)
{
    UserDataObjects::UgdsManager* manager = StartStore();
    ImportProvider provider(false, 0x183);
    Recorder recorder(provider);
    emit manager->ProgressStateNotify(42, QStringLiteral("ignored"));
    emit manager->ProgressStateNotify(100, QString());
    EXPECT_EQ(recorder.progress, (std::vector<int>{42, 100}));
}

TEST_F(ImportProviderStoreTest, WithoutAManagerAnImportFails)
{
    WriteHost("HDD/geo.loc", Fixture("geo.loc"));
    ImportProvider provider(false, 0x183);
    Recorder recorder(provider);
    provider.Refresh();
    provider.SelectItem(RowOf(provider.Entries(), QStringLiteral("geo.loc")));
    provider.ImportSelected();
    ASSERT_EQ(recorder.imports.size(), 1u);
    EXPECT_EQ(recorder.imports.front().name, QStringLiteral("geo.loc"));
    EXPECT_FALSE(recorder.imports.front().success);
}

}  // namespace
