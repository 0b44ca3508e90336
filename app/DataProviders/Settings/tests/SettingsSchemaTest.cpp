// The schema's names: the resolver table, and what the store writes under them.
#include "SettingsSchema.h"

#include "SettingsStoreFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace SettingsSchema;

struct Names {
    std::string section;
    std::string key;
};

// Empty names for a setting the schema does not have.
Names Resolve(uint32_t id)
{
    const char* section = "x";
    const char* key = "x";
    ResolveSettingName(static_cast<int>((id >> 8) & 0xFF), static_cast<int>(id & 0xFF), &section, &key);
    EXPECT_EQ(section == nullptr, key == nullptr) << std::hex << id;
    return {section ? section : "", key ? key : ""};
}

TEST(SettingsSchema, IdentifiersResolveToSectionAndKeyNames)
{
    struct Case {
        uint32_t id;
        const char* section;  // empty: no such setting
        const char* key;
    } cases[] = {
        {0x1B00113C, "CURRENT_SETTINGS", "ACTIVE_PROFILE"},
        {0x1B000A05, "PROFILE_GEOCACHING", "CURRENCY_UNITS"},
        {0x1B002702, "HISTORY", "OT_NAME"},
        {0x1B002800, "SHELL_MANAGER", "LAST_SD_SERIAL"},
        {0x1B000900, "PROFILE_HIKING", "DISTANCE_UNITS"},
        {0x1B00103B, "PROFILE_USER2", "PROFILE_NAME"},
        {0x1B0011A4, "CURRENT_SETTINGS", "AWARDS_ON_OFF"},
        {0x1B001168, "CURRENT_SETTINGS", "USER_WWW_PASSWORD"},
        {0x1B00120C, "CURRENT_ROUTE_INTERNAL", "CRI_TIME_ON_ROUTE"},
        {0x1B001308, "PRIMARY_USER_GRID", "SCALE_FACTOR"},
        {0x1B001508, "SECONDARY_USER_GRID", "SCALE_FACTOR"},
        {0x1B001408, "PRIMARY_USER_DATUM", "SCALE"},
        {0x1B001608, "SECONDARY_USER_DATUM", "SCALE"},
        {0x1B001700, "TRACKLIST", "TRK_SORT_ORDER"},
        {0x1B001800, "GEOCACHES", "GEOCACHES_FOUND"},
        {0x1B002700, "HISTORY", "GEOCACHES_FOUND"},
        {0x1B002704, "HISTORY", "OT_LOCATION_LON"},
        {0x1B001907, "ONE_TOUCH_ENTRY_00", "OT_QUERY"},
        {0x1B002600, "ONE_TOUCH_ENTRY_13", "OT_TYPE"},
        // A profile has keys 0x00 to 0x3B only.
        {0x1B00093C, "", ""},
        {0x1B0011A5, "", ""},
        {0x1B002900, "", ""},
        {0x1B00FF00, "", ""},
        {0x1B000800, "", ""},
        {0x1B000000, "", ""},
        {0x1B001409, "", ""},
        {0x1B002705, "", ""},
        {0x1B001701, "", ""},
    };
    for (const Case& c : cases) {
        const Names names = Resolve(c.id);
        EXPECT_EQ(names.section, c.section) << std::hex << c.id;
        EXPECT_EQ(names.key, c.key) << std::hex << c.id;
    }
    EXPECT_EQ(SettingId(kCurrentSettings, Key::ACTIVE_PROFILE), 0x1B00113Cu);
    EXPECT_EQ(ProfileSettingId(3, Key::PROFILE_NAME), 0x1B000C3Bu);
    EXPECT_EQ(SettingId(kFirstOneTouchEntry + 13, 7), 0x1B002607u);
}

TEST(SettingsSchema, EveryKeyOfASectionHasItsOwnName)
{
    for (int group = kGroupOffset; group < kGroupOffset + kSectionCount; ++group) {
        std::set<std::string> seen;
        int keys = 0;
        for (int key = 0; key < 256; ++key) {
            const char* section = nullptr;
            const char* name = nullptr;
            ResolveSettingName(group, key, &section, &name);
            if (name == nullptr)
                break;
            ++keys;
            EXPECT_TRUE(seen.insert(name).second) << group << " " << name;
        }
        EXPECT_GT(keys, 0) << group;
    }
    const char* section = nullptr;
    const char* name = nullptr;
    ResolveSettingName(kGroupOffset, -1, &section, &name);
    EXPECT_EQ(name, nullptr);
}

class SchemaInStore : public settingstest::SettingsStoreTest {};

TEST_F(SchemaInStore, TheStoreWritesSettingsUnderTheSchemaNames)
{
    StartStore();
    ASSERT_EQ(store->SetValue(0x1B00113C, settingstest::Int(3)), 0);
    ASSERT_EQ(store->SetValue(0x1B000A05, settingstest::Int(2)), 0);
    // A setting the schema does not name is not stored.
    store->SetValue(0x1B00093C, settingstest::Int(7));
    ASSERT_EQ(store->Save(), 0);
    settingstest::StoreManager manager;
    manager.Shutdown();

    const std::string text = settingstest::DecodeUtf16File(ReadHost("App/settings.xml"));
    EXPECT_NE(text.find("name=\"CURRENT_SETTINGS\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"ACTIVE_PROFILE\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"PROFILE_GEOCACHING\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"CURRENCY_UNITS\""), std::string::npos) << text;
    EXPECT_EQ(text.find("PROFILE_HIKING"), std::string::npos) << text;
    EXPECT_EQ(settingstest::Describe(*settingstest::ReadSetting(settingstest::kSettingsFile, 0x1B00113C)),
              settingstest::Describe(settingstest::Int(3)));
}

}  // namespace
