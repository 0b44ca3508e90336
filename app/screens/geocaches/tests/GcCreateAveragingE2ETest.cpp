// The creation screen's averaging end to end: a receiver on a pseudo-terminal sends stationary
// fixes, the real positioning component publishes them, the current-position provider averages
// them, and the screen's pop-up and new geocache receive the result.
#include "GeocacheCreateScreen.h"

#include "CCurrentPositionProvider.h"
#include "CalcPosScreen.h"
#include "FakeGeocaches.h"
#include "cvnActiveHostTest.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnFakeReceiver.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "cvnMainFrameRoot.h"
#include "cvnPlainBackground.h"
#include "cvnPositioningTestSupport.h"

#include <QDir>
#include <QPointer>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The data manager whose averaging is the real provider's, made once the positioning
// component answers so that it subscribes to the fixes.
class ProviderDataManager : public GeocacheTesting::FakeGeocachesDataManager {
public:
    ProviderDataManager(GeocacheTesting::FakePositionSource* source, CCurrentPositionProvider* provider)
        : FakeGeocachesDataManager(source), m_provider(provider)
    {
    }
    bool ConnectPositionAveraged(const QObject* receiver, const char* member) override
    {
        if (!connect(m_provider, SIGNAL(PositionAveraged(double, double, double, float, int)), receiver, member))
            return false;
        m_provider->StartAveraging();
        return true;
    }
    bool DisconnectPositionAveraged(const QObject* receiver, const char* member) override
    {
        return disconnect(m_provider, SIGNAL(PositionAveraged(double, double, double, float, int)), receiver,
                          member);
    }

private:
    CCurrentPositionProvider* m_provider;
};

// The geocache flow as the creation screen meets it: owner, parent and data manager.
class FlowDouble : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Geocaches::IGeocachesDataManagerPtr manager;

    Q_INVOKABLE void QueryInterface(Geocaches::IGeocachesDataManagerPtr* out) { *out = manager; }

public slots:
    void OnSaveCache(Geocaches::IGeocachePtr&) {}
    void OnAddWaypoint(Geocaches::IGeocachePtr&) {}
    void OnBackFromCreateScreen() {}
    void OnTakePicture(QWidget*) {}
};

struct Report {
    double latitude;
    double longitude;
    double elevation;
    int state;
};

class GcCreateAveragingE2E : public cvnUICoreTesting::ActiveHostTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(1);
        ProductConfig::GetModelKind();
        ActiveHostTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        // The pop-up's own countdown must not end the run before the fixes do.
        CalcPosScreen::SetAveragingSecondsForTest(120);
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        cvnUICoreTesting::InstallPlainBackground();

        ASSERT_TRUE(receiver_.Ready());
        cvnHost::SetSerialDevice(u"COM1:", receiver_.DevicePath());
        WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
        positioning_ = std::make_unique<cvnCLDP_COM>(u"\\App\\Tesca.ini", 2);
        ASSERT_EQ(cvnCManager::RegisterComponent(cvnCLDP_COM::kComponentId, positioning_.get(),
                                                 &cvntest::KeepComponent),
                  0);
        ASSERT_EQ(positioning_->Init(), 0);
        started_ = true;
        provider_ = std::make_unique<CCurrentPositionProvider>();
        QObject::connect(provider_.get(), &CCurrentPositionProvider::PositionAveraged,
                         [this](double lat, double lon, double elevation, float, int state) {
                             reports_.push_back({lat, lon, elevation, state});
                         });

        flow_ = new FlowDouble(frame_);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->manager = QSharedPointer<ProviderDataManager>::create(&position_, provider_.get());
        flow_->show();
    }
    void TearDown() override
    {
        delete flow_.data();
        RunEvents();
        // The provider's subscriptions end before the component does.
        provider_.reset();
        if (started_)
            positioning_->Uninit();
        manager_.Shutdown();
        positioning_.reset();
        cvnHost::SetSerialDevice(u"COM1:", "");
        SetRootFrame(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        ActiveHostTest::TearDown();
        ProductConfig::ResetForTest();
    }

    // One second of a receiver standing still with a fix.
    static std::string Epoch(int second)
    {
        char time[16];
        std::snprintf(time, sizeof time, "1300%02d.000", second);
        const std::string t = time;
        const auto line = [](const std::string& body) { return cvntest::Sentence(body) + "\r\n"; };
        return line("GPGGA," + t + ",4701.0320,N,00800.7860,E,1,07,1.0,430.0,M,47.0,M,,") +
               line("GPGSA,A,3,02,05,09,12,15,17,21,,,,,,1.7,1.0,1.3") +
               line("GPRMC," + t + ",A,4701.0320,N,00800.7860,E,0.00,90.00,291226,,") +
               line("GPVTG,90.00,T,,M,0.00,N,0.00,K");
    }

    CalcPosScreen* Popup() const { return flow_->findChild<CalcPosScreen*>(); }

    static constexpr double kLatitude = 47.0 + 1.032 / 60.0;
    static constexpr double kLongitude = 8.0 + 0.786 / 60.0;
    // The sentences' four minute decimals, and the component's micro-degrees.
    static constexpr double kPrecision = 0.0001 / 60.0 + 1e-6;

    TescaMainFrame* frame_ = nullptr;
    QPointer<FlowDouble> flow_;
    GeocacheTesting::FakePositionSource position_;
    cvntest::TestManager manager_;
    cvntest::FakeReceiver receiver_;
    std::unique_ptr<cvnCLDP_COM> positioning_;
    std::unique_ptr<CCurrentPositionProvider> provider_;
    std::vector<Report> reports_;
    bool started_ = false;
};

TEST_F(GcCreateAveragingE2E, SixteenStationaryFixesEndTheAveragingAndTheGeocacheHoldsTheFix)
{
    auto* screen = new GeocacheCreateScreen(flow_, flow_);
    screen->setGeometry(0, 0, 240, 320);
    screen->show();
    RunEvents();
    ASSERT_NE(Popup(), nullptr);
    const auto geocache = screen->Geocache().dynamicCast<GeocacheTesting::FakeGeocache>();
    ASSERT_NE(geocache, nullptr);
    // Opening the screen started the run: nothing reported yet.
    ASSERT_TRUE(reports_.empty());

    // One epoch at a time, as a receiver paces them; a component that publishes an epoch when
    // the next one begins needs one more than the sixteen.
    for (int second = 0; second < 24; ++second) {
        if (!reports_.empty() && reports_.back().state == CCurrentPositionProvider::kAveraged)
            break;
        receiver_.Play(Epoch(second), static_cast<uint32_t>(second + 1), 40);
        ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<int>(reports_.size()) >= second; }, 20000)) << second;
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !reports_.empty() && reports_.back().state == CCurrentPositionProvider::kAveraged; }, 20000));

    // Fifteen fixes collecting, the sixteenth ends the run; nothing follows it.
    std::vector<int> states;
    for (const Report& report : reports_)
        states.push_back(report.state);
    std::vector<int> expected(CCurrentPositionProvider::kStationaryFixesNeeded - 1,
                              CCurrentPositionProvider::kCollecting);
    expected.push_back(CCurrentPositionProvider::kAveraged);
    EXPECT_EQ(states, expected);
    EXPECT_FALSE(provider_->IsAveraging());

    const Report& last = reports_.back();
    EXPECT_NEAR(last.latitude, kLatitude, kPrecision);
    EXPECT_NEAR(last.longitude, kLongitude, kPrecision);
    EXPECT_DOUBLE_EQ(geocache->fields.latitude, last.latitude);
    EXPECT_DOUBLE_EQ(geocache->fields.longitude, last.longitude);
    EXPECT_DOUBLE_EQ(geocache->fields.altitude, last.elevation);
    EXPECT_GT(geocache->fields.altitude, -9999.0);

    // The pop-up shows the end: its Done button in place of the countdown.
    ASSERT_NE(Popup(), nullptr);
    auto* done = Popup()->findChild<QWidget*>(QStringLiteral("btnDone"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->isVisible());
    const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(flow_->grab().save(folder + QStringLiteral("/GeocacheCreateScreen_averaged.png"), "PNG"));
}

}  // namespace

#include "GcCreateAveragingE2ETest.moc"
