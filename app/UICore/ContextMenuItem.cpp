#include "ContextMenuItem.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"

#include <algorithm>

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
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtMenu")))
        m_textWidth = box->width();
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

void ContextMenuItem::FitTextWithin(int shownWidth)
{
    auto* box = findChild<CvnTextBox*>(QStringLiteral("txtMenu"));
    if (box == nullptr || m_textWidth < 0)
        return;
    const int left = box->mapTo(this, QPoint(0, 0)).x();
    const int width = std::clamp(shownWidth - left, 0, m_textWidth);
    if (width != box->width())
        box->resize(width, box->height());
}

void ContextMenuItem::itemClicked()
{
    emit itemClicked(this);
}
