// A store on a fresh device root for the import tests: the user-data manager made the
// process's one manager, the store's own import fixtures copied in, and the listing helpers.
#pragma once

#include "ImportProvider.h"
#include "UgdsManagerFixture.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace ImportTesting {

inline std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(CVN_IMPORT_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three waypoints and one route of two points.
inline const std::string kWaypointsAndRoute =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<wpt lat=\"51.1\" lon=\"7.1\"><name>A</name></wpt>\n"
    "<wpt lat=\"51.2\" lon=\"7.2\"><name>B</name></wpt>\n"
    "<wpt lat=\"51.3\" lon=\"7.3\"><name>C</name></wpt>\n"
    "<rte><name>R</name><rtept lat=\"51.1\" lon=\"7.1\"><name>R1</name></rtept>"
    "<rtept lat=\"51.4\" lon=\"7.4\"><name>R2</name></rtept></rte>\n"
    "</gpx>\n";

// Names of a listing, folders marked with a trailing '/'.
inline QStringList Names(const ImportList& entries)
{
    QStringList names;
    for (const auto& item : entries)
        names << (item->folder != 0 ? item->name + QLatin1Char('/') : item->name);
    return names;
}

// The listing as "..", then the folders sorted, then the files sorted, when the order is
// right (".." first, folders before files); otherwise the listing as it came, with a mark.
inline QStringList Grouped(const ImportList& entries)
{
    QStringList up;
    QStringList folders;
    QStringList files;
    bool ordered = true;
    for (const auto& item : entries) {
        if (item->name == QLatin1String("..")) {
            ordered = ordered && folders.isEmpty() && files.isEmpty() && up.isEmpty() && item->folder == 1;
            up << QStringLiteral("../");
        } else if (item->folder != 0) {
            ordered = ordered && files.isEmpty();
            folders << item->name + QLatin1Char('/');
        } else {
            files << item->name;
        }
    }
    if (!ordered)
        return QStringList{QStringLiteral("out of order:")} + Names(entries);
    folders.sort();
    files.sort();
    return up + folders + files;
}

inline int RowOf(const ImportList& entries, const QString& name)
{
    for (int row = 0; row < entries.size(); ++row)
        if (entries[row]->name == name)
            return row;
    return -1;
}

class StoreTest : public UgdsManagerTesting::ManagerTest {
protected:
    using UgdsManager = UserDataObjects::UgdsManager;
    using UgdsManagerServices = UserDataObjects::UgdsManagerServices;

    // The manager on a real store, the process's one; adjust changes the services first.
    UgdsManager* StartStore(const std::function<void(UgdsManagerServices&)>& adjust = {})
    {
        UgdsManagerServices services = Services();
        if (adjust)
            adjust(services);
        manager_ = std::make_unique<UgdsManager>(services);
        UgdsManager::SetInstance(manager_.get());
        EXPECT_TRUE(manager_->Init(nullptr)) << manager_->GetLastError();
        return manager_.get();
    }
};

}  // namespace ImportTesting
