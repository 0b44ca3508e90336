#include "ToolsListItem.h"

#include "CvnList.h"
#include "CvnListButton.h"
#include "PoiRowTexts.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"

#include <QMouseEvent>

ToolsListItem::ToolsListItem(QWidget* parent, const QString& name, const QString& value, const QString& iconPath)
    : AppScreen(parent)
{
    SetLayoutName(QStringLiteral("ToolsListItem"));
    LoadLayout();
    m_listButton = findChild<CvnListButton*>(QStringLiteral("cvnListButton"));
    SetName(name);
    SetValue(value);
    SetIcon(iconPath);
}

ToolsListItem::~ToolsListItem() = default;

void ToolsListItem::SetName(const QString& name) { SetRowName(this, name); }

void ToolsListItem::SetValue(const QString& value) { SetRowValue(this, value); }

void ToolsListItem::SetIcon(const QString& path) { SetRowIcon(this, path); }

void ToolsListItem::SetTarget(QObject* receiver, const QByteArray& slot)
{
    m_receiver = receiver;
    m_slot = slot;
}

bool ToolsListItem::Invoke()
{
    if (m_receiver == nullptr)
        return false;
    return InvokeBySignature(m_receiver, m_slot.constData());
}

void ToolsListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void ShowToolsListPage(QWidget* screen, CvnList* list)
{
    if (list == nullptr)
        return;
    int page = 0;
    int pages = 0;
    list->GetListPageInfo(page, pages);
    TescaBaseScreen::SetWidgetText(screen, QStringLiteral("labelPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
}
