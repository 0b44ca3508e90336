// Routing profiles from a map set's parameter files, in text and ".dat" form: the profile
// file with its base modes, value forms and distance classes, the avoid table, the fallback to
// "routing.cfg", the limits the search relies on, the flat description and the tuning.
#include "CBinaryIniWriter.h"
#include "CIniTextWriter.h"
#include "CRouteProfileTable.h"
#include "ConfigTestFixture.h"

#include <atomic>
#include <cfloat>
#include <string>
#include <thread>

using cvnMapTesting::CBinaryIniWriter;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;

namespace {

constexpr uint32_t kLevels = 3;

enum class Form { Text, Dat };

class ProfileTable : public cvnConfigTesting::ConfigTest, public ::testing::WithParamInterface<Form> {
protected:
    // Writes name (".cfg") in the form under test; returns the map set's directory.
    std::string Write(const std::string& set, const std::string& name, const IniContent& content)
    {
        const std::string folder = "SDMMC/" + set + "/";
        if (GetParam() == Form::Text) {
            EXPECT_TRUE(CIniTextWriter::Write(content, Host(folder + name)));
        } else {
            const std::string dat = name.substr(0, name.size() - 4) + ".dat";
            WriteDevice(folder + dat, CBinaryIniWriter::Build(content));
        }
        return Device(folder);
    }

    cvnRCProfile Profile(uint32_t index) const
    {
        cvnRCProfile p;
        EXPECT_TRUE(table.GetProfile(index, p));
        return p;
    }

    CRouteProfileTable table;
};

IniContent RoutingCfg(std::vector<IniKey> routing = {}, std::vector<IniKey> penalties = {})
{
    routing.insert(routing.begin(), {"ROUTING_SETS", "3"});
    return IniContent{{{"MAN_PENALTY", std::move(penalties)}, {"ROUTING", std::move(routing)}}};
}

// A profile file with the given sections (each profile not named has none).
IniContent Modes(std::vector<IniSection> sections)
{
    return IniContent{std::move(sections)};
}

TEST_P(ProfileTable, RoutingCfgAloneGivesOneRecordOfWhichOnlyTheFirstIsAvailable)
{
    const std::string dir = Write("plain", "routing.cfg",
                                  RoutingCfg({{"BIDIR_EXTR_AFT_CNCT", "1234"}, {"HWEIGHT_NUMS", "3 4 5"},
                                              {"HWEIGHT_DENS", "2 2 2"}, {"LST_ITR_SLV_TP", "U"}},
                                             {{"LEFT", "7.5"}, {"GATE", "2"}}));
    ASSERT_EQ(table.Load(dir.c_str(), "", kLevels), 1);
    const cvnRCProfile first = Profile(0);
    EXPECT_EQ(first.available, 1);
    EXPECT_EQ(first.bidirectionalExtraAfterConnection, 1234);
    EXPECT_FLOAT_EQ(first.maneuverPenalties[kRCLeft], 7.5f);
    EXPECT_FLOAT_EQ(first.entryPenalties[kRCGate], 2.0f);
    ASSERT_EQ(first.classes.size(), 1u);
    ASSERT_EQ(first.classes[0].iterations.size(), kLevels);
    EXPECT_EQ(first.classes[0].iterations[0].solveType, 0u);
    EXPECT_EQ(first.classes[0].iterations[2].weights[0], cvnRCFraction::Of(5, 2));
    for (uint32_t i = 1; i < kRCProfileCount; ++i) {
        cvnRCProfile p = Profile(i);
        EXPECT_EQ(p.available, 0) << i;
        p.available = 1;
        EXPECT_EQ(p, first) << i;
    }
}

TEST_P(ProfileTable, SectionsMakeProfilesAvailableAndBaseModesCopyEarlierProfiles)
{
    const std::string dir = Write("modes", "r_modes.cfg",
                                  Modes({{"QUICKEST", {{"BASE_MODE", "SHORTEST"}, {"LEFT", "4"}, {"GATE", "9"}}},
                                         {"SHORTEST", {{"BASE_MODE", "QUICKEST"}, {"LEFT", "6"}}},
                                         {"AVOID_FWY", {{"BASE_MODE", "WALKING"}}},
                                         {"PEDESTRIAN", {{"RIGHT", "1"}}}}));
    ASSERT_EQ(table.Load(dir.c_str(), "", kLevels), 1);
    const cvnRCProfile quickest = Profile(kRCQuickest);
    const cvnRCProfile shortest = Profile(kRCShortest);
    EXPECT_FLOAT_EQ(quickest.maneuverPenalties[kRCLeft], 4.0f);   // a later base is ignored
    EXPECT_FLOAT_EQ(shortest.maneuverPenalties[kRCLeft], 6.0f);   // its own key after the copy
    EXPECT_FLOAT_EQ(shortest.entryPenalties[kRCGate], 9.0f);      // copied from the base
    EXPECT_EQ(Profile(kRCAvoidFreeway), [&] {   // an unknown base leaves the defaults
        cvnRCProfile p = cvnRCProfile::Defaults(kLevels);
        p.available = 1;
        return p;
    }());
    EXPECT_EQ(cvnRCProfile(Profile(kRCBike)), cvnRCProfile::Defaults(kLevels));
    // A section makes its profile available in both forms: the ".dat" twin's section table
    // tells, though it lists no entries.
    EXPECT_EQ(Profile(kRCPedestrian).available, 1);
    EXPECT_EQ(Profile(kRCBike).available, 0);
    EXPECT_EQ(Profile(kRCQuickest).available, 1);
}

TEST_P(ProfileTable, ValueFormsOfTheProfileSection)
{
    const struct {
        const char* key;
        const char* value;
        void (*check)(const cvnRCProfile&);
    } cases[] = {
        {"NOT_PEN_RAMPS", "any", [](const cvnRCProfile& p) { EXPECT_EQ(p.rampPenaltyMode, 1u); }},
        {"NOT_PEN_RAMPS", "BOTH", [](const cvnRCProfile& p) { EXPECT_EQ(p.rampPenaltyMode, 2u); }},
        {"NOT_PEN_ROUNDABOUT", "NOT_USE", [](const cvnRCProfile& p) { EXPECT_EQ(p.roundaboutPenaltyMode, 0u); }},
        {"BIDIR_OFTEN_CHANGE_DIR", "Y", [](const cvnRCProfile& p) { EXPECT_EQ(p.changeDirectionOften, 0); }},
        {"BIDIR_OFTEN_CHANGE_DIR", "Yes", [](const cvnRCProfile& p) { EXPECT_EQ(p.changeDirectionOften, 1); }},
        {"FORBID_COUNTRY_BORDER", "no", [](const cvnRCProfile& p) { EXPECT_EQ(p.forbidCountryBorder, 0); }},
        {"FORBID_COUNTRY_BORDER", "?", [](const cvnRCProfile& p) { EXPECT_EQ(p.forbidCountryBorder, 1); }},
        {"ROUND_ABOUT_THRO", "2.5",
         [](const cvnRCProfile& p) {
             EXPECT_EQ(p.roundaboutPenaltiesGiven, 1);
             EXPECT_FLOAT_EQ(p.maneuverPenalties[kRCRoundaboutThrough], 2.5f);
         }},
        {"C_A", "3/1 1/1",
         [](const cvnRCProfile& p) {
             EXPECT_EQ(p.attributeFactors[0].values[1], cvnRCFraction::Of(3, 1));
             EXPECT_EQ(p.attributeFactors[0].values[0], cvnRCFraction::Of(1, 1));
         }},
        {"PAVED", "2", [](const cvnRCProfile& p) { EXPECT_EQ(p.attributeFactors[1].values[1], cvnRCFraction::Of(2, 1)); }},
        {"URBAN", "1/2 3/4 5/6 7/8 9/10 11/12 13/14 15/16 17/18",   // a ninth pair has no place
         [](const cvnRCProfile& p) {
             EXPECT_EQ(p.attributeFactors[2].values[0], cvnRCFraction::Of(3, 4));
             EXPECT_EQ(p.attributeFactors[2].values[7], cvnRCFraction::Of(15, 16));
             EXPECT_EQ(p.attributeFactors[3].values[0], cvnRCFraction::Of(1, 1));
         }},
        {"SMALL_PATH_LEN", "12.5",
         [](const cvnRCProfile& p) {
             EXPECT_EQ(p.smallPathLengthGiven, 1);
             EXPECT_DOUBLE_EQ(p.smallPathLength, 12.5);
         }},
        {"ITR_SLV_TP", "U b bb",
         [](const cvnRCProfile& p) {
             const auto& its = p.classes[0].iterations;
             EXPECT_EQ(its[0].solveType, 0u);
             EXPECT_EQ(its[1].solveType, 1u);
             EXPECT_EQ(its[2].solveType, 0u);
         }},
        {"SEARCH_SETS_USAGE", "2 2 40.5 1 7",
         [](const cvnRCProfile& p) {
             ASSERT_EQ(p.levelUse.size(), kLevels);
             EXPECT_EQ(p.levelUse[0], (cvnRCSearchSetUse{0.0, 0}));
             EXPECT_EQ(p.levelUse[1], (cvnRCSearchSetUse{7.0, 1}));
             EXPECT_EQ(p.levelUse[2], (cvnRCSearchSetUse{40.5, 1}));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const std::string dir = Write("forms" + std::to_string(n++), "r_modes.cfg",
                                      Modes({{"QUICKEST", {{c.key, c.value}}}}));
        ASSERT_EQ(table.Load(dir.c_str(), "", kLevels), 1);
        c.check(Profile(kRCQuickest));
    }
}

TEST_P(ProfileTable, AvoidFileEntriesWithTheirSuffixes)
{
    Write("avoid", "r_modes.cfg", Modes({{"QUICKEST", {{"LEFT", "0"}}}}));
    const std::string dir = Write("avoid", "avoid.cfg",
                                  IniContent{{{"TOLL_WAY", {{"AVOID", "5/1*"}, {"PREFER", "1/4 2/1s"}}},
                                              {"FERRY", {{"EXCLUDE", "0/1"}}}}});
    ASSERT_EQ(table.Load(dir.c_str(), "", kLevels), 1);
    cvnRCAvoidEntry e;
    ASSERT_TRUE(table.GetAvoidEntry(5 * kRCActionCount + 0, e));
    EXPECT_EQ(e.values[1], cvnRCFraction::Of(5, 1));
    EXPECT_EQ(e.values[0], cvnRCFraction::Of(1, 1));
    EXPECT_EQ(e.multiply, 1);
    ASSERT_TRUE(table.GetAvoidEntry(5 * kRCActionCount + 1, e));
    EXPECT_EQ(e.values[1], cvnRCFraction::Of(1, 4));
    EXPECT_EQ(e.values[0], cvnRCFraction::Of(2, 1));
    EXPECT_EQ(e.multiply, 0);
    ASSERT_TRUE(table.GetAvoidEntry(6 * kRCActionCount + 2, e));
    EXPECT_EQ(e.values[1], cvnRCFraction::Of(0, 1));
    EXPECT_FALSE(table.GetAvoidEntry(kRCAttributeCount * kRCActionCount, e));
}

TEST_P(ProfileTable, DistanceClassesFromNeighbourSizesAndNumberedSections)
{
    const std::string dir = Write("classes", "r_modes.cfg",
                                  Modes({{"QUICKEST", {{"DIST_QTY", "3"}, {"NEIGHBOUR_SZ", "10 100"}, {"ICONT_SZS", "7 8 9"}}},
                                         {"QUICKEST_1", {{"IT1_H_QTY", "2"}, {"IT1_H_NUM", "3 5"}, {"IT1_H_DEN", "2"},
                                                         {"IT1_EXTR_BEF_FRST", "40"}}},
                                         {"QUICKEST_2", {{"EXTR_QTY_AFT_FRST", "1 2 3"}}}}));
    ASSERT_EQ(table.Load(dir.c_str(), "", kLevels), 1);
    const cvnRCProfile p = Profile(kRCQuickest);
    ASSERT_EQ(p.classes.size(), 3u);
    EXPECT_EQ(p.classes[0].upperLimit, 10.0);
    EXPECT_EQ(p.classes[1].upperLimit, 100.0);
    EXPECT_EQ(p.classes[2].upperLimit, DBL_MAX);
    EXPECT_EQ(p.classes[0].iterations[2].initialContainerSize, 9);
    EXPECT_EQ(p.classes[1].iterations[2].initialContainerSize, 20);
    const cvnRCIteration& longForm = p.classes[1].iterations[1];
    ASSERT_EQ(longForm.weights.size(), 2u);
    EXPECT_EQ(longForm.weights[0], cvnRCFraction::Of(3, 2));
    EXPECT_EQ(longForm.weights[1], cvnRCFraction::Of(5, 1));
    EXPECT_EQ(longForm.extrasBeforeFirst, (std::vector<uint16_t>{40, 0}));
    EXPECT_EQ(p.classes[2].iterations[2].extraQuantityAfterFirst, 3);
}

// A profile the search cannot use stops the profile file at that profile; the fallback then
// fills every profile from "routing.cfg".
TEST_P(ProfileTable, AnUnusableProfileStopsTheProfileFileAndTheFallbackIsRead)
{
    const struct {
        const char* what;
        std::vector<IniKey> keys;
    } cases[] = {
        {"negative gate", {{"GATE", "-1"}}},
        {"zero denominator", {{"IT0_H_DEN", "0"}}},
        {"negative left", {{"LEFT", "-0.5"}}},
        {"exceptional levels past the map's", {{"SS_QTY_FOR_EX_SIT", "4"}}},
        // The search takes weight terms as 16 bits: 65536 would become a zero divisor.
        {"denominator of 65536", {{"HWEIGHT_DENS", "65536"}}},
        {"numerator of 65536", {{"IT2_H_NUM", "65536"}}},
        {"eleven weights", {{"IT0_H_QTY", "11"}}},
        {"a million weights", {{"IT0_H_QTY", "1000000"}}},
        {"no weights", {{"IT1_H_QTY", "0"}}},
        {"negative weight count", {{"IT1_H_QTY", "-3"}}},
        {"eleven classes", {{"DIST_QTY", "11"}}},
        {"a million classes", {{"DIST_QTY", "1000000"}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string set = "bad" + std::to_string(n++);
        Write(set, "r_modes.cfg",
              Modes({{"QUICKEST", {{"LEFT", "3"}}}, {"SHORTEST", {{"LEFT", "4"}}}, {"AVOID_FWY", c.keys}}));
        // Without a fallback the first two profiles stay stored and Load fails.
        ASSERT_EQ(table.Load(("\\SDMMC\\" + set + "\\").c_str(), "", kLevels), 0);
        EXPECT_FLOAT_EQ(Profile(kRCShortest).maneuverPenalties[kRCLeft], 4.0f);
        const std::string dir = Write(set, "routing.cfg", RoutingCfg({}, {{"LEFT", "8"}}));
        ASSERT_EQ(table.Load(dir.c_str(), "", kLevels), 1);
        EXPECT_FLOAT_EQ(Profile(kRCShortest).maneuverPenalties[kRCLeft], 8.0f);
        EXPECT_EQ(Profile(kRCQuickest).available, 1);
    }
}

TEST_P(ProfileTable, UsableLimitsAreKept)
{
    const std::string dir = Write("limits", "r_modes.cfg",
                                  Modes({{"QUICKEST", {{"DIST_QTY", "10"}, {"IT0_H_QTY", "10"},
                                                       {"HWEIGHT_NUMS", "65535 1 1"}, {"HWEIGHT_DENS", "65535 1 1"},
                                                       {"SEARCH_SETS_USAGE", "3 3 1.0 9 2.0 -1 3.0"}}}}));
    ASSERT_EQ(table.Load(dir.c_str(), "", kLevels), 1);
    const cvnRCProfile p = Profile(kRCQuickest);
    EXPECT_EQ(p.classes.size(), 10u);
    // The short form makes the long form's count no matter.
    EXPECT_EQ(p.classes[0].iterations[0].weights.size(), 1u);
    EXPECT_EQ(p.classes[0].iterations[0].weights[0], cvnRCFraction::Of(65535, 65535));
    for (const cvnRCSearchSetUse& u : p.levelUse) {
        EXPECT_EQ(u, (cvnRCSearchSetUse{0.0, 0}));   // levels the map does not have are ignored
    }
}

TEST_P(ProfileTable, MissingFilesAndTooManyLevelsFail)
{
    EXPECT_EQ(table.Load("\\SDMMC\\none\\", "", kLevels), 0);
    const std::string dir = Write("many", "routing.cfg", RoutingCfg());
    EXPECT_EQ(table.Load(dir.c_str(), "", kRCMaxLevels + 1), 0);
    EXPECT_EQ(table.Load(dir.c_str(), "", kRCMaxLevels), 1);
    EXPECT_EQ(Profile(kRCBike).classes[0].iterations.size(), kRCMaxLevels);
}

INSTANTIATE_TEST_SUITE_P(Forms, ProfileTable, ::testing::Values(Form::Text, Form::Dat),
                         [](const auto& info) { return info.param == Form::Text ? "Text" : "Dat"; });

// The process-wide table behind the free functions.
class SharedProfileTable : public cvnConfigTesting::ConfigTest {
protected:
    std::string WriteModes(const std::string& set, const IniContent& content)
    {
        EXPECT_TRUE(CIniTextWriter::Write(content, Host("SDMMC/" + set + "/r_modes.cfg")));
        return Device("SDMMC/" + set + "/");
    }
    void LoadLevels(uint32_t levels)
    {
        std::vector<IniSection> sections;
        for (const char* name : kRCProfileNames) {
            sections.push_back({name, {{"LEFT", "1"}}});
        }
        const std::string dir = WriteModes("levels" + std::to_string(levels), IniContent{sections});
        ASSERT_EQ(CRouteProfileTable::Instance().Load(dir.c_str(), "", levels), 1);
    }
};

TEST_F(SharedProfileTable, DescriptionRoundTripAndItsLimits)
{
    LoadLevels(kLevels);
    cvnRCProfile p;
    ASSERT_TRUE(cvnRC_GetProfile(kRCEasy, p));
    p.flags = 7;
    p.classes[0].iterations[1].weights = {cvnRCFraction::Of(2, 3), cvnRCFraction::Of(4, 5)};
    p.classes[0].iterations[1].extrasBeforeFirst = {11, 0};
    p.attributeFactors[2].values[3] = cvnRCFraction::Of(9, 4);
    p.levelUse[1] = {33.0, 0};
    p.smallPathLengthGiven = 1;
    p.smallPathLength = 2.5;
    ASSERT_EQ(cvnRC_StoreProfile(kRCEasy, p), 1);

    float penalties[kRCDescriptionPenalties] = {};
    cvnRCProfileDescription d{};
    d.penalties = penalties;
    ASSERT_EQ(cvnRC_GetProfileDescription(kRCEasy, d), 1);
    EXPECT_EQ(d.flag, 1);
    EXPECT_FLOAT_EQ(penalties[kRCLeft], 1.0f);
    EXPECT_FLOAT_EQ(penalties[kRCManeuverKinds + kRCTrafficEntry], 0.0333f);
    ASSERT_EQ(cvnRC_SetProfileDescription(kRCHighway1, d), 1);
    cvnRCProfile back;
    ASSERT_TRUE(cvnRC_GetProfile(kRCHighway1, back));
    p.flags = 1;   // the description carries a flag byte
    EXPECT_EQ(back, p);

    d.classes[0].iterations[1].weightCount = kRCMaxWeights + 1;
    EXPECT_EQ(cvnRC_SetProfileDescription(kRCHighway3, d), 0);
    d.classes[0].iterations[1].weightCount = kRCMaxWeights;
    d.classes[0].iterations[1].weights[9][1] = 0;
    EXPECT_EQ(cvnRC_SetProfileDescription(kRCHighway3, d), 0);
    EXPECT_EQ(cvnRC_StoreProfile(kRCProfileCount, p), 0);
}

TEST_F(SharedProfileTable, TuningRows)
{
    // Five levels and three classes, as the maps of the second row have them.
    std::vector<IniSection> sections;
    const std::vector<IniKey> weights{{"HWEIGHT_NUMS", "3 3 3 3 3"}, {"HWEIGHT_DENS", "2 2 2 2 2"}};
    for (const char* name : kRCProfileNames) {
        sections.push_back({name, {{"DIST_QTY", "3"}, {"NEIGHBOUR_SZ", "1000 5000"}}});
        sections.back().keys.insert(sections.back().keys.end(), weights.begin(), weights.end());
        sections.push_back({std::string(name) + "_1", weights});
    }
    const std::string dir = WriteModes("tuning", IniContent{sections});
    CRouteProfileTable& table = CRouteProfileTable::Instance();

    ASSERT_EQ(table.Load(dir.c_str(), "", 3), 1);
    EXPECT_EQ(cvnRC_TuneProfiles({{5, 3, 22}, 2.0f, 3}), 1);   // no row: nothing changes
    cvnRCProfile p;
    cvnRC_GetProfile(kRCQuickest, p);
    EXPECT_EQ(p.classes[1].iterations[1].weights[0], cvnRCFraction::Of(3, 2));
    ASSERT_EQ(cvnRC_TuneProfiles({{5, 3, 21}, 2.0f, 3}), 1);
    cvnRC_GetProfile(kRCQuickest, p);
    EXPECT_EQ(p.classes[0].iterations[0].weights[0], cvnRCFraction::Of(1, 1));   // limit 1000
    EXPECT_EQ(p.classes[1].iterations[0].weights[0], cvnRCFraction::Of(3, 2));
    EXPECT_EQ(p.classes[1].iterations[1].weights[0], cvnRCFraction::Of(1, 1));
    cvnRC_GetProfile(kRCShortest, p);
    EXPECT_EQ(p.classes[1].iterations[0].weights[0], cvnRCFraction::Of(1, 1));
    cvnRC_GetProfile(kRCPedestrian, p);
    EXPECT_EQ(p.classes[1].iterations[0].weights[0], cvnRCFraction::Of(3, 2));   // past profile 7

    EXPECT_EQ(cvnRC_TuneProfiles({{5, 3, 27}, 3.0f, 5}), 0);   // three levels: the tuner fails
    ASSERT_EQ(table.Load(dir.c_str(), "", 5), 1);
    ASSERT_EQ(cvnRC_TuneProfiles({{5, 3, 29}, 3.0f, 5}), 1);
    for (const uint32_t index : {kRCQuickest, kRCPreferFreeway, kRCAvoidTollWay, kRCMostUseFreewayAtr}) {
        SCOPED_TRACE(index);
        cvnRC_GetProfile(index, p);
        const bool steep = index == kRCPreferFreeway || index == kRCMostUseFreewayAtr;
        const bool first = index == kRCQuickest || index == kRCPreferFreeway;
        ASSERT_EQ(p.classes.size(), 4u);
        EXPECT_EQ(p.levelUse[0], (cvnRCSearchSetUse{first ? 150.0 : 0.0, first ? 1 : 0}));
        EXPECT_EQ(p.levelUse[2], (cvnRCSearchSetUse{25.0, 1}));
        EXPECT_EQ(p.levelUse[4], (cvnRCSearchSetUse{0.0, 1}));
        EXPECT_EQ(p.classes[0].upperLimit, 25.0);
        EXPECT_EQ(p.classes[0].iterations[4].initialContainerSize, 50);
        EXPECT_EQ(p.classes[1].upperLimit, 50.0);
        EXPECT_EQ(p.classes[2].upperLimit, 5000.0);
        EXPECT_EQ(p.minimumExtraAfterConnection, 350);
        const cvnRCIteration& last = p.classes[1].iterations[4];
        EXPECT_EQ(last.weights[2], steep ? cvnRCFraction::Of(8, 3) : cvnRCFraction::Of(2, 1));
        EXPECT_EQ(last.extrasBeforeFirst, (std::vector<uint16_t>{100, 200, 0}));
        EXPECT_EQ(p.classes[1].iterations[3].weights[0], steep ? cvnRCFraction::Of(4, 3) : cvnRCFraction::Of(1, 1));
        EXPECT_EQ(p.classes[1].iterations[2].extraQuantityAfterFirst, 1000);
    }
    cvnRC_GetProfile(kRCShortest, p);
    EXPECT_EQ(p.classes.size(), 3u);
    EXPECT_EQ(cvnRC_TuneProfilesForMap(), 0);   // no routing configuration
}

// A reader on another thread sees each profile as one Load stored it, never half of two.
TEST_F(SharedProfileTable, ReadersSeeWholeProfilesWhileLoading)
{
    std::string dirs[2];
    for (int v = 0; v < 2; ++v) {
        std::vector<IniSection> sections;
        for (const char* name : kRCProfileNames) {
            const std::string x = std::to_string(v + 1);
            sections.push_back({name, {{"LEFT", x}, {"GATE", x}, {"SMALL_PATH_LEN", x}, {"ICONT_SZS", x + " " + x + " " + x}}});
        }
        if (v == 1) {
            sections.resize(9);   // no BIKE section
        }
        dirs[v] = WriteModes("alt" + std::to_string(v), IniContent{sections});
    }
    LoadLevels(kLevels);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            cvnRC_IsProfileAvailable(kRCBike);
            cvnRCProfile p;
            cvnRC_GetProfile(kRCPedestrian, p);
            const float x = p.maneuverPenalties[kRCLeft];
            if (p.entryPenalties[kRCGate] != x && x != 1.0f) {
                ++torn;
            }
            if (x != 1.0f && (p.smallPathLength != x || p.classes[0].iterations[2].initialContainerSize != x)) {
                ++torn;
            }
        }
    });
    for (int round = 0; round < 40; ++round) {
        EXPECT_EQ(CRouteProfileTable::Instance().Load(dirs[round % 2].c_str(), "", kLevels), 1);
        EXPECT_EQ(cvnRC_IsProfileAvailable(kRCBike), round % 2 == 0);
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
