// A map view provider over the town map: its renderer is the drawing facade on the town set's
// session, as the program makes one over the open maps, and its other services are the test's:
// no resource manager, recorded zoom saves, a scripted dead-reckoned position and a stepped
// clock. Bus values reach it as the consumer base delivers them.
#pragma once

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownViewSupport.h"

#include "SettingsItems.h"
#include "SettingsSchema.h"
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
constexpr double kLongitude = townviewtest::kTownLongitude;
constexpr double kLatitude = townviewtest::kTownLatitude;

inline std::atomic<uint32_t>& Now() { return townviewtest::Ticks(); }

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
        cvnHost::SetTickSource(&townviewtest::SteppedTicks);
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
            return townviewtest::TownRenderer(*town_, setup);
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
        ASSERT_TRUE(townviewtest::Deliver(*provider_, id, record)) << std::hex << id;
    }
    void Setting(int key, int32_t value) { Deliver(SettingsSchema::CurrentSettingId(key), cvnCSettingValue(value)); }
    void SettingText(int key, const char16_t* text)
    {
        Deliver(SettingsSchema::CurrentSettingId(key), cvnCSettingValue(text));
    }
    void Fix(double longitude, double latitude, float course = 0.0f)
    {
        Deliver(townviewtest::kFixId, townviewtest::Fix(longitude, latitude, course));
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
