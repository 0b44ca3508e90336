#include "GeoCacheListScreen.h"

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "GeocacheFilterSortBy.h"
#include "GeocacheFilterSummary.h"
#include "ProductConfig.h"
#include "ScrollButtonsWidget.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

const QString kListName = QStringLiteral("listGeoCaches");
constexpr char kPositionSlot[] = "1OnPositionInfoChanged()";
constexpr char kListSlot[] = "1OnUpdateList()";

void SetText(QWidget* screen, const char* name, const QString& text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

}  // namespace

GeoCacheListScreen::GeoCacheListScreen(Geocaches::IGeocachesDataManagerPtr dataManager,
                                       Geocaches::IGeocachesSSProviderPtr searchObject,
                                       Geocaches::IGeocacheInfoListPtr list, int* listPosition, QObject* owner,
                                       QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_dataManager(std::move(dataManager)),
      m_searchObject(std::move(searchObject)), m_list(std::move(list)),
      m_listPosition(listPosition != nullptr ? listPosition : &m_ownPosition)
{
}

GeoCacheListScreen::~GeoCacheListScreen()
{
    // The delegate paints through this screen and its template: they go first.
    ReleaseList();
}

void GeoCacheListScreen::OnLayoutLoaded()
{
    m_listView = findChild<CvnVirtualList*>(kListName);
    if (m_listView != nullptr) {
        const bool keypad = CorvanaControls::IsKeypadNavigation();
        m_pItemCtrl = new GeoCacheListItem(nullptr);
        m_pItemCtrl->hide();
        // The model goes with the screen, not with the flow.
        m_controller = std::make_unique<cvnCListController>(m_listView, this, this, this);
        if (!keypad) {
            m_rowButtons = std::make_unique<cvnCItemCvnPushButtons>();
            m_rowButtons->AddButton(QStringLiteral("btnGo"), m_pItemCtrl);
            m_controller->AttachButtons(m_rowButtons.get());
            connect(m_rowButtons.get(), qOverload<int, const QString&>(&cvnCItemClickableButtonsI::clicked), this,
                    &GeoCacheListScreen::OnItemGoButtonClicked);
        }
        connect(m_listView, &QAbstractItemView::clicked, this, &GeoCacheListScreen::OnItemSelected);
        connect(m_listView, &CvnVirtualList::ListStopKineticScroll, this, &GeoCacheListScreen::OnListScrollingStop);
        connect(m_listView, &CvnVirtualList::ListStartKineticScroll, this, &GeoCacheListScreen::OnListScrollingStart);
        ConnectClicked(this, QStringLiteral("btnBack"), this, SIGNAL(Back()));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SIGNAL(GcContextMenu()));
        if (findChild<QWidget*>(QStringLiteral("btnSave")) != nullptr)
            ConnectClicked(this, QStringLiteral("btnSave"), this, SLOT(SaveMode_OnContextMenuClicked()));
        if (m_dataManager)
            m_dataManager->ConnectPointInfoChanged(this, kPositionSlot);
        ShowCount();
        SetText(this, "txtFilter", FilterSummary(m_searchObject.data()));
        if (!keypad)
            if (QWidget* title = findChild<QWidget*>(QStringLiteral("titleButton")))
                connect(title, SIGNAL(clicked()), this, SLOT(OnFilterClicked()));
        SetupScrollButtons(this, m_listView);
        if (QScrollBar* bar = m_listView->verticalScrollBar())
            connect(bar, &QScrollBar::valueChanged, this, &GeoCacheListScreen::OnListScrolled);
        if (m_list)
            m_list->ConnectListChanged(this, kListSlot);
        if (QObject* owner = Owner();
            owner != nullptr && owner->metaObject()->indexOfSlot("OnViewChildWaypointsFromList(int)") >= 0)
            connect(this, SIGNAL(ShowChildWaypoints(int)), owner, SLOT(OnViewChildWaypointsFromList(int)),
                    Qt::UniqueConnection);
    }
    if (m_saveMode)
        EnterSaveMode();
    if (m_pendingRow != -1)
        SetCurrentRow(m_pendingRow);
}

void GeoCacheListScreen::OnLayoutUnloading()
{
    ReleaseList();
}

void GeoCacheListScreen::ReleaseList()
{
    if (m_list)
        m_list->DisconnectListChanged(this, kListSlot);
    if (m_dataManager && m_controller != nullptr)
        m_dataManager->DisconnectPointInfoChanged(this, kPositionSlot);
    cvnCListModel* model = Model();
    m_controller.reset();
    delete model;
    delete m_pItemCtrl;
    m_pItemCtrl = nullptr;
    m_rowButtons.reset();
    m_listView = nullptr;
    m_lastScrollValue = -1;
}

int GeoCacheListScreen::RowCount() const
{
    return m_list ? m_list->Count() : 0;
}

int GeoCacheListScreen::GetRowCount(const QModelIndex&) const
{
    return RowCount();
}

Geocaches::IGeocacheInfoPtr GeoCacheListScreen::GeocacheAt(int row) const
{
    if (!m_list || row < 0 || row >= m_list->Count())
        return {};
    return m_list->GetItem(row);
}

int GeoCacheListScreen::CurrentRow() const
{
    return m_listView != nullptr ? m_listView->currentIndex().row() : -1;
}

void GeoCacheListScreen::FillItemCtrl(const QModelIndex& index, GeoCacheListItem* widget,
                                      const QStyleOptionViewItem& option, int flags)
{
    // A hit test needs only the button's place, which no geocache changes.
    if ((flags & 1) == 0)
        return;
    const Geocaches::IGeocacheInfoPtr geocache = GeocacheAt(index.row());
    if (geocache.isNull())
        return;
    GeoCacheListItem::SetGeocache(widget, geocache, m_moving);
    GeoCacheListItem::SetState(widget, option.state);
}

void GeoCacheListScreen::SetCurrentRow(int row)
{
    if (m_controller == nullptr || m_listView == nullptr) {
        m_pendingRow = row;
        return;
    }
    m_pendingRow = -1;
    m_listView->setCurrentIndex(Model()->index(row, 0));
}

void GeoCacheListScreen::EnterSaveMode()
{
    m_saveMode = true;
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    auto* page = findChild<QWidget*>(QStringLiteral("pageSave"));
    if (stack != nullptr && page != nullptr && stack->indexOf(page) >= 0)
        stack->setCurrentWidget(page);
}

QString GeoCacheListScreen::FilterSummary(Geocaches::IGeocachesSSProvider* searchObject)
{
    // The sort and show texts take the shared pointer; this one must not own the object.
    const Geocaches::IGeocachesSSProviderPtr borrowed(searchObject, [](Geocaches::IGeocachesSSProvider*) {});
    const QString sort = GeocacheFilterSortBy::GetSortByText(borrowed);
    if (ProductConfig::GetModelKind() == 2)
        return sort;
    const auto summary = [searchObject](int kind) {
        return GeocacheFilterSummaryText(GeocacheFilterMask(searchObject, kind), GeocacheFilterAllValue(kind), kind);
    };
    return QStringList{GeocacheFilterShowScreen::GetShowText(borrowed), sort, summary(GcFilterStatus),
                       summary(GcFilterType), summary(GcFilterSize)}
        .join(QLatin1Char('-'));
}

void GeoCacheListScreen::ShowCount()
{
    SetText(this, "txtNumOfCaches", QString::number(RowCount()));
}

void GeoCacheListScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    if (m_listView == nullptr)
        return;
    QScrollBar* bar = m_listView->verticalScrollBar();
    if (bar == nullptr)
        return;
    // The scroll range exists only once the rows are laid out.
    m_listView->doItemsLayout();
    if (bar->value() != *m_listPosition)
        bar->setValue(*m_listPosition);
    // Also when the stored place no longer fits the list and the value stays.
    OnListScrolled(bar->value());
}

void GeoCacheListScreen::OnListScrolled(int value)
{
    if (value == m_lastScrollValue)
        return;
    m_lastScrollValue = value;
    *m_listPosition = value;
    int page = 0;
    int pages = 0;
    if (m_listView != nullptr)
        m_listView->GetListPageInfo(page, pages);
    SetText(this, "txtCurPage", QStringLiteral("%1/%2").arg(page).arg(pages));
}

void GeoCacheListScreen::OnUpdateList()
{
    if (m_controller != nullptr)
        m_controller->Reset();
    if (m_listView != nullptr)
        m_listView->doItemsLayout();
    // A new count on the same scroll value still changes the counter.
    m_lastScrollValue = -1;
    OnListScrolled(0);
    ShowCount();
}

void GeoCacheListScreen::OnListScrollingStart()
{
    m_moving = true;
}

void GeoCacheListScreen::OnListScrollingStop()
{
    m_moving = false;
    // The rows painted while moving have no distance or direction.
    if (m_listView != nullptr)
        m_listView->viewport()->update();
}

void GeoCacheListScreen::OnPositionInfoChanged()
{
    if (m_listView != nullptr)
        m_listView->viewport()->update();
}

void GeoCacheListScreen::OnItemSelected(const QModelIndex& index)
{
    emit GcListItemSelected(index.row());
}

void GeoCacheListScreen::OnItemGoButtonClicked(int row, const QString&)
{
    // After the list shrank the row has no geocache; the flow would route to nothing.
    Geocaches::IGeocacheInfoPtr geocache = GeocacheAt(row);
    if (geocache.isNull())
        return;
    emit GoClicked(geocache);
}

void GeoCacheListScreen::OnViewOnMapClicked()
{
    int first = -1;
    int count = 0;
    GetVisibleRows(m_listView, &first, &count);
    emit GcListMapClicked(first, count);
}

void GeoCacheListScreen::OnFilterClicked()
{
    InvokeBySignature(Owner(), "1OnSortAndSearchClicked()");
}

void GeoCacheListScreen::OnShowChildWaypointsClicked()
{
    const int row = CurrentRow();
    if (row >= 0)
        emit ShowChildWaypoints(row);
}

bool GeoCacheListScreen::IsUserFilterApplied()
{
    Geocaches::IGeocachesSSManagerPtr search;
    if (!InvokeBySignature(Owner(), "1QueryInterface(Geocaches::IGeocachesSSManagerPtr*)",
                           Q_ARG(Geocaches::IGeocachesSSManagerPtr*, &search)) ||
        search.isNull())
        return false;
    QString name;
    if (search->GetName(name) && !name.isEmpty())
        return true;
    QString current;
    // Without the current query it could not be restored after the reset below.
    if (!search->BuildQuery(current) || current.isEmpty())
        return false;
    search->SetName(QString());
    search->Reset();
    QString defaults;
    search->BuildQuery(defaults);
    search->Parse(current);
    return current != defaults;
}

bool GeoCacheListScreen::CurrentHasChildWaypoints()
{
    if (!CorvanaControls::IsKeypadNavigation())
        return false;
    const int row = CurrentRow();
    if (row < 0)
        return false;
    Geocaches::IGeocacheInfoListPtr list;
    if (!InvokeBySignature(Owner(), "1QueryInterface(Geocaches::IGeocacheInfoListPtr*)",
                           Q_ARG(Geocaches::IGeocacheInfoListPtr*, &list)) ||
        list.isNull() || row >= list->Count())
        return false;
    const Geocaches::IGeocacheInfoPtr geocache = list->GetItem(row);
    return !geocache.isNull() && geocache->HasChildWaypoints();
}

void GeoCacheListScreen::OnContextMenuClicked()
{
    QObject* owner = Owner();
    auto* over = qobject_cast<QWidget*>(owner);
    auto* menu = new TescaContextMenu(over != nullptr ? over : this);
    const int kind = ProductConfig::GetModelKind();
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const bool rows = RowCount() > 0;
    const auto add = [menu](const char* icon, const QString& text, QObject* receiver, const char* slot) {
        menu->AddItem(QPixmap(QLatin1String(icon)), text, receiver, slot, 0);
    };
    add(":Icons/i_MenuIcon_CreateGeocache.mif", tr("Add Geocache"), owner, "1OnAddGeocacheClicked()");
    if (kind == 2)
        add(":Icons/i_MenuIcon_Sort&Search.mif", tr("Sort"), owner, "1OnSortClicked()");
    if (kind != 2 && IsUserFilterApplied())
        add(":Icons/i_MenuIcon_Sort&Search.mif", tr("View All"), owner, "1OnViewAll()");
    if (kind != 2)
        add(":Icons/i_MenuIcon_Sort&Search.mif", tr("Sort & Search"), owner, "1OnSortAndSearchClicked()");
    if (kind != 3 && rows)
        add(":Icons/i_MenuIcon_ViewOnMap.mif", tr("View On Map"), this, "1OnViewOnMapClicked()");
    if (kind != 2 && keypad && CurrentHasChildWaypoints())
        add(":Icons/i_MenuIcon_ViewWaypoints.mif", tr("View Child Waypoints"), this, "1OnShowChildWaypointsClicked()");
    if (kind != 2)
        add(":Icons/i_MenuItem_GeocacheSummary.mif", tr("Geocache Summary"), owner, "1OnSummaryClicked()");
    if (kind == 0)
        add(":/Icons/i_MenuItem_Import.mif", tr("Import..."), owner, "1OnImportClicked()");
    if (rows && !keypad)
        add(":Icons/i_MenuItem_Export.mif", tr("Export..."), owner, "1OnExportClicked()");
    if (rows)
        add(":Icons/i_MenuIcon_DeleteAll.mif", tr("Delete All"), owner, "1OnDeleteAll()");
    menu->UpdateGeometry();
    menu->Show();
}

void GeoCacheListScreen::SaveMode_OnContextMenuClicked()
{
    QObject* owner = Owner();
    auto* over = qobject_cast<QWidget*>(owner);
    auto* menu = new TescaContextMenu(over != nullptr ? over : this);
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_Save.mif")), tr("Save"), this, "2Done()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void GeoCacheListScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!CorvanaControls::IsKeypadNavigation() || (key != Qt::Key_Left && key != Qt::Key_Right)) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A held key repeats its release: only the real one acts.
    if (event->isAutoRepeat())
        return;
    Geocaches::IGeocacheInfoPtr geocache = GeocacheAt(CurrentRow());
    if (geocache.isNull())
        return;
    if (key == Qt::Key_Left)
        emit SignalPreview(geocache);
    else
        emit GoClicked(geocache);
}
