#include "cvnCItemClickableButtons.h"

#include "CvnPushButton.h"

#include <QStyle>

bool cvnCItemCvnPushButtons::HitTest(QWidget* rowWidget, int, int x, int y)
{
    if (rowWidget == nullptr)
        return false;
    // The deepest child there, or a button that holds it (an icon laid over the button).
    for (QWidget* child = rowWidget->childAt(x, y); child != nullptr && child != rowWidget;
         child = child->parentWidget()) {
        for (const QPointer<CvnPushButton>& button : m_buttons) {
            if (button == child) {
                m_current = button;
                return true;
            }
        }
    }
    return false;
}

void cvnCItemCvnPushButtons::ShowPressed()
{
    // Sunken says pressed; the widget library paints its pressed picture for Selected.
    if (m_current != nullptr)
        m_current->SetState(QStyle::State_Sunken | QStyle::State_Selected);
}

void cvnCItemCvnPushButtons::ShowReleased()
{
    if (m_current != nullptr)
        m_current->SetState(QStyle::State_None);
}

void cvnCItemCvnPushButtons::Release(QWidget*, int row, bool click)
{
    if (m_current != nullptr && click)
        emit clicked(row, m_current->objectName());
    m_current = nullptr;
}

void cvnCItemCvnPushButtons::Clear()
{
    m_buttons.clear();
    m_current = nullptr;
}

bool cvnCItemCvnPushButtons::AddButton(const QString& name, QWidget* rowWidget)
{
    auto* button = rowWidget != nullptr ? rowWidget->findChild<CvnPushButton*>(name) : nullptr;
    if (button == nullptr)
        return false;
    for (const QPointer<CvnPushButton>& listed : m_buttons) {
        if (listed == button)
            return false;
    }
    m_buttons.append(button);
    return true;
}

bool cvnCItemCvnPushButtons::SelectButton(const QString& name)
{
    for (const QPointer<CvnPushButton>& button : m_buttons) {
        if (button != nullptr && button->objectName() == name) {
            m_current = button;
            return true;
        }
    }
    return false;
}
