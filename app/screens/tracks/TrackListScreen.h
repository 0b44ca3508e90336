// The stored tracks in a kinetic virtual list, as the track list flow hands them out, with the
// active track in row 0 while the list carries it: one row widget paints every row. Above the
// list the sort and filter text, the page and track counters. The screen asks the flow for the
// list and the sort state and forwards every choice; the flow decides.
#pragma once

#include "CvnVirtualList.h"
#include "TescaBaseScreen.h"
#include "TrackInterfaces.h"
#include "TrackListItem.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>

#include <memory>

class CScrollInfoDisp;
class UIFlowMngr;

class TrackListScreen : public TescaBaseScreen,
                        public cvnCListModelDataProvider,
                        public cvnCItemCtrlProviderT<TrackListItem> {
    Q_OBJECT
public:
    TrackListScreen(QObject* owner, QWidget* parent);
    ~TrackListScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, TrackListItem* item, const QStyleOptionViewItem& option,
                      int flags) override;
    void PaintItem(const QModelIndex& index, TrackListItem* item, const QStyleOptionViewItem& option);

    void UpdatePageInfo();
    void RefreshList();

    TrackListItem* Row() const { return m_pItemCtrl; }
    CvnVirtualList* List() const { return m_list; }
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }
    const Tracks::ITrackInfoList_Ptr& TrackList() const { return m_tracks; }

signals:
    void sigItemSelected(int row);
    void sigPreviewOnMap(int row);
    void sigGoButtonClicked(int row);

public slots:
    void OnItemClicked(const QModelIndex& index);
    void OnUpdateTrackList();
    void OnItemButtonPressed(int row, QString name);
    void OnUpdateItem(int row);

public:
    Q_INVOKABLE void ReQueryList(UIFlowMngr* flow);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void UpdateFilterText(QObject* flow);
    void DropRows();

    Tracks::ITrackInfoList_Ptr m_tracks;
    bool m_listConnected = false;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_buttons;
    QPointer<CScrollInfoDisp> m_pages;
    QPointer<CvnVirtualList> m_list;
};
