// The object framework's services over a real store in a fresh device root: the store's
// manager with a small symbol file, a unit formatter, a fixed current position, the settings
// of the manager fixture, and a search that the tests count and can make fail.
#pragma once

#include "UdoFramework.h"
#include "cvnHostDevice.h"
#include "UgdsManagerFixture.h"
#include "UgdsSymbolFile.h"
#include "UnitFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace UgdsManagerTesting {

// One table of the symbol file: name (sorted without case), display name, id.
struct SymbolFileRow {
    std::string name;
    std::string display;
    uint16_t id;
};

// The symbol file with one waypoint table (the other five empty).
inline std::string WaypointSymbolFile(const std::vector<SymbolFileRow>& rows)
{
    std::vector<SymbolRow> table;
    for (const SymbolFileRow& row : rows)
        table.push_back({row.name, "Waypoint", row.display, row.id});
    return SymbolFile({table});
}

class UdoStoreTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        WriteHost("HDD/APP/usr_symbols.bin",
                  WaypointSymbolFile({{"A", "", 20},
                                      {"Anchor", "", 3},
                                      {"B", "", 21},
                                      {"C", "", 22},
                                      {"D", "", 23},
                                      {"E", "", 24},
                                      {"F", "", 25},
                                      {"Flag, Blue", "Blue flag", 7},
                                      {"Waypoint", "", 9}}));
        BeforeInit();
        UgdsManager& manager = Make();
        UgdsManager::SetInstance(&manager);
        ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
        UserDataObjects::UdoServices s;
        s.ugds = [this] { return manager_.get(); };
        s.formatter = [this] { return &formatter_; };
        s.currentPosition = [this](UserDataObjects::UdoPosition& p) {
            p = current_;
            return true;
        };
        s.currentAltitude = [this](CCurrentPositionProvider*, const UserDataObjects::UdoPosition&) {
            return currentAltitude_;
        };
        s.readIntSetting = [this](uint32_t id) -> std::optional<int> {
            const auto it = settings_.find(id);
            return it == settings_.end() ? std::nullopt : std::optional<int>(it->second);
        };
        s.readTextSetting = [this](uint32_t id) -> std::optional<QString> {
            const auto it = textSettings_.find(id);
            return it == textSettings_.end() ? std::nullopt : std::optional<QString>(it->second);
        };
        s.writeTextSetting = [this](uint32_t id, const QString& text, bool saveNow) {
            textSettings_[id] = text;
            writes_.emplace_back(id, text, saveNow);
            return true;
        };
        s.writeIntSetting = [this](uint32_t id, int value, bool) {
            settings_[id] = value;
            return true;
        };
        s.search = [this](const QString& query, QVector<UserDataObjects::UdoID_t>& ids) {
            ++searches_;
            return !failSearch_ && manager_->Search(query, ids);
        };
        s.createGotoRoute = [this](const PointInfo& point) {
            gotoPoints_.push_back(point);
            return UserDataObjects::RoutePtr();
        };
        UserDataObjects::SetUdoServices(s);
    }
    void TearDown() override
    {
        UserDataObjects::SetUdoServices({});
        ManagerTest::TearDown();
    }

    UgdsManager& M() { return *manager_; }
    // Files the store reads at its start.
    virtual void BeforeInit() {}

    UnitFormatter formatter_;
    UserDataObjects::UdoPosition current_{7.25, 46.5, 480.0};
    double currentAltitude_ = 480.0;
    int searches_ = 0;
    bool failSearch_ = false;
    std::vector<std::tuple<uint32_t, QString, bool>> writes_;
    std::vector<PointInfo> gotoPoints_;
};

// A device clock that stands at 2024-05-17 09:41:07 UTC, for cvnHost::SetSystemTimeSource.
inline cvnHost::SystemTime FixedClock()
{
    cvnHost::SystemTime t{};
    t.year = 2024;
    t.month = 5;
    t.day = 17;
    t.hour = 9;
    t.minute = 41;
    t.second = 7;
    return t;
}

}  // namespace UgdsManagerTesting
