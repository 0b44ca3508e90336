// Value lists, typed writes and the start-up copy of the active profile, on the real store.
#include "SettingsAccess.h"

#include "SettingsStoreFixture.h"
#include "SettingsValueLists.h"

#include <gtest/gtest.h>

namespace {

using namespace SettingsSchema;
using settingstest::Describe;
using settingstest::Int;
using settingstest::Text;

TEST(SettingsValueLists, PositionsOfStoredValues)
{
    namespace L = SettingsValueLists;
    struct Case {
        const SettingsValueList* list;
        int32_t value;
        int32_t position;
    } cases[] = {
        // Two values: anything but the first is the second.
        {&L::kOnOff, 1, 0},          {&L::kOnOff, 0, 1},         {&L::kOnOff, 7, 1},
        {&L::kShowTracks, 2, 0},     {&L::kShowTracks, 5, 1},    {&L::kPresentation, 2, 0},
        {&L::kQuickInfoStyle, 0, 0}, {&L::kQuickInfoStyle, 9, 1},
        // Longer lists: the position, or -1.
        {&L::kShowPoints, 2, 1},     {&L::kShowPoints, 0, 2},    {&L::kShowPoints, 3, -1},
        {&L::kGeocacheFilter, 124, 0}, {&L::kGeocacheFilter, 4, 6}, {&L::kGeocacheFilter, 1, -1},
        {&L::kMapFields, 0, 4},      {&L::kQuickInfo, 3, 2},     {&L::kShowPoi, 0, 2},
        {&L::kLocationIcon, 0, 4},   {&L::kLocationIcon, 7, 3},  {&L::kContourSpacing, 255, 0},
        {&L::kSafetyDepth, 2, 3},    {&L::kDepthUnits, 3, 2},    {&L::kDepthUnits, 0, -1},
        {&L::kHideCharts, 19, 5},    {&L::kHideCharts, 13, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueListIndexOf(*c.list, c.value), c.position) << "value " << c.value;
    EXPECT_EQ(ValueListIndexOf(SettingsValueList{nullptr, 0}, 0), -1);
}

TEST(SettingsValueLists, PositionsOutsideTheListGiveNoValue)
{
    int32_t value = 99;
    EXPECT_TRUE(ValueListValueAt(SettingsValueLists::kGeocacheFilter, 6, value));
    EXPECT_EQ(value, 4);
    for (int32_t position : {-1, 7, 1000}) {
        value = 99;
        EXPECT_FALSE(ValueListValueAt(SettingsValueLists::kGeocacheFilter, position, value)) << position;
        EXPECT_EQ(value, 99);
    }
    EXPECT_FALSE(ValueListValueAt(SettingsValueList{nullptr, 0}, 0, value));
    // A value in no list gives -1, which a setter then refuses.
    EXPECT_FALSE(ValueListValueAt(SettingsValueLists::kShowPoints, ValueListIndexOf(SettingsValueLists::kShowPoints, 3), value));
}

class SettingsAccess : public settingstest::SettingsStoreTest {};

TEST_F(SettingsAccess, ApplyActiveProfileCopiesTheStoredKeysOfTheProfile)
{
    settingstest::Entries entries = {{CurrentSettingId(Key::ACTIVE_PROFILE), Int(3)},
                                     {CurrentSettingId(Key::SPEED_UNITS), Int(9)}};
    for (int key = 0; key < kProfileKeyCount; ++key) {
        if (key == Key::SPEED_UNITS)
            continue;  // no stored value: the working copy keeps its own
        entries.push_back({ProfileSettingId(3, key), Int(300 + key)});
        entries.push_back({ProfileSettingId(0, key), Int(key)});
    }
    entries.push_back({ProfileSettingId(3, Key::PROFILE_NAME), Text(u"Car")});
    StartStore(entries);
    ApplyActiveProfile();
    for (int key = 0; key < kProfileKeyCount - 1; ++key) {
        const int32_t expected = key == Key::SPEED_UNITS ? 9 : 300 + key;
        EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(key))), Describe(Int(expected))) << key;
    }
    EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(Key::PROFILE_NAME))), Describe(Text(u"Car")));
    EXPECT_EQ(ReadActiveProfileIndex(), 3);
}

TEST_F(SettingsAccess, AnActiveProfileOutsideTheProfilesActsAsTheFirst)
{
    // 9 would name the route section, -1 the store's own group, 31 the shell manager's.
    for (int32_t stored : {9, -1, 8, 31}) {
        SCOPED_TRACE(stored);
        settingstest::Entries entries = {{CurrentSettingId(Key::ACTIVE_PROFILE), Int(stored)},
                                         {ProfileSettingId(0, Key::DISTANCE_UNITS), Int(2)},
                                         {SettingId(kCurrentRouteInternal, 0), Int(77)},
                                         {SettingId(kShellManager, 0), Int(55)}};
        StartStore(entries);
        EXPECT_EQ(ReadActiveProfileIndex(), 0);
        ApplyActiveProfile();
        EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(Key::DISTANCE_UNITS))), Describe(Int(2)));
        EXPECT_EQ(store->GetValue(CurrentSettingId(0x00)).GetInt(), 2);
        settingstest::StoreManager manager;
        manager.Shutdown();
    }
    EXPECT_EQ(ActiveProfileIndexOf(7), 7);
    EXPECT_EQ(ActiveProfileIndexOf(0), 0);
}

TEST_F(SettingsAccess, TypedWritesReachTheStoreAndRefusedOnesChangeNothing)
{
    // Before the store is started nothing is stored, and nothing breaks.
    WriteIntSetting(CurrentSettingId(Key::LANGUAGE), 5, true);
    StartStore();
    WriteIntSetting(CurrentSettingId(Key::LANGUAGE), 5, false);
    WriteDoubleSetting(CurrentSettingId(Key::BAR_REF_PRESSURE), 1013.25, false);
    WriteTextSetting(CurrentSettingId(Key::USER_FULL_NAME), QString::fromUtf8("Zoë"), true);
    EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(Key::LANGUAGE))), Describe(Int(5)));
    EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(Key::BAR_REF_PRESSURE))), Describe(settingstest::Real(1013.25)));
    EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(Key::USER_FULL_NAME))), Describe(Text(u"Zo\u00EB")));
}

}  // namespace
