// The user grid and user datum objects on the real store: choice lists, the section each
// object writes, the settings file written once per edit, the loaded flag and the caches.
#include "CUserDatumSettingsImp.h"
#include "CUserGridSettingsImp.h"
#include "SettingsAccessors.h"
#include "SettingsStoreFixture.h"

#include "cvnHostFileHook.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace SettingsSchema;
using settingstest::Int;
using settingstest::ProcessUntil;
using settingstest::Real;

// Counts the settings file's saves: each one flushes the new file, written beside the old one,
// once before it takes the old one's place.
class SaveCounter {
public:
    SaveCounter()
    {
        cvnHost::SetFileHook([this](const cvnHost::FileOperation& operation) -> std::optional<cvnHost::FileFault> {
            if (operation.kind == cvnHost::FileOperation::Kind::Sync && operation.hostPath.ends_with("settings.xml.tmp"))
                ++m_saves;
            return std::nullopt;
        });
    }
    ~SaveCounter() { cvnHost::SetFileHook({}); }
    int Saves() const { return m_saves.load(); }

private:
    std::atomic<int> m_saves{0};
};

class UserGridDatumSettings : public settingstest::SettingsStoreTest {
protected:
    double RealAt(uint32_t id) { return store->GetValue(id).GetDouble(); }
    int32_t IntAt(uint32_t id) { return store->GetValue(id).GetInt(); }
};

TEST(UserGridChoices, ProjectionsAndTheirVariantsByStoredValue)
{
    CUserGridSettingsImp grid(true);
    EXPECT_EQ(grid.GetUserGridValues(), (QList<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(grid.GetUserGridNames(), (QStringList{"Transverse Mercator", "Lambert Conical", "Stereographic",
                                                    "Oblique Mercator", "Polyconical"}));
    struct Case {
        int projection;
        QStringList names;
        QList<int> values;
    };
    const Case cases[] = {
        {0, {}, {}},
        {1, {"One Standard", "Two Standard"}, {1, 0}},
        {2, {"Point Azimuth", "Two Points"}, {0, 1}},
        {3, {}, {}},
        {4, {"Scale At North Pole", "Scale At South Pole", "Scale At Par", "Oblique", "Equatorial"}, {0, 1, 2, 3, 4}},
        {7, {}, {}},
    };
    // Without a store the cache still takes the value, and the variants follow it.
    for (const Case& c : cases) {
        grid.SetUserGrid(c.projection);
        EXPECT_EQ(grid.GetUserGrid(), c.projection);
        EXPECT_EQ(grid.GetUserGridSubNames(), c.names) << c.projection;
        EXPECT_EQ(grid.GetUserGridSubValues(), c.values) << c.projection;
    }
}

TEST_F(UserGridDatumSettings, EachObjectWritesItsOwnSectionAndSavesEveryEdit)
{
    StartStore();
    SaveCounter counter;
    CUserGridSettingsImp primary(true);
    CUserGridSettingsImp secondary(false);
    EXPECT_FALSE(primary.IsLoaded());
    EXPECT_EQ(primary.qt_metacast("IUserGridSettings"), static_cast<IUserGridSettings*>(&primary));
    for (int key = 0; key < CUserGridSettingsImp::kKeyCount; ++key)
        EXPECT_EQ(primary.FindData(SettingId(kPrimaryUserGrid, key), key) != nullptr, true) << key;

    int saves = 0;
    primary.SetFalseEast(500.0);
    EXPECT_EQ(primary.GetFalseEast(), 500.0);  // at once, before the store answers
    EXPECT_EQ(primary.GetScaleFactor(), 0.0);
    ASSERT_TRUE(ProcessUntil([&] { return counter.Saves() == saves + 1; }));
    ++saves;
    EXPECT_EQ(RealAt(0x1B00130A), 500.0);
    secondary.SetFalseEast(-250.5);
    ASSERT_TRUE(ProcessUntil([&] { return counter.Saves() == saves + 1; }));
    ++saves;
    EXPECT_EQ(RealAt(0x1B00150A), -250.5);
    EXPECT_EQ(RealAt(0x1B00130A), 500.0);

    // Choosing "Stereographic" (position 2) stores 4; Lambert's first variant stores 1.
    primary.SetUserGrid(primary.GetUserGridValues()[2]);
    ASSERT_TRUE(ProcessUntil([&] { return counter.Saves() == saves + 1; }));
    ++saves;
    EXPECT_EQ(IntAt(0x1B001300), 4);
    primary.SetUserGrid(1);
    primary.SetUserGridSub(primary.GetUserGridSubValues()[0]);
    ASSERT_TRUE(ProcessUntil([&] { return counter.Saves() == saves + 2; }));
    saves += 2;
    EXPECT_EQ(IntAt(0x1B001301), 1);

    // The published values come back into each object's own cache only.
    ASSERT_TRUE(ProcessUntil([&] { return primary.IsLoaded() && secondary.IsLoaded(); }));
    EXPECT_EQ(primary.GetFalseEast(), 500.0);
    EXPECT_EQ(secondary.GetFalseEast(), -250.5);
    EXPECT_EQ(secondary.GetUserGrid(), 0);

    CUserDatumSettingsImp datumPrimary(true);
    CUserDatumSettingsImp datumSecondary(false);
    EXPECT_FALSE(datumSecondary.IsLoaded());
    datumSecondary.SetDeltaX(12.5);
    EXPECT_EQ(datumSecondary.GetDeltaX(), 12.5);
    ASSERT_TRUE(ProcessUntil([&] { return counter.Saves() == saves + 1; }));
    EXPECT_EQ(RealAt(0x1B001602), 12.5);
    ASSERT_TRUE(ProcessUntil([&] { return datumSecondary.IsLoaded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(datumPrimary.GetDeltaX(), 0.0);
    EXPECT_FALSE(datumPrimary.IsLoaded());
    EXPECT_EQ(datumPrimary.qt_metacast("IUserDatumSettings"), static_cast<IUserDatumSettings*>(&datumPrimary));
}

TEST_F(UserGridDatumSettings, StoredValuesFillTheCachesAndAnIntegerArrivesAsItsDouble)
{
    StartStore({{SettingId(kSecondaryUserGrid, CUserGridSettingsImp::kPrimaryFunction), Int(2)},
                {SettingId(kSecondaryUserGrid, CUserGridSettingsImp::kSecondaryFunction), Int(1)},
                {SettingId(kSecondaryUserGrid, CUserGridSettingsImp::kScaleFactor), Real(0.9996)},
                {SettingId(kSecondaryUserGrid, CUserGridSettingsImp::kPointAzimuth), Int(45)},
                {SettingId(kPrimaryUserDatum, CUserDatumSettingsImp::kScale), Int(3)},
                {SettingId(kPrimaryUserDatum, CUserDatumSettingsImp::kFlat), Real(-0.25)}});
    CUserGridSettingsImp grid(false);
    EXPECT_TRUE(grid.IsLoaded());
    EXPECT_EQ(grid.GetUserGrid(), 2);
    EXPECT_EQ(grid.GetUserGridSub(), 1);
    EXPECT_EQ(grid.GetUserGridSubNames(), (QStringList{"Point Azimuth", "Two Points"}));
    EXPECT_EQ(grid.GetScaleFactor(), 0.9996);
    EXPECT_EQ(grid.GetPointAzimuth(), 45.0);
    EXPECT_EQ(grid.GetFalseNorth(), 0.0);
    CUserDatumSettingsImp datum(true);
    EXPECT_TRUE(datum.IsLoaded());
    EXPECT_EQ(datum.GetScale(), 3.0);
    EXPECT_EQ(datum.GetFlat(), -0.25);
    EXPECT_EQ(datum.GetSemiMajorAxis(), 0.0);
}

TEST(UserGridDatumAccessors, OneObjectEachUntilTheLastUserLeaves)
{
    GetSettingsRef();
    IUserGridSettings* primary = GetPrimaryUserGridSettings();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(GetPrimaryUserGridSettings(), primary);
    EXPECT_NE(GetSecondaryUserGridSettings(), primary);
    EXPECT_TRUE(dynamic_cast<CUserGridSettingsImp*>(primary)->IsPrimary());
    EXPECT_FALSE(dynamic_cast<CUserGridSettingsImp*>(GetSecondaryUserGridSettings())->IsPrimary());
    IUserDatumSettings* datum = GetSecondaryUserDatumSettings();
    EXPECT_FALSE(dynamic_cast<CUserDatumSettingsImp*>(datum)->IsPrimary());
    EXPECT_TRUE(dynamic_cast<CUserDatumSettingsImp*>(GetPrimaryUserDatumSettings())->IsPrimary());
    QPointer<QObject> kept = KeepSettingsObject(primary);
    ReleaseSettingsRef();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
}

}  // namespace
