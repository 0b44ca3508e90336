#include "GcAttributesScreen.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "GcAttributeList.h"
#include "HeaderItems.h"

#include <QKeyEvent>

GcAttributeItem::GcAttributeItem(QWidget* parent) : AppScreen(parent)
{
    LoadLayout();
}

void GcAttributeItem::SetAttribute(QWidget* row, const QSharedPointer<Geocaches::CGeocacheAttribute>& attribute)
{
    if (row == nullptr || !attribute)
        return;
    if (auto* icon = row->findChild<CvnIcon*>(QStringLiteral("icon")))
        icon->setImage(attribute->GetIcon());
    if (auto* text = row->findChild<CvnTextBox*>(QStringLiteral("textBox")))
        text->setContent(attribute->GetText());
}

GcAttributesScreen::GcAttributesScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_geocache(std::move(geocache))
{
    if (m_geocache)
        m_attributes = m_geocache->GetAttributes();
    SetEdgeButtons(true);
}

GcAttributesScreen::~GcAttributesScreen()
{
    m_geocache.reset();
    m_attributes.reset();
}

void GcAttributesScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    if (auto* list = findChild<CvnList*>(QStringLiteral("listDataFields")); list != nullptr && m_attributes) {
        const int count = m_attributes->GetCount();
        for (int i = 0; i < count; ++i) {
            auto* row = new GcAttributeItem(list);
            GcAttributeItem::SetAttribute(row, m_attributes->GetAttribute(i));
            list->AddWidgetItem(row);
        }
    }
    QObject* owner = Owner();
    if (owner != nullptr) {
        ConnectClicked(this, QStringLiteral("btnBack"), owner, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), owner, SLOT(OnDetailsContextMenu()));
        ConnectClicked(this, QStringLiteral("btnGo"), owner, SLOT(OnGoClicked()));
        ConnectClicked(this, QStringLiteral("subTitle"), owner, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnMap"), owner, SLOT(OnShowOneCacheOnMap()));
    }
    if (QWidget* title = findChild<QWidget*>(QStringLiteral("subTitle")))
        SetFocusedWidget(title);
}

void GcAttributesScreen::ShowRow(CvnList* list, int row)
{
    if (row < 0 || row >= list->count())
        return;
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
}

void GcAttributesScreen::FocusOn(QWidget* widget)
{
    SetFocusedWidget(widget);
    widget->setFocus();
}

void GcAttributesScreen::keyReleaseEvent(QKeyEvent* event)
{
    auto* title = findChild<QWidget*>(QStringLiteral("subTitle"));
    auto* list = findChild<CvnList*>(QStringLiteral("listDataFields"));
    if (event->isAutoRepeat() || title == nullptr || list == nullptr) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    const int n = list->count();
    int visible = 0;
    if (n > 0) {
        const int rowHeight = list->visualItemRect(list->item(0)).height();
        visible = rowHeight > 0 ? list->height() / rowHeight : 0;
    }
    const int e = n > visible ? n - visible + 1 : 0;
    const int current = list->currentRow();
    const bool onTitle = FocusedWidget() == title;

    switch (event->key()) {
    case Qt::Key_Plus:
        ShowRow(list, 0);
        m_top = true;
        FocusOn(list);
        return;
    case Qt::Key_Minus:
        ShowRow(list, e - 1);
        m_top = false;
        FocusOn(list);
        return;
    case Qt::Key_Up:
        if (e == 0)
            return;
        if (onTitle) {
            m_top = false;
            ShowRow(list, e - 1);
        } else if (current == 0 && m_top) {
            m_top = false;
            FocusOn(title);
            return;
        } else if (current == 0) {
            m_top = true;
        }
        break;
    case Qt::Key_Down:
        if (e == 0)
            return;
        if (onTitle) {
            m_top = true;
        } else if (current < e) {
            m_top = false;
            if (current >= 0)
                list->scrollToItem(list->item(current), QAbstractItemView::PositionAtTop);
        } else {
            m_top = false;
            ShowRow(list, 0);
            FocusOn(title);
            return;
        }
        break;
    default:
        break;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}
