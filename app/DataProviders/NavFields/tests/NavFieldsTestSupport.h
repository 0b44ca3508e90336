// The navigation fields provider between doubles: bus nodes that count the subscriptions they
// are asked for, the route and the other later owners, a manual clock, the unit formatter
// double and receivers that record what each field sends.
#pragma once

#include "CNavFieldsProvider.h"
#include "FakeUnitFormatter.h"
#include "ManualUiClock.h"
#include "NavFieldsServices.h"
#include "ProviderTestBus.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"

#include <QObject>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace navfieldstest {

class FakeNavServices : public INavFieldsServices {
public:
    bool HasActiveRoute() override { return routeActive; }
    int ActiveRoutePointIndex(bool destination) override { return destination ? destinationIndex : nextIndex; }
    bool ActiveRoutePoint(int index, NavRoutePoint& point) override
    {
        const auto found = points.find(index);
        if (!routeActive || found == points.end())
            return false;
        point = found->second;
        return true;
    }
    void ConnectRouteStatus(QObject*, const char*, bool connect) override { routeSignals += connect ? 1 : -1; }
    QObject* RouteCalculationManager() override { return nullptr; }
    int ActiveTripStatus() override { return tripStatus; }
    double MapElevation(double, double) override
    {
        ++elevationSources;
        return mapElevation;
    }
    bool ActiveTrackProperty(int property, double, double, QString& text) override
    {
        ++trackReads;
        const auto found = track.find(property);
        if (found == track.end())
            return false;
        text = found->second;
        return true;
    }
    void SunTimes(QString& sunrise, QString& sunset) override
    {
        ++sunComputations;
        sunrise = QStringLiteral("06:12");
        sunset = QStringLiteral("19:48");
    }
    void ConnectMapEngineField(QObject*, const char*, bool, bool connect) override { mapEngineFields += connect ? 1 : -1; }
    float MagneticDeclination(float, float, float year) override
    {
        lastYear = year;
        return declination;
    }
    cvnHost::SystemTime CurrentUtcTime() override { return now; }

    bool routeActive = false;
    int destinationIndex = 1;
    int nextIndex = 0;
    std::map<int, NavRoutePoint> points;
    int routeSignals = 0;
    int tripStatus = 0;
    double mapElevation = -9999.0;
    int elevationSources = 0;
    std::map<int, QString> track;
    int trackReads = 0;
    int sunComputations = 0;
    int mapEngineFields = 0;
    float declination = 0.0f;
    float lastYear = 0.0f;
    cvnHost::SystemTime now;
};

// What one screen field received.
class FieldReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<std::pair<QString, bool>> texts;
    std::vector<double> numbers;

public slots:
    void onText(QString text, bool valid) { texts.emplace_back(text, valid); }
    void onNumber(double value) { numbers.push_back(value); }
};

constexpr const char* kTextSlot = "1onText(QString, bool)";
constexpr const char* kNumberSlot = "1onNumber(double)";

class NavFieldsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ShellManager::singleton_t::ResetForTest();
        fix = new providertest::CountingNode;
        guidance = new providertest::CountingNode;
        trips = new providertest::CountingNode;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, fix), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1C000000, guidance), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x04000000, trips), 0);
        // A table runs its cases through TearDown and SetUp: nothing stays from the last one.
        services = FakeNavServices();
        lastFix = cvnDetailedPVTData_t();
        formatter.primaryCoordinates = {};
        formatter.secondaryCoordinates = {};
        SetNavFieldsServices(&services);
        services.now.year = 2026;
        services.now.month = 6;
        services.now.day = 1;
        services.now.hour = 10;
        formatter.now = services.now;
        provider = CNavFieldsProvider::Instance();
    }
    void TearDown() override
    {
        while (CNavFieldsProvider::Exists())
            provider->Release();
        SetNavFieldsServices(nullptr);
        manager.Shutdown();
        ShellManager::singleton_t::ResetForTest();
    }

    // Puts the record into the provider's item, as a delivery does, and announces it.
    template <class TRecord>
    void Deliver(uint32_t id, const TRecord& record)
    {
        auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(provider->FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(id), 0);
    }
    void Setting(int key, int32_t value)
    {
        auto* item = dynamic_cast<SettingItem*>(provider->FindData(SettingsSchema::CurrentSettingId(key), 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().SetInt(value);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(SettingsSchema::CurrentSettingId(key)), 0);
    }
    // A fix with this position status (1 valid, 2 lost).
    void Fix(int status, float speed = 3.0f, float course = 0.0f)
    {
        lastFix.pvt.position.status = status;
        lastFix.pvt.position.latitude = 46.5;
        lastFix.pvt.position.longitude = 7.25;
        lastFix.pvt.position.altitude = 1200.0;
        lastFix.pvt.speed = speed;
        lastFix.pvt.course = course;
        Deliver(CNavFieldsProvider::kDetailedFixId, lastFix);
    }
    void GpsOn()
    {
        Setting(SettingsSchema::Key::GPS_ON_OFF, 1);
    }

    providertest::BusManager manager;
    cvnUICoreTesting::ManualUiClock clock;
    FakeUnitFormatter formatter;
    FakeNavServices services;
    providertest::CountingNode* fix = nullptr;
    providertest::CountingNode* guidance = nullptr;
    providertest::CountingNode* trips = nullptr;
    CNavFieldsProvider* provider = nullptr;
    cvnDetailedPVTData_t lastFix;
};

}  // namespace navfieldstest
