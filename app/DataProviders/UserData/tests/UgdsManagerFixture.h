// A user-data manager on a real store in a fresh device root: the UGDS section of the ini file,
// the settings and the storage answers are the test's own.
#pragma once

#include "UgdsApi.h"
#include "UgdsManager.h"
#include "UgdsRouteFormat.h"
#include "TescaManager.h"
#include "UgdsPathText.h"
#include "testing/cvnHostTestRoot.h"

#include <QMap>
#include <QString>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UgdsManagerTesting {

// A route point at the position in degrees, named (cut to the record's field, kept terminated).
inline RoutePoint RoutePointAt(double lat, double lon, const char16_t* name)
{
    UgdsStorePoint_t store;
    RoutePoint p;
    p.lat = UgdsApi::LatToStoreUnits(store, lat);
    p.lon = UgdsApi::LonToStoreUnits(store, lon);
    const size_t length = std::min(std::char_traits<char16_t>::length(name), std::size(p.name) - 1);
    std::copy_n(name, length, p.name);
    return p;
}

using UserDataObjects::UgdsManager;
using UserDataObjects::UgdsManagerServices;

class ManagerTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ini_[QStringLiteral("HddPath")] = QStringLiteral("HDD\\USR");
        ini_[QStringLiteral("SdPath")] = QStringLiteral("SDMMC\\USR");
        ini_[QStringLiteral("BinFile")] = QStringLiteral("UGDS.BIN");
        ini_[QStringLiteral("ActiveTrackFile")] = QStringLiteral("TRK\\ActiveTrack.bin");
        ini_[QStringLiteral("AddressBookFile")] = QStringLiteral("AB\\AddressBook.abx");
        // The folders of the path text as the test support names them, relative to the roots.
        for (const UgdsTesting::PathKey& key : UgdsTesting::StandardPathKeys()) {
            const QString internal = QString::fromStdU16String(key.internal);
            ini_[QString::fromStdU16String(key.key)] = internal.mid(QStringLiteral("\\HDD\\USR\\").size());
        }
        WriteHost("HDD/USR/.keep", "");
        WriteHost("SDMMC/USR/.keep", "");
    }
    void TearDown() override
    {
        if (manager_ && UgdsManager::Instance() == manager_.get())
            UgdsManager::SetInstance(nullptr);
        manager_.reset();
        DeviceRootTest::TearDown();
    }

    UgdsManagerServices Services()
    {
        UgdsManagerServices s;
        s.iniString = [this](const QString& section, const QString& key) -> std::optional<QString> {
            const QMap<QString, QString>& map = section == QLatin1String("UGDS") ? ini_ : otherIni_;
            const auto it = map.find(key);
            if (it == map.end())
                return std::nullopt;
            return *it;
        };
        s.sdCardPresent = [this] { return sdCardPresent_; };
        s.readSetting = [this](uint32_t id) -> std::optional<int> {
            const auto it = settings_.find(id);
            if (it == settings_.end())
                return std::nullopt;
            return it->second;
        };
        s.readTextSetting = [this](uint32_t id) -> std::optional<QString> {
            const auto it = textSettings_.find(id);
            if (it == textSettings_.end())
                return std::nullopt;
            return it->second;
        };
        s.topVisibleFlow = []() -> QObject* { return nullptr; };
        s.mainFrame = []() -> QWidget* { return nullptr; };
        s.systemManager = []() -> QObject* { return nullptr; };
        s.appDirectory = [] { return QStringLiteral("\\HDD"); };
        s.showMainMap = [this] { ++mapShown_; };
        s.setSearchTableLoaded = [this](bool loaded) { readyFlag_.push_back(loaded); };
        s.makeProgressScreen = [](QWidget*) -> QObject* { return nullptr; };
        s.symbolPixmap = [this](int store, int set, int symbol, int width, int height) -> QPixmap {
            pixmapCalls_.push_back({store, set, symbol});
            if (!drawable_(store, set, symbol))
                return {};
            QPixmap pixmap(width, height);
            pixmap.fill(Qt::red);
            return pixmap;
        };
        s.currentTrackPoint = [](uint32_t(&words)[4]) {
            words[0] = 11;
            words[1] = 22;
            words[2] = 33;
            words[3] = 44 << 8;
        };
        return s;
    }

    UgdsManager& Make()
    {
        manager_ = std::make_unique<UgdsManager>(Services());
        return *manager_;
    }

    struct PixmapCall {
        int store;
        int set;
        int symbol;
    };

    QMap<QString, QString> ini_;
    QMap<QString, QString> otherIni_;
    std::map<uint32_t, int> settings_;
    std::map<uint32_t, QString> textSettings_;
    bool sdCardPresent_ = false;
    int mapShown_ = 0;
    std::vector<bool> readyFlag_;
    std::vector<PixmapCall> pixmapCalls_;
    std::function<bool(int, int, int)> drawable_ = [](int, int, int) { return false; };
    std::unique_ptr<UgdsManager> manager_;
};

// The start-up log as a list of lines.
class LogLines : public IStartupLog {
public:
    void Write(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

}  // namespace UgdsManagerTesting
