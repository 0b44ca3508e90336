// The dashboard flow as the program runs it: made by its factory through the flow registry
// under the main frame, over the layouts library, the real settings store (so that the
// remembered page and the field rows are the stored settings), and the real navigation-
// information component with a trip computer double that records the resets it is told.
// The flows of other areas are small recording flows registered under their type names; the
// message boxes go through the fake message-box flow. Timers run on a stepped clock.
#pragma once

#include "CorvanaControls.h"
#include "CvnDataFieldUtility.h"
#include "DashboardFlowMngr.h"
#include "DashboardHostFixture.h"
#include "DashboardLinks.h"
#include "EventLoopWait.h"
#include "ManualUiClock.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "SettingsSchema.h"
#include "TescaMainFrame.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnDataIDs.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnLayoutHostTest.h"
#include "cvnMainFrameRoot.h"
#include "cvnNavInfoComponent.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnTripComputer.h"
#include "cvnWidgetTesting.h"
#include "cvnSettingsStoreStart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace dashboardflowtest {

// What the trip computer was told, one line per reset, from the component's worker thread.
struct TripJournal {
    std::mutex lock;
    std::vector<std::string> lines;

    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(lock);
        lines.push_back(line);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> hold(lock);
        return lines;
    }
};
inline TripJournal* g_trip = nullptr;

class RecordingTripComputer final : public cvnTripComputer {
public:
    int Load() override { return 0; }
    void Destroy() override {}
    int UpdateFromPvt(const cvnDetailedPVTData_t&) override { return 0; }
    int SetFineAltitude(uint8_t) override { return 0; }
    int ResetCurrentFields(const NavInfoTripReset& groups) override
    {
        Record("current", groups.mask);
        return 0;
    }
    int ResetCumulativeFields(const NavInfoTripReset& groups) override
    {
        Record("cumulative", groups.mask);
        return 0;
    }
    int SetPaused(int) override { return 0; }
    void GetCurrent(cvnTripRecord&) const override {}
    void GetCumulative(cvnTripRecord&) const override {}

private:
    static void Record(const char* record, uint32_t mask)
    {
        char line[48];
        std::snprintf(line, sizeof line, "%s 0x%02X", record, mask);
        if (g_trip != nullptr)
            g_trip->Add(line);
    }
};

// A flow of another area: it records the calls it gets and has the signals the dashboard
// connects to.
class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RecordingFlow(std::vector<std::string>* log) : m_log(log) {}
    void Start() override { Log("Start"); }

    QPointer<QWidget> profiles;

signals:
    void BackClicked();
    void DashboardMenu();
    void CtxMenuClicked();

public slots:
    void ShowCompassCalibrationScreen() { Log("ShowCompassCalibrationScreen"); }
    void ShowBarometerAltimeterCalibrationScreen() { Log("ShowBarometerAltimeterCalibrationScreen"); }
    void ShowCompassBackgroundScreen() { Log("ShowCompassBackgroundScreen"); }
    void showSettingsNavigationScreen() { Log("showSettingsNavigationScreen"); }
    void ShowSelectProfileScreen() { Log("ShowSelectProfileScreen"); }

private:
    void Log(const char* call) { m_log->push_back(objectName().toStdString() + " " + call); }

    std::vector<std::string>* m_log;
};

// The tools area's profile list in its dashboard mode: its two signals lead back.
class ProfilesScreen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void back();
    void dashboardMenu();
};

// The links of the areas that come later: a scripted active track, the profiles it was asked
// to hand over, and the profile list it switches into dashboard mode.
class FakeLinks final : public IDashboardLinks {
public:
    FakeLinks() { DashboardLinks::Set(this); }
    ~FakeLinks() override { DashboardLinks::Set(nullptr); }

    int GetTrackPointCount(uint32_t trackId) override
    {
        asked.push_back(trackId);
        return points;
    }
    void SetTrackProfile(UIFlowMngr* flow, uint32_t trackId) override
    {
        profiles.push_back(flow->objectName().toStdString() + " " + std::to_string(trackId));
    }
    QWidget* EnableProfilesDashboardMode(UIFlowMngr* toolsFlow) override
    {
        auto* screen = new ProfilesScreen(toolsFlow);
        modes.push_back(screen);
        return screen;
    }

    int points = 0;
    std::vector<uint32_t> asked;
    std::vector<std::string> profiles;
    std::vector<QPointer<ProfilesScreen>> modes;
};

// The flow that opened the dashboard, as the map does: it closes it on its back event.
class Opener : public QObject {
    Q_OBJECT
public:
    bool deleteAtOnce = false;
    int backEvents = 0;
public slots:
    void OnBackEvent(UIFlowMngr* flow)
    {
        ++backEvents;
        if (deleteAtOnce)
            delete flow;
        else
            flow->close();
    }
};

class DashboardFlowTest : public dashboardtest::DashboardHostTest {
protected:
    static constexpr uint32_t kDashIconPos = SettingsSchema::CurrentSettingId(SettingsSchema::Key::DASH_ICON_POS);

    void SetUp() override
    {
        DashboardHostTest::SetUp();
        if (HasFatalFailure())
            return;
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
        CvnDataFieldUtility::RegisterMetaType();

        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));

        g_trip = &trip_;
        cvnTrip_SetFactory([]() -> cvnTripComputer* { return new RecordingTripComputer; });
        navInfo_ = new cvnNavInfoComponent;
        ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_NAVINFO, navInfo_), 0);
        ASSERT_EQ(navInfo_->Init(), 0);

        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterFlowFactory(QStringLiteral("DashboardFlow"), &CreateDashboardFlow);
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            boxes_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return boxes_.data();
        });
        for (const char* type : {"SettingsFlow", "CoordSettingsFlow", "ToolsFlow", "VerticalProfileFlow"})
            RegisterFlowFactory(QString::fromLatin1(type), [this] { return new RecordingFlow(&calls_); });
    }

    void TearDown() override
    {
        // The flows go before the bus their providers use.
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        SetRootFrame(nullptr);
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        cvnTrip_SetFactory(nullptr);
        g_trip = nullptr;
        if (modelKindChanged_) {
            ProductConfig::ResetForTest();
            ProductConfig::SetAddHeapCallForTest(nullptr);
            ProductConfig::GetModelKind();
        }
        CorvanaControls::SetKeypadNavigation(false);
        DashboardHostTest::TearDown();
    }

    // The configuration of another model kind (keypad navigation as that kind sets it).
    void UseModelKind(int kind)
    {
        modelKindChanged_ = true;
        ProductConfig::ResetForTest(kind);
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::GetModelKind();
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
    }

    void StoreDashIconPos(int value) { ASSERT_EQ(store_->SetValue(kDashIconPos, cvnCSettingValue(value)), 0); }
    int StoredDashIconPos() { return store_->GetValue(kDashIconPos).GetInt(); }

    // Opened from the map: made by the registry and started.
    DashboardFlowMngr* Open()
    {
        auto* flow = qobject_cast<DashboardFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("DashboardFlow"), QStringLiteral("MainDashboardFlow"), true));
        RunEvents();
        return flow;
    }

    // Until the condition holds; false after 30 s (a hang, not a measure).
    static bool Eventually(const std::function<bool()>& done) { return providertest::ProcessUntil(done); }

    // A finger on the middle of the widget, delivered to the child that lies there.
    static void TapMiddle(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const QPoint middle = widget->rect().center();
        QWidget* target = widget->childAt(middle);
        if (target == nullptr)
            target = widget;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(widget, middle));
    }
    static void Click(QWidget* root, const char* name)
    {
        auto* widget = root != nullptr ? root->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(widget->isVisible()) << name;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    // What the device shows now, into <name>.png of the screens' screenshot folder.
    void SaveScreen(const QString& name)
    {
        RunEvents();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        EXPECT_TRUE(host_->grab().save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"),
                                       "PNG"))
            << name.toStdString();
    }

    static std::string ClassOf(const QObject* object)
    {
        return object != nullptr ? object->metaObject()->className() : "none";
    }

    cvnUICoreTesting::ManualUiClock clock_;
    cvnSavedSettingsComponent* store_ = nullptr;
    cvnNavInfoComponent* navInfo_ = nullptr;
    TripJournal trip_;
    TescaMainFrame* frame_ = nullptr;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> boxes_;
    std::vector<std::string> calls_;
    bool modelKindChanged_ = false;
};

}  // namespace dashboardflowtest
