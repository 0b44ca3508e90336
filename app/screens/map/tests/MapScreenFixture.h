// The map screens over the layouts library and a real map view: the map view provider renders
// the town map set (in plain colours, so that a test can tell sea from land), a settings
// producer on the bus delivers the values a screen follows, the interface's timers run on a
// stepped clock, and the owner flow is the test's.
#pragma once

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownViewSupport.h"

#include "PlainTown.h"

#include "CorvanaControls.h"
#include "ManualUiClock.h"
#include "MapScreenTestFlow.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "SettingsItems.h"
#include "UiHelpers.h"
#include "cvnCSettingValue.h"
#include "cvnHost.h"
#include "cvnActiveHostTest.h"
#include "cvnLayoutHostTest.h"
#include "cvnWidgetTesting.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace mapscreentest {

using townviewtest::kTownLatitude;
using townviewtest::kTownLongitude;
using townviewtest::Ticks;

class MapScreenTest : public cvnUICoreTesting::ActiveHostTest {
protected:
    void SetUp() override
    {
        ActiveHostTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(keypad_);
        settings_ = new providertest::RecordNode<cvnCSettingValue>;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings_), 0);

        Ticks() = 1000;
        cvnHost::SetTickSource(&townviewtest::SteppedTicks);
        town_ = std::make_unique<town::TownMapView>(scene_, root_, false);
        ASSERT_TRUE(town_->IsOpen()) << town_->Failure();
        provider_ =
            std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), townviewtest::QuietTownServices(*town_));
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

    CvnMapViewProvider& provider() { return *provider_; }
    MapDrawInterface& draw() { return *provider_->MapDraw(); }

    // A position fix as the positioning component delivers it to the view.
    void Fix(double longitude, double latitude, float course = 0.0f)
    {
        using namespace townviewtest;
        ASSERT_TRUE(Deliver(*provider_, kFixId, townviewtest::Fix(longitude, latitude, course)));
    }

    // The centre and zoom level of the view.
    struct View {
        double longitude = 0.0;
        double latitude = 0.0;
        double zoom = 0.0;
    };
    // As drawn: the renderer takes a new centre at its next frame.
    View ViewNow()
    {
        provider().Render(QRect(0, 0, 240, 320));
        View view;
        provider().GetViewCenter(view.longitude, view.latitude, view.zoom);
        return view;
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

    // The modal box's text when it opens, then a tap on its button.
    static void AnswerNextBox(const char* button, QString* text)
    {
        QTimer::singleShot(0, [button, text] {
            QWidget* box = OpenMessageBox();
            ASSERT_NE(box, nullptr);
            if (const auto* message = box->findChild<QTextEdit*>(QStringLiteral("txtMessage")))
                *text = message->toPlainText();
            auto* widget = box->findChild<QAbstractButton*>(QLatin1String(button));
            ASSERT_NE(widget, nullptr) << button;
            QTest::mouseClick(widget, Qt::LeftButton);
        });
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
