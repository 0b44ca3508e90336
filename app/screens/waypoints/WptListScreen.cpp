#include "WptListScreen.h"

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "ScrollButtonsWidget.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

const QString kList = QStringLiteral("listWpt");

}  // namespace

// ---- rows ----------------------------------------------------------------------------------------

WptListItemSource::WptListItemSource(Waypoints::IWaypointListPtr list) : m_list(std::move(list))
{
    m_pItemCtrl = new WptListItem();
}

WptListItemSource::~WptListItemSource()
{
    delete m_pItemCtrl;
}

int WptListItemSource::GetRowCount(const QModelIndex&) const
{
    return m_list ? m_list->Count() : 0;
}

void WptListItemSource::FillItemCtrl(const QModelIndex& index, WptListItem* widget, const QStyleOptionViewItem& option,
                                     int)
{
    if (widget == nullptr)
        return;
    if (m_list) {
        // Null outside the list as it is now: the row keeps what it showed.
        if (const Waypoints::IWaypointPtr waypoint = m_list->GetItem(index.row()))
            widget->Fill(waypoint, m_scrolling);
    }
    widget->SetButtonState(option.state);
}

// ---- screen --------------------------------------------------------------------------------------

WptListScreen::WptListScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointListPtr list, bool goButton)
    : TescaBaseScreen(owner, parent, true), m_waypoints(std::move(list)), m_goButton(goButton)
{
}

WptListScreen::~WptListScreen()
{
    // The delegate paints through the row source: both go before the widgets.
    ReleaseList();
}

void WptListScreen::OnLayoutLoaded()
{
    m_list = findChild<CvnVirtualList*>(kList);
    if (m_list == nullptr)
        return;
    QObject* flow = Owner();
    m_source = std::make_unique<WptListItemSource>(m_waypoints);
    m_source->Row()->SetGoButton(m_goButton);
    m_controller = std::make_unique<cvnCListController>(m_list, m_source.get(), m_source.get(), this);
    UpdatePageCounter();
    UpdateCount();

    if (QScrollBar* bar = m_list->verticalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this, &WptListScreen::OnListScrolled);
        // The page count follows the row count, which the view takes in only at its layout.
        connect(bar, &QScrollBar::rangeChanged, this, [this] { UpdatePageCounter(); });
    }
    connect(m_list, &QAbstractItemView::clicked, this, &WptListScreen::OnItemSelected);
    connect(m_list, &CvnVirtualList::ListStopKineticScroll, this, &WptListScreen::OnListScrollingStop);
    connect(m_list, &CvnVirtualList::ListStartKineticScroll, this, &WptListScreen::OnListScrollingStart);
    ConnectClicked(this, QStringLiteral("btnBack"), this, SIGNAL(Back()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SIGNAL(WptContextMenu()));
    m_buttons = std::make_unique<cvnCItemCvnPushButtons>();
    if (flow != nullptr) {
        ConnectClicked(this, QStringLiteral("btnNext"), flow, SLOT(FilterMode_OnFilterListNext()));
        if (m_goButton)
            connect(m_buttons.get(), SIGNAL(clicked(int, QString)), flow, SLOT(OnItemGoClicked(int)));
        connect(this, SIGNAL(sigPreviewWpt(int)), flow, SLOT(OnItemPreview(int)));
        connect(this, SIGNAL(sigGotoWpt(int)), flow, SLOT(OnItemGoClicked(int)));
    }
    if (m_waypoints)
        m_waypoints->ConnectListChanged(this, SLOT(OnUpdateList()));
    if (QWidget* title = findChild<QWidget*>(QStringLiteral("titleButton"))) {
        if (CorvanaControls::IsKeypadNavigation())
            title->hide();
        else if (flow != nullptr)
            ConnectClicked(this, QStringLiteral("titleButton"), flow, SLOT(OnWptListHeaderClicked()));
    }
    m_buttons->AddButton(QStringLiteral("btnGo"), m_source->Row());
    m_controller->AttachButtons(m_buttons.get());
    SetupScrollButtons(this, m_list);
}

void WptListScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner()) {
        disconnect(this, SIGNAL(sigPreviewWpt(int)), flow, SLOT(OnItemPreview(int)));
        disconnect(this, SIGNAL(sigGotoWpt(int)), flow, SLOT(OnItemGoClicked(int)));
    }
    ReleaseList();
}

void WptListScreen::ReleaseList()
{
    if (m_waypoints && m_controller != nullptr)
        m_waypoints->DisconnectListChanged(this, SLOT(OnUpdateList()));
    cvnCListModel* model = Model();
    m_controller.reset();
    delete model;
    m_buttons.reset();
    m_source.reset();
    m_list = nullptr;
}

int WptListScreen::CurrentRow() const
{
    return m_list != nullptr ? m_list->currentIndex().row() : -1;
}

void WptListScreen::RefreshList(bool goToTop)
{
    if (m_controller == nullptr)
        return;
    const int remembered = CurrentRow();
    m_controller->Reset();
    int row = -1;
    if (remembered >= 0) {
        const int count = GetCount();
        row = remembered < count || count < 1 ? remembered : count - 1;
    }
    if (goToTop)
        row = 0;
    if (row >= 0) {
        m_controller->SetCurrentRow(row);
        if (Model() != nullptr)
            m_list->scrollTo(Model()->index(row, 0));
    }
    UpdatePageCounter();
    UpdateCount();
}

int WptListScreen::GetCount() const
{
    return m_source != nullptr ? m_source->GetRowCount(QModelIndex()) : 0;
}

void WptListScreen::SetSortText(int sortMode, int filterFlags)
{
    const QString filter = (filterFlags & kFilterFavorites) != 0 ? tr("Favorites") : tr("All");
    QString sort;
    switch (sortMode) {
    case SortNearest:
        sort = tr("Nearest");
        break;
    case SortDateCreated:
        sort = tr("Date Created");
        break;
    case SortType:
        sort = tr("Type");
        break;
    case SortName:
        sort = tr("Name");
        break;
    default:
        break;
    }
    SetWidgetText(this, QStringLiteral("txtSortFilterType"), QStringLiteral("%1-%2").arg(filter, sort));
}

void WptListScreen::UpdateView()
{
    if (m_list != nullptr)
        m_list->viewport()->update();
}

void WptListScreen::ShowNextPage()
{
    auto* pages = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    auto* next = findChild<QWidget*>(QStringLiteral("pageNext"));
    if (pages != nullptr && next != nullptr)
        pages->setCurrentWidget(next);
}

void WptListScreen::UpdatePageCounter()
{
    if (m_list == nullptr)
        return;
    int page = 0;
    int pages = 0;
    m_list->GetListPageInfo(page, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
}

void WptListScreen::UpdateCount()
{
    SetWidgetText(this, QStringLiteral("txtNumOfWpt"), QStringLiteral("%1").arg(GetCount()));
}

void WptListScreen::OnCtxMenuDeleteWaypoint()
{
    if (CorvanaControls::IsKeypadNavigation())
        emit WptListItemDelete(CurrentRow());
}

void WptListScreen::OnViewOnMapClicked()
{
    if (CorvanaControls::IsKeypadNavigation()) {
        emit WptViewOnMap(CurrentRow());
        return;
    }
    if (m_list == nullptr)
        return;
    int first = 0;
    int count = 0;
    GetVisibleRows(m_list, &first, &count);
    emit WptListMapClicked(first, count);
}

void WptListScreen::OnItemSelected(const QModelIndex& index)
{
    if (index.row() >= 0)
        emit WptListItemSelected(index.row());
}

void WptListScreen::OnListScrolled(int)
{
    UpdatePageCounter();
}

void WptListScreen::OnUpdateList()
{
    RefreshList(false);
}

void WptListScreen::OnListScrollingStart()
{
    if (m_source != nullptr)
        m_source->SetScrolling(true);
}

void WptListScreen::OnListScrollingStop()
{
    if (m_source != nullptr)
        m_source->SetScrolling(false);
    UpdateView();
}

void WptListScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (CorvanaControls::IsKeypadNavigation() && (key == Qt::Key_Left || key == Qt::Key_Right) &&
        !event->isAutoRepeat()) {
        const int row = CurrentRow();
        if (row >= 0) {
            if (key == Qt::Key_Left)
                emit sigPreviewWpt(row);
            else
                emit sigGotoWpt(row);
        }
        return;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}
