// The settings flow over the main frame, the layouts library, the real settings store (its
// file writes counted through the host file hook) and the real pages, with recording doubles
// for what lies outside the flow: the system settings the actions change, the receiver's start
// position, the shell's brightness cap, the resources' busy state, the awards file, the boxes,
// the map flow's point pick and the flows it opens by type.
#pragma once

#include "GpsMemoryScreensFixture.h"

#include "IAwardsProvider.h"
#include "IMapQuickInfo.h"
#include "ScreenLinks.h"
#include "SettingsFlowMngr.h"
#include "UIFlowMngr.h"
#include "cvnHostFileHook.h"
#include "cvnMainFrameRoot.h"

#include <QPointer>

#include <atomic>
#include <string>
#include <vector>

namespace cvnSettingsFlowTesting {

using Log = std::vector<std::string>;

// System settings as the actions use them: brightness, SBAS, pictures, the last set position.
class RecordingSystem : public cvnSettingsTesting::EmptySystemSettings {
public:
    int brightness = 0;
    bool sbas = false;
    double lastLatitude = 46.5;
    double lastLongitude = 7.25;
    int latitudeWrites = 0;
    QStringList backgrounds;
    QString background;
    QStringList compassDials;
    QString compassDial;

    // The receiver off: the position entries show.
    int GetGpsOnOff() override { return 1; }
    int GetBrightness() override { return brightness; }
    void SetBrightness(int value) override { brightness = value; }
    bool GetSbasOnOff() override { return sbas; }
    void SetSbasOnOff(bool on) override { sbas = on; }
    double GetLastSetLatitude() override { return lastLatitude; }
    double GetLastSetLongitude() override { return lastLongitude; }
    void SetLastSetLatitude(double value) override
    {
        lastLatitude = value;
        ++latitudeWrites;
    }
    void SetLastSetLongitude(double value) override { lastLongitude = value; }
    int GetBaseScreenList(QStringList& list) override
    {
        list = backgrounds;
        return backgrounds.isEmpty() ? -1 : static_cast<int>(backgrounds.size());
    }
    QString GetBaseScreenPath() override { return background; }
    void SetBaseScreenPath(const QString& path) override { background = path; }
    int GetCompassBkgndList(QStringList& list) override
    {
        list = compassDials;
        return compassDials.isEmpty() ? -1 : static_cast<int>(compassDials.size());
    }
    QString GetCompassBkgndPath() override { return compassDial; }
    void SetCompassBkgndPath(const QString& path) override { compassDial = path; }
};

// The awards file as the rewards reach it: each write noted.
class RecordingAwards : public IAwardsProvider {
public:
    Log* log = nullptr;
    void SetAwardsEnabled(int) override {}
    bool IsAwardsEnabled() override { return true; }
    CAwardsUpdater* GetAwardsUpdater() override { return nullptr; }
    bool IsAwardCompassSelected() override { return false; }
    QString GetAwardsFilePath() override { return {}; }
    void SetFoundCount(int, int) override {}
    int GetFoundCount(int) override { return 0; }
    int GetFoundTotals(int&, int&) override { return 0; }
    int CountNonZeroTotals() override { return 0; }
    const GeocacheTypeInfo* GetGeocacheTypes() override { return nullptr; }
    int GetGeocacheTypeCount() override { return 0; }
    bool SetValueAndSave(const QByteArray& key, int value) override
    {
        log->push_back("award " + key.toStdString() + ": " + std::to_string(value));
        return true;
    }
    void SetValue(const QByteArray&, int) override {}
    int GetValue(const QByteArray&, int defaultValue) override { return defaultValue; }
};

// A flow of another area, asked for by type.
class OtherFlow : public UIFlowMngr {
    Q_OBJECT
public:
    OtherFlow(Log* log, std::string type) : m_log(log), m_type(std::move(type)) {}
    void Start() override { m_log->push_back(m_type + " started as " + objectName().toStdString()); }

signals:
    void backFromNavSettings();

private:
    Log* m_log;
    std::string m_type;
};

// The dashboard flow as a server: what it is asked, in order.
class DashboardServer : public OtherFlow {
    Q_OBJECT
public:
    DashboardServer(Log* log) : OtherFlow(log, "DashboardFlow"), m_log(log) {}

public slots:
    void initDashboardServer() { m_log->push_back("init"); }
    void OnCtxMenuSatelliteInfo() { m_log->push_back("satellite page"); }
    void setClient(const UIFlowMngr* client) { m_log->push_back("client " + client->objectName().toStdString()); }

private:
    Log* m_log;
};

// A picked point.
class PickedPoint : public IMapQuickInfo {
public:
    PickedPoint(double latitude, double longitude) : m_latitude(latitude), m_longitude(longitude) {}
    unsigned GetBearingSector() override { return 0; }
    int GetReverseBearing() override { return 0; }
    void GetPositionPair(double& latitude, double& longitude) override
    {
        latitude = m_latitude;
        longitude = m_longitude;
    }

private:
    double m_latitude;
    double m_longitude;
};

// The map flow's signals, as the point pick connects them: each request adds its connections,
// as a map flow that does not guard against repeats would.
class MapFlowSignals : public QObject {
    Q_OBJECT
signals:
    void PointOnMapData(IMapQuickInfo* info);
    void MapCanceled();
};

class PointPickEntries : public IMapFlowEntries {
public:
    MapFlowSignals map;
    int requests = 0;
    UIFlowMngr* StartPlayTrack(QWidget*, const char*, TMapRect, UserDataObjects::UdoID_t, IPlayTrackManager*) override
    {
        return nullptr;
    }
    void StopPlayTrack() override {}
    void EndShowAreaOnMap() override {}
    void Disconnect(QObject* receiver) override { QObject::disconnect(&map, nullptr, receiver, nullptr); }
    UIFlowMngr* ViewOnMap(QWidget*, TMapRect, const char*, unsigned) override { return nullptr; }
    UIFlowMngr* GetPointFromMap(QWidget* caller, const char* pointSlot, const char* cancelSlot) override
    {
        ++requests;
        QObject::connect(&map, SIGNAL(PointOnMapData(IMapQuickInfo*)), caller, pointSlot);
        QObject::connect(&map, SIGNAL(MapCanceled()), caller, cancelSlot);
        caller->hide();
        return nullptr;
    }
    UIFlowMngr* GetMultiPointsFromMap(QWidget*, Routes::IRouteDataPtr, const char*, const char*, const char*) override
    {
        return nullptr;
    }
    bool UpdateMap() override { return false; }
    UIFlowMngr* PreviewOnMap(QWidget*, RouteManager::IRoutePtr, const char*) override { return nullptr; }
    UIFlowMngr* PreviewAreaOnMap(QWidget*, RouteManager::IRoutePtr, Routes::IRouteDataPtr, const char*) override
    {
        return nullptr;
    }
    UIFlowMngr* Show() override { return nullptr; }
    UIFlowMngr* ActiveTrackAreaShow() override { return nullptr; }
};

class SettingsFlowTest : public cvnGpsMemoryTesting::GpsMemoryScreensTest {
protected:
    void SetUp() override
    {
        GpsMemoryScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnHost::SetFileHook([this](const cvnHost::FileOperation& operation) -> std::optional<cvnHost::FileFault> {
            // Each write of the settings file flushes its new copy once.
            if (operation.kind == cvnHost::FileOperation::Kind::Sync && operation.hostPath.ends_with("settings.xml.tmp"))
                ++saves_;
            return std::nullopt;
        });
        for (const char* type : {"Return", "SettingsProductInfoFlow", "MapSelectionFlow", "CoordSettingsFlow"})
            RegisterFlowFactory(QLatin1String(type), [this, type] { return new OtherFlow(&log_, type); });
        RegisterFlowFactory(QStringLiteral("DashboardFlow"), [this] { return new DashboardServer(&log_); });
        RegisterFlowFactory(QStringLiteral("SettingsFlow"), [this] { return new SettingsFlowMngr(nullptr, Services()); });
        awards_.log = &log_;
        SetMapFlowEntries(&map_);
        // The first change, and what was written before it, out of the count.
        SavesSince(0);
    }
    void TearDown() override
    {
        SetMapFlowEntries(nullptr);
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        cvnHost::SetFileHook({});
        GpsMemoryScreensTest::TearDown();
    }

    SettingsFlowServices Services()
    {
        SettingsFlowServices s;
        s.systemSettings = [this] { return &system_; };
        s.sendStartPosition = [this](double latitude, double longitude) {
            log_.push_back("send " + QString::number(latitude).toStdString() + " " +
                           QString::number(longitude).toStdString());
            return true;
        };
        s.setBacklight = [this](int level) { return std::min(level, backlightCap_); };
        s.resourcesIdle = [this] { return idle_; };
        s.keypadNavigation = [this] { return keypad_; };
        s.awards = [this]() -> IAwardsProvider* { return withAwards_ ? &awards_ : nullptr; };
        s.timedBox = [this](const QString& text, const QString& title, unsigned short buttons, const QString& extra,
                            unsigned timeoutMs) {
            log_.push_back("box '" + text.toStdString() + "' '" + title.toStdString() + "' " + std::to_string(buttons) +
                           " " + extra.toStdString() + " " + std::to_string(timeoutMs));
        };
        s.joystickMode = [] { return 1; };
        return s;
    }

    // The flow of the instance name, made (and started) as other flows make it.
    SettingsFlowMngr* Open(const char* instance, bool start = true)
    {
        auto* flow = qobject_cast<SettingsFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("SettingsFlow"), QLatin1String(instance), start));
        if (flow != nullptr)
            flow->setGeometry(0, 0, 240, 320);
        RunEvents();
        return flow;
    }
    // A flow to go back to, under the same frame, hidden.
    UIFlowMngr* ReturnFlow(const char* instance)
    {
        UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("Return"), QLatin1String(instance), false);
        flow->hide();
        return flow;
    }

    static void Call(QObject* flow, const char* slot)
    {
        ASSERT_TRUE(InvokeBySignature(flow, slot)) << slot;
        RunEvents();
    }

    // The settings file writes since the last call, when the flow was to ask for expected ones.
    // The store writes only a changed file, so a change is always waiting for the flow's next
    // write; a write asked for here, after one more change, goes last in the store's queue: once
    // it has landed every earlier one has, so too many show as more and too few as fewer.
    int SavesSince(int expected)
    {
        Change();
        EXPECT_EQ(store_->Save(), 0);
        const int until = countedUpTo_ + expected + 1;
        providertest::ProcessUntil([&] { return saves_.load() >= until; });
        RunEvents();
        const int now = saves_.load();
        const int counted = now - countedUpTo_ - 1;
        countedUpTo_ = now;
        Change();
        return counted;
    }

    RecordingSystem system_;
    RecordingAwards awards_;
    PointPickEntries map_;
    Log log_;
    int backlightCap_ = 100;
    bool idle_ = true;
    bool keypad_ = false;
    bool withAwards_ = true;
    std::atomic<int> saves_{0};

private:
    // A setting no page here shows, set to a new value.
    void Change()
    {
        EXPECT_EQ(store_->SetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::SCREEN_CAPTURE),
                                   cvnCSettingValue(++changes_ % 2)),
                  0);
    }
    int countedUpTo_ = 0;
    int changes_ = 0;
};

// Visible as far as the flow goes.
inline bool Showing(const QWidget* page)
{
    return page != nullptr && page->isVisible();
}

}  // namespace cvnSettingsFlowTesting
