#include "CBitTable.h"

#include "CRefStrStd.h"
#include "FieldConfigReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

// A configuration file of key values by section, with the store's GetInt and GetString.
struct FakeIni {
    std::map<std::pair<std::string, std::string>, std::string> values;

    int GetInt(const char* section, const char* key, int fallback) const
    {
        auto it = values.find({section, key});
        return it != values.end() ? std::atoi(it->second.c_str()) : fallback;
    }
    int GetString(const char* section, const char* key, const char* fallback, char* buffer, int size) const
    {
        auto it = values.find({section, key});
        const std::string text = it != values.end() ? it->second : fallback;
        const size_t copied = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
        return static_cast<int>(copied);
    }
};

const char* const kStates[] = {"Alabama", "Alaska", "Arizona"};
const StateNameTable kStateTable{1, 3, kStates};
// Two maps: the second map's layers start at row 2.
const uint16_t kFieldCounts[] = {4, 2, 3, 5};

TEST(BitTable, CellsDefaultToVisibleWithoutInterpreterAndBoundsAreAnsweredSafely)
{
    CBitTable table(kFieldCounts, 4, &kStateTable);
    EXPECT_EQ(table.RowCount(), 4u);
    struct Case {
        uint32_t row, column;
        int setResult;
    };
    const Case cases[] = {{0, 0, 1}, {0, 3, 1}, {0, 4, 0}, {1, 1, 1}, {3, 4, 1}, {4, 0, 0}, {0xFFFFFFFF, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(table.Get(c.row, c.column), 1);
        EXPECT_EQ(table.GetInterpreter(c.row, c.column), nullptr);
        EXPECT_EQ(table.SetFlag(c.row, c.column, 0), c.setResult);
        EXPECT_EQ(table.Get(c.row, c.column), c.setResult == 1 ? 0 : 1);
        EXPECT_EQ(table.SetValue(c.row, c.column, 3), c.setResult);
    }
}

TEST(BitTable, OnlyTheStateInterpreterSlotExists)
{
    EXPECT_EQ(EngFieldInterpreterIndex("STATE_IND_FLD"), 0);
    EXPECT_EQ(EngFieldInterpreterIndex("STATE_IND"), 255);
    EXPECT_EQ(EngFieldInterpreterIndex(nullptr), 255);

    CBitTable table(kFieldCounts, 4, &kStateTable);
    EXPECT_EQ(table.SetInterpreter(0, 1, 1), 0);
    EXPECT_EQ(table.SetInterpreter(0, 9, 0), 0);
    EXPECT_EQ(table.SetInterpreter(0, 1, 0), 1);
    EXPECT_EQ(table.SetInterpreter(2, 2, 0), 1);
    ASSERT_NE(table.GetInterpreter(0, 1), nullptr);
    EXPECT_EQ(table.GetInterpreter(0, 1), table.GetInterpreter(2, 2));   // one interpreter per slot
    // An index set without its slot names no interpreter.
    table.SetValue(1, 0, 1);
    EXPECT_EQ(table.GetInterpreter(1, 0), nullptr);
}

TEST(BitTable, StateInterpreterShowsTheNameOfTheNumber)
{
    CBitTable table(kFieldCounts, 4, &kStateTable);
    ASSERT_EQ(table.SetInterpreter(1, 0, 0), 1);
    struct Case {
        const char* raw;
        const char* shown;
    };
    const Case cases[] = {{"2", "Alaska"}, {"1", "Alabama"}, {"3", "Arizona"}, {"7", ""},
                          {"0", ""},       {"-1", ""},       {"abc", ""},      {"99999999999999999999", ""}};
    for (const Case& c : cases) {
        CRefStrStd text(c.raw);
        table.FormatValue(1, 0, text);
        EXPECT_STREQ(text.c_str(), c.shown) << "raw " << c.raw;
    }
    // A field without interpreter keeps its text; so does every field of a table without states.
    CRefStrStd plain("2");
    table.FormatValue(1, 1, plain);
    EXPECT_STREQ(plain.c_str(), "2");
    CBitTable bare(kFieldCounts, 4, nullptr);
    ASSERT_EQ(bare.SetInterpreter(0, 0, 0), 1);
    CRefStrStd unnamed("2");
    bare.FormatValue(0, 0, unnamed);
    EXPECT_STREQ(unnamed.c_str(), "");
}

TEST(BitTable, ConfigurationSetsInterpretersAndHiddenFieldsOfTheMapsLayers)
{
    FakeIni ini;
    ini.values[{"FLDS_INTERPRETATORS", "NUMBER"}] = "2";
    ini.values[{"FLDS_INTERPRETATORS", "0"}] = "  !STATE_IND_FLD! 2  0 1  1 2";
    ini.values[{"FLDS_INTERPRETATORS", "1"}] = "# not an interpreter entry";
    ini.values[{"UNVISIBLE_FIELDS", "FIELDS"}] = "2 0 0 1 4";

    CBitTable table(kFieldCounts, 4, &kStateTable);
    ASSERT_EQ(EngReadFieldConfig(table, ini, 2), 1);
    EXPECT_NE(table.GetInterpreter(2, 1), nullptr);
    EXPECT_NE(table.GetInterpreter(3, 2), nullptr);
    EXPECT_EQ(table.GetInterpreter(0, 1), nullptr);   // the first map's layers are untouched
    EXPECT_EQ(table.Get(2, 0), 0);
    EXPECT_EQ(table.Get(3, 4), 0);
    EXPECT_EQ(table.Get(3, 3), 1);
}

TEST(BitTable, ConfigurationFailures)
{
    struct Case {
        const char* name;
        const char* entry;    // "FLDS_INTERPRETATORS" entry 0, or null for none
        const char* hidden;   // "UNVISIBLE_FIELDS" FIELDS
        int result;
    };
    const Case cases[] = {
        {"nothing configured", nullptr, "", 1},
        {"unknown interpreter", "!OTHER_FLD! 1 0 0", "", 0},
        {"name without its closing mark", "!STATE_IND_FLD 1 0 0", "", 0},
        {"name longer than 29 characters", "!STATE_IND_FLD_AND_SOME_MORE_TEXT! 1 0 0", "", 0},
        {"interpreter on a missing field", "!STATE_IND_FLD! 1 0 5", "", 0},
        {"fewer pairs than counted", "!STATE_IND_FLD! 2 0 0", "", 0},
        {"no count", "!STATE_IND_FLD!", "", 0},
        {"hidden field beyond the layer", nullptr, "1 1 5", 0},
        {"hidden layer beyond the map set", nullptr, "1 4294967295 0", 0},
        {"hidden pairs missing", nullptr, "3 0 0", 0},
        {"hidden count not a number", nullptr, "x 0 0", 0},
    };
    for (const Case& c : cases) {
        FakeIni ini;
        if (c.entry != nullptr) {
            ini.values.insert({{"FLDS_INTERPRETATORS", "NUMBER"}, "1"});
            ini.values[{"FLDS_INTERPRETATORS", "0"}] = c.entry;
        }
        ini.values[{"UNVISIBLE_FIELDS", "FIELDS"}] = c.hidden;
        CBitTable table(kFieldCounts, 4, &kStateTable);
        EXPECT_EQ(EngReadFieldConfig(table, ini, 2), c.result) << c.name;
    }
}

TEST(BitTable, OverlongValueFailsRatherThanLosingPairs)
{
    std::string value = "4000";
    for (int i = 0; i < 4000; ++i) {
        value += " 0 0";
    }
    FakeIni ini;
    ini.values[{"UNVISIBLE_FIELDS", "FIELDS"}] = value;
    CBitTable table(kFieldCounts, 4, &kStateTable);
    EXPECT_EQ(EngReadFieldConfig(table, ini, 0), 0);
}

}   // namespace
