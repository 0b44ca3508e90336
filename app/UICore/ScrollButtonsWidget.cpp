#include "ScrollButtonsWidget.h"

#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "UiHelpers.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>

ScrollButtonsWidget::ScrollButtonsWidget(QWidget* placeholder, QWidget* list) : AppScreen(placeholder)
{
    LoadLayout();
    m_pageUp = findChild<CvnPushButton*>(QStringLiteral("btnPageUp"));
    m_pageDown = findChild<CvnPushButton*>(QStringLiteral("btnPageDown"));
    if (m_pageUp != nullptr) {
        m_initialInterval = m_pageUp->autoRepeatInterval();
        connect(m_pageUp, &QAbstractButton::pressed, this, &ScrollButtonsWidget::onPageUp);
    }
    if (m_pageDown != nullptr)
        connect(m_pageDown, &QAbstractButton::pressed, this, &ScrollButtonsWidget::onPageDown);
    for (CvnPushButton* button : {m_pageUp.data(), m_pageDown.data()}) {
        if (button != nullptr)
            InstallClickForwarder(button, this, "1onMouseButtonRelease()", "1onMouseButtonPress()", false);
    }
    connect(this, SIGNAL(scrollPage(int)), list, SLOT(onScrollPage(int)));
    if (auto* area = qobject_cast<QAbstractScrollArea*>(list)) {
        connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollButtonsWidget::onRangeChanged);
    }
    if (QObject* sounds = CorvanaControls::GetSoundManager()) {
        // One sound a press, from the widget, not one more from each button.
        connect(this, SIGNAL(clicked(QString)), sounds, SLOT(onPlayWidgetSound(QString)));
        for (CvnPushButton* button : {m_pageUp.data(), m_pageDown.data()}) {
            if (button != nullptr)
                disconnect(button, SIGNAL(clicked(QString)), sounds, SLOT(onPlayWidgetSound(QString)));
        }
    }
    hide();
}

void ScrollButtonsWidget::Step(CvnPushButton* button, int direction)
{
    emit scrollPage(direction * m_pagesPerStep);
    ++m_pressRepeats;
    if (m_pressRepeats % kStepsPerSpeed != 0)
        return;
    m_pagesPerStep = m_pressRepeats == kStepsPerSpeed ? kFirstFastPages : std::min(m_pagesPerStep * 2, kMaxPages);
    if (button != nullptr)
        button->setAutoRepeatInterval(button->autoRepeatInterval() / 2 + 1);
}

void ScrollButtonsWidget::onPageDown()
{
    Step(m_pageDown, 1);
}

void ScrollButtonsWidget::onPageUp()
{
    Step(m_pageUp, -1);
}

void ScrollButtonsWidget::onMouseButtonRelease()
{
    m_pagesPerStep = 1;
    m_pressRepeats = 0;
    for (CvnPushButton* button : {m_pageUp.data(), m_pageDown.data()}) {
        if (button != nullptr)
            button->setAutoRepeatInterval(m_initialInterval);
    }
}

void ScrollButtonsWidget::onMouseButtonPress()
{
    emit clicked(objectName());
}

void ScrollButtonsWidget::onRangeChanged(int minimum, int maximum)
{
    setVisible(minimum != maximum);
}

void ScrollButtonsWidget::DoPageDown()
{
    if (m_pageDown != nullptr)
        m_pageDown->click();
}

void ScrollButtonsWidget::DoPageUp()
{
    if (m_pageUp != nullptr)
        m_pageUp->click();
}

bool SetupScrollButtons(QWidget* screen, QWidget* list)
{
    if (CorvanaControls::IsKeypadNavigation() || screen == nullptr)
        return false;
    QWidget* placeholder = nullptr;
    for (QWidget* widget : screen->findChildren<QWidget*>(QStringLiteral("ScrollButtonsWidget"))) {
        // The plain placeholder of the layout, not a page-button widget already made.
        if (qobject_cast<ScrollButtonsWidget*>(widget) == nullptr) {
            placeholder = widget;
            break;
        }
    }
    if (placeholder == nullptr || list == nullptr)
        return false;
    new ScrollButtonsWidget(placeholder, list);
    return true;
}
