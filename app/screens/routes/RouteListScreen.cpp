#include "RouteListScreen.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "ScrollButtonsWidget.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QMetaType>
#include <QScrollBar>

RouteListScreen::RouteListScreen(QObject* flow, QWidget* parent, bool showGo)
    : TescaBaseScreen(flow, parent, true), m_showGo(showGo)
{
    qRegisterMetaType<Routes::IRouteDataInfoListPtr*>("Routes::IRouteDataInfoListPtr*");
    qRegisterMetaType<Routes::IRoutesSSManagerPtr*>("Routes::IRoutesSSManagerPtr*");
    if (flow != nullptr) {
        connect(this, SIGNAL(ItemSelected(int)), flow, SIGNAL(ItemClicked(int)));
        connect(this, SIGNAL(signalPreview(int)), flow, SLOT(OnPreviewRoute(int)));
        connect(this, SIGNAL(signalGoto(int)), flow, SLOT(OnGoRouteClicked(int)));
    }
}

RouteListScreen::~RouteListScreen()
{
    // The delegate paints through this screen: the row machinery goes before the widgets.
    DisconnectData();
}

void RouteListScreen::OnLayoutLoaded()
{
    ConnectData();
}

void RouteListScreen::OnLayoutUnloading()
{
    DisconnectData();
}

void RouteListScreen::ConnectToFlow(const char* child, const char* slot)
{
    QObject* flow = Owner();
    // A second build of the rows connects once more: the earlier connection goes first.
    if (auto* button = findChild<QWidget*>(QLatin1String(child)); button != nullptr && flow != nullptr)
        disconnect(button, SIGNAL(clicked()), flow, slot);
    ConnectClicked(this, QLatin1String(child), flow, slot);
}

void RouteListScreen::ConnectData()
{
    if (m_controller != nullptr)
        DisconnectData();
    m_list = findChild<CvnVirtualList*>(QStringLiteral("lvRoutes"));
    if (m_list != nullptr) {
        m_pItemCtrl = new RouteListItem();
        m_pItemCtrl->hide();
        if (QWidget* go = m_pItemCtrl->findChild<QWidget*>(QStringLiteral("btnGo")))
            go->setVisible(m_showGo && !CorvanaControls::IsKeypadNavigation());
        m_controller = std::make_unique<cvnCListController>(m_list, this, this, this);
    }
    ConnectToFlow("btnBack", SLOT(OnBackButton()));
    ConnectToFlow("btnContextMenu", SLOT(OnContextMenu()));
    // The route list's layout has no such child: the sort page opens from the flow's menu.
    ConnectToFlow("titleButton", SLOT(OnSortAndSearch()));
    if (m_list != nullptr) {
        m_buttons = std::make_unique<cvnCItemCvnPushButtons>();
        m_buttons->AddButton(QStringLiteral("btnGo"), m_pItemCtrl);
        m_controller->AttachButtons(m_buttons.get());
        if (Owner() != nullptr)
            connect(m_buttons.get(), SIGNAL(clicked(int, QString)), Owner(), SLOT(OnGoRouteClicked(int)));
        connect(m_list, SIGNAL(clicked(const QModelIndex&)), this, SLOT(OnItemSelected(QModelIndex)),
                Qt::UniqueConnection);
        if (QScrollBar* bar = m_list->verticalScrollBar()) {
            connect(bar, &QScrollBar::valueChanged, this, &RouteListScreen::OnListScrolled, Qt::UniqueConnection);
            // The page count follows the row count, which the view takes in only at its layout.
            connect(bar, &QScrollBar::rangeChanged, this, &RouteListScreen::UpdatePageCounter,
                    Qt::UniqueConnection);
        }
        SetupScrollButtons(this, m_list);
    }
    Update();
}

void RouteListScreen::DisconnectData()
{
    if (m_routes)
        m_routes->DisconnectListChanged(this, SLOT(OnUpdateList()));
    cvnCListModel* model = Model();
    m_controller.reset();
    delete model;
    m_buttons.reset();
    delete m_pItemCtrl;
    m_pItemCtrl = nullptr;
}

void RouteListScreen::Update()
{
    Routes::IRouteDataInfoListPtr routes;
    if (!InvokeBySignature(Owner(), "1QueryListInterface(Routes::IRouteDataInfoListPtr*)",
                           Q_ARG(Routes::IRouteDataInfoListPtr*, &routes)))
        return;
    // One notice, one reload: the earlier connection (to this list or the one before) goes first.
    if (m_routes)
        m_routes->DisconnectListChanged(this, SLOT(OnUpdateList()));
    m_routes = routes;
    // A new list (a new sort or filter) has other rows than the view counted.
    if (m_controller != nullptr)
        m_controller->Reset();
    SetWidgetText(this, QStringLiteral("txtNumOfCaches"), QString::number(GetRowCount(QModelIndex())));
    if (m_list != nullptr)
        m_list->verticalScrollBar()->setValue(0);
    SetWidgetText(this, QStringLiteral("txtFilter"), FilterText());
    UpdatePageCounter();
    if (m_routes)
        m_routes->ConnectListChanged(this, SLOT(OnUpdateList()));
}

QString RouteListScreen::FilterText()
{
    Routes::IRoutesSSManagerPtr state;
    if (!InvokeBySignature(Owner(), "1QuerySSInterface(Routes::IRoutesSSManagerPtr*)",
                           Q_ARG(Routes::IRoutesSSManagerPtr*, &state)) ||
        !state)
        return QString();
    bool favorites = false;
    int sort = 0;
    QString search;
    state->GetFavoritesOnly(&favorites);
    state->GetSortKind(&sort);
    state->GetNameFilter(&search);
    if (!search.isEmpty())
        return search;
    const QString filter = favorites ? tr("Favorites") : tr("All");
    QString order;
    switch (sort) {
    case 1:
        order = tr("Nearest");
        break;
    case 2:
        order = tr("Date");
        break;
    case 3:
        order = tr("Name");
        break;
    default:
        break;
    }
    return QStringLiteral("%1-%2").arg(filter, order);
}

void RouteListScreen::UpdatePageCounter()
{
    if (m_list == nullptr)
        return;
    int page = 0;
    int pages = 0;
    m_list->GetListPageInfo(page, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
}

int RouteListScreen::GetRowCount(const QModelIndex&) const
{
    return m_routes ? m_routes->Count() : 0;
}

void RouteListScreen::FillItemCtrl(const QModelIndex& index, RouteListItem* widget,
                                   const QStyleOptionViewItem& option, int flags)
{
    if (widget == nullptr)
        return;
    const bool full = (flags & 1) != 0;
    if (const Routes::IRouteDataInfoPtr route = m_routes ? m_routes->GetItem(index.row()) : nullptr)
        widget->Fill(*route, full);
    if (full && widget->RowButton() != nullptr)
        widget->RowButton()->SetState(option.state);
}

void RouteListScreen::OnItemSelected(const QModelIndex& index)
{
    if (index.row() >= 0)
        emit ItemSelected(index.row());
}

void RouteListScreen::OnListScrolled(int)
{
    UpdatePageCounter();
}

void RouteListScreen::OnUpdateList()
{
    if (m_controller != nullptr)
        m_controller->Reset();
    UpdatePageCounter();
    SetWidgetText(this, QStringLiteral("txtNumOfCaches"), QString::number(GetRowCount(QModelIndex())));
}

void RouteListScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (CorvanaControls::IsKeypadNavigation() && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        if (event->isAutoRepeat())
            return;
        const int row = m_list != nullptr ? m_list->currentIndex().row() : -1;
        if (row >= 0) {
            if (key == Qt::Key_Left)
                emit signalPreview(row);
            else
                emit signalGoto(row);
        }
        return;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}
