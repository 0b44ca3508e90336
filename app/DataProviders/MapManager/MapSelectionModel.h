// The model behind the map selection screens: builds the selection tree from the map manager's
// installed files, restores the stored selection onto it, rebuilds it when the set of installed
// files changes, and saves the selection (three texts of check states, and the files to load
// when they differ from what the map manager loads). Lives on the user-interface thread.
#pragma once

#include "IMapSelectionModel.h"
#include "MapSelectionTree.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace ns_MapManager {

class MapManager;

class CMapSel_SignalHandling : public QObject, public IMapSelectionModel, public IMapSelectionTreeOwner {
    Q_OBJECT
public:
    static constexpr uint32_t kMapTypesSetting = 0x1B001170;     // MM_MAP_TYPES
    static constexpr uint32_t kMapProductsSetting = 0x1B001171;  // MM_MAP_PRODUCTS
    static constexpr uint32_t kMapProdFilesSetting = 0x1B001172; // MM_MAP_PRODFILES

    // Without a manager the model has no map types.
    explicit CMapSel_SignalHandling(MapManager* manager);
    ~CMapSel_SignalHandling() override;

    void ConnectDataStateChanged(const QObject* receiver, const char* method) override;
    void ConnectDataChanging(const QObject* receiver, const char* method) override;
    void ConnectDataChanged(const QObject* receiver, const char* method) override;
    CPresentationList& GetTypes() override { return *m_types; }
    int GetAllStorageFlags() override;
    bool DeleteAllMaps() override;
    void Save() override;

    QStringList& ChangedKeys() override { return m_changedKeys; }
    void NotifyDataStateChanged() override { emit DataStateChanged(); }
    const QStringList& DefaultMapFiles() const override;
    // Queued: the map manager announces a new file set at once when nothing it deletes is
    // loaded, and the rebuild must not delete the node that is still handing its files over.
    void DeleteMaps(const QStringList& files) override;

signals:
    void DataStateChanged();
    void DataChanging();
    void DataChanged();

public slots:
    virtual void OnMapsReloaded();

private:
    struct Texts {
        QString types;
        QString products;
        QString prodFiles;
    };
    struct CollectOptions {
        uint32_t types = 0;  // bit t: map type t
        bool emptyMapFirst = false;
        bool checkedOnly = false;
        bool withoutProtected = false;
    };

    void Build(bool first);
    static Texts Serialise(CPresentationList& types);
    static void Apply(CPresentationList& types, const Texts& texts);
    QStringList Collect(const CollectOptions& options, bool* worldMap = nullptr);
    bool HasFileSetChanged();

    // Null once the manager has gone: the model then stays as it is.
    QPointer<MapManager> m_manager;
    // The file nodes point at its elements: built once per build, never resized.
    std::unique_ptr<std::vector<CMapFileInfo>> m_installed;
    std::unique_ptr<CPresentationList> m_types;
    Texts m_stored;
    QStringList m_selectedFiles;
    QStringList m_changedKeys;
};

}  // namespace ns_MapManager
