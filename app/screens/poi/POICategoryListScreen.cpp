#include "POICategoryListScreen.h"

#include "CvnBacking.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "ScrollButtonsWidget.h"

#include <QMouseEvent>
#include <QScrollBar>

POICategoryListItem::POICategoryListItem(QWidget* parent) : AppScreen(parent)
{
    setObjectName(QStringLiteral("POICategoryListItem"));
    LoadLayout();
}

void POICategoryListItem::Fill(const QString& text, const QPixmap& icon, QStyle::State state)
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("ItemText")))
        box->setContent(text);
    if (auto* picture = findChild<CvnIcon*>(QStringLiteral("ItemIcon")))
        picture->setImage(icon);
    if (auto* button = findChild<CvnPushButton*>(QStringLiteral("POICategoryListItemPB")))
        button->SetState(state);
}

void POICategoryListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

POICategoryListScreen::POICategoryListScreen(ns_PlaceSearch::IQuery_Ptr query, QObject* flow, QWidget* parent)
    : TescaBaseScreen(flow, parent, true), m_query(std::move(query)), m_row(std::make_unique<POICategoryListItem>())
{
    m_row->hide();
    m_pItemCtrl = m_row.get();
    if (m_query)
        m_query->GetItems(m_items, true);
}

POICategoryListScreen::~POICategoryListScreen()
{
    // The delegate paints through this screen and its row: it goes first.
    ReleaseList();
    m_pItemCtrl = nullptr;
}

void POICategoryListScreen::ReleaseList()
{
    cvnCListModel* rows = m_model != nullptr ? m_model->Model() : nullptr;
    m_model.reset();
    delete rows;
    m_list = nullptr;
}

int POICategoryListScreen::Count() const
{
    return m_items ? m_items->GetCount() : 0;
}

int POICategoryListScreen::GetRowCount(const QModelIndex&) const
{
    return Count();
}

void POICategoryListScreen::FillItemCtrl(const QModelIndex& index, POICategoryListItem* row,
                                         const QStyleOptionViewItem& option, int flags)
{
    if ((flags & 1) == 0 || row == nullptr || !m_items)
        return;
    ns_PlaceSearch::ISearchableObject_Ptr item;
    m_items->GetItem(item, index.row());
    if (item.isNull())
        return;
    QString name;
    QPixmap icon;
    item->GetName(name);
    item->GetIcon(icon, POICategoryListItem::kIconSize, POICategoryListItem::kIconSize);
    row->Fill(name, icon, option.state);
}

void POICategoryListScreen::OnLayoutLoaded()
{
    if (auto* empty = findChild<CvnBacking*>(QStringLiteral("backingNoObjects")))
        empty->setVisible(Count() < 1);

    QObject* flow = Owner();
    m_list = findChild<CvnVirtualList*>(QStringLiteral("listPOICategory"));
    if (m_list != nullptr) {
        if (QScrollBar* bar = m_list->verticalScrollBar())
            connect(bar, &QScrollBar::valueChanged, this, &POICategoryListScreen::OnListScrolled,
                    Qt::UniqueConnection);
        m_model = std::make_unique<cvnCListController>(m_list, this, this, this);
        m_model->Reset();
        connect(m_list, SIGNAL(clicked(const QModelIndex&)), this, SLOT(OnItemSelected(const QModelIndex&)),
                Qt::UniqueConnection);
        if (flow != nullptr)
            connect(this, SIGNAL(sigItemSelected(int)), flow, SLOT(OnItemSelected(int)), Qt::UniqueConnection);
        SetupScrollButtons(this, m_list);
        UpdatePage();
        if (m_query && m_query->GetCurrentIndex() >= 0 && m_query->GetCurrentIndex() < Count())
            m_model->SetCurrentRow(m_query->GetCurrentIndex());
        m_list->setFocus();
    }
    if (flow != nullptr) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnBackClicked()));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnCategoryContextMenuClicked()));
    }
    SetWidgetText(this, QStringLiteral("txtNumOfPOI"), QStringLiteral("%1").arg(Count()));
    if (m_query) {
        QString text;
        m_query->GetTitle(text);
        SetWidgetText(this, QStringLiteral("txtTitle"), text);
        OnSubtitleUpdated();
    }
}

void POICategoryListScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner())
        disconnect(this, SIGNAL(sigItemSelected(int)), flow, SLOT(OnItemSelected(int)));
    ReleaseList();
}

void POICategoryListScreen::OnItemSelected(const QModelIndex& index)
{
    emit sigItemSelected(index.row());
}

void POICategoryListScreen::OnListScrolled(int)
{
    UpdatePage();
}

void POICategoryListScreen::OnSubtitleUpdated()
{
    if (!m_query)
        return;
    QString text;
    m_query->GetSubtitle(text);
    SetWidgetText(this, QStringLiteral("txtSubtitle"), text);
}

void POICategoryListScreen::UpdatePage()
{
    if (m_list == nullptr)
        return;
    int page = 0;
    int pages = 0;
    m_list->GetListPageInfo(page, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
}
