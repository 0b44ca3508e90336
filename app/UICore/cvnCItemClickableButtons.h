// The buttons inside the rows of a template-drawn list. The rows are pictures, so a button
// cannot be clicked by itself: the list asks which button lies under a press, has it drawn
// pressed in that row's picture, and reports a click as (row, button name).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "CvnPushButton.h"

class cvnCItemClickableButtonsI : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // True when (x, y), in the row widget's coordinates, lies on a button, which becomes the
    // current one.
    virtual bool HitTest(QWidget* rowWidget, int row, int x, int y) = 0;
    // The current button drawn pressed at the row's next rendering, and normal again.
    virtual void ShowPressed() = 0;
    virtual void ShowReleased() = 0;
    // With click, tells of (row, the current button's name); then forgets the button.
    virtual void Release(QWidget* rowWidget, int row, bool click) = 0;

signals:
    void clicked(int row, int button);
    void clicked(int row, const QString& buttonName);
};

// Push buttons of the template row widget, by name.
class cvnCItemCvnPushButtons : public cvnCItemClickableButtonsI {
    Q_OBJECT
public:
    using cvnCItemClickableButtonsI::cvnCItemClickableButtonsI;

    bool HitTest(QWidget* rowWidget, int row, int x, int y) override;
    void ShowPressed() override;
    void ShowReleased() override;
    void Release(QWidget* rowWidget, int row, bool click) override;
    virtual void Clear();

    // The row widget's CvnPushButton of that name; false when there is none or it is listed.
    bool AddButton(const QString& name, QWidget* rowWidget);
    // Makes the listed button of that name the current one (keypad use).
    bool SelectButton(const QString& name);
    CvnPushButton* CurrentButton() const { return m_current; }

private:
    QList<QPointer<CvnPushButton>> m_buttons;
    QPointer<CvnPushButton> m_current;
};
