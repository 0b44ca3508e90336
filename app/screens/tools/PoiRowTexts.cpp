#include "PoiRowTexts.h"

#include "CvnIcon.h"
#include "CvnTextBox.h"

#include <QPixmap>
#include <QWidget>

#include <algorithm>

void SetRowIcon(QWidget* row, const QString& path)
{
    auto* icon = row != nullptr ? row->findChild<CvnIcon*>(QStringLiteral("icon")) : nullptr;
    if (icon == nullptr)
        return;
    if (path.isEmpty()) {
        icon->setImage(QPixmap());
        icon->update();
        return;
    }
    icon->setImage(QPixmap(path));
    icon->resizeToImage();
    icon->move(icon->x(), std::max(0, (row->height() - icon->height()) / 2));
    icon->update();
}

void SetRowValue(QWidget* row, const QString& text)
{
    auto* value = row != nullptr ? row->findChild<CvnTextBox*>(QStringLiteral("txtValue")) : nullptr;
    if (value == nullptr)
        return;
    value->setContent(text);
    value->setVisible(!text.isEmpty());
}

void SetRowName(QWidget* row, const QString& text)
{
    auto* name = row != nullptr ? row->findChild<CvnTextBox*>(QStringLiteral("txtName")) : nullptr;
    if (name != nullptr)
        name->setContent(text);
    if (auto* value = row != nullptr ? row->findChild<CvnTextBox*>(QStringLiteral("txtValue")) : nullptr)
        SetRowValue(row, value->content());
}
