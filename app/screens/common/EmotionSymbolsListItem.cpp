#include "EmotionSymbolsListItem.h"

#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"

#include <QPixmap>

namespace {

CvnTextBox* Box(QWidget* row, const char* name) { return row->findChild<CvnTextBox*>(QLatin1String(name)); }

}  // namespace

EmotionSymbolsListItem::EmotionSymbolsListItem(QWidget* parent) : AppScreen(parent)
{
    SetLayoutName(QStringLiteral("EmotionSymbolsListItem"));
    LoadLayout();
}

EmotionSymbolsListItem::~EmotionSymbolsListItem() = default;

void EmotionSymbolsListItem::FillImageEntry(QWidget* row, const QString& name, const QPixmap& picture,
                                            QStyle::State state)
{
    if (row == nullptr || name.isEmpty())
        return;
    CvnTextBox* abbr = Box(row, "abbr");
    if (abbr == nullptr)
        return;
    abbr->hide();
    auto* icon = row->findChild<CvnIcon*>();
    if (icon == nullptr)
        return;
    icon->setImage(picture);
    icon->show();
    CvnTextBox* text = Box(row, "text");
    if (text == nullptr)
        return;
    text->setContent(name);
    if (auto* button = row->findChild<CvnListButton*>())
        button->SetState(state);
}

void EmotionSymbolsListItem::FillTextEntry(QWidget* row, const QString& name, const QString& abbreviation,
                                           QStyle::State state)
{
    if (row == nullptr || name.isEmpty())
        return;
    auto* icon = row->findChild<CvnIcon*>();
    if (icon == nullptr)
        return;
    icon->hide();
    CvnTextBox* abbr = Box(row, "abbr");
    if (abbr == nullptr)
        return;
    abbr->setContent(abbreviation);
    abbr->setVisible(!abbreviation.isEmpty());
    CvnTextBox* text = Box(row, "text");
    if (text == nullptr)
        return;
    text->setContent(name);
    if (auto* button = row->findChild<CvnListButton*>())
        button->SetState(state);
}
