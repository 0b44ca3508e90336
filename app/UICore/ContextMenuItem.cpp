#include "ContextMenuItem.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"

ContextMenuItem::ContextMenuItem(QWidget* parent, QObject* receiver, const char* slot, int id, bool keepOpen)
    : AppScreen(parent), m_receiver(receiver), m_slot(slot), m_id(id), m_keepOpen(keepOpen)
{
    setObjectName(QStringLiteral("ContextMenuItem"));
    LoadLayout();
    if (auto* button = findChild<CvnListButton*>()) {
        // Presses reach the list too, so that it scrolls under the finger.
        button->setEventPropagation(true);
        if (CorvanaControls::IsKeypadNavigation())
            button->setProperty("focused", QPixmap(QStringLiteral(":/Buttons/b_ContextualMenu_h.mif")));
        connect(button, SIGNAL(clicked()), this, SLOT(itemClicked()));
    }
}

ContextMenuItem::~ContextMenuItem() = default;

void ContextMenuItem::SetIconAndText(const QPixmap& icon, const QString& text)
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtMenu")))
        box->setContent(text);
    if (auto* picture = findChild<CvnIcon*>(QStringLiteral("iconMenu"))) {
        picture->setImage(icon);
        picture->resizeImageToIcon();
        picture->update();
    }
}

void ContextMenuItem::itemClicked()
{
    emit itemClicked(this);
}
