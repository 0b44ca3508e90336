// The map engine's headers first: a member of theirs is named like Qt's keyword macro.
#include "CMapList.h"
#include "CMapSession.h"
#include "CPlaceCategoryFilter.h"
#include "CPlaceSearchEngine.h"
#include "CSessionPlaceDBMaps.h"
#include "IPlaceDBMaps.h"
#include "MapManager.h"
#include "PlaceDatabases.h"
#include "PoiTableInstallation.h"
#include "QueryRun.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "cvnZephraManager.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kNoLayer = 0xFFFF;
// A category name is a field name of the map's table.
constexpr size_t kNameBytes = 64;

QMutex g_installed;
std::unique_ptr<PoiTableDirectory> g_directory;

}  // namespace

struct PoiTableDirectory::Table {
    QByteArray database;
    QByteArray name;
    std::vector<std::string> names;
    std::vector<std::vector<uint16_t>> layers;
    std::vector<SessionPoiCategory> categories;
    SessionPoiTable table;
};

PoiTableDirectory::PoiTableDirectory() = default;

PoiTableDirectory::~PoiTableDirectory() = default;

void PoiTableDirectory::Add(const QByteArray& database, const QByteArray& table, IPlaceCategorySource& categories,
                            uint16_t layerCount)
{
    auto made = std::make_unique<Table>();
    made->database = database;
    made->name = table;
    // The count comes from the map: at most a 16-bit table's worth, never negative.
    const int16_t count = std::max<int16_t>(categories.CategoryCount(), 0);
    made->names.reserve(static_cast<size_t>(count));
    made->layers.reserve(static_cast<size_t>(count));
    for (int16_t c = 0; c < count; ++c) {
        char text[kNameBytes] = {};
        categories.CategoryName(c, -1, text, sizeof text);
        text[sizeof text - 1] = '\0';
        made->names.emplace_back(text);
        const uint16_t layer = categories.ItemOfCategory(categories.CategoryCode(c));
        made->layers.emplace_back();
        if (layer != kNoLayer && layer < layerCount)
            made->layers.back().push_back(layer);
    }
    // The vectors are complete: their buffers no longer move.
    made->categories.reserve(static_cast<size_t>(count));
    for (int16_t c = 0; c < count; ++c) {
        const std::vector<uint16_t>& layers = made->layers[static_cast<size_t>(c)];
        const int16_t code = categories.CategoryCode(c);
        made->categories.push_back(SessionPoiCategory{made->names[static_cast<size_t>(c)].c_str(),
                                                      static_cast<uint16_t>(code < 0 ? 0 : code),
                                                      layers.empty() ? nullptr : layers.data(),
                                                      static_cast<uint16_t>(layers.size())});
    }
    made->table.categories = made->categories.empty() ? nullptr : made->categories.data();
    made->table.count = static_cast<uint16_t>(made->categories.size());
    std::lock_guard<std::mutex> hold(m_lock);
    m_tables.push_back(std::move(made));
}

void PoiTableDirectory::AddMaps(CMapList* list)
{
    auto* views = dynamic_cast<CSessionPlaceDBMaps*>(cvnGetDefaultPlaceDBMaps());
    CMapHandle* handle = nullptr;
    if (list == nullptr || views == nullptr || cvnZephraManager::ObtainDbHandle(handle) != 0 || handle == nullptr)
        return;
    CMapSession* session = views->SessionOf(handle);
    if (session == nullptr)
        return;
    const uint16_t layerCount = session->SessionSet().layerCount;
    for (uint16_t s = 0; s < list->GetCount(); ++s) {
        CMapEntry* mapSet = list->GetAt(s);
        for (uint16_t m = 0; mapSet != nullptr && m < mapSet->GetMapCount(); ++m) {
            CMapInfoEntry* map = mapSet->GetMapAt(m);
            IPlaceSearchMap* places = map != nullptr ? views->PlaceSearchMap(handle, map) : nullptr;
            if (places == nullptr)
                continue;
            // The place search's own names for the map, so that its lookups find the table.
            const QByteArray file =
                ns_PlaceSearch::SourceFileName(ns_PlaceSearch::BoundedMapText(map->GetFileName())).toLatin1();
            const QByteArray name = QString::fromLocal8Bit(ns_PlaceSearch::BoundedMapText(map->GetName())).toLatin1();
            Add(file, name, places->Categories(), layerCount);
        }
    }
}

int PoiTableDirectory::Count() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(m_tables.size());
}

PoiTableRef PoiTableDirectory::FindTable(const QByteArray& database, const QByteArray& table)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const std::unique_ptr<Table>& entry : m_tables) {
        if (entry->database == database && entry->name == table)
            return &entry->table;
    }
    return nullptr;
}

bool PoiTableDirectory::GetNames(PoiTableRef table, QByteArray& database, QByteArray& tableName)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const std::unique_ptr<Table>& entry : m_tables) {
        if (table != nullptr && &entry->table == table) {
            database = entry->database;
            tableName = entry->name;
            return true;
        }
    }
    return false;
}

std::vector<PoiTableRef> PoiTableDirectory::GetTables()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<PoiTableRef> tables;
    for (const std::unique_ptr<Table>& entry : m_tables)
        tables.push_back(&entry->table);
    return tables;
}

PoiTableInstallation::PoiTableInstallation(SystemManager& system) : m_follow(system, &Install, &Remove) {}

PoiTableInstallation::~PoiTableInstallation() = default;

void PoiTableInstallation::Install()
{
    Remove();
    auto directory = std::make_unique<PoiTableDirectory>();
    directory->AddMaps(cvnZephraManager::GetDbEngine());
    QMutexLocker hold(&g_installed);
    g_directory = std::move(directory);
    SetPoiTableDirectory(g_directory.get());
}

void PoiTableInstallation::Remove()
{
    QMutexLocker hold(&g_installed);
    SetPoiTableDirectory(nullptr);
    g_directory.reset();
}

void PoiTableInstallation::Uninstall()
{
    m_follow.Uninstall();
}
