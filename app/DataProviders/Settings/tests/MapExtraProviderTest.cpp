// The map extra provider on the real store: what it writes where, and which arrivals it
// announces.
#include "MapExtraProvider.h"

#include "SettingsStoreFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace SettingsSchema;
using settingstest::Describe;
using settingstest::Int;
using settingstest::ProcessUntil;

class MapExtra : public settingstest::SettingsStoreTest {
protected:
    // Until the value the store publishes for the identifier has reached the provider.
    void SetAndWait(MapExtraProvider& provider, uint32_t id, int32_t value, const std::function<bool()>& arrived)
    {
        ASSERT_EQ(store->SetValue(id, Int(value)), 0);
        ASSERT_TRUE(ProcessUntil(arrived)) << std::hex << id;
        (void)provider;
    }
    bool Holds(uint32_t id, int32_t value) { return Describe(store->GetValue(id)) == Describe(Int(value)); }
    bool Empty(uint32_t id) { return store->GetValue(id).GetKind() == cvnCSettingValue::kEmpty; }
};

TEST_F(MapExtra, HeldValuesArriveDuringConstruction)
{
    StartStore({{CurrentSettingId(Key::ACTIVE_PROFILE), Int(3)},
                {CurrentSettingId(Key::MAP_FIELDS), Int(3)},
                {CurrentSettingId(Key::MAP_FIELD_2_TYPE), Int(17)},
                {CurrentSettingId(Key::MAP_ORIENTATION), Int(1)},
                {CurrentSettingId(Key::MAP_VIEW_MODE), Int(2)},
                {CurrentSettingId(Key::MAP_SHOW_COMPASS), Int(5)}});
    MapExtraProvider provider;
    EXPECT_EQ(provider.GetNavFieldsCount(), 3);
    EXPECT_EQ(provider.GetNavFieldType(2), 17);
    EXPECT_EQ(provider.GetNavFieldType(0), -1);
    EXPECT_EQ(provider.GetNavFieldType(4), -1);
    EXPECT_EQ(provider.GetNavFieldType(-1), -1);
    EXPECT_EQ(provider.GetMapOrientation(), 1);
    EXPECT_FALSE(provider.IsViewModeOn());  // only 1 is on
    EXPECT_TRUE(provider.IsCompassShown());

    // The provider answers for both its names.
    EXPECT_EQ(provider.qt_metacast("IMapExtraProvider"), static_cast<IMapExtraProvider*>(&provider));
    EXPECT_EQ(qobject_cast<IMapExtraProvider*>(&provider), static_cast<IMapExtraProvider*>(&provider));
    EXPECT_EQ(provider.qt_metacast("MapExtraProvider"), &provider);
}

TEST_F(MapExtra, ProfileKeysGoToTheActiveProfileAndTheCurrentSettings)
{
    StartStore({{CurrentSettingId(Key::ACTIVE_PROFILE), Int(3)}});
    MapExtraProvider provider;
    EXPECT_EQ(provider.GetNavFieldsCount(), 0);  // no value yet

    provider.SetNavFieldsCount(2);
    EXPECT_EQ(provider.GetNavFieldsCount(), 2);
    EXPECT_TRUE(Holds(0x1B000C0B, 2));
    EXPECT_TRUE(Holds(0x1B00110B, 2));
    // The same count again writes nothing.
    ASSERT_EQ(store->SetValue(0x1B000C0B, Int(5)), 0);
    provider.SetNavFieldsCount(2);
    EXPECT_TRUE(Holds(0x1B000C0B, 5));

    const uint32_t keys[] = {0x0C, 0x0D, 0x0E, 0x0F};
    for (int slot = 0; slot < 4; ++slot) {
        provider.SetNavFieldType(slot, 40 + slot);
        EXPECT_EQ(provider.GetNavFieldType(slot), 40 + slot);
        EXPECT_TRUE(Holds(0x1B000C00 | keys[slot], 40 + slot)) << slot;
        EXPECT_TRUE(Holds(0x1B001100 | keys[slot], 40 + slot)) << slot;
    }
    provider.SetNavFieldType(4, 1);  // no such slot: nothing
    EXPECT_TRUE(Empty(0x1B000C10));

    provider.ViewModeOn();
    EXPECT_TRUE(provider.IsViewModeOn());
    EXPECT_TRUE(Holds(0x1B000C07, 1));
    EXPECT_TRUE(Holds(0x1B001107, 1));
    provider.ViewModeOff();
    EXPECT_FALSE(provider.IsViewModeOn());
    EXPECT_TRUE(Holds(0x1B001107, 0));

    // The compass is device-wide: the current settings only, saved at once.
    provider.SetCompassShown(true);
    EXPECT_TRUE(provider.IsCompassShown());
    EXPECT_TRUE(Holds(0x1B001180, 1));
    EXPECT_EQ(provider.GetCompassMenuText(), QStringLiteral("Hide Compass"));
    ASSERT_TRUE(ProcessUntil([] {
        const auto stored = settingstest::ReadSetting(settingstest::kSettingsFile, 0x1B001180);
        return stored && stored->GetInt() == 1;
    }));
    provider.SetCompassShown(false);
    EXPECT_EQ(provider.GetCompassMenuText(), QStringLiteral("Show Compass"));
}

TEST_F(MapExtra, AStoredProfileOutsideTheProfilesWritesTheFirstProfile)
{
    for (int32_t stored : {9, -1}) {
        SCOPED_TRACE(stored);
        StartStore({{CurrentSettingId(Key::ACTIVE_PROFILE), Int(stored)}});
        {
            MapExtraProvider provider;
            provider.SetNavFieldsCount(4);
            provider.ViewModeOn();
            EXPECT_TRUE(Holds(0x1B00090B, 4));
            EXPECT_TRUE(Holds(0x1B000907, 1));
            // Not the route section (9) nor the store's own group (8).
            EXPECT_TRUE(Empty(0x1B00120B));
            EXPECT_TRUE(Empty(0x1B001207));
            EXPECT_TRUE(Empty(0x1B00080B));
        }
        settingstest::StoreManager manager;
        manager.Shutdown();
    }
}

TEST_F(MapExtra, AnnouncesCountsThatChangeOutsideIt)
{
    StartStore({{CurrentSettingId(Key::ACTIVE_PROFILE), Int(0)}, {CurrentSettingId(Key::MAP_FIELDS), Int(1)}});
    MapExtraProvider provider;
    QSignalSpy spy(&provider, &MapExtraProvider::NavFieldsCountChanged);

    // Another screen writes the count: announced once it arrives.
    SetAndWait(provider, 0x1B00110B, 3, [&] { return spy.count() == 1; });
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 3);

    // A profile switch announces the count cached before it.
    SetAndWait(provider, 0x1B00113C, 1, [&] { return spy.count() == 1; });
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 3);

    // The provider's own change comes back with the cached value: no signal.
    provider.SetNavFieldsCount(2);
    provider.SetCompassShown(true);  // a later arrival that tells the first one is through
    ASSERT_TRUE(ProcessUntil([&] { return Holds(0x1B001180, 1); }));
    SetAndWait(provider, 0x1B001180, 0, [&] { return !provider.IsCompassShown(); });
    EXPECT_EQ(spy.count(), 0);
}

// A receiver for the connector.
class Counter : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    int last = -1;
public slots:
    void OnCount(int count)
    {
        ++calls;
        last = count;
    }
};

TEST_F(MapExtra, ConnectingTwiceDeliversOnce)
{
    StartStore();
    MapExtraProvider provider;
    Counter counter;
    provider.ConnectNavFieldsCountChanged(&counter, SLOT(OnCount(int)));
    provider.ConnectNavFieldsCountChanged(&counter, SLOT(OnCount(int)));
    ASSERT_EQ(store->SetValue(0x1B00110B, Int(4)), 0);
    ASSERT_TRUE(ProcessUntil([&] { return counter.calls > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.last, 4);
}

}  // namespace

#include "MapExtraProviderTest.moc"
