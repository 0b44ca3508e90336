#include "TrackListScreen.h"

#include "CScrollInfoDisp.h"
#include "CorvanaControls.h"
#include "CvnVirtualList.h"
#include "ScrollButtonsWidget.h"
#include "TrackPageBase.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QMetaType>
#include <QScrollBar>

namespace {

void RegisterTypes()
{
    qRegisterMetaType<Tracks::ITrackInfoList_Ptr*>("Tracks::ITrackInfoList_Ptr*");
    qRegisterMetaType<Tracks::ITrackSSProvider_Ptr*>("Tracks::ITrackSSProvider_Ptr*");
    qRegisterMetaType<Tracks::ITracksDataProvider_Ptr*>("Tracks::ITracksDataProvider_Ptr*");
    qRegisterMetaType<UIFlowMngr*>("UIFlowMngr*");
}

}  // namespace

TrackListScreen::TrackListScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
    RegisterTypes();
    ReQueryList(qobject_cast<UIFlowMngr*>(owner));
    if (m_tracks)
        m_listConnected = m_tracks->ConnectListChanged(this, SLOT(OnUpdateTrackList()));
    if (owner != nullptr) {
        connect(this, SIGNAL(sigPreviewOnMap(int)), owner, SLOT(OnPreviewOnMap(int)));
        connect(this, SIGNAL(sigGoButtonClicked(int)), owner, SLOT(OnGoButtonClicked(int)));
        connect(this, SIGNAL(sigItemSelected(int)), owner, SLOT(OnItemSelected(int)));
    }
    m_buttons = std::make_unique<cvnCItemCvnPushButtons>();
    connect(m_buttons.get(), SIGNAL(clicked(int, QString)), this, SLOT(OnItemButtonPressed(int, QString)));
}

TrackListScreen::~TrackListScreen()
{
    // The delegate paints through this screen: the row machinery goes before the widgets.
    DropRows();
}

void TrackListScreen::ReQueryList(UIFlowMngr* flow)
{
    if (flow == nullptr)
        return;
    Tracks::ITrackInfoList_Ptr tracks;
    InvokeBySignature(flow, "1QueryInterface(Tracks::ITrackInfoList_Ptr*)", Q_ARG(Tracks::ITrackInfoList_Ptr*, &tracks));
    // A later list than the first one still tells this screen of its changes.
    if (tracks && m_tracks != tracks && m_listConnected)
        tracks->ConnectListChanged(this, SLOT(OnUpdateTrackList()));
    m_tracks = tracks;
    UpdateFilterText(flow);
    if (!m_tracks)
        return;
    m_tracks->ConnectItemUpdated(this, SLOT(OnUpdateItem(int)));
    if (m_controller != nullptr)
        m_controller->Reset();
}

void TrackListScreen::UpdateFilterText(QObject* flow)
{
    Tracks::ITrackSSProvider_Ptr state;
    if (flow == nullptr ||
        !InvokeBySignature(flow, "1QueryInterface(Tracks::ITrackSSProvider_Ptr*)",
                           Q_ARG(Tracks::ITrackSSProvider_Ptr*, &state)) ||
        !state)
        return;
    SetWidgetText(this, QStringLiteral("txtFilter"), state->GetSortModeName());
}

void TrackListScreen::OnLayoutLoaded()
{
    DropRows();
    m_pItemCtrl = new TrackListItem();
    m_pItemCtrl->hide();
    auto* list = findChild<CvnVirtualList*>(QStringLiteral("lvTracks"));
    if (list != nullptr)
        m_controller = std::make_unique<cvnCListController>(list, this, this, this);
    m_pages = new CScrollInfoDisp(this);
    m_pages->Attach(this, QStringLiteral("txtCurPage"), QStringLiteral("txtNumOfTracks"), QStringLiteral("lvTracks"));
    m_pages->OnListScrolled(0);
    m_buttons->AddButton(QStringLiteral("btnGo"), m_pItemCtrl);
    if (m_controller != nullptr)
        m_controller->AttachButtons(m_buttons.get());
    if (list != nullptr) {
        connect(list, SIGNAL(clicked(const QModelIndex&)), this, SLOT(OnItemClicked(const QModelIndex&)),
                Qt::UniqueConnection);
        if (!CorvanaControls::IsKeypadNavigation())
            SetupScrollButtons(this, list);
    }
    QObject* owner = Owner();
    ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(OnBackButton()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), owner, SLOT(OnContextMenu()));
    // This layout has no title button: the sort page opens from the flow's menu.
    if (findChild<QWidget*>(QStringLiteral("titleButton")) != nullptr)
        ConnectClicked(this, QStringLiteral("titleButton"), owner, SLOT(OnSortAndSearch()));
    m_list = list;
    UpdateFilterText(owner);
    UpdatePageInfo();
}

void TrackListScreen::OnLayoutUnloading()
{
    DropRows();
}

void TrackListScreen::DropRows()
{
    cvnCListModel* model = Model();
    m_controller.reset();
    delete model;
    if (m_buttons != nullptr)
        m_buttons->Clear();
    delete m_pItemCtrl;
    m_pItemCtrl = nullptr;
    delete m_pages.data();
    m_list = nullptr;
}

int TrackListScreen::GetRowCount(const QModelIndex&) const
{
    return m_tracks ? m_tracks->Count() : 0;
}

void TrackListScreen::FillItemCtrl(const QModelIndex& index, TrackListItem* item, const QStyleOptionViewItem& option,
                                   int)
{
    PaintItem(index, item, option);
}

void TrackListScreen::PaintItem(const QModelIndex& index, TrackListItem* item, const QStyleOptionViewItem& option)
{
    if (item == nullptr || !m_tracks)
        return;
    const Tracks::ITrackInfo_Ptr track = m_tracks->GetItem(index.row());
    if (!track)
        return;
    TrackListItemData data;
    track->GetName(data.name);
    track->GetLengthText(data.distance);
    track->GetStartTimeText(data.startTime);
    track->GetIcon(data.icon);
    track->GetElevationChangeText(data.elevationChange);
    data.favorite = track->IsFavorite();
    data.media = track->HasMedia();
    item->SetData(data);
    item->SetState(option.state);
}

void TrackListScreen::OnItemClicked(const QModelIndex& index)
{
    emit sigItemSelected(index.row());
}

void TrackListScreen::OnItemButtonPressed(int row, QString)
{
    // Go is the only row button.
    emit sigGoButtonClicked(row);
}

void TrackListScreen::OnUpdateTrackList()
{
    if (m_controller != nullptr)
        m_controller->Reset();
    if (m_pages != nullptr)
        m_pages->OnListScrolled(0);
    UpdatePageInfo();
}

void TrackListScreen::OnUpdateItem(int row)
{
    if (m_controller != nullptr)
        m_controller->UpdateRow(row);
}

void TrackListScreen::RefreshList()
{
    if (m_controller != nullptr)
        m_controller->Reset();
    UpdatePageInfo();
}

void TrackListScreen::UpdatePageInfo()
{
    auto* page = findChild<QWidget*>(QStringLiteral("txtCurPage"));
    auto* count = findChild<QWidget*>(QStringLiteral("txtNumOfTracks"));
    if (m_list == nullptr || page == nullptr || count == nullptr)
        return;
    int current = 0;
    int pages = 0;
    m_list->GetListPageInfo(current, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1/%2").arg(current).arg(pages));
    SetWidgetText(this, QStringLiteral("txtNumOfTracks"), QString::number(GetRowCount(QModelIndex())));
}

void TrackListScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (CorvanaControls::IsKeypadNavigation() && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        if (event->isAutoRepeat() || m_list == nullptr)
            return;
        const int row = m_list->currentIndex().row();
        if (row == -1)
            return;
        if (key == Qt::Key_Left)
            emit sigPreviewOnMap(row);
        else
            emit sigGoButtonClicked(row);
        return;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}
