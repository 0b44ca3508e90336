// A user-data store on a fresh device root under the temp folder, for the benchmarks of this
// folder: the manager started on the standard UGDS layout with inert services. The root is
// removed when the store goes.
#pragma once

#include "UgdsManager.h"
#include "cvnHost.h"

#include <QMap>
#include <QPixmap>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

struct cvnUdoBenchStore {
    explicit cvnUdoBenchStore(const std::string& name, bool asInstance = false) : m_instance(asInstance)
    {
        root = (std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root + "/HDD/USR");
        std::filesystem::create_directories(root + "/SDMMC/USR");
        cvnHost::SetDeviceRoot(root);
        ini = {{"HddPath", "HDD\\USR"}, {"SdPath", "SDMMC\\USR"}, {"BinFile", "UGDS.BIN"},
               {"ActiveTrackFile", "TRK\\ActiveTrack.bin"}, {"AddressBookFile", "AB\\AddressBook.abx"},
               {"WpFolder", "WP\\"}, {"GcFolder", "GC\\"}, {"TrkFolder", "TRK\\"}, {"RteFolder", "RTE\\"},
               {"MediaImageFolder", "IMG\\"}, {"MediaSoundFolder", "SND\\"}, {"MediaVideoFolder", "VID\\"},
               {"NewWpFile", "WP\\new.gpx"}, {"NewGcFile", "GC\\new.gpx"}, {"NewStFile", "ST\\new.csv"},
               {"SpeedTrapsFolder", "ST\\"}, {"CustomPOIsFolder", "POI\\"}, {"AddressBookFolder", "AB\\"}};
        UserDataObjects::UgdsManagerServices s;
        s.iniString = [this](const QString& section, const QString& key) -> std::optional<QString> {
            const auto it = ini.find(key);
            if (section != QLatin1String("UGDS") || it == ini.end())
                return std::nullopt;
            return *it;
        };
        s.sdCardPresent = [] { return false; };
        s.readSetting = [](uint32_t) -> std::optional<int> { return std::nullopt; };
        s.readTextSetting = [](uint32_t) -> std::optional<QString> { return std::nullopt; };
        s.topVisibleFlow = []() -> QObject* { return nullptr; };
        s.mainFrame = []() -> QWidget* { return nullptr; };
        s.systemManager = []() -> QObject* { return nullptr; };
        s.appDirectory = [] { return QStringLiteral("\\HDD"); };
        s.showMainMap = [] {};
        s.setSearchTableLoaded = [](bool) {};
        s.makeProgressScreen = [](QWidget*) -> QObject* { return nullptr; };
        s.symbolPixmap = [](int, int, int, int, int) { return QPixmap(); };
        s.currentTrackPoint = [](uint32_t(&words)[4]) { words[0] = words[1] = words[2] = words[3] = 0; };
        manager = std::make_unique<UserDataObjects::UgdsManager>(s);
        if (m_instance)
            UserDataObjects::UgdsManager::SetInstance(manager.get());
        ok = manager->Init(nullptr);
    }
    ~cvnUdoBenchStore()
    {
        if (m_instance)
            UserDataObjects::UgdsManager::SetInstance(nullptr);
        manager.reset();
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    cvnUdoBenchStore(const cvnUdoBenchStore&) = delete;
    cvnUdoBenchStore& operator=(const cvnUdoBenchStore&) = delete;

    std::string root;
    QMap<QString, QString> ini;
    std::unique_ptr<UserDataObjects::UgdsManager> manager;
    bool ok = false;

private:
    bool m_instance;
};
