// The title bar over a layout of its widgets, fed by provider doubles: GPS and battery
// statuses, the time without its leading zero, the compass calibration indicator under the
// setting, the memory display, and the providers' connections across a layout reload.
#include "CvnIcon.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "TescaMainFrame.h"
#include "TescaTitleBar.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"
#include "cvnHostMemory.h"
#include "cvnWidgetScreenFixture.h"
#include "cvnWidgetTesting.h"

#include <QAbstractEventDispatcher>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using cvnUICoreTesting::FakeNavFields;

// The title-bar provider: its three signals, the live instances counted.
class FakeTitleBarProvider : public QObject, public ITescaTitleBarProvider {
    Q_OBJECT
public:
    explicit FakeTitleBarProvider(QObject* parent) : QObject(parent) { ++live; }
    ~FakeTitleBarProvider() override { --live; }

    bool ConnectBrightness(QObject* r, const char* slot) override
    {
        return Add(connect(this, SIGNAL(brightness(bool)), r, slot));
    }
    bool DisconnectBrightness(QObject* r, const char* slot) override
    {
        return Drop(disconnect(this, SIGNAL(brightness(bool)), r, slot));
    }
    bool ConnectTripIconState(QObject* r, const char* slot) override
    {
        return Add(connect(this, SIGNAL(tripIconState(bool)), r, slot));
    }
    bool DisconnectTripIconState(QObject* r, const char* slot) override
    {
        return Drop(disconnect(this, SIGNAL(tripIconState(bool)), r, slot));
    }
    bool ConnectDOE(QObject* r, const char* slot) override { return Add(connect(this, SIGNAL(DOE(int)), r, slot)); }
    bool DisconnectDOE(QObject* r, const char* slot) override
    {
        return Drop(disconnect(this, SIGNAL(DOE(int)), r, slot));
    }

    // As the real provider: it deletes itself in the disconnect of its last connection.
    bool Add(bool connected)
    {
        connections += connected ? 1 : 0;
        return connected;
    }
    bool Drop(bool disconnected)
    {
        if (disconnected && --connections == 0)
            delete this;
        return disconnected;
    }
    int connections = 0;

    static inline int live = 0;
    static inline FakeTitleBarProvider* last = nullptr;

signals:
    void brightness(bool on);
    void tripIconState(bool on);
    void DOE(int state);
};

class TitleBarTest : public cvnUICoreTesting::WidgetScreenTest {
protected:
    void SetUp() override
    {
        WidgetScreenTest::SetUp();
        NavFieldsLinks::SetTitleBarProviderMaker([](QObject* parent) -> ITescaTitleBarProvider* {
            FakeTitleBarProvider::last = new FakeTitleBarProvider(parent);
            return FakeTitleBarProvider::last;
        });
        const QStringList gps = Pictures(QStringLiteral("gps"), 12);
        const QStringList battery = Pictures(QStringLiteral("battery"), 6);
        const QStringList compass = Pictures(QStringLiteral("compass"), 3);
        const QString light = Pictures(QStringLiteral("light"), 1).first();
        AddLayout("TescaTitleBar", QSize(240, 24), [=](QWidget* root) {
            root->setStyleSheet(QStringLiteral("background-color: #202830;"));
            root->setAutoFillBackground(true);
            auto indicator = [root](const char* name, const QStringList& images, int x) {
                auto* w = new CvnStatusIndicator(root);
                w->setObjectName(QString::fromLatin1(name));
                w->setImages(images);
                w->setGeometry(x, 2, 20, 20);
            };
            indicator("statusGPS", gps, 2);
            indicator("statusBattery", battery, 26);
            for (auto [name, x] : {std::pair{"iconBacklight", 50}, std::pair{"iconTracking", 74}}) {
                auto* icon = new CvnIcon(root);
                icon->setObjectName(QString::fromLatin1(name));
                icon->setImage(QPixmap(light));
                icon->setGeometry(x, 2, 20, 20);
                icon->hide();
            }
            indicator("statusCompassCalibration", compass, 98);
            auto* time = new CvnTextBox(root);
            time->setObjectName(QStringLiteral("txtTime"));
            time->setGeometry(150, 2, 88, 20);
            time->setStyleSheet(QStringLiteral("color: white;"));
            time->setFontPixelSize(14);
            time->setContent(QStringLiteral("HH:MM"));
        });
    }
    void TearDown() override
    {
        delete bar_;
        NavFieldsLinks::SetTitleBarProviderMaker(nullptr);
        WidgetScreenTest::TearDown();
    }

    TescaTitleBar& Bar()
    {
        if (bar_ == nullptr) {
            bar_ = new TescaTitleBar(host_);
            bar_->show();
        }
        return *bar_;
    }
    template <class W>
    W* Child(const char* name)
    {
        return Bar().findChild<W*>(QString::fromLatin1(name));
    }
    QString Time() { return Child<CvnTextBox>("txtTime")->content(); }

    void SetElectronicCompass(int value)
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(Bar().Notifier().FindData(TescaTitleBar::kElectronicCompass, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record() = cvnCSettingValue(static_cast<int32_t>(value));
        item->Unlock();
        Bar().OnConsumedData(static_cast<int>(TescaTitleBar::kElectronicCompass), 0);
    }

    FakeNavFields fields_;
    TescaTitleBar* bar_ = nullptr;
};

TEST_F(TitleBarTest, AnUnchangedSatelliteStatusIsNotSetAgain)
{
    Bar();
    fields_.SendValue(TescaTitleBar::kSatelliteStatusField, 5.0);
    auto* gps = Child<CvnStatusIndicator>("statusGPS");
    EXPECT_EQ(gps->status(), 5);
    // Something else moved the picture; the same status again must leave it alone.
    gps->setStatus(2);
    fields_.SendValue(TescaTitleBar::kSatelliteStatusField, 5.0);
    EXPECT_EQ(gps->status(), 2);
    fields_.SendValue(TescaTitleBar::kSatelliteStatusField, 11.7);
    EXPECT_EQ(gps->status(), 11);
}

TEST_F(TitleBarTest, BatteryStatusFollowsThePowerSource)
{
    struct Case {
        double level;
        int powerSource;
        int expected;
    };
    const Case cases[] = {
        {7.0, 1, 1},  // unknown charge on battery
        {4.0, 0, 1},  // external power
        {4.0, 1, 4}, {3.9, 1, 3}, {6.0, 1, 6},
    };
    Bar();
    for (const Case& c : cases) {
        fields_.powerSource = c.powerSource;
        Child<CvnStatusIndicator>("statusBattery")->setStatus(2);
        fields_.SendValue(TescaTitleBar::kBatteryField, c.level);
        EXPECT_EQ(Child<CvnStatusIndicator>("statusBattery")->status(), c.expected)
            << "level " << c.level << " power " << c.powerSource;
    }
}

TEST_F(TitleBarTest, TheTimeLosesItsLeadingZero)
{
    const std::pair<const char*, const char*> cases[] = {{"12:05", "12:05"}, {"07:30", "7:30"}, {"10:00", "10:00"}};
    Bar();
    for (auto [given, shown] : cases) {
        fields_.SendText(TescaTitleBar::kCurrentTimeField, QString::fromLatin1(given));
        EXPECT_EQ(Time(), QString::fromLatin1(shown));
    }
}

TEST_F(TitleBarTest, TheCalibrationIndicatorNeedsTheElectronicCompass)
{
    Bar();
    auto* compass = Child<CvnStatusIndicator>("statusCompassCalibration");
    SetElectronicCompass(0);
    FakeTitleBarProvider::last->DOE(2);
    EXPECT_FALSE(compass->isVisible());

    // The setting switched on shows the state that came before it.
    SetElectronicCompass(1);
    EXPECT_TRUE(compass->isVisible());
    EXPECT_EQ(compass->status(), 2);

    const std::pair<int, int> states[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {9, 3}, {-4, 3}};
    for (auto [state, shown] : states) {
        FakeTitleBarProvider::last->DOE(state);
        EXPECT_TRUE(compass->isVisible()) << state;
        EXPECT_EQ(compass->status(), shown) << state;
    }
    FakeTitleBarProvider::last->DOE(2);
    FakeTitleBarProvider::last->DOE(-1);
    EXPECT_FALSE(compass->isVisible());
    EXPECT_EQ(compass->status(), 2);
}

TEST_F(TitleBarTest, BacklightAndTrackingIconsFollowTheirSignals)
{
    Bar();
    FakeTitleBarProvider::last->brightness(true);
    FakeTitleBarProvider::last->tripIconState(true);
    EXPECT_TRUE(Child<CvnIcon>("iconBacklight")->isVisible());
    EXPECT_TRUE(Child<CvnIcon>("iconTracking")->isVisible());
    FakeTitleBarProvider::last->brightness(false);
    EXPECT_FALSE(Child<CvnIcon>("iconBacklight")->isVisible());
    EXPECT_TRUE(Child<CvnIcon>("iconTracking")->isVisible());
}

TEST_F(TitleBarTest, TheMemoryDisplayReplacesTheTimeUntilSwitchedOff)
{
    Bar();
    fields_.SendText(TescaTitleBar::kCurrentTimeField, QStringLiteral("09:41"));
    Bar().SetMemoryDisplay(true);
    const QRegularExpression memory(QStringLiteral("^p:\\d+\\.\\d v:\\d+\\.\\d$"));
    EXPECT_TRUE(memory.match(Time()).hasMatch()) << Time().toStdString();
    // Times that arrive meanwhile are not shown.
    fields_.SendText(TescaTitleBar::kCurrentTimeField, QStringLiteral("09:42"));
    EXPECT_TRUE(memory.match(Time()).hasMatch());

    // Switched on twice: still one timer, and none once off.
    Bar().SetMemoryDisplay(true);
    EXPECT_EQ(QAbstractEventDispatcher::instance()->registeredTimers(&Bar()).size(), 1);
    Bar().SetMemoryDisplay(false);
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&Bar()).isEmpty());
    EXPECT_EQ(Time(), QStringLiteral("--:--"));
    fields_.SendText(TescaTitleBar::kCurrentTimeField, QStringLiteral("09:43"));
    EXPECT_EQ(Time(), QStringLiteral("9:43"));
}

TEST_F(TitleBarTest, AReloadReleasesTheProvidersAndStartsTheStatusAfresh)
{
    Bar();
    fields_.SendValue(TescaTitleBar::kSatelliteStatusField, 5.0);
    EXPECT_EQ(fields_.references, 1);
    EXPECT_EQ(FakeTitleBarProvider::live, 1);
    FakeTitleBarProvider* first = FakeTitleBarProvider::last;

    EXPECT_EQ(fields_.Total(), 3);
    Bar().UnloadLayout();
    EXPECT_EQ(fields_.references, 0);
    EXPECT_EQ(fields_.Total(), 0);
    EXPECT_EQ(FakeTitleBarProvider::live, 0);
    RunEvents();
    Bar().LoadLayout();
    EXPECT_EQ(fields_.references, 1);
    EXPECT_EQ(fields_.Count("value", TescaTitleBar::kSatelliteStatusField), 1);
    EXPECT_EQ(fields_.Count("text", TescaTitleBar::kCurrentTimeField), 1);
    EXPECT_EQ(fields_.Count("value", TescaTitleBar::kBatteryField), 1);
    EXPECT_EQ(FakeTitleBarProvider::live, 1);
    EXPECT_NE(FakeTitleBarProvider::last, first);
    // The new indicator starts at its default: the same status must reach it.
    fields_.SendValue(TescaTitleBar::kSatelliteStatusField, 5.0);
    EXPECT_EQ(Child<CvnStatusIndicator>("statusGPS")->status(), 5);
}

TEST_F(TitleBarTest, TheMainFrameMakesTheTitleBarAndTogglesTheMemoryDisplay)
{
    TescaMainFrame* frame = Frame();
    frame->ShowTitleBar();
    TescaTitleBar* bar = frame->TitleBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), host_);
    EXPECT_TRUE(bar->isVisible());
    fields_.SendText(TescaTitleBar::kCurrentTimeField, QStringLiteral("09:41"));
    fields_.SendValue(TescaTitleBar::kSatelliteStatusField, 7.0);
    fields_.powerSource = 1;
    fields_.SendValue(TescaTitleBar::kBatteryField, 5.0);
    FakeTitleBarProvider::last->brightness(true);
    EXPECT_EQ(bar->findChild<CvnTextBox*>(QStringLiteral("txtTime"))->content(), QStringLiteral("9:41"));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*host_, QStringLiteral("TescaTitleBar240x320")).isEmpty());

    frame->ToggleTitleBarMemoryDisplay();
    EXPECT_TRUE(bar->IsMemoryDisplay());
    frame->ToggleTitleBarMemoryDisplay();
    EXPECT_EQ(bar->findChild<CvnTextBox*>(QStringLiteral("txtTime"))->content(), QStringLiteral("--:--"));
    delete frame;
}

TEST(MemoryStatusTest, MeminfoFiguresInBytes)
{
    struct Case {
        const char* text;
        uint64_t physical;
        uint64_t virtualMemory;
    };
    const Case cases[] = {
        {"MemTotal: 8000 kB\nMemFree:  100 kB\nMemAvailable:   2048 kB\nSwapFree: 1024 kB\n", 2048u * 1024, 3072u * 1024},
        // Older kernels have no MemAvailable.
        {"MemFree: 512 kB\nSwapFree: 0 kB", 512u * 1024, 512u * 1024},
        {"MemAvailable: x kB\nMemAvailableX: 9 kB\nMemFree:\n", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const cvnHost::MemoryStatus status = cvnHost::ParseMemoryInfo(c.text);
        EXPECT_EQ(status.availablePhysical, c.physical) << c.text;
        EXPECT_EQ(status.availableVirtual, c.virtualMemory) << c.text;
    }
    EXPECT_GT(cvnHost::GetMemoryStatus().availablePhysical, 0u);
}

}  // namespace

#include "TitleBarTest.moc"
