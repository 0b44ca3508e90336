// The POI table directory over the demo device's maps with the program's own start-up: the
// town's table by its names with its six categories, what the POI visibility setting stores of
// it read back over the same directory, and gone at the end.
// The map engine's headers first: a member of theirs is named like Qt's keyword macro.
#include "CMapSession.h"
#include "CMapList.h"
#include "CPlaceCategoryFilter.h"
#include "CSessionPlaceDBMaps.h"
#include "IPlaceDBMaps.h"
#include "DemoDeviceTest.h"
#include "DemoRoot.h"
#include "CategoryNameTable.h"
#include "PlaceDatabases.h"
#include "PlaceSearchServices.h"
#include "PoiLevelEngine.h"
#include "PoiTableInstallation.h"
#include "POIVisibilityFilter.h"
#include "POIVisibilityProvider.h"
#include "MapManager.h"
#include "QueryRun.h"
#include "SessionSearchInstallation.h"
#include "SettingsStoreFixture.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A map's categories as its table answers them: names that may fill their whole buffer, layer
// items that may lie past the map's layers.
class MapCategories final : public IPlaceCategorySource {
public:
    struct Entry {
        std::string name;
        int16_t code;
        uint16_t item;
    };
    explicit MapCategories(std::vector<Entry> entries, int16_t count) : m_entries(std::move(entries)), m_count(count) {}
    int16_t CategoryCount() override { return m_count; }
    int16_t SubcategoryCount(int16_t) override { return 0; }
    int16_t CategoryCode(int16_t index) override { return Valid(index) ? m_entries[index].code : 255; }
    int16_t SubcategoryCode(int16_t, int16_t) override { return 255; }
    bool GroupHolds(int16_t, int16_t, int16_t) override { return false; }
    uint16_t ItemOfCategory(int16_t code) override
    {
        for (const Entry& entry : m_entries)
            if (entry.code == code)
                return entry.item;
        return 0xFFFF;
    }
    bool CategoriesOfGroup(int16_t, std::vector<int16_t>&) override { return false; }
    void AllItems(std::vector<uint16_t>&) override {}
    bool AttributeNames(int16_t, int16_t, std::vector<std::string>&) override { return false; }
    // Copies as many bytes as the buffer holds, leaving the cut to the caller.
    bool CategoryName(int16_t index, int16_t, char* out, size_t size) override
    {
        if (!Valid(index))
            return false;
        std::memcpy(out, m_entries[index].name.data(), std::min(size, m_entries[index].name.size()));
        return true;
    }

private:
    bool Valid(int16_t index) const { return index >= 0 && static_cast<size_t>(index) < m_entries.size(); }
    std::vector<Entry> m_entries;
    int16_t m_count;
};

// What the directory keeps of a map's categories: a category whose layer the map does not
// have keeps no layer, a long name is cut within its buffer, a negative count gives an empty
// table, and each table is found by its own two names.
TEST(PoiTableDirectoryTest, KeepsOnlyWhatTheMapsCategoriesBoundAndFindsEachTableByItsNames)
{
    const std::string longName(200, 'L');
    PoiTableDirectory directory;
    MapCategories town({{"FUEL", 1, 3}, {"FOOD", 2, 9}, {longName, 3, 0xFFFF}, {"PARKING", 4, 10}}, 4);
    directory.Add("town.img", "Town", town, 10);
    MapCategories broken({{"FUEL", 1, 3}}, -5);
    directory.Add("town.img", "Other", broken, 10);
    ASSERT_EQ(directory.Count(), 2);

    PoiTableRef table = directory.FindTable("town.img", "Town");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 4);
    struct Expected {
        const char* name;
        uint16_t classNumber;
        int layer;   // -1: none
    };
    const Expected expected[] = {{"FUEL", 1, 3}, {"FOOD", 2, 9}, {nullptr, 3, -1}, {"PARKING", 4, -1}};
    for (uint16_t c = 0; c < table->count; ++c) {
        SCOPED_TRACE(c);
        const SessionPoiCategory& category = table->categories[c];
        if (expected[c].name != nullptr)
            EXPECT_STREQ(category.name, expected[c].name);
        else
            EXPECT_EQ(std::string(category.name), longName.substr(0, 63));
        EXPECT_EQ(category.classNumber, expected[c].classNumber);
        if (expected[c].layer < 0) {
            EXPECT_EQ(category.layerCount, 0);
        } else {
            ASSERT_EQ(category.layerCount, 1);
            EXPECT_EQ(category.layers[0], expected[c].layer);
        }
    }
    PoiTableRef other = directory.FindTable("town.img", "Other");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, table);
    EXPECT_EQ(other->count, 0);
    QByteArray database;
    QByteArray name;
    ASSERT_TRUE(directory.GetNames(other, database, name));
    EXPECT_EQ(name, QByteArray("Other"));
    EXPECT_EQ(directory.FindTable("TOWN.IMG", "Town"), nullptr) << "names are matched exactly";
}

using PoiTableStartup = DemoDeviceTest;

TEST_F(PoiTableStartup, TheTownsTableIsFoundByItsNamesAndItsCategoriesKeepTheirVisibility)
{
    auto system = std::make_unique<SystemManager>();
    auto sessionSearch = std::make_unique<SessionSearchInstallation>(*system);
    auto installation = std::make_unique<PoiTableInstallation>(*system);
    EXPECT_EQ(GetPoiTableDirectory(), nullptr) << "nothing before the maps open";
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    IPoiTableDirectory* directory = GetPoiTableDirectory();
    ASSERT_NE(directory, nullptr);

    CMapList* list = cvnZephraManager::GetDbEngine();
    ASSERT_NE(list, nullptr);
    CMapInfoEntry* town = list->GetAt(0)->GetMapAt(0);
    ASSERT_NE(town, nullptr);
    const QByteArray file =
        ns_PlaceSearch::SourceFileName(ns_PlaceSearch::BoundedMapText(town->GetFileName())).toLatin1();
    const QByteArray name = ns_PlaceSearch::BoundedMapText(town->GetName());
    PoiTableRef table = directory->FindTable(file, name);
    ASSERT_NE(table, nullptr) << file.constData() << " / " << name.constData();
    const std::vector<std::string> names = {"FUEL", "FOOD", "LODGING", "SHOPS", "PARKING", "MARINA"};
    ASSERT_EQ(table->count, names.size());
    std::vector<uint16_t> layers;
    for (uint16_t c = 0; c < table->count; ++c) {
        const SessionPoiCategory& category = table->categories[c];
        EXPECT_EQ(std::string(category.name), names[c]);
        // Each category's places lie in a layer of the map: the one its distribution names.
        ASSERT_EQ(category.layerCount, 1) << names[c];
        layers.push_back(category.layers[0]);
    }
    // A session on the map has the same table as its set's: the categories, their codes and
    // their layers.
    auto* views = dynamic_cast<CSessionPlaceDBMaps*>(cvnGetDefaultPlaceDBMaps());
    ASSERT_NE(views, nullptr);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    CMapSession* session = views->SessionOf(handle);
    ASSERT_NE(session, nullptr);
    const SessionPoiTable* own = session->SessionSet().poiTable;
    ASSERT_NE(own, nullptr) << "the session set's POI table";
    ASSERT_EQ(own->count, table->count);
    for (uint16_t c = 0; c < own->count; ++c) {
        const SessionPoiCategory& category = own->categories[c];
        EXPECT_EQ(std::string(category.name), names[c]);
        EXPECT_EQ(category.classNumber, table->categories[c].classNumber);
        ASSERT_EQ(category.layerCount, 1) << names[c];
        EXPECT_EQ(category.layers[0], layers[c]) << names[c];
        EXPECT_LT(category.layers[0], session->SessionSet().layerCount);
    }
    cvnZephraManager::ReleaseDbHandle(handle);

    QByteArray database;
    QByteArray tableName;
    ASSERT_TRUE(directory->GetNames(table, database, tableName));
    EXPECT_EQ(database, file);
    EXPECT_EQ(tableName, name);
    // Either name wrong finds nothing; an unknown table has no names.
    EXPECT_EQ(directory->FindTable(file, name + "X"), nullptr);
    EXPECT_EQ(directory->FindTable("X" + file, name), nullptr);
    EXPECT_EQ(directory->FindTable(QByteArray(), QByteArray()), nullptr);
    SessionPoiTable stranger;
    EXPECT_FALSE(directory->GetNames(&stranger, database, tableName));
    EXPECT_FALSE(directory->GetNames(nullptr, database, tableName));

    // The place search's category root (as main installs it) hands the POI visibility setting
    // codes of this table; a setting that shows FUEL and MARINA only is stored by the table's
    // names and read back as the same choice.
    ns_PlaceSearch::CNameTable::Install();
    ns_PlaceSearch::InstallPoiLevelEngine();
    ns_PlaceSearch::InstallEngineCategoryGroupMaker();
    std::unique_ptr<IPoiCategoryBrowser> browser = ns_PlaceSearch::CreatePoiCategoryBrowser();
    ASSERT_NE(browser, nullptr);
    POIVisibilityFilter chosen;
    QList<PoiCategoryCode> all;
    for (int i = 0; i < browser->GetCount(); ++i) {
        if (!browser->IsCategory(i))
            continue;
        const PoiCodeList codes = browser->GetCodes(i);
        const std::string row = browser->GetName(i).toStdString();
        ASSERT_NE(codes, nullptr) << row;
        ASSERT_FALSE(codes->isEmpty()) << row << ": a category without its table's code";
        for (const PoiCategoryCode& code : *codes)
            EXPECT_EQ(code.table, table) << row;
        all.append(*codes);
        if (row == "FUEL" || row == "MARINA")
            chosen.AddCodes(*codes);
    }
    ASSERT_EQ(all.size(), static_cast<qsizetype>(names.size()));
    const QString stored = chosen.ToText();
    ASSERT_TRUE(stored.startsWith(QString::fromLatin1(file + '|' + name + '|'))) << stored.toStdString();
    POIVisibilityFilter read;
    read.Parse(stored);
    ASSERT_EQ(read.GetTableCount(), 1);
    EXPECT_EQ(read.GetTable(0), table);
    for (const PoiCategoryCode& code : all) {
        const bool shown = read.IsVisible(code.table, code.primary, code.secondary);
        EXPECT_EQ(shown, chosen.IsVisible(code.table, code.primary, code.secondary)) << code.primary;
    }
    EXPECT_EQ(read.IsAnyVisible(all), true);
    browser.reset();

    installation->Uninstall();
    EXPECT_EQ(GetPoiTableDirectory(), nullptr);
    // Without the directory a stored choice names no open table: nothing is read.
    POIVisibilityFilter after;
    after.Parse(stored);
    EXPECT_EQ(after.GetTableCount(), 0);
    installation.reset();
    sessionSearch.reset();
    system.reset();
}

}  // namespace

namespace {

// The town's table through the installed directory; null without either.
PoiTableRef TownTable()
{
    IPoiTableDirectory* directory = GetPoiTableDirectory();
    CMapList* list = cvnZephraManager::GetDbEngine();
    if (directory == nullptr || list == nullptr || list->GetCount() < 1 || list->GetAt(0)->GetMapCount() < 1)
        return nullptr;
    CMapInfoEntry* town = list->GetAt(0)->GetMapAt(0);
    return directory->FindTable(
        ns_PlaceSearch::SourceFileName(ns_PlaceSearch::BoundedMapText(town->GetFileName())).toLatin1(),
        ns_PlaceSearch::BoundedMapText(town->GetName()));
}

// Out while a reload closes the maps, made again over the list it opens (the town's table
// again, with its six categories), and no longer followed once uninstalled.
TEST_F(PoiTableStartup, TheDirectoryFollowsAReloadAndGoesAtTheEnd)
{
    using ns_MapManager::MapManager;
    auto system = std::make_unique<SystemManager>();
    MapManager* maps = system->GetTescaManager()->GetMapManager();
    ASSERT_NE(maps, nullptr);
    auto sessionSearch = std::make_unique<SessionSearchInstallation>(*system);
    auto installation = std::make_unique<PoiTableInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(TownTable(), nullptr);

    bool emptyWhileReloading = false;
    QObject::connect(maps, &MapManager::MapsReloading, maps,
                     [&] { emptyWhileReloading = GetPoiTableDirectory() == nullptr; }, Qt::DirectConnection);
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;
    QSignalSpy reloaded(maps, &MapManager::MapsReloaded);
    const QString choice = QStringLiteral("%1|%2||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath),
                                                                   QString::fromLatin1(cvnDemoRoot::kSecondMapPath));
    const std::u16string wide = choice.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting, cvnCSettingValue(wide.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 1; }));
    EXPECT_TRUE(emptyWhileReloading);
    PoiTableRef again = TownTable();
    ASSERT_NE(again, nullptr) << "made again over the reopened maps";
    EXPECT_EQ(again->count, 6);

    installation->Uninstall();
    EXPECT_EQ(GetPoiTableDirectory(), nullptr);
    const QString town = QStringLiteral("%1|||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath));
    const std::u16string townOnly = town.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting,
                                                              cvnCSettingValue(townOnly.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 2; }));
    EXPECT_EQ(GetPoiTableDirectory(), nullptr) << "disconnected: a later reload installs nothing";
    installation.reset();
    sessionSearch.reset();
    system.reset();
}

}  // namespace
