// The map screens over the layouts library and a real map view: the map view provider renders
// the town map set (in plain colours, so that a test can tell sea from land), a settings
// producer on the bus delivers the values a screen follows, the interface's timers run on a
// stepped clock, and the owner flow is the test's.
#pragma once

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownMapView.h"

#include "CvnMapViewProvider.h"
#include "MapDrawInterface.h"
#include "PlainTown.h"

#include "CorvanaControls.h"
#include "ManualUiClock.h"
#include "MapScreenTestFlow.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "SettingsItems.h"
#include "UiHelpers.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"
#include "cvnHost.h"
#include "cvnLayoutHostTest.h"
#include "cvnPVTData.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace mapscreentest {

// The town's centre, and a place in it the coordinate tests name.
constexpr double kTownLongitude = town::kWest + 120 * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kTownLatitude = town::kSouth + 160 * town::kUnitsPerPixel * town::kDegreesPerUnit;

inline std::atomic<uint32_t>& HostTicks()
{
    static std::atomic<uint32_t> ticks{1000};
    return ticks;
}
inline uint32_t SteppedHostTicks() { return HostTicks().load(); }

class MapScreenTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        // Its first build switches keypad navigation on for model kind 1: before the fixture
        // decides.
        ProductConfig::GetModelKind();
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_));
        RegisterSignatureArgumentTypes();
        CorvanaControls::SetKeypadNavigation(keypad_);
        settings_ = new providertest::RecordNode<cvnCSettingValue>;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings_), 0);

        HostTicks() = 1000;
        cvnHost::SetTickSource(&SteppedHostTicks);
        town_ = std::make_unique<town::TownMapView>(scene_, root_, false);
        ASSERT_TRUE(town_->IsOpen()) << town_->Failure();
        provider_ = std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), Services());
        ASSERT_NE(provider_->MapDraw(), nullptr);
        plain_.Dress(*provider_->MapDraw(), scene_);

        flow_ = new TestMapFlow(host_);
        flow_->view = provider_.get();
        flow_->extras = &extras_;
        flow_->sunMoon = &sunMoon_;
        flow_->compass = &compass_;
        flow_->show();
    }

    void TearDown() override
    {
        // The screens go with the flow, before the provider and the bus they use.
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        provider_.reset();
        town_.reset();
        cvnHost::SetTickSource(nullptr);
        manager_.Shutdown();
        CorvanaControls::SetKeypadNavigation(false);
        LayoutHostTest::TearDown();
    }

    MapViewProviderServices Services()
    {
        MapViewProviderServices s;
        s.resources = [] { return nullptr; };
        s.makeRenderer = [this](const MapViewRendererSetup& setup) -> std::unique_ptr<MapViewRenderer> {
            auto renderer = std::make_unique<SessionSetRenderer>(town_->SessionSet(), setup);
            if (!renderer->IsReady())
                return nullptr;
            return renderer;
        };
        s.mapDrawKey = [](const char*) { return 0; };
        s.saveZoomLevel = [](int) {};
        s.readDeadReckoning = [](PPData_t&) { return false; };
        s.hasActiveRoute = [] { return false; };
        return s;
    }

    CvnMapViewProvider& provider() { return *provider_; }
    MapDrawInterface& draw() { return *provider_->MapDraw(); }

    // A position fix as the positioning component delivers it to the view.
    void Fix(double longitude, double latitude, float course = 0.0f)
    {
        cvnPVTData_t pvt;
        pvt.position.longitude = longitude;
        pvt.position.latitude = latitude;
        pvt.course = course;
        pvt.fixType = 0;
        auto* item = dynamic_cast<cvnCDataItem<cvnPVTData_t>*>(provider_->FindData(0x02000003, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(pvt);
        item->Unlock();
        provider_->OnDataArrived(0x02000003, 0);
    }

    // Lets the pending paints, layouts and queued deliveries run.
    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // What the screen shows now, in the device's colours.
    static QImage Shown(QWidget& screen)
    {
        Settle();
        return cvnWidgetTesting::Render(screen).convertToFormat(QImage::Format_RGB16);
    }
    static uint16_t PixelOf(const QImage& image, QPoint p)
    {
        return reinterpret_cast<const uint16_t*>(image.constScanLine(p.y()))[p.x()];
    }
    static void SaveScreen(QWidget& screen, const QString& name)
    {
        Settle();
        cvnWidgetTesting::Render(screen).save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    // Set before SetUp by a fixture that runs under keypad navigation.
    bool keypad_ = false;
    cvnUICoreTesting::ManualUiClock clock_;
    providertest::BusManager manager_;
    providertest::RecordNode<cvnCSettingValue>* settings_ = nullptr;
    town::Scene scene_ = town::MakeScene(35);
    std::unique_ptr<town::TownMapView> town_;
    std::unique_ptr<CvnMapViewProvider> provider_;
    PlainTown plain_;
    FakeMapExtras extras_;
    FakeSunMoon sunMoon_;
    FakeCompassData compass_;
    TestMapFlow* flow_ = nullptr;
};

}  // namespace mapscreentest
