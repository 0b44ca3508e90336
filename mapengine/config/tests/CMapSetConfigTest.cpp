// The map-set configuration over written containers: kinds, languages, the entry list and its
// ranges, companions, traffic sets, plain configuration files and deep copies.
#include "CMapSetConfig.h"
#include "CAuxPairWriter.h"
#include "CRoutingConfig.h"
#include "CRoutingLayerMap.h"
#include "CTrafficHistory.h"
#include "CMapSetListWriter.h"
#include "CIniTextWriter.h"
#include "ConfigTestFixture.h"
#include "EngPathFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerImage;

namespace {

ContainerFile File(const std::string& name, const std::string& content = "[MAP_INFO]\r\n")
{
    return {name, content};
}

struct EntryView {
    std::string path;   // GetEntryPath
    uint16_t number;
};

class MapSetConfig : public cvnConfigTesting::ConfigTest {
protected:
    std::string Container(const std::string& name, std::vector<ContainerFile> files)
    {
        return MountContainer("SDMMC/maps/" + name, ContainerImage{files});
    }
    // A base container whose "base_map.ini" maps 40 to the English and 7 to the German file.
    std::string Base(const std::string& name = "base.cvi")
    {
        return Container(name, {File("lay_info.ini"), File("lay_en.ini"), File("lay_de.ini"),
                                CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList,
                                                                {{"40", "lay_en.ini"}, {"7", "lay_de.ini"}})});
    }
    static std::vector<EntryView> Entries(CMapSetConfig& config)
    {
        std::vector<EntryView> entries;
        for (uint32_t i = 0; i < config.GetEntryCount(); ++i) {
            CRefStrStd path;
            EXPECT_TRUE(config.GetEntryPath(*config.GetEntry(i), path));
            entries.push_back({path.c_str(), config.GetEntry(i)->number});
        }
        return entries;
    }
    static std::vector<std::string> Paths(CMapSetConfig& config)
    {
        std::vector<std::string> paths;
        for (const EntryView& entry : Entries(config)) {
            paths.push_back(entry.path);
        }
        return paths;
    }
    static std::pair<uint16_t, uint16_t> Range(const CMapRange* range)
    {
        return range != nullptr ? std::make_pair(range->first, range->last) : std::make_pair(uint16_t{1}, uint16_t{0});
    }
};

TEST_F(MapSetConfig, BaseAndAddOnsGiveOneNumberedListWithARangePerMapSet)
{
    const std::string base = Base();
    const std::string first = Container(
        "first.cvi", {File("a1.ini"), File("a2.ini"),
                      CMapSetListWriter::LanguageList(CMapSetListWriter::kAddMapsList,
                                                      {{"40", CMapSetListWriter::ListText({"a1.ini", "a2.ini"})}})});
    const std::string second =
        Container("second.poi", {File("b1.ini"), CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"b1.ini"}))});

    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(base.c_str()), 1);
    ASSERT_EQ(config.AddMapSet(first.c_str()), 1);
    ASSERT_EQ(config.AddMapSet(second.c_str()), 1);
    EXPECT_FALSE(config.IsBuilt());
    EXPECT_EQ(config.GetMapSet(2)->kind, 3u);

    const std::vector<EntryView> entries = Entries(config);
    ASSERT_EQ(entries.size(), 4u);
    const std::vector<std::string> expected = {Virtual(base, "lay_en.ini"), Virtual(first, "a1.ini"),
                                               Virtual(first, "a2.ini"), Virtual(second, "b1.ini")};
    for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].path, expected[i]) << i;
        EXPECT_EQ(entries[i].number, i);
    }
    EXPECT_TRUE(config.IsBuilt());
    EXPECT_EQ(Range(config.GetMapSet(0)), std::make_pair(uint16_t{0}, uint16_t{0}));
    EXPECT_EQ(Range(config.GetMapSet(1)), std::make_pair(uint16_t{1}, uint16_t{2}));
    EXPECT_EQ(Range(config.GetMapSet(2)), std::make_pair(uint16_t{3}, uint16_t{3}));
    EXPECT_EQ(config.FindRange(2u), config.GetMapSet(1));
    EXPECT_EQ(config.GetEntry(3)->GetRange(), config.GetMapSet(2));
    EXPECT_EQ(config.FindRange(4u), nullptr);
    EXPECT_EQ(config.GetMapSet(1)->GetEntry(2), nullptr);

    // What the routing configuration sees: ranges by file name, entries by container and number.
    const IMapSetConfig& seam = config;
    const IMapRange* range = seam.FindRange("FIRST.CVI");
    ASSERT_NE(range, nullptr);
    ASSERT_EQ(range->GetCount(), 2u);
    EXPECT_EQ(range->GetEntry(1)->GetContainer(), first);
    EXPECT_EQ(range->GetEntry(1)->GetNumber(), 2);
    EXPECT_EQ(seam.FindRange("first"), nullptr);

    // Built once: later map sets are refused.
    EXPECT_EQ(config.AddMapSet(first.c_str()), 0);
    EXPECT_EQ(config.GetEntryCount(), 4u);
}

TEST_F(MapSetConfig, BaseFileFollowsTheConfigurationLanguage)
{
    const std::string base = Base();
    const std::string plain = Container("plain.cvi", {File("lay_info.ini")});
    struct Case {
        const std::string& container;
        int32_t language;
        const char* file;
    };
    const Case cases[] = {
        {base, 40, "lay_en.ini"}, {base, 7, "lay_de.ini"}, {base, 12, "lay_info.ini"}, {plain, 7, "lay_info.ini"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container + " " + std::to_string(c.language));
        CMapSetConfig config;
        ASSERT_EQ(config.AddMapSet(c.container.c_str()), 1);
        config.SetLanguage(c.language);
        EXPECT_EQ(Paths(config), std::vector<std::string>{Virtual(c.container, c.file)});
    }
}

TEST_F(MapSetConfig, SecondBaseDemotesTheFirstAndBringsItsOwnEntry)
{
    const std::string first = Base();
    const std::string second = Base("second.dat");
    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(first.c_str()), 1);
    ASSERT_EQ(config.AddMapSet(second.c_str()), 1);
    ASSERT_EQ(config.GetMapSetCount(), 2u);
    EXPECT_EQ(config.GetMapSet(0)->kind, CMapRange::kKindImage);
    EXPECT_EQ(config.GetMapSet(1)->kind, CMapRange::kKindMap);

    // Dropping the second would lose its layers from the maps the user chose.
    EXPECT_EQ(Paths(config), (std::vector<std::string>{Virtual(first, "lay_en.ini"), Virtual(second, "lay_en.ini")}));
    EXPECT_EQ(config.GetMapSet(0)->GetCount(), 1u);
    EXPECT_EQ(config.GetMapSet(1)->GetCount(), 1u);
    EXPECT_EQ(config.GetMapSet(1)->first, 1);
    EXPECT_EQ(config.GetMapSet(1)->last, 1);

    // An image set in first place is the base.
    const std::string image = Base("image.imi");
    CMapSetConfig images;
    ASSERT_EQ(images.AddMapSet(image.c_str()), 1);
    EXPECT_EQ(images.GetMapSet(0)->kind, CMapRange::kKindMap);
    ASSERT_EQ(images.AddMapSet(image.c_str()), 1);
    EXPECT_EQ(images.GetMapSet(1)->kind, CMapRange::kKindImage);
}

TEST_F(MapSetConfig, CompanionIsAttachedToItsPartnerAndLeavesTheList)
{
    const std::string base = Base();
    const std::string companion = Container("base.cic", {File("extra.ini")});
    const std::string orphan = Container("orphan.cic", {File("lost.ini")});
    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(companion.c_str()), 1);
    ASSERT_EQ(config.AddMapSet(base.c_str()), 1);
    ASSERT_EQ(config.AddMapSet(orphan.c_str()), 1);
    ASSERT_EQ(config.GetMapSetCount(), 3u);
    EXPECT_EQ(config.GetMapSet(0)->kind, CMapRange::kKindCompanion);
    EXPECT_EQ(EngPathExists(Virtual(base, "extra.ini").c_str()), 0);

    ASSERT_EQ(config.GetEntryCount(), 1u);
    ASSERT_EQ(config.GetMapSetCount(), 1u);
    EXPECT_EQ(std::string(config.GetMapSet(0)->path.c_str()), base);
    EXPECT_EQ(Range(config.GetMapSet(0)), std::make_pair(uint16_t{0}, uint16_t{0}));
    // The base container's lookups now see the companion's files.
    EXPECT_EQ(EngPathExists(Virtual(base, "extra.ini").c_str()), 1);
    EXPECT_EQ(EngPathExists(Virtual(base, "lost.ini").c_str()), 0);
}

TEST_F(MapSetConfig, TrafficSetsAreRecordedButAddNoMapSet)
{
    const std::string base = Base();
    const std::string images = Container("live.trf", {CMapSetListWriter::TrafficImages("first")});
    const std::string bare = Container("bare.trf", {File("other.ini")});
    const std::string history = Container("week.htr", {File("h.ini")});

    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(base.c_str()), 1);
    EXPECT_EQ(config.AddMapSet(images.c_str()), 1);
    EXPECT_TRUE(config.IsTrafficImageMode());
    EXPECT_EQ(std::string(config.GetContainer()), images);
    // A second traffic image set fails, and takes the place of the first.
    EXPECT_EQ(config.AddMapSet(images.c_str()), 0);
    EXPECT_FALSE(config.IsTrafficImageMode());
    EXPECT_EQ(config.AddMapSet(history.c_str()), 1);
    EXPECT_EQ(config.AddMapSet(history.c_str()), 1);
    ASSERT_EQ(config.GetTrafficHistoryCount(), 2u);
    EXPECT_EQ(std::string(config.GetTrafficHistoryPath(1)->c_str()), history);
    EXPECT_EQ(config.GetMapSetCount(), 1u);
    EXPECT_EQ(config.GetEntryCount(), 1u);

    CMapSetConfig without;
    EXPECT_EQ(without.AddMapSet(bare.c_str()), 0);
    EXPECT_FALSE(without.IsTrafficImageMode());
    EXPECT_EQ(std::string(without.GetContainer()), bare);
}

TEST_F(MapSetConfig, PlainFileListsItsReferencesEachWithItsOwnFolder)
{
    const std::string file =
        WriteDevice("SDMMC/maps/set.ini", cvnMapTesting::CIniTextWriter::Build(
                                              {{{"ADD_MAPS_REF", {{"0", "\\sub\\one.ini"}, {"1", "\\\\SDMMC\\x\\two.ini"},
                                                                  {"3", "never.ini"}}}}}));
    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(file.c_str()), 1);
    EXPECT_EQ(config.GetMapSet(0)->kind, CMapRange::kKindMap);
    EXPECT_EQ(config.GetMapSet(0)->iniFlag, 1);
    ASSERT_EQ(config.GetMapSet(0)->languageCount, 1u);
    EXPECT_EQ(config.GetMapSet(0)->languages[0], 40);

    ASSERT_EQ(config.GetEntryCount(), 3u);
    EXPECT_STREQ(config.GetEntry(0)->fileName.c_str(), "set.ini");
    EXPECT_STREQ(config.GetEntry(0)->folder.c_str(), "\\SDMMC\\maps\\");
    EXPECT_STREQ(config.GetEntry(1)->folder.c_str(), "\\SDMMC\\maps\\sub\\");
    EXPECT_STREQ(config.GetEntry(2)->fileName.c_str(), "two.ini");
    EXPECT_STREQ(config.GetEntry(2)->folder.c_str(), "\\SDMMC\\x\\");
    EXPECT_STREQ(config.GetEntry(2)->container.c_str(), "");
    CRefStrStd name;
    ASSERT_TRUE(config.GetEntryFileName(*config.GetEntry(1), name));
    EXPECT_STREQ(name.c_str(), "\\SDMMC\\maps\\sub\\one.ini");
    CRefStrStd folder;
    ASSERT_TRUE(config.GetEntryFolder(*config.GetEntry(1), folder));
    EXPECT_STREQ(folder.c_str(), "\\\\.\\|\\SDMMC\\maps\\sub\\");
    EXPECT_EQ(Range(config.GetMapSet(0)), std::make_pair(uint16_t{0}, uint16_t{2}));
}

TEST_F(MapSetConfig, PlainFileAfterOtherEntriesAddsItselfOnlyWithoutReferences)
{
    const std::string base = Base();
    const std::string single = WriteDevice("SDMMC/maps/single.ini", "[MAP_INFO]\r\n");
    const std::string listing =
        WriteDevice("SDMMC/maps/listing.ini", cvnMapTesting::CIniTextWriter::Build({{{"ADD_MAPS_REF", {{"0", "a.ini"}}}}}));
    CMapSetConfig config;
    for (const std::string& path : {base, listing, single, std::string("\\SDMMC\\maps\\missing.ini")}) {
        ASSERT_EQ(config.AddMapSet(path.c_str()), 1) << path;
    }
    EXPECT_EQ(Paths(config), (std::vector<std::string>{Virtual(base, "lay_en.ini"), "\\\\.\\|\\SDMMC\\maps\\single.ini"}));
    EXPECT_EQ(config.GetMapSet(1)->GetCount(), 0u);
    EXPECT_EQ(config.GetMapSet(1)->first, CMapRange::kNoEntry);
    EXPECT_EQ(Range(config.GetMapSet(2)), std::make_pair(uint16_t{1}, uint16_t{1}));
    EXPECT_EQ(config.GetMapSet(3)->GetCount(), 0u);
}

TEST_F(MapSetConfig, AddOnListTextComesFromTheLanguageThenTheTextFileThenTheFirstPair)
{
    const ContainerFile addMaps = CMapSetListWriter::LanguageList(
        CMapSetListWriter::kAddMapsList, {{"9", "1 first.ini"}, {"7", "2 german.ini other.ini"}});
    struct Case {
        const char* name;
        std::vector<ContainerFile> files;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"language key", {addMaps, CMapSetListWriter::AddMapsText("1 text.ini")}, {"german.ini", "other.ini"}},
        {"text file over the first pair", {CMapSetListWriter::LanguageList(CMapSetListWriter::kAddMapsList, {{"9", "1 first.ini"}}),
                                           CMapSetListWriter::AddMapsText("2 t1.ini t2.ini", "1 second-line.ini\r\n")},
         {"t1.ini", "t2.ini"}},
        {"first pair", {CMapSetListWriter::LanguageList(CMapSetListWriter::kAddMapsList, {{"9", "1 first.ini"}})}, {"first.ini"}},
        {"fewer names than announced", {CMapSetListWriter::AddMapsText("3 x.ini\ty.ini")}, {"x.ini", "y.ini"}},
        {"count cuts the list", {CMapSetListWriter::AddMapsText("1 x.ini y.ini")}, {"x.ini"}},
        {"count of 0", {CMapSetListWriter::AddMapsText("0 x.ini")}, {}},
        {"no count", {CMapSetListWriter::AddMapsText("x.ini")}, {}},
        {"no lists", {ContainerFile{"x.ini", "[MAP_INFO]\r\n"}}, {}},
        {"empty text file", {ContainerFile{"add_maps.cfg", ""}}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string container = Container("add" + std::to_string(n++) + ".cvi", c.files);
        CMapSetConfig config;
        ASSERT_EQ(config.AddMapSet(container.c_str()), 1);
        config.SetLanguage(7);
        std::vector<std::string> expected;
        for (const std::string& file : c.expected) {
            expected.push_back(Virtual(container, file));
        }
        EXPECT_EQ(Paths(config), expected);
        EXPECT_EQ(config.GetMapSet(0)->GetCount(), c.expected.size());
    }
}

TEST_F(MapSetConfig, LanguagesComeFromTheListsAndDecideTheCommonLanguage)
{
    const std::string base = Base();
    const std::string german = Container(
        "german.poi", {CMapSetListWriter::LanguageList(CMapSetListWriter::kAddMapsList, {{"7", "1 g.ini"}})});
    const std::string none = Container("none.cvi", {File("n.ini")});
    const std::string empty = Container("empty.cvi", {ContainerFile{"add_maps.ini", "[LANGUAGE2MAPINI]\r\n"}});

    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(base.c_str()), 1);
    const CMapRange& first = *config.GetMapSet(0);
    ASSERT_EQ(first.languageCount, 2u);
    EXPECT_EQ(first.languages[0], 40);
    EXPECT_EQ(first.languages[1], 7);
    EXPECT_EQ(config.CheckLanguages(), 0);

    struct Case {
        std::vector<std::string> paths;
        int result;
        int32_t language;
    };
    const Case cases[] = {
        {{}, 1, 40},
        {{german}, 1, 7},
        {{german, german}, 1, 7},
        {{none, empty}, 1, 40},
        {{german, none}, 0, 13},
    };
    for (const Case& c : cases) {
        CMapSetConfig set;
        set.SetLanguage(13);
        for (const std::string& path : c.paths) {
            ASSERT_EQ(set.AddMapSet(path.c_str()), 1);
        }
        EXPECT_EQ(set.CheckLanguages(), c.result) << c.paths.size();
        EXPECT_EQ(set.GetLanguage(), c.language) << c.paths.size();
    }
}

TEST_F(MapSetConfig, RefusedPaths)
{
    const std::string base = Base();
    const char* refused[] = {"\\SDMMC\\maps\\a;b.cvi", "\\SDMMC\\maps\\base.xyz", "a.cv", "", nullptr};
    CMapSetConfig config;
    for (const char* path : refused) {
        EXPECT_EQ(config.AddMapSet(path), 0) << (path != nullptr ? path : "null");
    }
    EXPECT_EQ(config.GetMapSetCount(), 0u);
    EXPECT_EQ(config.AddMapSet("b.gdt"), 1);   // five characters are enough
    EXPECT_EQ(config.GetMapSet(0)->kind, 10u);
}

TEST_F(MapSetConfig, CopyIsDeepAndOwnsNothingOfTheOriginal)
{
    const std::string base = Base();
    const std::string images = Container("live.trf", {CMapSetListWriter::TrafficImages("x")});
    const std::string history = Container("week.htr", {File("h.ini")});
    auto original = std::make_unique<CMapSetConfig>();
    ASSERT_EQ(original->AddMapSet(base.c_str()), 1);
    ASSERT_EQ(original->AddMapSet(images.c_str()), 1);
    ASSERT_EQ(original->AddMapSet(history.c_str()), 1);
    // A plain file that does not open leaves the reader of the last read behind.
    ASSERT_EQ(original->AddMapSet("\\SDMMC\\maps\\missing.ini"), 1);
    original->SetLanguage(7);
    ASSERT_EQ(original->GetEntryCount(), 1u);

    CMapSetConfig copy;
    copy = *original;
    copy = copy;
    CMapSetConfig second;
    ASSERT_EQ(original->CopyTo(&second), &second);
    // Destroying the original deletes its reader once; the copies hold their own data.
    original.reset();
    for (CMapSetConfig* config : {&copy, &second}) {
        EXPECT_TRUE(config->IsBuilt());
        EXPECT_EQ(config->GetLanguage(), 7);
        EXPECT_TRUE(config->IsTrafficImageMode());
        EXPECT_EQ(std::string(config->GetContainer()), images);
        ASSERT_EQ(config->GetTrafficHistoryCount(), 1u);
        EXPECT_EQ(std::string(config->GetTrafficHistoryPath(0)->c_str()), history);
        ASSERT_EQ(config->GetEntryCount(), 1u);
        EXPECT_EQ(config->GetEntry(0)->owner, config);
        ASSERT_EQ(config->GetMapSetCount(), 2u);
        EXPECT_EQ(config->GetMapSet(0)->owner, config);
        ASSERT_EQ(config->GetMapSet(0)->languageCount, 2u);
        EXPECT_EQ(config->GetMapSet(0)->languages[1], 7);
        EXPECT_EQ(Paths(*config), std::vector<std::string>{Virtual(base, "lay_de.ini")});
        EXPECT_EQ(config->GetMapSet(0)->GetEntry(0), config->GetEntry(0));
    }
    // A copy made by the configuration itself is of its class and deep as well.
    IMapSetConfig* made = copy.CopyTo(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetEntryCount(), 1u);
    delete made;

    copy.Close();
    EXPECT_EQ(copy.GetEntryCount(), 0u);
    EXPECT_EQ(copy.GetMapSetCount(), 0u);
    EXPECT_EQ(copy.GetTrafficHistoryCount(), 1u);   // left to destruction
}

}  // namespace

// The check of the routing layers maps each routing layer (the map of its number) to the
// traffic code that a traffic history set's "hist_tr.ini" gives its map set's file and its
// number within that map set; the rules read with the first code size the packed classes.
TEST_F(MapSetConfig, TheRoutingLayerCheckMapsTheLayersTheHistorySetsName)
{
    const std::string base = Base();
    const std::string first = Container(
        "first.cvi", {File("a1.ini"), File("a2.ini"),
                      CMapSetListWriter::LanguageList(CMapSetListWriter::kAddMapsList,
                                                      {{"40", CMapSetListWriter::ListText({"a1.ini", "a2.ini"})}})});
    const auto rules = cvnMapTesting::CAuxPairWriter::TrafficRules(
        {{"0", "0 1 2 3 4 5 6 7"}, {"1", "8 9 10 11 12 13 14 15"}, {"2", "16 17 18 19 20 21 22 23"}},
        {{"FIRST.CVI", {{"0", "ZZ"}, {"1", "XY"}}}});
    const std::string history = Container("week.htr", {{"hist_tr.ini", cvnMapTesting::CIniTextWriter::Build(rules)}});
    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(base.c_str()), 1);
    ASSERT_EQ(config.AddMapSet(first.c_str()), 1);
    ASSERT_EQ(config.AddMapSet(history.c_str()), 1);
    ASSERT_EQ(config.GetEntryCount(), 3u);

    // Maps 0 and 2 route, map 1 does not: its code is never asked for.
    CRoutingConfig routing;
    ASSERT_TRUE(routing.AllocMapRecords(3));
    routing.records[0].mapType = CMapRoutingRecord::kDetail;
    routing.records[1].mapType = CMapRoutingRecord::kNoRouting;
    routing.records[2].mapType = CMapRoutingRecord::kDetail;
    CRoutingConfig::SetCurrent(&routing);
    CTrafficRules::Global().Clear();
    config.CheckRoutingLayers();
    EXPECT_TRUE(RoutingLayerMap::IsBuilt());
    EXPECT_EQ(RoutingLayerMap::MappedCount(), 1u);
    EXPECT_EQ(RoutingLayerMap::GetMapping(0), nullptr);   // the file names no "BASE.CVI"
    EXPECT_EQ(RoutingLayerMap::GetMapping(1), nullptr);
    const CRoutingLayerMapping* mapping = RoutingLayerMap::GetMapping(2);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->FirstWord(), 0u);   // the first history set
    EXPECT_EQ(mapping->bytes[2], 'X');
    EXPECT_EQ(mapping->bytes[3], 'Y');
    EXPECT_EQ(RoutingLayerMap::PackedLength(), 2u);   // three groups of 3 bits

    // Without routing layers the next check leaves no map behind.
    CRoutingConfig::SetCurrent(nullptr);
    config.CheckRoutingLayers();
    EXPECT_FALSE(RoutingLayerMap::IsBuilt());
    EXPECT_EQ(RoutingLayerMap::MappedCount(), 0u);
    EXPECT_EQ(RoutingLayerMap::GetMapping(2), nullptr);
    CTrafficRules::Global().Clear();
}
