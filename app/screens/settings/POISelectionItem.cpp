#include "POISelectionItem.h"

#include "CvnIcon.h"
#include "CvnPushCheckBox.h"
#include "CvnTextBox.h"

POISelectionItem::POISelectionItem(QWidget* parent) : AppScreen(parent)
{
    setObjectName(QStringLiteral("POISelectionItem"));
    LoadLayout();
}

POISelectionItem::~POISelectionItem() = default;

void POISelectionItem::SetData(bool checked, const QPixmap& icon, const QString& text, bool arrow)
{
    if (auto* picture = findChild<CvnIcon*>(QStringLiteral("ItemIcon")))
        picture->setImage(icon);
    if (auto* name = findChild<CvnTextBox*>(QStringLiteral("ItemText")))
        name->setContent(text);
    if (auto* mark = findChild<CvnPushCheckBox*>(QStringLiteral("POICategoryListItemPB")))
        mark->setChecked(checked);
    if (auto* more = findChild<QWidget*>(QStringLiteral("iconRight")))
        more->setVisible(arrow);
}

void POISelectionItem::SetState(QStyle::State flags)
{
    if (auto* mark = findChild<CvnPushCheckBox*>(QStringLiteral("POICategoryListItemPB")))
        mark->SetState(flags);
}
