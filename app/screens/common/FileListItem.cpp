#include "FileListItem.h"

#include "CvnIcon.h"
#include "CvnTextBox.h"

#include <QMouseEvent>

FileListItem::FileListItem(QWidget* list) : AppScreen(list)
{
    SetLayoutName(QStringLiteral("FileListItem"));
    LoadLayout();
}

FileListItem::~FileListItem() = default;

void FileListItem::SetData(const QString& text, bool active)
{
    if (auto* name = findChild<CvnTextBox*>(QStringLiteral("textName")))
        name->setContent(text);
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("ActiveIcon")))
        icon->setVisible(active);
}

void FileListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
