#include "MapSelectionFlowMngr.h"

#include "ExecMessageBoxFlow.h"
#include "IMapSelectionModel.h"
#include "MapSelectionScreens.h"
#include "MapSelectionTree.h"

namespace {

using ns_MapManager::CPresentationList;
using ns_MapManager::IPresentation;

constexpr unsigned kYesNo = 0x0004 | 0x0008;
constexpr int kQuestionTimeoutMs = 600000;

// The first index whose key equals the key; -1 when none or no list.
int FindByKey(CPresentationList* list, const QString& key)
{
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        if (IPresentation* node = list->At(i); node != nullptr && node->GetKey() == key)
            return i;
    }
    return -1;
}

IPresentation* ChildByKey(CPresentationList* list, const QString& key)
{
    const int index = FindByKey(list, key);
    return index >= 0 ? list->At(index) : nullptr;
}

IPresentation* FindByPathKey(CPresentationList* list, const QString& pathKey)
{
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        IPresentation* node = list->At(i);
        if (node == nullptr)
            continue;
        if (node->GetPathKey() == pathKey)
            return node;
        if (IPresentation* found = FindByPathKey(node->GetChildren(), pathKey))
            return found;
    }
    return nullptr;
}

// Whether a member of the list is on; false for none.
bool AnySelected(CPresentationList* list)
{
    return list != nullptr && list->Count() > 0 && list->At(0) != nullptr && list->At(0)->AnySiblingChecked();
}

// The storage flag of maps in the unit's memory.
bool InUnitMemory(int storageFlags)
{
    return (storageFlags & ns_MapManager::kInMapData) != 0;
}

// A closed screen waits for its deletion with the old tree's nodes: it must not hear the model's
// state changes any more.
template <class Screen>
void CloseAndForget(QPointer<Screen>& screen, ns_MapManager::IMapSelectionModel* model)
{
    if (Screen* open = screen.data()) {
        screen = nullptr;
        if (auto* sender = dynamic_cast<QObject*>(model))
            QObject::disconnect(sender, nullptr, open, nullptr);
        open->close();
    }
}

template <class Screen>
bool IsOpen(const QPointer<Screen>& screen)
{
    return screen != nullptr && !screen->IsClosed();
}

}  // namespace

MapSelectionFlowMngr::MapSelectionFlowMngr(QWidget* parent, ModelSource source)
    : UIFlowMngr(parent), m_source(std::move(source))
{
}

MapSelectionFlowMngr::~MapSelectionFlowMngr()
{
    // The screens hold nodes of the model: they go before it, closed ones awaiting deletion too.
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QList<QPointer<QWidget>> guarded(children.begin(), children.end());
    for (const QPointer<QWidget>& child : guarded)
        delete child.data();
}

void MapSelectionFlowMngr::Start()
{
    CloseScreens();
    m_model = m_source ? m_source() : ns_MapManager::CreateMapSelectionModel();
    if (m_model != nullptr) {
        m_model->ConnectDataChanging(this, SLOT(OnDataChanging()));
        m_model->ConnectDataChanged(this, SLOT(OnDataChanged()));
    }
    m_path = MapSelPath();
    Rebuild();
}

int MapSelectionFlowMngr::DeleteIdFor(IPresentation* node)
{
    if (node == nullptr)
        return 0;
    const QString key = node->GetPathKey();
    if (const auto known = m_deleteIds.constFind(key); known != m_deleteIds.cend())
        return known.value();
    m_deleteKeys.append(key);
    const int id = static_cast<int>(m_deleteKeys.size());
    m_deleteIds.insert(key, id);
    return id;
}

IPresentation* MapSelectionFlowMngr::NodeOfDeleteId(int id) const
{
    if (m_model == nullptr || id < 1 || id > m_deleteKeys.size())
        return nullptr;
    return FindByPathKey(&m_model->GetTypes(), m_deleteKeys.at(id - 1));
}

void MapSelectionFlowMngr::OnMapTypeScrBackClicked()
{
    if (m_model != nullptr)
        m_model->Save();
    SendBackEvent();
    close();
}

void MapSelectionFlowMngr::OnMapSubTypeScrBackClicked()
{
    CloseAndForget(m_subTypeScreen, m_model.get());
    m_subTypeItem = nullptr;
    if (m_typeScreen != nullptr)
        m_typeScreen->show();
    m_level = kTypes;
}

void MapSelectionFlowMngr::OnMapFilesScrBackClicked()
{
    CloseAndForget(m_fileScreen, m_model.get());
    m_fileListItem = nullptr;
    if (m_subTypeScreen != nullptr)
        m_subTypeScreen->show();
    m_level = kSubTypes;
}

void MapSelectionFlowMngr::OnMapDetailScrBackClicked()
{
    CloseAndForget(m_detailsScreen, m_model.get());
    m_detailsItem = nullptr;
    if (IsOpen(m_fileScreen)) {
        m_fileScreen->show();
        m_level = kFiles;
    } else {
        if (m_subTypeScreen != nullptr)
            m_subTypeScreen->show();
        m_level = kSubTypes;
    }
}

void MapSelectionFlowMngr::OnMapTypeClicked(const QModelIndex& index)
{
    if (m_model == nullptr || !index.isValid())
        return;
    if (IPresentation* type = m_model->GetTypes().At(index.row()))
        OpenSubTypes(type);
}

void MapSelectionFlowMngr::OnMapProductClicked(IPresentation* product)
{
    if (product == nullptr)
        return;
    CPresentationList* files = product->GetDisplayChildren();
    const int count = files != nullptr ? files->Count() : 0;
    if (count == 1)
        OpenDetails(m_subTypeScreen, files->At(0));
    else if (count >= 2)
        OpenFiles(product);
}

void MapSelectionFlowMngr::OnMapFileClicked(IPresentation* file)
{
    if (file != nullptr)
        OpenDetails(m_fileScreen, file);
}

void MapSelectionFlowMngr::OnMapTypeSelChanged(IPresentation* type)
{
    if (type == nullptr || m_level != kTypes || type->GetState() != ns_MapManager::kChecked)
        return;
    CPresentationList* subTypes = type->GetChildren();
    for (int i = 0; subTypes != nullptr && i < subTypes->Count(); ++i) {
        if (IPresentation* subType = subTypes->At(i); subType != nullptr && AnySelected(subType->GetChildren()))
            return;
    }
    // Nothing below it is on: the user picks the products.
    type->SetChecked(false);
    OpenSubTypes(type);
}

void MapSelectionFlowMngr::OnMapProductSelChanged(IPresentation* product)
{
    if (product == nullptr || m_level != kSubTypes || product->GetState() != ns_MapManager::kChecked)
        return;
    if (AnySelected(product->GetDisplayChildren()))
        return;
    product->SetChecked(false);
    OnMapProductClicked(product);
}

void MapSelectionFlowMngr::OnDeleteAllMaps()
{
    if (m_model == nullptr)
        return;
    if (!Ask(tr("All available maps on unit and SD card will be deleted.<br>Continue?")))
        return;
    if (InUnitMemory(m_model->GetAllStorageFlags()) && !Ask(tr("Are you sure? Map deletion will be permanent!")))
        return;
    SavePath();
    m_model->DeleteAllMaps();
}

void MapSelectionFlowMngr::OnDeleteMaps(int id)
{
    IPresentation* node = NodeOfDeleteId(id);
    if (node == nullptr)
        return;
    const QString question = node->GetKind() != ns_MapManager::kFileNode
                                 ? tr("All maps with chosen category will be permanently deleted.<br>Continue?")
                                 : tr("Delete the map? Map will be permanently deleted!");
    if (!Ask(question))
        return;
    // The questions run their own loops: the tree may have been built again meanwhile.
    node = NodeOfDeleteId(id);
    if (node == nullptr)
        return;
    if (InUnitMemory(node->GetStorageFlags())) {
        if (!Ask(tr("Are you sure? Map deletion will be permanent!")))
            return;
        node = NodeOfDeleteId(id);
        if (node == nullptr)
            return;
    }
    SavePath();
    node->DeleteFiles();
}

void MapSelectionFlowMngr::OnDataChanged()
{
    Rebuild();
}

void MapSelectionFlowMngr::OnDataChanging()
{
    // Direct from the model, before its old tree goes: the screens' nodes are still alive.
    SavePath();
}

void MapSelectionFlowMngr::OpenSubTypes(IPresentation* type)
{
    // One screen per level: a second tap must not leave one behind, still listening to the model.
    CloseAndForget(m_subTypeScreen, m_model.get());
    auto* screen = new MapSel_SubTypeListScreen(this, this, type);
    m_subTypeScreen = screen;
    m_subTypeItem = type;
    if (m_model != nullptr)
        m_model->ConnectDataStateChanged(screen, SLOT(UpdateItemsState()));
    m_level = kSubTypes;
    if (m_typeScreen != nullptr)
        m_typeScreen->hide();
    screen->show();
}

void MapSelectionFlowMngr::OpenFiles(IPresentation* product)
{
    CloseAndForget(m_fileScreen, m_model.get());
    auto* screen = new MapSel_FileListScreen(this, this, product);
    m_fileScreen = screen;
    m_fileListItem = product;
    m_level = kFiles;
    if (m_subTypeScreen != nullptr)
        m_subTypeScreen->hide();
    screen->show();
}

void MapSelectionFlowMngr::OpenDetails(QWidget* toHide, IPresentation* file)
{
    CloseAndForget(m_detailsScreen, m_model.get());
    auto* screen = new MapSel_DetailsScreen(this, this, file);
    m_detailsScreen = screen;
    m_detailsItem = file;
    m_level = kDetails;
    if (toHide != nullptr)
        toHide->hide();
    screen->show();
}

void MapSelectionFlowMngr::SavePath()
{
    m_path = MapSelPath();
    IPresentation* start = nullptr;
    if (IsOpen(m_detailsScreen) && m_detailsItem != nullptr) {
        m_path.fileKey = m_detailsItem->GetKey();
        start = m_detailsItem->GetParent();
    } else if (IsOpen(m_fileScreen)) {
        start = m_fileListItem;
    } else if (IsOpen(m_subTypeScreen)) {
        start = m_subTypeItem;
    }
    // From the deepest node up: product file group, product, map type.
    for (IPresentation* node = start; node != nullptr; node = node->GetParent()) {
        switch (node->GetKind()) {
        case ns_MapManager::kProductFileGroupNode:
            m_path.productKey = node->GetKey();
            break;
        case ns_MapManager::kProductNode:
            m_path.subTypeKey = node->GetKey();
            break;
        case ns_MapManager::kMapTypeNode:
            m_path.typeKey = node->GetKey();
            break;
        default:
            break;
        }
    }
    m_path.fileListOpen = IsOpen(m_fileScreen);
}

void MapSelectionFlowMngr::CloseScreens()
{
    CloseAndForget(m_detailsScreen, m_model.get());
    CloseAndForget(m_fileScreen, m_model.get());
    CloseAndForget(m_subTypeScreen, m_model.get());
    CloseAndForget(m_typeScreen, m_model.get());
    m_detailsItem = nullptr;
    m_fileListItem = nullptr;
    m_subTypeItem = nullptr;
}

void MapSelectionFlowMngr::Rebuild()
{
    CloseScreens();
    if (m_model == nullptr)
        return;
    CPresentationList& types = m_model->GetTypes();
    auto* typeScreen = new MapSel_TypeListScreen(this, this, &types);
    m_typeScreen = typeScreen;
    m_model->ConnectDataStateChanged(typeScreen, SLOT(UpdateItemsState()));
    m_level = kTypes;
    QWidget* toShow = typeScreen;

    // Back along the path as far as it still exists.
    IPresentation* type = m_path.typeKey.isEmpty() ? nullptr : ChildByKey(&types, m_path.typeKey);
    if (type != nullptr) {
        auto* subTypeScreen = new MapSel_SubTypeListScreen(this, this, type);
        m_subTypeScreen = subTypeScreen;
        m_subTypeItem = type;
        m_model->ConnectDataStateChanged(subTypeScreen, SLOT(UpdateItemsState()));
        m_level = kSubTypes;
        toShow = subTypeScreen;
    }
    if (type != nullptr && !m_path.productKey.isEmpty() && !m_path.subTypeKey.isEmpty()) {
        IPresentation* subType = ChildByKey(type->GetChildren(), m_path.subTypeKey);
        IPresentation* product = subType != nullptr ? ChildByKey(subType->GetChildren(), m_path.productKey) : nullptr;
        if (product != nullptr) {
            CPresentationList* files = product->GetChildren();
            if (m_path.fileListOpen && files != nullptr && files->Count() > 1) {
                auto* fileScreen = new MapSel_FileListScreen(this, this, product);
                m_fileScreen = fileScreen;
                m_fileListItem = product;
                m_level = kFiles;
                toShow = fileScreen;
            }
            IPresentation* file = m_path.fileKey.isEmpty() ? nullptr : ChildByKey(files, m_path.fileKey);
            if (file != nullptr) {
                auto* detailsScreen = new MapSel_DetailsScreen(this, this, file);
                m_detailsScreen = detailsScreen;
                m_detailsItem = file;
                m_level = kDetails;
                toShow = detailsScreen;
            }
        }
    }
    // Screens made on the way stay hidden under the flow.
    for (QWidget* screen : {static_cast<QWidget*>(m_typeScreen.data()), static_cast<QWidget*>(m_subTypeScreen.data()),
                            static_cast<QWidget*>(m_fileScreen.data()), static_cast<QWidget*>(m_detailsScreen.data())}) {
        if (screen != nullptr && screen != toShow)
            screen->hide();
    }
    toShow->show();
}

bool MapSelectionFlowMngr::Ask(const QString& text)
{
    return ShowMessage(this, text, kYesNo, kQuestionTimeoutMs);
}

UIFlowMngr* CreateMapSelectionFlow()
{
    return new MapSelectionFlowMngr();
}
