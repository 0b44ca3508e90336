// The main frame's title bar with the real title-bar provider, made through the maker the
// program installs, over a settings node on the bus: the backlight and trip icons follow
// their settings, the compass-calibration indicator stays hidden, and a layout reload lets
// the provider end inside its last disconnect and makes a new one. A picture of the bar with
// its backlight icon goes into the build tree's screenshots.
#include "TescaTitleBarProvider.h"

#include "CvnIcon.h"
#include "CvnStatusIndicator.h"
#include "FakeActiveRouteServices.h"
#include "FakeUnitFormatter.h"
#include "ManualUiClock.h"
#include "ProviderTestBus.h"
#include "RouteStatusServices.h"
#include "ShellManager.h"
#include "TescaMainFrame.h"
#include "TescaTitleBar.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnWidgetScreenFixture.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using SettingsNode = providertest::RecordNode<cvnCSettingValue>;

cvnCSettingValue IntSetting(int32_t value)
{
    cvnCSettingValue setting;
    setting.SetInt(value);
    return setting;
}

class TitleBarScreenTest : public cvnUICoreTesting::WidgetScreenTest {
protected:
    void SetUp() override
    {
        WidgetScreenTest::SetUp();
        ShellManager::singleton_t::ResetForTest();
        settings = new SettingsNode;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
        SetNavFieldsServices(&routeSignals);
        SetActiveRouteServices(&routes);
        NavFieldsLinks::SetTitleBarProviderMaker(&CreateTitleBarProvider);
        const QString light = Pictures(QStringLiteral("light"), 1).first();
        const QString trip = Pictures(QStringLiteral("trip"), 3).last();
        const QStringList compass = Pictures(QStringLiteral("compass"), 3);
        AddLayout("TescaTitleBar", QSize(240, 24), [=](QWidget* root) {
            root->setStyleSheet(QStringLiteral("background-color: #202830;"));
            root->setAutoFillBackground(true);
            const std::tuple<const char*, QString, int> icons[] = {{"iconBacklight", light, 50},
                                                                   {"iconTracking", trip, 74}};
            for (const auto& [name, picture, x] : icons) {
                auto* icon = new CvnIcon(root);
                icon->setObjectName(QString::fromLatin1(name));
                icon->setImage(QPixmap(picture));
                icon->setGeometry(x, 2, 20, 20);
                icon->hide();
            }
            auto* indicator = new CvnStatusIndicator(root);
            indicator->setObjectName(QStringLiteral("statusCompassCalibration"));
            indicator->setImages(compass);
            indicator->setGeometry(98, 2, 20, 20);
        });
    }
    void TearDown() override
    {
        delete frame;
        NavFieldsLinks::SetTitleBarProviderMaker(nullptr);
        SetActiveRouteServices(nullptr);
        SetNavFieldsServices(nullptr);
        manager.Shutdown();
        ShellManager::singleton_t::ResetForTest();
        WidgetScreenTest::TearDown();
    }

    void Send(uint32_t id, int32_t value)
    {
        settings->Send(id, IntSetting(value));
        QCoreApplication::processEvents();
    }
    CvnIcon* Icon(const char* name) { return frame->TitleBar()->findChild<CvnIcon*>(QString::fromLatin1(name)); }

    providertest::BusManager manager;
    cvnUICoreTesting::ManualUiClock clock;
    FakeUnitFormatter formatter;
    cvnUICoreTesting::FakeNavFields fields;
    RouteStatusServices routeSignals;
    FakeActiveRouteServices routes;
    SettingsNode* settings = nullptr;
    TescaMainFrame* frame = nullptr;
};

TEST_F(TitleBarScreenTest, TheMainFramesTitleBarShowsTheBacklightAfterABrightnessChange)
{
    frame = Frame();
    frame->ShowTitleBar();
    ASSERT_NE(frame->TitleBar(), nullptr);
    ASSERT_NE(Icon("iconBacklight"), nullptr);
    EXPECT_FALSE(Icon("iconBacklight")->isVisible());
    auto* compass = frame->TitleBar()->findChild<CvnStatusIndicator*>(QStringLiteral("statusCompassCalibration"));
    ASSERT_NE(compass, nullptr);
    EXPECT_FALSE(compass->isVisible());

    Send(TescaTitleBarProvider::kBrightnessId, 60);
    EXPECT_TRUE(Icon("iconBacklight")->isVisible());
    EXPECT_FALSE(Icon("iconTracking")->isVisible());
    routes.active = true;
    routeSignals.Send(true);
    EXPECT_TRUE(Icon("iconTracking")->isVisible());
    clock.Advance(4000);
    EXPECT_FALSE(compass->isVisible());
    const QString picture = cvnWidgetTesting::SaveScreenshot(*host_, QStringLiteral("TitleBarProviderBacklight240x320"));
    EXPECT_FALSE(picture.isEmpty());

    Send(TescaTitleBarProvider::kBrightnessId, 5);
    EXPECT_FALSE(Icon("iconBacklight")->isVisible());

    // The reload's disconnects end the provider (its timer and route signals go with it); the
    // new layout's provider takes the held values.
    frame->TitleBar()->UnloadLayout();
    EXPECT_EQ(clock.ActiveTimers(), 0);
    EXPECT_EQ(routeSignals.connections, 0);
    RunEvents();
    frame->TitleBar()->LoadLayout();
    EXPECT_EQ(routeSignals.connections, 1);
    EXPECT_EQ(clock.ActiveTimers(), 1);
    Send(TescaTitleBarProvider::kBrightnessId, 20);
    EXPECT_TRUE(Icon("iconBacklight")->isVisible());
}

}  // namespace
