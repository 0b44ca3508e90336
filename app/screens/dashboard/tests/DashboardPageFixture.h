// The dashboard pages over the layouts library: the owner is a small flow double that answers
// the pages' QueryInterface calls and counts its slots; the field settings are the real
// provider over a settings node on the test bus; the navigation fields, the sun and moon and
// the route manager are doubles the test drives.
#pragma once

#include "ActiveRouteServices.h"
#include "CorvanaControls.h"
#include "DashboardHostFixture.h"
#include "DashboardNavFieldsSettingsProvider.h"
#include "FakeActiveRouteServices.h"
#include "ICompassDataProvider.h"
#include "IDashboardNavFieldsSettingsProvider.h"
#include "IDashboardRootScreenProvider.h"
#include "INavFieldsProvider.h"
#include "ISunMoonProvider.h"
#include "NavFieldsLinks.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"
#include "cvnCSettingValue.h"
#include "cvnFakeSunCompass.h"
#include "cvnLayoutHostTest.h"
#include "cvnOffRoadGuidanceData.h"
#include "cvnWidgetTesting.h"
#include "cvnPlainBackground.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dashboardtest {

// The field values the compass pages follow, delivered to the connected slots by their text.
class FakeNavFields final : public INavFieldsProvider {
public:
    FakeNavFields()
    {
        s_instance = this;
        NavFieldsLinks::SetProviderSource([]() -> INavFieldsProvider* {
            ++s_instance->references;
            return s_instance;
        });
    }
    ~FakeNavFields() override
    {
        NavFieldsLinks::SetProviderSource(nullptr);
        s_instance = nullptr;
    }
    FakeNavFields(const FakeNavFields&) = delete;
    FakeNavFields& operator=(const FakeNavFields&) = delete;

    void Release() override { --references; }
    void ConnectField(int, QObject*, const char*) override {}
    void DisconnectField(int, QObject*, const char*) override {}
    void ConnectFieldValue(int kind, QObject* receiver, const char* slot) override
    {
        values.push_back({kind, receiver, QMetaObject::normalizedSignature(slot + 1)});
    }
    void DisconnectFieldValue(int, QObject*, const char*) override {}
    int GetPowerSource() override { return 1; }
    double GetOdometer() override { return 0.0; }
    double GetTripTotalTime() override { return 0.0; }

    void SendValue(int kind, double value)
    {
        for (const Link& link : values) {
            if (link.kind != kind || link.receiver == nullptr)
                continue;
            const QMetaObject* meta = link.receiver->metaObject();
            const int index = meta->indexOfSlot(link.slot.constData());
            ASSERT_GE(index, 0) << link.slot.constData();
            meta->method(index).invoke(link.receiver, Qt::DirectConnection, Q_ARG(double, value));
        }
    }

    struct Link {
        int kind;
        QPointer<QObject> receiver;
        QByteArray slot;
    };
    int references = 0;
    std::vector<Link> values;

private:
    static inline FakeNavFields* s_instance = nullptr;
};

using cvnUICoreTesting::FakeCompassData;
using cvnUICoreTesting::FakeSunMoon;

class FakeGeocache final : public Geocaches::IGeocacheHeaderInfo {
public:
    QString GetName() override { return name; }
    QString GetOwner() override { return QString(); }
    Geocaches::GeocacheStatus GetStatus() override { return static_cast<Geocaches::GeocacheStatus>(status); }
    QPixmap GetIcon(int width, int height) override
    {
        iconSizes.push_back({width, height});
        QPixmap icon(width, height);
        icon.fill(Qt::green);
        return icon;
    }
    bool HasTrackables() override { return bug; }
    bool HasMedia() override { return pictures; }

    QString name;
    int status = 0;
    bool bug = false;
    bool pictures = false;
    mutable std::vector<std::pair<int, int>> iconSizes;
};

// The dashboard page's provider; its distance signal is sent by the test.
class FakeRootScreen final : public QObject, public IDashboardRootScreenProvider {
    Q_OBJECT
    Q_INTERFACES(IDashboardRootScreenProvider)
public:
    std::shared_ptr<Geocaches::IGeocacheHeaderInfo> GetDestinationGeocache() override { return geocache; }
    QString GetActiveRouteType() override { return foundCaches; }
    void ConnectDistance(const QObject* receiver, const char* member) override
    {
        connect(this, SIGNAL(distance(QString, QString)), receiver, member);
    }

    std::shared_ptr<Geocaches::IGeocacheHeaderInfo> geocache;
    QString foundCaches = QStringLiteral("0");

signals:
    void distance(QString value, QString unit);
};

// The owner of the pages: the dashboard flow's slots the pages reach, counted by name.
class TestDashboardFlow : public QWidget {
    Q_OBJECT
public:
    explicit TestDashboardFlow(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    IDashboardNavFieldsSettingsProvider* fieldSettings = nullptr;
    ISunMoonProvider* sunMoon = nullptr;
    ICompassDataProvider* compass = nullptr;
    IDashboardRootScreenProvider* root = nullptr;

    std::map<std::string, int> calls;
    int Calls(const std::string& slot) const
    {
        const auto found = calls.find(slot);
        return found != calls.end() ? found->second : 0;
    }

    Q_INVOKABLE void QueryInterface(IDashboardNavFieldsSettingsProvider** out) { *out = fieldSettings; }
    Q_INVOKABLE void QueryInterface(ISunMoonProvider** out) { *out = sunMoon; }
    Q_INVOKABLE void QueryInterface(ICompassDataProvider** out) { *out = compass; }
    Q_INVOKABLE void QueryInterface(IDashboardRootScreenProvider** out) { *out = root; }

    void EmitEditNavFields() { emit editNavFields(); }
    int Receivers(const char* signal) const { return receivers(signal); }

signals:
    void editNavFields();

public slots:
    void onBack() { ++calls["onBack"]; }
    void OnDashboardCtxMenu() { ++calls["OnDashboardCtxMenu"]; }
    void OnDashboardCompassMenu() { ++calls["OnDashboardCompassMenu"]; }
    void OnDashboardMenu() { ++calls["OnDashboardMenu"]; }
    void onChangeDataField() { ++calls["onChangeDataField"]; }
};

class DashboardPageTest : public DashboardHostTest {
protected:
    void SetUp() override
    {
        DashboardHostTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(keypad_);
        // The common background the resource manager gives every screen, plain.
        cvnUICoreTesting::InstallPlainBackground();
        settings_ = new providertest::RecordNode<cvnCSettingValue>;
        guidance_ = new providertest::RecordNode<cvnOffRoadGuidanceData_t>;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings_), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1C000000, guidance_), 0);
        SetActiveRouteServices(&routes_);
        fieldSettings_ = std::make_unique<DashboardNavFieldsSettingsProvider>();

        flow_ = new TestDashboardFlow(host_);
        flow_->fieldSettings = fieldSettings_.get();
        flow_->sunMoon = &sunMoon_;
        flow_->compass = &compass_;
        flow_->show();
    }

    void TearDown() override
    {
        // The pages go with the flow, before the providers they use.
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fieldSettings_.reset();
        SetActiveRouteServices(nullptr);
        manager_.Shutdown();
        cvnUICoreTesting::RemovePlainBackground();
        CorvanaControls::SetKeypadNavigation(false);
        DashboardHostTest::TearDown();
    }

    // A page of the flow, shown with its layout built.
    template <class Page>
    Page* Open()
    {
        auto* page = new Page(flow_, flow_);
        page->setGeometry(0, 0, 240, 320);
        page->show();
        Settle();
        return page;
    }

    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A key as the device sends it: to the focus widget, up its parents until taken.
    static void Key(QWidget* screen, QEvent::Type type, int key, bool autoRepeat = false)
    {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || (target != screen && !screen->isAncestorOf(target)))
            target = screen;
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
        Settle();
    }
    static void Tap(QWidget* screen, int key)
    {
        Key(screen, QEvent::KeyPress, key);
        Key(screen, QEvent::KeyRelease, key);
    }

    static void SaveScreen(QWidget& screen, const QString& name)
    {
        Settle();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        EXPECT_TRUE(cvnWidgetTesting::Render(screen).save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + name +
                                                          QStringLiteral(".png")));
    }

    // Set before SetUp by a fixture that runs under keypad navigation.
    bool keypad_ = false;
    providertest::BusManager manager_;
    providertest::RecordNode<cvnCSettingValue>* settings_ = nullptr;
    providertest::RecordNode<cvnOffRoadGuidanceData_t>* guidance_ = nullptr;
    FakeActiveRouteServices routes_;
    FakeNavFields navFields_;
    FakeSunMoon sunMoon_;
    FakeCompassData compass_;
    std::unique_ptr<DashboardNavFieldsSettingsProvider> fieldSettings_;
    TestDashboardFlow* flow_ = nullptr;
};

}  // namespace dashboardtest
