#include "POIListScreen.h"

#include "CorvanaControls.h"
#include "CvnAnimationCtrl.h"
#include "CvnBacking.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "ExecMessageBoxFlow.h"
#include "ScrollButtonsWidget.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

const QString kListName = QStringLiteral("listPOI");
const QString kSandClock = QStringLiteral("ProgressAnimation");
// The keyboard-style OK of a message box.
constexpr unsigned short kBoxOk = 16;

void SetText(QWidget* screen, const char* name, const QString& text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

}  // namespace

POIListScreen::POIListScreen(IPOIListItemFormatter_Ptr fullFormatter, IPOIListItemFormatter_Ptr lightFormatter,
                             ns_PlaceSearch::IQuery_Ptr query, QObject* flow, QWidget* parent)
    : TescaBaseScreen(flow, parent, true), m_query(std::move(query)), m_full(std::move(fullFormatter)),
      m_light(std::move(lightFormatter)), m_inUse(m_full)
{
    if (m_query.isNull())
        return;
    m_query->GetItems(m_items, true);
    const int automatic = Qt::AutoConnection;
    m_query->ConnectThreadStarted(this, SLOT(ShowSandClock()), automatic);
    if (flow != nullptr)
        m_query->ConnectThreadStarted(flow, SLOT(QuerySearchThreadStarted()), automatic);
    m_query->ConnectSubtitleUpdated(this, SLOT(OnSubtitleUpdated()), automatic);
    m_query->ConnectListChanged(this, SLOT(OnListChanged(double)), automatic);
    m_query->ConnectListItemsUpdated(this, SLOT(OnItemsUpdated()), automatic);
    m_query->ConnectQueryDone(this, SLOT(OnQueryDone()), automatic);
    m_query->ConnectQueryAborted(this, SLOT(OnQueryAborted()), automatic);
    m_query->ConnectQueryFailed(this, SLOT(OnQueryFailed()), automatic);
    if (flow != nullptr)
        m_query->ConnectThreadStopped(flow, SLOT(QuerySearchThreadStopped()), automatic);
    m_query->ConnectThreadStopped(this, SLOT(HideSandClock()), automatic);
    m_busy = true;
    m_query->Run(ns_PlaceSearch::CQuery::kPreferredMode, 0);
}

POIListScreen::~POIListScreen()
{
    // The delegate paints through this screen and its template: they go first.
    ReleaseList();
}

void POIListScreen::OnLayoutLoaded()
{
    if (auto* none = findChild<CvnBacking*>(QStringLiteral("backingNoObjects")))
        none->hide();
    if (m_busy)
        ShowSandClock();
    else if (QWidget* clock = findChild<QWidget*>(kSandClock))
        clock->hide();

    m_list = findChild<CvnVirtualList*>(kListName);
    if (m_list != nullptr) {
        connect(m_list, &CvnVirtualList::ListStopKineticScroll, this, &POIListScreen::OnListScrollingStop);
        connect(m_list, &CvnVirtualList::ListStartKineticScroll, this, &POIListScreen::OnListScrollingStart);
        m_pItemCtrl = new POIListItem(nullptr);
        m_pItemCtrl->hide();
        // The model goes with the screen, not with the flow.
        m_controller = std::make_unique<cvnCListController>(m_list, this, this, this);
        if (!CorvanaControls::IsKeypadNavigation()) {
            m_rowButtons = std::make_unique<cvnCItemCvnPushButtons>();
            m_rowButtons->AddButton(QStringLiteral("btnGo"), m_pItemCtrl);
            m_controller->AttachButtons(m_rowButtons.get());
            connect(m_rowButtons.get(), qOverload<int, const QString&>(&cvnCItemClickableButtonsI::clicked), this,
                    &POIListScreen::OnItemButtonPressed);
        }
        if (QScrollBar* bar = m_list->verticalScrollBar()) {
            connect(bar, &QScrollBar::valueChanged, this, &POIListScreen::OnScrollValueChanged);
            UpdatePageTexts();
        }
        connect(m_list, &QAbstractItemView::clicked, this, &POIListScreen::OnItemSelected);
        const int current = m_query ? m_query->GetCurrentIndex() : -1;
        if (current >= 0 && current < ResultCount())
            m_controller->SetCurrentRow(current);
        m_list->setFocus();
        SetupScrollButtons(this, m_list);
    }
    if (m_query) {
        QString text;
        m_query->GetTitle(text);
        SetText(this, "txtTitle", text);
        m_query->GetSubtitle(text);
        SetText(this, "txtSubtitle", text);
    }
}

void POIListScreen::OnLayoutUnloading()
{
    if (!m_busy)
        HideSandClock();
    ReleaseList();
}

void POIListScreen::ReleaseList()
{
    cvnCListModel* model = Model();
    m_controller.reset();
    delete model;
    delete m_pItemCtrl;
    m_pItemCtrl = nullptr;
    m_rowButtons.reset();
    m_list = nullptr;
}

void POIListScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    if (m_list != nullptr)
        m_list->setFocus();
}

int POIListScreen::ResultCount() const
{
    return m_items ? m_items->GetCount() : 0;
}

int POIListScreen::GetRowCount(const QModelIndex&) const
{
    return ResultCount();
}

ns_PlaceSearch::ISearchableObject_Ptr POIListScreen::ItemAt(int row) const
{
    ns_PlaceSearch::ISearchableObject_Ptr item;
    if (m_items && row >= 0 && row < m_items->GetCount())
        m_items->GetItem(item, row);
    return item;
}

void POIListScreen::FillItemCtrl(const QModelIndex& index, POIListItem* widget, const QStyleOptionViewItem& option,
                                 int flags)
{
    // A hit test needs only the button's place, which no result changes.
    if ((flags & 1) == 0 || widget == nullptr)
        return;
    const ns_PlaceSearch::ISearchableObject_Ptr item = ItemAt(index.row());
    if (item.isNull())
        return;
    POIListItemData data;
    if (m_inUse)
        m_inUse->Format(item, data);
    widget->Fill(data, true);
    widget->SetPressState(option.state);
}

void POIListScreen::UpdatePageTexts()
{
    int page = 0;
    int pages = 0;
    if (m_list != nullptr)
        m_list->GetListPageInfo(page, pages);
    SetText(this, "txtCurPage", QStringLiteral("%1/%2").arg(page).arg(pages));
    SetText(this, "txtNumOfPOI", QString::number(ResultCount()));
}

void POIListScreen::Repaint()
{
    if (m_list != nullptr)
        m_list->viewport()->update();
}

void POIListScreen::OnScrollValueChanged(int)
{
    UpdatePageTexts();
}

void POIListScreen::OnItemSelected(const QModelIndex& index)
{
    emit sigItemSelected(index.row());
}

void POIListScreen::OnListChanged(double)
{
    if (m_query)
        m_query->GetItems(m_items, true);
    // A reset drops the current row; the user's row (the remembered one too) stays while the
    // list still has it.
    const int current = m_list != nullptr ? m_list->currentIndex().row() : -1;
    if (m_controller != nullptr) {
        m_controller->Reset();
        if (current >= 0 && current < ResultCount())
            m_controller->SetCurrentRow(current);
    }
    if (m_list != nullptr)
        m_list->doItemsLayout();
    UpdatePageTexts();
}

void POIListScreen::OnItemsUpdated()
{
    Repaint();
}

void POIListScreen::OnSubtitleUpdated()
{
    if (m_query.isNull())
        return;
    QString text;
    m_query->GetSubtitle(text);
    SetText(this, "txtSubtitle", text);
}

void POIListScreen::OnItemButtonPressed(int row, const QString&)
{
    // After the list shrank the row has no result; the flow would route to nothing.
    const ns_PlaceSearch::ISearchableObject_Ptr item = ItemAt(row);
    if (!item.isNull())
        emit sigGotoObject(item);
}

void POIListScreen::OnViewOnMapPressed()
{
    int first = -1;
    int count = 0;
    GetVisibleRows(m_list, &first, &count);
    if (count != 0)
        emit sigShowObjectsOnMap(first, count);
}

void POIListScreen::OnQueryStarted()
{
    m_busy = true;
}

void POIListScreen::OnQueryDone()
{
    // A run that ends after the screen went answers nobody.
    if (IsClosed())
        return;
    m_busy = false;
    OnListChanged(0.0);
    if (m_query && m_query->GetCount() > 0)
        return;
    QWidget* back = findChild<QWidget*>(QStringLiteral("btnBack"));
    ExecMessageBoxFlow(tr("No Records Found"), kBoxOk, back,
                       back != nullptr ? SIGNAL(clicked()) : nullptr, QVariant(), 0);
}

void POIListScreen::OnQueryAborted()
{
    m_busy = false;
}

void POIListScreen::OnQueryFailed()
{
    m_busy = false;
}

void POIListScreen::ShowSandClock()
{
    if (auto* clock = findChild<CvnAnimationCtrl*>(kSandClock)) {
        clock->Start();
        clock->show();
    }
}

void POIListScreen::HideSandClock()
{
    if (auto* clock = findChild<CvnAnimationCtrl*>(kSandClock)) {
        clock->hide();
        clock->Stop();
    }
}

void POIListScreen::OnListScrollingStart()
{
    m_inUse = m_light;
}

void POIListScreen::OnListScrollingStop()
{
    m_inUse = m_full;
    // The rows painted while moving have no distance or direction.
    Repaint();
}

void POIListScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    // A held key repeats its release: only the real one acts.
    const bool acts = CorvanaControls::IsKeypadNavigation() && (key == Qt::Key_Left || key == Qt::Key_Right) &&
                      !event->isAutoRepeat() && m_list != nullptr && !m_items.isNull();
    if (!acts) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    event->accept();
    const ns_PlaceSearch::ISearchableObject_Ptr item = ItemAt(m_list->currentIndex().row());
    if (item.isNull())
        return;
    if (key == Qt::Key_Left)
        emit sigPreviewObject(item);
    else
        emit sigGotoObject(item);
}
