// The map selection screens: map types, the products of one type (grouped under sub-type
// headers), the files of one product and one file's details, with their rows. A row's check
// box switches its maps on or off in the selection model at once; the model's
// DataStateChanged() (connected by the flow to UpdateItemsState) brings every open list in line
// again. The screens hold the model's nodes without owning them: the flow closes them before
// the model drops its tree.
#pragma once

#include "AppScreen.h"
#include "CvnCheckBox.h"
#include "CvnList.h"
#include "TescaBaseScreen.h"

#include <QModelIndex>
#include <QPointer>

namespace ns_MapManager {
class CPresentationList;
class IPresentation;
}  // namespace ns_MapManager

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// A row with name, check box, SD-card and error marks and an arrow; all row kinds share the
// layout "MapSel_ButtonItem".
class MapSel_ButtonItem : public AppScreen {
    Q_OBJECT
public:
    MapSel_ButtonItem(QWidget* parentList, ns_MapManager::IPresentation* item);

    virtual void SetChecked(bool checked);
    virtual void SetIconVisible(bool visible);

    ns_MapManager::IPresentation* Item() const { return m_item; }
    CvnCheckBox* CheckBox() const { return m_check; }

public slots:
    virtual void OnChkStateChanged(bool on);

protected:
    // A drag over a row belongs to the list.
    void mouseMoveEvent(QMouseEvent* event) override;

    ns_MapManager::IPresentation* m_item;
    QPointer<CvnCheckBox> m_check;
};

class MapSel_FileListItem : public MapSel_ButtonItem {
    Q_OBJECT
public:
    using MapSel_ButtonItem::MapSel_ButtonItem;

public slots:
    void OnChkStateChanged(bool on) override;
};

class MapSel_ProductListItem : public MapSel_ButtonItem {
    Q_OBJECT
public:
    // childIndex -1: the product is the type's display child groupIndex itself.
    MapSel_ProductListItem(QWidget* parentList, ns_MapManager::IPresentation* item, int groupIndex, int childIndex);

    int GroupIndex() const { return m_groupIndex; }
    int ChildIndex() const { return m_childIndex; }

signals:
    void StateChanged(MapSel_ProductListItem* item, bool on);

public slots:
    void OnChkStateChanged(bool on) override;

private:
    int m_groupIndex;
    int m_childIndex;
};

class MapSel_TypeListItem : public MapSel_ButtonItem {
    Q_OBJECT
public:
    MapSel_TypeListItem(QWidget* parentList, ns_MapManager::IPresentation* item, int index);

    int Index() const { return m_index; }

signals:
    void StateChanged(MapSel_TypeListItem* item, bool on);

public slots:
    void OnChkStateChanged(bool on) override;

private:
    int m_index;
};

// A sub-type's header row.
class MapSel_SubTypeListItem : public AppScreen {
    Q_OBJECT
public:
    MapSel_SubTypeListItem(QWidget* parentList, ns_MapManager::IPresentation* item);
};

class MapSel_TypeListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // types: the model's map types (not owned; may be null).
    MapSel_TypeListScreen(QObject* owner, QWidget* parent, ns_MapManager::CPresentationList* types);

    void OnLayoutLoaded() override;

signals:
    void ItemStateChanged(ns_MapManager::IPresentation* item);
    void clickedItem(const QModelIndex& index);

public slots:
    void OnItemStateChanged(MapSel_TypeListItem* item, bool on);
    void UpdateItemsState();
    void OnContextMenuClicked();
    void OnItemClicked(const QModelIndex& index);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    MapSel_TypeListItem* RowAt(int row) const;
    void ApplyState(int row);

    ns_MapManager::CPresentationList* m_types;
    QPointer<CvnList> m_list;
};

class MapSel_SubTypeListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    MapSel_SubTypeListScreen(QObject* owner, QWidget* parent, ns_MapManager::IPresentation* type);

    void OnLayoutLoaded() override;

    // The number of the type's display children whose rows are in the list.
    int GroupsAdded() const { return m_groupsAdded; }
    // Adds the groups still missing at once (the screen adds one per paint).
    void AddAllGroups();

signals:
    void ProductClicked(ns_MapManager::IPresentation* item);
    void ItemStateChanged(ns_MapManager::IPresentation* item);

public slots:
    void OnItemClicked(const QModelIndex& index);
    void OnItemStateChanged(MapSel_ProductListItem* item, bool on);
    void UpdateItemsState();
    void OnContextMenuClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool AddNextGroup();
    MapSel_ProductListItem* ProductRowAt(int row) const;
    ns_MapManager::IPresentation* ItemOf(const MapSel_ProductListItem* row) const;

    ns_MapManager::IPresentation* m_type;
    ns_MapManager::CPresentationList* m_children = nullptr;
    QPointer<CvnList> m_list;
    int m_groupsAdded = 0;
};

class MapSel_FileListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    MapSel_FileListScreen(QObject* owner, QWidget* parent, ns_MapManager::IPresentation* product);

    void OnLayoutLoaded() override;

signals:
    void FileClicked(ns_MapManager::IPresentation* file);

public slots:
    void OnItemClicked(const QModelIndex& index);
    void OnContextMenuClicked();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    MapSel_FileListItem* RowAt(int row) const;

    ns_MapManager::IPresentation* m_product;
    QPointer<CvnList> m_list;
};

class MapSel_DetailsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    MapSel_DetailsScreen(QObject* owner, QWidget* parent, ns_MapManager::IPresentation* file);

    void OnLayoutLoaded() override;

public slots:
    void OnContextMenuClicked();

private:
    ns_MapManager::IPresentation* m_file;
};
