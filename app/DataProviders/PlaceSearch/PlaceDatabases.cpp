#include "PlaceDatabases.h"

#include "CMapList.h"
#include "cvnZephraManager.h"

#include <QByteArray>

#include <atomic>
#include <vector>

namespace ns_PlaceSearch {

QByteArray BoundedMapText(const char* text)
{
    if (text == nullptr)
        return {};
    qsizetype length = 0;
    while (length < kMaxMapTextBytes && text[length] != '\0')
        ++length;
    return QByteArray(text, length);
}

namespace {

class CSnapshotRegion : public IPlaceRegion {
public:
    CSnapshotRegion(QByteArray name, const double box[4]) : m_name(std::move(name))
    {
        for (int i = 0; i < 4; ++i)
            m_box[i] = box[i];
    }
    QByteArray GetName() const override { return m_name; }
    void GetBoundingBox(double out[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = m_box[i];
    }

private:
    QByteArray m_name;
    double m_box[4];
};

class CSnapshotDatabase : public IPlaceDatabase {
public:
    CSnapshotDatabase(QByteArray path, int kind, CSnapshotRegion region)
        : m_path(std::move(path)), m_kind(kind), m_region(std::move(region))
    {
    }
    QByteArray GetPath() const override { return m_path; }
    int GetKind() const override { return m_kind; }
    int GetRegionCount() const override { return 1; }
    const IPlaceRegion* GetRegion(int index) const override { return index == 0 ? &m_region : nullptr; }

private:
    QByteArray m_path;
    int m_kind;
    CSnapshotRegion m_region;
};

class CSnapshotDatabases : public IPlaceDatabases {
public:
    std::vector<std::unique_ptr<CSnapshotDatabase>> databases;

    int GetCount() const override { return static_cast<int>(databases.size()); }
    const IPlaceDatabase* GetAt(int index) const override
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return databases[static_cast<size_t>(index)].get();
    }
};

std::atomic<const IPlaceDatabases*> g_installed{nullptr};

}  // namespace

std::unique_ptr<IPlaceDatabases> SnapshotPlaceDatabases(const CMapList* maps)
{
    auto snapshot = std::make_unique<CSnapshotDatabases>();
    if (maps == nullptr)
        return snapshot;
    const uint16_t setCount = maps->GetCount();
    for (uint16_t s = 0; s < setCount; ++s) {
        CMapEntry* mapSet = maps->GetAt(s);
        if (mapSet == nullptr)
            continue;
        const uint16_t mapCount = mapSet->GetMapCount();
        for (uint16_t m = 0; m < mapCount; ++m) {
            CMapInfoEntry* map = mapSet->GetMapAt(m);
            if (map == nullptr)
                continue;
            double box[4] = {0.0, 0.0, 0.0, 0.0};
            map->GetBounds(box);
            snapshot->databases.push_back(
                std::make_unique<CSnapshotDatabase>(BoundedMapText(map->GetFileName()), map->GetMapKind(),
                                                    CSnapshotRegion(BoundedMapText(map->GetName()), box)));
        }
    }
    return snapshot;
}

std::shared_ptr<const IPlaceDatabases> CurrentPlaceDatabases()
{
    if (const IPlaceDatabases* installed = g_installed.load())
        return std::shared_ptr<const IPlaceDatabases>(installed, [](const IPlaceDatabases*) {});
    return SnapshotPlaceDatabases(cvnZephraManager::GetDbEngine());
}

void SetPlaceDatabases(const IPlaceDatabases* databases)
{
    g_installed.store(databases);
}

}  // namespace ns_PlaceSearch
