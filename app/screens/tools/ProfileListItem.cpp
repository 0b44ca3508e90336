#include "ProfileListItem.h"

#include "CvnIcon.h"
#include "CvnTextBox.h"

#include <QMouseEvent>
#include <QPixmap>

ProfileListItem::ProfileListItem(QWidget* parent, const QString& name, const QString& iconPath, bool active)
    : AppScreen(parent)
{
    // Without a meta-object of its own the class name would be the base's.
    SetLayoutName(QStringLiteral("ProfileListItem"));
    LoadLayout();
    SetName(name);
    SetIcon(iconPath);
    SetActive(active);
}

ProfileListItem::~ProfileListItem() = default;

void ProfileListItem::SetName(const QString& name)
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("textName")))
        box->setContent(name);
}

void ProfileListItem::SetIcon(const QString& path)
{
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("ItemIcon")))
        icon->setImage(path.isEmpty() ? QPixmap() : QPixmap(path));
}

void ProfileListItem::SetActive(bool active)
{
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("ActiveIcon")))
        icon->setImage(QPixmap(active ? QStringLiteral(":/Icons/i_RadioButton_sel.mif")
                                      : QStringLiteral(":/Icons/i_RadioButton.mif")));
}

void ProfileListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
