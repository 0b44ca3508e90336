// A map view provider over the town map: its renderer is the drawing facade on the town set's
// session, as the program makes one over the open maps, and its other services are the test's:
// no resource manager, recorded zoom saves, a scripted dead-reckoned position and a stepped
// clock. Bus values reach it as the consumer base delivers them.
#pragma once

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownMapView.h"

#include "CvnMapViewProvider.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCDataItem.h"
#include "cvnHost.h"
#include "cvnPPData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mapviewtest {

// The town's centre.
constexpr double kLongitude = town::kWest + 120 * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kLatitude = town::kSouth + 160 * town::kUnitsPerPixel * town::kDegreesPerUnit;

inline std::atomic<uint32_t>& Now()
{
    static std::atomic<uint32_t> now{1000};
    return now;
}
inline uint32_t SteppedClock() { return Now().load(); }

class MapViewProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnMapViewProvider.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(::realpath(pattern.c_str(), real), nullptr);
        root_ = real;
        town_ = std::make_unique<town::TownMapView>(scene_, root_, false);
        ASSERT_TRUE(town_->IsOpen()) << town_->Failure();
        Now() = 1000;
        cvnHost::SetTickSource(&SteppedClock);
        savedLowest_ = MapDrawEngine::minZoomLevel;
    }
    void TearDown() override
    {
        provider_.reset();
        MapDrawEngine::minZoomLevel = savedLowest_;
        cvnHost::SetTickSource(nullptr);
        town_.reset();
        std::filesystem::remove_all(root_);
    }

    // The services the provider is made with; a test changes them before Make.
    MapViewProviderServices Services()
    {
        MapViewProviderServices s;
        s.resources = [] { return nullptr; };
        s.makeRenderer = [this](const MapViewRendererSetup& setup) -> std::unique_ptr<MapViewRenderer> {
            setups.push_back(setup);
            if (!mapsOpen)
                return nullptr;
            auto renderer = std::make_unique<SessionSetRenderer>(town_->SessionSet(), setup);
            if (!renderer->IsReady())
                return nullptr;
            return renderer;
        };
        s.mapDrawKey = [](const char*) { return 0; };
        s.saveZoomLevel = [this](int level) { savedZoomLevels.push_back(level); };
        s.readDeadReckoning = [this](PPData_t& record) {
            ++deadReckoningReads;
            if (!deadReckoningAvailable)
                return false;
            record = deadReckoning;
            return true;
        };
        s.hasActiveRoute = [this] { return activeRoute; };
        return s;
    }
    void Make(MapViewProviderServices services) { provider_ = std::make_unique<CvnMapViewProvider>(screen, services); }
    void Make() { Make(Services()); }

    CvnMapViewProvider& provider() { return *provider_; }
    MapDrawInterface& draw() { return *provider_->MapDraw(); }
    MapDrawEngine& engine() { return *provider_->MapDraw()->Engine(); }

    template <class TRecord>
    void Deliver(uint32_t id, const TRecord& record)
    {
        auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(provider_->FindData(id, 0));
        ASSERT_NE(item, nullptr) << std::hex << id;
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        provider_->OnDataArrived(static_cast<int>(id), 0);
    }
    void Setting(int key, int32_t value) { Deliver(SettingsSchema::CurrentSettingId(key), cvnCSettingValue(value)); }
    void SettingText(int key, const char16_t* text)
    {
        Deliver(SettingsSchema::CurrentSettingId(key), cvnCSettingValue(text));
    }
    void Fix(double longitude, double latitude, float course = 0.0f)
    {
        cvnPVTData_t pvt;
        pvt.position.longitude = longitude;
        pvt.position.latitude = latitude;
        pvt.course = course;
        pvt.fixType = 0;
        Deliver(0x02000003, pvt);
    }

    QRect screen{0, 0, 240, 320};
    bool mapsOpen = true;
    bool activeRoute = false;
    bool deadReckoningAvailable = true;
    PPData_t deadReckoning;
    int deadReckoningReads = 0;
    std::vector<MapViewRendererSetup> setups;
    std::vector<int> savedZoomLevels;

    std::string root_;
    town::Scene scene_ = town::MakeScene(35);
    std::unique_ptr<town::TownMapView> town_;
    std::unique_ptr<CvnMapViewProvider> provider_;
    int32_t savedLowest_ = 4;
};

}  // namespace mapviewtest
