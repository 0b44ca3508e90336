#include "ToolsListItem.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"

#include <QMouseEvent>
#include <QPixmap>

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

void ToolsListItem::SetName(const QString& name)
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtName")))
        box->setContent(name);
    if (auto* value = findChild<CvnTextBox*>(QStringLiteral("txtValue")))
        SetValue(value->content());
}

void ToolsListItem::SetValue(const QString& value)
{
    auto* box = findChild<CvnTextBox*>(QStringLiteral("txtValue"));
    if (box == nullptr)
        return;
    box->setVisible(!value.isEmpty());
    box->setContent(value);
}

void ToolsListItem::SetIcon(const QString& path)
{
    auto* icon = findChild<CvnIcon*>(QStringLiteral("icon"));
    if (icon == nullptr)
        return;
    if (path.isEmpty()) {
        icon->setImage(QPixmap());
        icon->update();
        return;
    }
    icon->setImage(QPixmap(path));
    icon->resizeToImage();
    // Truncating division; an icon taller than the row sits at the top.
    const int y = (height() - icon->height()) / 2;
    icon->move(icon->x(), y < 0 ? 0 : y);
    icon->update();
}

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
