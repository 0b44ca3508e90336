#include "POIListItem.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"

#include <QMouseEvent>

namespace {

template <class T>
T* Child(QWidget* item, const char* name)
{
    return item->findChild<T*>(QLatin1String(name));
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget != nullptr)
        widget->setVisible(shown);
}

void SetText(QWidget* item, const char* name, const QString& text)
{
    if (auto* box = Child<CvnTextBox>(item, name))
        box->setContent(text);
}

}  // namespace

POIListItem::POIListItem(QWidget* parent) : AppScreen(parent)
{
    setObjectName(QStringLiteral("POIListItem"));
    LoadLayout();
    // The direction text and arrow lie over the Go button: a press there is meant for Go.
    for (const char* name : {"textDirection", "statDirection"})
        if (QWidget* overlay = Child<QWidget>(this, name))
            overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
}

POIListItem::~POIListItem() = default;

void POIListItem::Fill(const POIListItemData& data, bool full)
{
    if (full) {
        SetText(this, "textName", data.name);
        if (auto* icon = Child<CvnIcon>(this, "ItemIcon")) {
            icon->setImage(data.icon);
            icon->update();
        }
        SetText(this, "textDistance", data.distance);
        SetText(this, "txtElevation", data.elevation);
    }
    auto* text = Child<QWidget>(this, "textDirection");
    auto* arrow = Child<CvnStatusIndicator>(this, "statDirection");
    QWidget* go = Child<QWidget>(this, "btnGo");
    if (data.hideDirection) {
        SetShown(text, false);
        SetShown(arrow, false);
        SetShown(go, false);
        return;
    }
    SetShown(go, !CorvanaControls::IsKeypadNavigation());
    if (data.useIndicator) {
        SetShown(text, false);
        if (arrow != nullptr) {
            arrow->setStatus(data.directionState);
            arrow->show();
        }
        return;
    }
    SetText(this, "textDirection", data.directionText);
    SetShown(text, true);
    SetShown(arrow, false);
}

void POIListItem::SetPressState(QStyle::State state)
{
    if (auto* button = Child<CvnPushButton>(this, "POIListItemPB"))
        button->SetState(state);
}

void POIListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
