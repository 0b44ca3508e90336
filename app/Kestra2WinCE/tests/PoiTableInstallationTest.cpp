// The POI table directory over the demo device's maps with the program's own start-up: the
// town's table by its names with its six categories, what the POI visibility setting stores of
// it read back over the same directory, and gone at the end.
// The map engine's headers first: a member of theirs is named like Qt's keyword macro.
#include "CMapSession.h"
#include "CMapList.h"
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
#include "QueryRun.h"
#include "SessionSearchInstallation.h"
#include "SystemManager.h"
#include "cvnZephraManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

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
