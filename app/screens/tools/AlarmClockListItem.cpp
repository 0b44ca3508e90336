#include "AlarmClockListItem.h"

#include "CvnIcon.h"
#include "CvnTextBox.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>

namespace {

constexpr char kOnIcon[] = ":/Icons/i_MenuIcon_AlarmClockON.mif";
constexpr char kOffIcon[] = ":/Icons/i_MenuIcon_AlarmClockOFF.mif";

}  // namespace

AlarmClockListItem::AlarmClockListItem(QWidget* parent, bool state, const QString& name, const QString& timeText)
    : AppScreen(parent)
{
    // Without a meta-object of its own the class name would be the base's.
    SetLayoutName(QStringLiteral("AlarmClockListItem"));
    LoadLayout();
    SetState(state);
    SetName(name);
    SetTypeTime(timeText);
}

AlarmClockListItem::~AlarmClockListItem() = default;

void AlarmClockListItem::SetState(bool on)
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("textBoxState")))
        box->setContent(on ? QCoreApplication::translate("AlarmClockListItem", "ON")
                           : QCoreApplication::translate("AlarmClockListItem", "OFF"));
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconState"))) {
        icon->setImage(QPixmap(QLatin1String(on ? kOnIcon : kOffIcon)));
        icon->update();
    }
}

void AlarmClockListItem::SetName(const QString& name)
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("textBoxName")))
        box->setContent(name);
}

void AlarmClockListItem::SetTypeTime(const QString& text)
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("textBoxTypeTime")))
        box->setContent(text);
}

bool AlarmClockListItem::IsStateIconHit(int x) const
{
    const auto* icon = findChild<QWidget*>(QStringLiteral("iconState"));
    const auto* splitter = findChild<QWidget*>(QStringLiteral("iconSplitter"));
    if (icon == nullptr || splitter == nullptr)
        return false;
    return icon->geometry().left() < x && x < splitter->geometry().left();
}

void AlarmClockListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
