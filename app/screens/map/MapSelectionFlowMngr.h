// The flow of map selection: a fresh selection model at every start, the four levels of screens
// (map types, products by sub-type, files, one file's details), the questions before deleting
// maps, the screens built again along the user's path when the model's data change, and the
// selection saved when the user leaves. Type "MapSelectionFlow"; instances "MainMapSelFlow" and
// "MapSelectionFlowID". Not persistent. Slot names are an interface: screens and other areas
// reach them by signature.
#pragma once

#include "UIFlowMngr.h"

#include <QHash>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ns_MapManager {
class CPresentationList;
class IMapSelectionModel;
class IPresentation;
}  // namespace ns_MapManager

class MapSel_DetailsScreen;
class MapSel_FileListScreen;
class MapSel_SubTypeListScreen;
class MapSel_TypeListScreen;

// Where the user stands, by keys, so that it survives a new tree: the open map type, product
// (sub-type), product file group and file; empty when none.
struct MapSelPath {
    QString typeKey;
    QString subTypeKey;
    QString productKey;
    QString fileKey;
    bool fileListOpen = false;
};

class MapSelectionFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    // Levels: the screen in front.
    enum Level : int { kTypes = 0, kSubTypes = 1, kFiles = 2, kDetails = 3, kNotStarted = 4 };

    using ModelSource = std::function<std::shared_ptr<ns_MapManager::IMapSelectionModel>()>;

    // An empty source takes the program's map manager (CreateMapSelectionModel).
    explicit MapSelectionFlowMngr(QWidget* parent = nullptr, ModelSource source = {});
    ~MapSelectionFlowMngr() override;

    // A new model, the path cleared, the type screen in front.
    void Start() override;

    // What a delete entry of a menu carries for the node: a number standing for its path key,
    // found again in whatever tree the model holds when the entry is chosen. The same key keeps
    // its number; 0 for no node.
    Q_INVOKABLE int DeleteIdFor(ns_MapManager::IPresentation* node);
    // The node of the current tree the number stands for; null when it has gone.
    ns_MapManager::IPresentation* NodeOfDeleteId(int id) const;

    int CurrentLevel() const { return m_level; }
    const MapSelPath& Path() const { return m_path; }
    ns_MapManager::IMapSelectionModel* Model() const { return m_model.get(); }

public slots:
    void OnMapTypeScrBackClicked();
    void OnMapSubTypeScrBackClicked();
    void OnMapFilesScrBackClicked();
    void OnMapDetailScrBackClicked();
    void OnMapTypeClicked(const QModelIndex& index);
    void OnMapProductClicked(ns_MapManager::IPresentation* product);
    void OnMapFileClicked(ns_MapManager::IPresentation* file);
    void OnMapTypeSelChanged(ns_MapManager::IPresentation* type);
    void OnMapProductSelChanged(ns_MapManager::IPresentation* product);
    void OnDeleteAllMaps();
    void OnDeleteMaps(int id);
    void OnDataChanged();
    void OnDataChanging();

private:
    void OpenSubTypes(ns_MapManager::IPresentation* type);
    void OpenFiles(ns_MapManager::IPresentation* product);
    void OpenDetails(QWidget* toHide, ns_MapManager::IPresentation* file);
    void SavePath();
    void Rebuild();
    void CloseScreens();
    // Yes or No, as the flow's questions are put; true for Yes.
    bool Ask(const QString& text);

    ModelSource m_source;
    std::shared_ptr<ns_MapManager::IMapSelectionModel> m_model;
    QPointer<MapSel_TypeListScreen> m_typeScreen;
    QPointer<MapSel_SubTypeListScreen> m_subTypeScreen;
    QPointer<MapSel_FileListScreen> m_fileScreen;
    QPointer<MapSel_DetailsScreen> m_detailsScreen;
    // The nodes the open screens were made for; read only while their screen is open, and only
    // before the model deletes its old tree.
    ns_MapManager::IPresentation* m_subTypeItem = nullptr;
    ns_MapManager::IPresentation* m_fileListItem = nullptr;
    ns_MapManager::IPresentation* m_detailsItem = nullptr;
    int m_level = kNotStarted;
    MapSelPath m_path;
    // Delete numbers: index + 1 is the number.
    QStringList m_deleteKeys;
    QHash<QString, int> m_deleteIds;
};

// The factory of the flow type "MapSelectionFlow".
UIFlowMngr* CreateMapSelectionFlow();
