// A real user-data store in a test's device root for the screens' tests: the store's manager
// with a small waypoint symbol file, a unit formatter, a fixed current position and settings
// the test owns, made the process's store and the objects' services while it lives. Fixture
// waypoints are stored through the waypoints' own data manager.
#pragma once

#include "UdoFramework.h"
#include "UgdsManager.h"
#include "UgdsPathText.h"
#include "UgdsSymbolFile.h"
#include "UnitFormatter.h"
#include "WaypointInterfaces.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace cvnScreensTesting {

class TestUserStore {
public:
    struct Waypoint {
        QString name;
        double latitude;
        double longitude;
        bool favorite = false;
    };

    // root: the device root folder of the test (the host folder of "\").
    explicit TestUserStore(const std::string& root) : m_root(root)
    {
        m_ini[QStringLiteral("HddPath")] = QStringLiteral("HDD\\USR");
        m_ini[QStringLiteral("SdPath")] = QStringLiteral("SDMMC\\USR");
        m_ini[QStringLiteral("BinFile")] = QStringLiteral("UGDS.BIN");
        m_ini[QStringLiteral("ActiveTrackFile")] = QStringLiteral("TRK\\ActiveTrack.bin");
        m_ini[QStringLiteral("AddressBookFile")] = QStringLiteral("AB\\AddressBook.abx");
        for (const UgdsTesting::PathKey& key : UgdsTesting::StandardPathKeys()) {
            const QString internal = QString::fromStdU16String(key.internal);
            m_ini[QString::fromStdU16String(key.key)] = internal.mid(QStringLiteral("\\HDD\\USR\\").size());
        }
        Write("HDD/USR/.keep", "");
        Write("SDMMC/USR/.keep", "");
        std::vector<UgdsManagerTesting::SymbolRow> symbols;
        using Symbol = std::pair<const char*, uint16_t>;
        for (const auto& [name, id] : {Symbol{"Anchor", 3}, Symbol{"Flag, Blue", 7}, Symbol{"Waypoint", 9}})
            symbols.push_back({name, "Waypoint", "", id});
        Write("HDD/APP/usr_symbols.bin", UgdsManagerTesting::SymbolFile({symbols}));
    }
    ~TestUserStore()
    {
        UserDataObjects::SetUdoServices({});
        if (m_manager && UserDataObjects::UgdsManager::Instance() == m_manager.get())
            UserDataObjects::UgdsManager::SetInstance(nullptr);
    }
    TestUserStore(const TestUserStore&) = delete;
    TestUserStore& operator=(const TestUserStore&) = delete;

    // Opens the store; false (with the manager's error in error) when it would not start.
    bool Open(QString* error = nullptr)
    {
        m_manager = std::make_unique<UserDataObjects::UgdsManager>(ManagerServices());
        UserDataObjects::UgdsManager::SetInstance(m_manager.get());
        if (!m_manager->Init(nullptr)) {
            if (error != nullptr)
                *error = QStringLiteral("store error %1").arg(m_manager->GetLastError());
            return false;
        }
        UserDataObjects::SetUdoServices(ObjectServices());
        return true;
    }

    // Stores the waypoints in their order; their identifiers (0 for one not stored).
    QVector<UserDataObjects::UdoID_t> Store(const std::vector<Waypoint>& waypoints)
    {
        Waypoints::IWaypointsDataManagerPtr data;
        Waypoints::CreateWaypointsDataManager(data);
        QVector<UserDataObjects::UdoID_t> ids;
        for (const Waypoint& w : waypoints) {
            Waypoints::IWaypointPtr wp = data->CreateWaypoint(w.latitude, w.longitude, -9999.0, w.name);
            if (wp && w.favorite)
                wp->SetFavorite(true);
            ids.append(wp && wp->Save() == 0 ? wp->GetId() : 0u);
        }
        return ids;
    }

    UserDataObjects::UgdsManager& Manager() { return *m_manager; }

    // The current position (longitude, latitude, altitude) the objects see.
    UserDataObjects::UdoPosition current{7.25, 46.5, 480.0};
    std::map<uint32_t, int> settings;
    std::map<uint32_t, QString> textSettings;
    // Every text setting written: identifier and text, in order.
    std::vector<std::pair<uint32_t, QString>> textWrites;
    bool sdCardPresent = false;

private:
    void Write(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path path = std::filesystem::path(m_root) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    UserDataObjects::UgdsManagerServices ManagerServices()
    {
        UserDataObjects::UgdsManagerServices s;
        s.iniString = [this](const QString& section, const QString& key) -> std::optional<QString> {
            if (section != QLatin1String("UGDS"))
                return std::nullopt;
            const auto it = m_ini.find(key);
            return it == m_ini.end() ? std::nullopt : std::optional<QString>(*it);
        };
        s.sdCardPresent = [this] { return sdCardPresent; };
        s.readSetting = [this](uint32_t id) -> std::optional<int> { return IntSetting(id); };
        s.readTextSetting = [this](uint32_t id) -> std::optional<QString> { return TextSetting(id); };
        s.topVisibleFlow = []() -> QObject* { return nullptr; };
        s.mainFrame = []() -> QWidget* { return nullptr; };
        s.systemManager = []() -> QObject* { return nullptr; };
        s.appDirectory = [] { return QStringLiteral("\\HDD"); };
        s.showMainMap = [] {};
        s.setSearchTableLoaded = [](bool) {};
        s.makeProgressScreen = [](QWidget*) -> QObject* { return nullptr; };
        s.symbolPixmap = [](int, int, int, int, int) -> QPixmap { return {}; };
        s.currentTrackPoint = [](uint32_t(&words)[4]) { words[0] = words[1] = words[2] = words[3] = 0; };
        return s;
    }

    UserDataObjects::UdoServices ObjectServices()
    {
        UserDataObjects::UdoServices s;
        s.ugds = [this] { return m_manager.get(); };
        s.formatter = [this] { return &m_formatter; };
        s.currentPosition = [this](UserDataObjects::UdoPosition& p) {
            p = current;
            return true;
        };
        s.currentAltitude = [this](CCurrentPositionProvider*, const UserDataObjects::UdoPosition&) {
            return current.altitude;
        };
        s.readIntSetting = [this](uint32_t id) { return IntSetting(id); };
        s.readTextSetting = [this](uint32_t id) { return TextSetting(id); };
        s.writeTextSetting = [this](uint32_t id, const QString& text, bool) {
            textSettings[id] = text;
            textWrites.emplace_back(id, text);
            return true;
        };
        s.writeIntSetting = [this](uint32_t id, int value, bool) {
            settings[id] = value;
            return true;
        };
        s.search = [this](const QString& query, QVector<UserDataObjects::UdoID_t>& ids) {
            return m_manager->Search(query, ids);
        };
        s.createGotoRoute = [](const PointInfo&) { return UserDataObjects::RoutePtr(); };
        return s;
    }

    std::optional<int> IntSetting(uint32_t id) const
    {
        const auto it = settings.find(id);
        return it == settings.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::optional<QString> TextSetting(uint32_t id) const
    {
        const auto it = textSettings.find(id);
        return it == textSettings.end() ? std::nullopt : std::optional<QString>(it->second);
    }

    std::string m_root;
    QMap<QString, QString> m_ini;
    UnitFormatter m_formatter;
    std::unique_ptr<UserDataObjects::UgdsManager> m_manager;
};

}  // namespace cvnScreensTesting
