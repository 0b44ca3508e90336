// The row of the tools menu and of other lists (help topics, the profile page, menus of the
// settings, service, waypoint and route areas): an icon, a name, an optional value on the right
// and the slot a click on the row invokes. Built from the layout "ToolsListItem". Also the page
// counter of such a list.
#pragma once

#include "AppScreen.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

class CvnList;
class CvnListButton;
class QMouseEvent;

class ToolsListItem : public AppScreen {
    Q_OBJECT
public:
    ToolsListItem(QWidget* parent, const QString& name, const QString& value, const QString& iconPath);
    ~ToolsListItem() override;

    // "txtName"; the value is applied again, so that its box's visibility follows.
    void SetName(const QString& name);
    // "txtValue", visible only with a text.
    void SetValue(const QString& value);
    // "icon" sized to the picture and centred vertically in the row (never above its top); an
    // empty path clears it.
    void SetIcon(const QString& path);
    // The slot text as InvokeBySignature takes it ("1OnSettingsClicked()").
    void SetTarget(QObject* receiver, const QByteArray& slot);
    // False without a receiver or when it has no such slot.
    bool Invoke();

    // The untranslated text the list's owner translates again.
    const QString& Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    QObject* Receiver() const { return m_receiver; }
    const QByteArray& Slot() const { return m_slot; }
    CvnListButton* ListButton() const { return m_listButton; }

protected:
    // Left to the list, which scrolls under the finger.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointer<QObject> m_receiver;
    QByteArray m_slot;
    QString m_text;
    CvnListButton* m_listButton = nullptr;
};

// The list's page of its pages ("%1/%2") into the screen's "labelPage"; nothing without a list.
void ShowToolsListPage(QWidget* screen, CvnList* list);
