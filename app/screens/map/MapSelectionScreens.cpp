#include "MapSelectionScreens.h"

#include "CorvanaControls.h"
#include "CvnBacking.h"
#include "CvnCheckBox.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "MapSelectionFlowMngr.h"
#include "MapSelectionTree.h"
#include "ScrollButtonsWidget.h"
#include "TescaContextMenu.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

using ns_MapManager::CPresentationList;
using ns_MapManager::IPresentation;

const QString kCheckBox = QStringLiteral("chkIsSelected");
const QString kMenuButton = QStringLiteral("btnContextMenu");
const QString kBackButton = QStringLiteral("btnBack");
const char* const kDeleteIcon = ":/Icons/i_MenuIcon_Delete.mif";

bool IsEmpty(const CPresentationList* list)
{
    return list == nullptr || list->Count() == 0;
}

// The row widget of a list row, as the row class; null outside the list or for other rows.
template <class Row>
Row* RowOf(const CvnList* list, int row)
{
    if (list == nullptr || row < 0 || row >= list->count())
        return nullptr;
    return qobject_cast<Row*>(list->itemWidget(list->item(row)));
}

// The menu with the one entry that deletes the node, by the number the flow gives its path
// key: a node pointer does not fit the entry's int, and the tree may be built again before
// the entry is chosen.
void ShowDeleteMenu(QObject* owner, const QString& text, IPresentation* node)
{
    auto* flow = qobject_cast<MapSelectionFlowMngr*>(owner);
    if (flow == nullptr || node == nullptr)
        return;
    auto* menu = new TescaContextMenu(flow);
    menu->AddItem(QPixmap(QString::fromLatin1(kDeleteIcon)), text, flow, "1OnDeleteMaps(int)", flow->DeleteIdFor(node));
    menu->UpdateGeometry();
    menu->Show();
}

// Shows the arrow of a row and puts it into the list.
void AddRow(CvnList* list, MapSel_ButtonItem* row)
{
    row->SetIconVisible(true);
    list->AddWidgetItem(row);
}

bool IsRightRelease(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Right && !event->isAutoRepeat();
}

}  // namespace

// ---- rows ----

MapSel_ButtonItem::MapSel_ButtonItem(QWidget* parentList, IPresentation* item) : AppScreen(parentList), m_item(item)
{
    SetLayoutName(QStringLiteral("MapSel_ButtonItem"));
    LoadLayout();
    if (auto* name = findChild<CvnTextBox*>(QStringLiteral("Name")))
        name->setContent(item != nullptr ? item->GetDisplayName() : QString());
    m_check = findChild<CvnCheckBox*>(kCheckBox);
    if (m_check != nullptr) {
        // Every map below is unusable: nothing to switch.
        if (item != nullptr && item->GetSubtreeState(true) > ns_MapManager::kChecked)
            m_check->setEnabled(false);
        else
            m_check->setChecked(item != nullptr && item->GetState() == ns_MapManager::kChecked);
        connect(m_check, &QAbstractButton::toggled, this, &MapSel_ButtonItem::OnChkStateChanged);
    }
    auto* card = findChild<CvnIcon*>(QStringLiteral("ic_SDCard"));
    auto* error = findChild<CvnIcon*>(QStringLiteral("ic_Error"));
    if (card != nullptr)
        card->hide();
    if (error != nullptr)
        error->hide();
    const int worst = item != nullptr ? item->GetSubtreeState(false) : 0;
    if (worst >= 2 && worst <= 5) {
        if (error != nullptr)
            error->show();
    } else if (item != nullptr && (item->GetStorageFlags() & ns_MapManager::kOutsideMapData) != 0) {
        if (card != nullptr)
            card->show();
    }
    SetIconVisible(false);
}

void MapSel_ButtonItem::SetChecked(bool checked)
{
    if (m_check == nullptr)
        return;
    // Following the model is no user's change: the box does not hand the state back to the
    // model (a second change, notice and report to the flow from inside the first notice).
    const QSignalBlocker quiet(m_check.data());
    m_check->setChecked(checked);
}

void MapSel_ButtonItem::SetIconVisible(bool visible)
{
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("icon")))
        icon->setVisible(visible);
}

void MapSel_ButtonItem::OnChkStateChanged(bool) {}

void MapSel_ButtonItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void MapSel_FileListItem::OnChkStateChanged(bool on)
{
    if (m_item != nullptr)
        m_item->SetChecked(on);
}

MapSel_ProductListItem::MapSel_ProductListItem(QWidget* parentList, IPresentation* item, int groupIndex,
                                               int childIndex)
    : MapSel_ButtonItem(parentList, item), m_groupIndex(groupIndex), m_childIndex(childIndex)
{
}

void MapSel_ProductListItem::OnChkStateChanged(bool on)
{
    emit StateChanged(this, on);
}

MapSel_TypeListItem::MapSel_TypeListItem(QWidget* parentList, IPresentation* item, int index)
    : MapSel_ButtonItem(parentList, item), m_index(index)
{
}

void MapSel_TypeListItem::OnChkStateChanged(bool on)
{
    emit StateChanged(this, on);
}

MapSel_SubTypeListItem::MapSel_SubTypeListItem(QWidget* parentList, IPresentation* item) : AppScreen(parentList)
{
    LoadLayout();
    if (auto* name = findChild<CvnTextBox*>(QStringLiteral("Name")))
        name->setContent(item != nullptr ? item->GetDisplayName() : QString());
}

// ---- map types ----

MapSel_TypeListScreen::MapSel_TypeListScreen(QObject* owner, QWidget* parent, CPresentationList* types)
    : TescaBaseScreen(owner, parent, true), m_types(types)
{
}

void MapSel_TypeListScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    m_list = findChild<CvnList*>(QStringLiteral("listMapTypes"));
    if (flow != nullptr && m_list != nullptr) {
        if (CorvanaControls::IsKeypadNavigation()) {
            connect(this, SIGNAL(clickedItem(QModelIndex)), flow, SLOT(OnMapTypeClicked(QModelIndex)),
                    Qt::UniqueConnection);
            connect(m_list, SIGNAL(clicked(QModelIndex)), this, SLOT(OnItemClicked(QModelIndex)));
        } else {
            connect(m_list, SIGNAL(clicked(QModelIndex)), flow, SLOT(OnMapTypeClicked(QModelIndex)));
        }
    }
    if (flow != nullptr)
        ConnectClicked(this, kBackButton, flow, SLOT(OnMapTypeScrBackClicked()));
    if (IsEmpty(m_types))
        SetWidgetVisible(this, kMenuButton, false);
    else
        ConnectClicked(this, kMenuButton, this, SLOT(OnContextMenuClicked()));
    if (flow != nullptr)
        connect(this, SIGNAL(ItemStateChanged(ns_MapManager::IPresentation*)), flow,
                SLOT(OnMapTypeSelChanged(ns_MapManager::IPresentation*)), Qt::UniqueConnection);

    SetWidgetVisible(this, QStringLiteral("backingNoObjects"), IsEmpty(m_types));
    if (m_list == nullptr)
        return;
    m_list->clear();
    for (int i = 0; m_types != nullptr && i < m_types->Count(); ++i) {
        auto* row = new MapSel_TypeListItem(m_list, m_types->At(i), i);
        AddRow(m_list, row);
        connect(row, &MapSel_TypeListItem::StateChanged, this, &MapSel_TypeListScreen::OnItemStateChanged);
    }
    SetupScrollButtons(this, m_list);
}

MapSel_TypeListItem* MapSel_TypeListScreen::RowAt(int row) const
{
    return RowOf<MapSel_TypeListItem>(m_list, row);
}

void MapSel_TypeListScreen::OnItemStateChanged(MapSel_TypeListItem* item, bool on)
{
    IPresentation* type = item != nullptr && m_types != nullptr ? m_types->At(item->Index()) : nullptr;
    if (type == nullptr)
        return;
    type->SetChecked(on);
    emit ItemStateChanged(type);
}

void MapSel_TypeListScreen::ApplyState(int row)
{
    MapSel_TypeListItem* item = RowAt(row);
    IPresentation* type = item != nullptr && m_types != nullptr ? m_types->At(item->Index()) : nullptr;
    if (type == nullptr)
        return;
    const int state = type->GetState();
    if (state == ns_MapManager::kChecked || state == ns_MapManager::kUnchecked)
        item->SetChecked(state == ns_MapManager::kChecked);
}

void MapSel_TypeListScreen::UpdateItemsState()
{
    for (int row = 0; m_list != nullptr && row < m_list->count(); ++row)
        ApplyState(row);
}

void MapSel_TypeListScreen::OnItemClicked(const QModelIndex& index)
{
    if (!CorvanaControls::IsKeypadNavigation()) {
        ApplyState(index.row());
        return;
    }
    MapSel_TypeListItem* item = RowAt(index.row());
    if (item != nullptr && item->CheckBox() != nullptr)
        item->CheckBox()->click();
}

void MapSel_TypeListScreen::OnContextMenuClicked()
{
    auto* flow = qobject_cast<QWidget*>(Owner());
    if (flow == nullptr)
        return;
    auto* menu = new TescaContextMenu(flow);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_DeleteAll.mif")), tr("Delete All"), flow,
                  "1OnDeleteAllMaps()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void MapSel_TypeListScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (IsRightRelease(event) && m_list != nullptr && m_list->currentIndex().isValid()) {
        emit clickedItem(m_list->currentIndex());
        return;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}

// ---- products of one type ----

MapSel_SubTypeListScreen::MapSel_SubTypeListScreen(QObject* owner, QWidget* parent, IPresentation* type)
    : TescaBaseScreen(owner, parent, true), m_type(type)
{
}

void MapSel_SubTypeListScreen::OnLayoutLoaded()
{
    // A new layout brings an empty list: the groups come again.
    m_groupsAdded = 0;
    m_children = nullptr;
    m_list = nullptr;
    if (m_type == nullptr)
        return;
    if (QObject* flow = Owner()) {
        connect(this, SIGNAL(ProductClicked(ns_MapManager::IPresentation*)), flow,
                SLOT(OnMapProductClicked(ns_MapManager::IPresentation*)), Qt::UniqueConnection);
        connect(this, SIGNAL(ItemStateChanged(ns_MapManager::IPresentation*)), flow,
                SLOT(OnMapProductSelChanged(ns_MapManager::IPresentation*)), Qt::UniqueConnection);
        ConnectClicked(this, kBackButton, flow, SLOT(OnMapSubTypeScrBackClicked()));
    }
    CPresentationList* children = m_type->GetDisplayChildren();
    if (IsEmpty(children))
        SetWidgetVisible(this, kMenuButton, false);
    else
        ConnectClicked(this, kMenuButton, this, SLOT(OnContextMenuClicked()));
    m_list = findChild<CvnList*>(QStringLiteral("listMapSubTypes"));
    m_children = children;
    if (m_list != nullptr && m_children != nullptr) {
        connect(m_list, SIGNAL(clicked(QModelIndex)), this, SLOT(OnItemClicked(QModelIndex)));
        SetupScrollButtons(this, m_list);
    }
    UpdateItemsState();
}

void MapSel_SubTypeListScreen::paintEvent(QPaintEvent* event)
{
    TescaBaseScreen::paintEvent(event);
    // A group per paint keeps a long list from holding up the first picture.
    if (AddNextGroup())
        update();
}

bool MapSel_SubTypeListScreen::AddNextGroup()
{
    if (m_list == nullptr || m_children == nullptr)
        return false;
    if (m_groupsAdded >= m_children->Count()) {
        m_children = nullptr;
        return false;
    }
    const int group = m_groupsAdded++;
    IPresentation* child = m_children->At(group);
    const auto addProduct = [this](IPresentation* product, int groupIndex, int childIndex) {
        auto* row = new MapSel_ProductListItem(m_list, product, groupIndex, childIndex);
        AddRow(m_list, row);
        connect(row, &MapSel_ProductListItem::StateChanged, this, &MapSel_SubTypeListScreen::OnItemStateChanged);
    };
    if (child != nullptr && child->GetKind() == ns_MapManager::kProductFileGroupNode) {
        addProduct(child, group, -1);
    } else if (child != nullptr && child->GetKind() == ns_MapManager::kProductNode) {
        m_list->AddWidgetItem(new MapSel_SubTypeListItem(m_list, child));
        CPresentationList* products = child->GetDisplayChildren();
        for (int i = 0; products != nullptr && i < products->Count(); ++i)
            addProduct(products->At(i), group, i);
    }
    if (m_groupsAdded >= m_children->Count())
        m_children = nullptr;
    return true;
}

void MapSel_SubTypeListScreen::AddAllGroups()
{
    while (AddNextGroup()) {
    }
}

MapSel_ProductListItem* MapSel_SubTypeListScreen::ProductRowAt(int row) const
{
    return RowOf<MapSel_ProductListItem>(m_list, row);
}

IPresentation* MapSel_SubTypeListScreen::ItemOf(const MapSel_ProductListItem* row) const
{
    CPresentationList* children = row != nullptr && m_type != nullptr ? m_type->GetDisplayChildren() : nullptr;
    IPresentation* child = children != nullptr ? children->At(row->GroupIndex()) : nullptr;
    if (child == nullptr || row->ChildIndex() < 0)
        return child;
    CPresentationList* products = child->GetDisplayChildren();
    return products != nullptr ? products->At(row->ChildIndex()) : nullptr;
}

void MapSel_SubTypeListScreen::OnItemStateChanged(MapSel_ProductListItem* item, bool on)
{
    IPresentation* product = ItemOf(item);
    if (product == nullptr)
        return;
    product->SetChecked(on);
    emit ItemStateChanged(product);
}

void MapSel_SubTypeListScreen::UpdateItemsState()
{
    for (int row = 0; m_list != nullptr && row < m_list->count(); ++row) {
        MapSel_ProductListItem* item = ProductRowAt(row);
        IPresentation* product = ItemOf(item);
        if (product == nullptr)
            continue;
        const int state = product->GetState();
        if (state == ns_MapManager::kChecked || state == ns_MapManager::kUnchecked)
            item->SetChecked(state == ns_MapManager::kChecked);
    }
}

void MapSel_SubTypeListScreen::OnItemClicked(const QModelIndex& index)
{
    MapSel_ProductListItem* item = ProductRowAt(index.row());
    IPresentation* product = ItemOf(item);
    if (product == nullptr)
        return;
    if (CorvanaControls::IsKeypadNavigation()) {
        if (item->CheckBox() != nullptr)
            item->CheckBox()->click();
        return;
    }
    emit ProductClicked(product);
}

void MapSel_SubTypeListScreen::OnContextMenuClicked()
{
    ShowDeleteMenu(Owner(), tr("Delete"), m_type);
}

void MapSel_SubTypeListScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (IsRightRelease(event) && m_list != nullptr) {
        if (IPresentation* product = ItemOf(ProductRowAt(m_list->currentRow()))) {
            emit ProductClicked(product);
            return;
        }
    }
    TescaBaseScreen::keyReleaseEvent(event);
}

// ---- files of one product ----

MapSel_FileListScreen::MapSel_FileListScreen(QObject* owner, QWidget* parent, IPresentation* product)
    : TescaBaseScreen(owner, parent, true), m_product(product)
{
}

void MapSel_FileListScreen::OnLayoutLoaded()
{
    CPresentationList* files = m_product != nullptr ? m_product->GetDisplayChildren() : nullptr;
    QObject* flow = Owner();
    if (flow != nullptr)
        connect(this, SIGNAL(FileClicked(ns_MapManager::IPresentation*)), flow,
                SLOT(OnMapFileClicked(ns_MapManager::IPresentation*)), Qt::UniqueConnection);
    m_list = findChild<CvnList*>(QStringLiteral("listMapFiles"));
    if (m_list != nullptr) {
        connect(m_list, SIGNAL(clicked(QModelIndex)), this, SLOT(OnItemClicked(QModelIndex)));
        m_list->clear();
        for (int i = 0; files != nullptr && i < files->Count(); ++i)
            AddRow(m_list, new MapSel_FileListItem(m_list, files->At(i)));
        SetupScrollButtons(this, m_list);
    }
    if (IsEmpty(files))
        SetWidgetVisible(this, kMenuButton, false);
    else
        ConnectClicked(this, kMenuButton, this, SLOT(OnContextMenuClicked()));
    if (flow != nullptr)
        ConnectClicked(this, kBackButton, flow, SLOT(OnMapFilesScrBackClicked()));
}

MapSel_FileListItem* MapSel_FileListScreen::RowAt(int row) const
{
    return RowOf<MapSel_FileListItem>(m_list, row);
}

void MapSel_FileListScreen::OnItemClicked(const QModelIndex& index)
{
    MapSel_FileListItem* item = RowAt(index.row());
    if (item == nullptr)
        return;
    if (CorvanaControls::IsKeypadNavigation()) {
        if (item->CheckBox() != nullptr)
            item->CheckBox()->click();
        return;
    }
    if (item->Item() != nullptr)
        emit FileClicked(item->Item());
}

void MapSel_FileListScreen::OnContextMenuClicked()
{
    ShowDeleteMenu(Owner(), tr("Delete"), m_product);
}

void MapSel_FileListScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (IsRightRelease(event) && m_list != nullptr) {
        MapSel_FileListItem* item = RowAt(m_list->currentRow());
        if (item != nullptr && item->Item() != nullptr) {
            emit FileClicked(item->Item());
            return;
        }
    }
    TescaBaseScreen::keyReleaseEvent(event);
}

// ---- one file ----

MapSel_DetailsScreen::MapSel_DetailsScreen(QObject* owner, QWidget* parent, IPresentation* file)
    : TescaBaseScreen(owner, parent, true), m_file(file)
{
}

void MapSel_DetailsScreen::OnLayoutLoaded()
{
    auto* text = findChild<CvnTextArea*>(QStringLiteral("textDetails"));
    auto* brand = findChild<CvnIcon*>(QStringLiteral("iconBrand"));
    const QPixmap logo = text != nullptr && brand != nullptr && m_file != nullptr ? m_file->GetIcon() : QPixmap();
    if (text != nullptr && m_file != nullptr) {
        if (!logo.isNull()) {
            // The logo takes the foot of the text's place, centred under the text.
            QRect area = text->geometry();
            area.setHeight(std::max(0, area.height() - logo.height()));
            text->setGeometry(area);
            // The logo's place may hang in another parent than the text.
            QPoint origin = area.topLeft();
            if (text->parentWidget() != brand->parentWidget() && text->parentWidget() != nullptr &&
                brand->parentWidget() != nullptr)
                origin = brand->parentWidget()->mapFromGlobal(text->parentWidget()->mapToGlobal(origin));
            const int left = origin.x() + static_cast<int>(std::floor((area.width() - logo.width()) / 2.0));
            brand->setGeometry(left, origin.y() + area.height() + 4, logo.width(), logo.height());
            brand->setImage(logo);
            brand->show();
        }
        text->setHtml(m_file->GetInfoText());
        SetupScrollButtons(this, text);
    }
    if (QObject* flow = Owner())
        ConnectClicked(this, kBackButton, flow, SLOT(OnMapDetailScrBackClicked()));
    if (m_file == nullptr || m_file->IsProtected())
        SetWidgetVisible(this, kMenuButton, false);
    else
        ConnectClicked(this, kMenuButton, this, SLOT(OnContextMenuClicked()));
}

void MapSel_DetailsScreen::OnContextMenuClicked()
{
    if (m_file == nullptr || m_file->IsProtected())
        return;
    ShowDeleteMenu(Owner(), tr("Delete"), m_file);
}
