// The satellite page: its field bar on the page's row, the keypad editing the flow starts, and
// the sky it draws from a recorded receiver log played on a pseudo-terminal through the real
// positioning component and the flow's satellite provider, against gpsd's reading of that log.
#include "DashboardBarometerPages.h"

#include "InstrumentPagesFixture.h"

#include "EventLoopWait.h"
#include "GpsdSkyReference.h"
#include "SatelliteDataProvider.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnFakeReceiver.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "cvnSatelliteView.h"


#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace instrumentpagetest;
using cvnLayoutHostTesting::Find;

// The record the view was last given.
struct ViewPeek : cvnSatelliteView {
    static const cvnSatellites& Shown(const cvnSatelliteView& view) { return view.*(&ViewPeek::m_data); }
};

using providertest::GpsdSky;
using providertest::ProcessUntil;
using providertest::ReadWholeFile;
using providertest::SkyOf;
using providertest::SkySatellite;

std::string LogPath(const std::string& name)
{
    return std::string(CVN_RECEIVER_LOGS) + "/" + name;
}

class SatellitePageTest : public InstrumentPageTest {
protected:
    void SetUp() override
    {
        InstrumentPageTest::SetUp();
        flow_->fieldSettings = &fields_;
    }

    TwoFieldSettings fields_;
};

TEST_F(SatellitePageTest, WithoutAProviderTheSkyStaysEmptyBelowItsRowOfFields)
{
    DashboardSatelliteScreen& page = ShowPage<DashboardSatelliteScreen>();
    auto* view = Find<cvnSatelliteView>(&page, "satelliteView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ViewPeek::Shown(*view).satCount, 0);

    // The bar over "dashboardBar" holds the fields of row 4; the spin box is the bar's.
    EXPECT_EQ(fields_.rowsAsked, std::vector<int>{DashboardSatelliteScreen::kFieldRow});
    EXPECT_NE(page.FieldsBar(), nullptr);
    EXPECT_EQ(page.FieldCount(), 2);
    auto* spinBox = Find<QWidget>(&page, "navFieldsSpinBox");
    ASSERT_NE(spinBox, nullptr);
    EXPECT_FALSE(spinBox->isVisible());

    // A layout built again listens to the flow's edit command once, and the command reaches it.
    page.hide();
    page.UnloadLayout();
    page.show();
    Settle();
    EXPECT_EQ(flow_->Receivers(SIGNAL(editNavFields())), 1);
    EXPECT_FALSE(page.IsEditingFields());
    emit flow_->editNavFields();
    EXPECT_TRUE(page.IsEditingFields());
    Screenshot(page, QStringLiteral("DashboardSatelliteScreen_empty"));
}

class SatellitesFromTheReceiver : public SatellitePageTest {
protected:
    void SetUp() override
    {
        SatellitePageTest::SetUp();
        ASSERT_TRUE(receiver_.Ready());
        cvnHost::SetSerialDevice(u"COM1:", receiver_.DevicePath());
    }
    void TearDown() override
    {
        SatellitePageTest::TearDown();
        cvnHost::SetSerialDevice(u"COM1:", "");
    }

    cvntest::FakeReceiver receiver_;
};

// Every epoch of the receiver log reaches the sky view as gpsd read its satellites from the
// same sentences.
TEST_F(SatellitesFromTheReceiver, TheViewIsGivenTheSkyGpsdReadsFromTheLog)
{
    const std::vector<std::vector<SkySatellite>> reference = GpsdSky(LogPath("receiver.ref"));
    ASSERT_GE(reference.size(), 20u);
    const std::string log = ReadWholeFile(LogPath("receiver.nmea"));

    WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
    cvnCLDP_COM positioning(u"\\App\\Tesca.ini", 2);
    ASSERT_EQ(cvnCManager::RegisterComponent(cvnCLDP_COM::kComponentId, &positioning, &providertest::KeepComponent),
              0);
    ASSERT_EQ(positioning.Init(), 0);
    {
        SatelliteDataProvider provider;
        flow_->satellites = &provider;
        DashboardSatelliteScreen& page = ShowPage<DashboardSatelliteScreen>();
        auto* view = Find<cvnSatelliteView>(&page, "satelliteView");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(provider.ReceiverCount(), 1);

        // Connected after the page: sees what the page has just handed to the view.
        std::vector<cvnSatellites> shown;
        QObject::connect(&provider, &SatelliteDataProvider::satelliteDataSig, &page,
                         [&](const cvnSatellites&) { shown.push_back(ViewPeek::Shown(*view)); });

        // One epoch at a time: each is shown before the next one replaces it.
        size_t missed = 0;
        ASSERT_TRUE(providertest::PlayByEpoch(
            receiver_, log, [&](size_t played) { return ProcessUntil([&] { return shown.size() >= played; }); },
            &missed))
            << missed;

        ASSERT_EQ(shown.size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(SkyOf(shown[i]), reference[i]);
        }
        Screenshot(page, QStringLiteral("DashboardSatelliteScreen_receiver"));
        delete &page;
    }
    positioning.Uninit();
}

}  // namespace
