// One row of the context menu: an icon, a text and the caller's id; choosing it calls the
// receiver's slot named for the row, and a keep-open row leaves the menu up.
#pragma once

#include "AppScreen.h"

#include <QPointer>

class ContextMenuItem : public AppScreen {
    Q_OBJECT
public:
    // slot: "1OnGoOption(int)" or null; a string literal, not copied.
    ContextMenuItem(QWidget* parent, QObject* receiver, const char* slot, int id, bool keepOpen);
    ~ContextMenuItem() override;

    void SetIconAndText(const QPixmap& icon, const QString& text);
    // The text wraps within the first shown pixels of the row: a list's scroll bar covers the
    // rest of it.
    void FitTextWithin(int shownWidth);

    QObject* Receiver() const { return m_receiver; }
    const char* Slot() const { return m_slot; }
    int Id() const { return m_id; }
    bool KeepOpen() const { return m_keepOpen; }

signals:
    void itemClicked(ContextMenuItem* item);

public slots:
    void itemClicked();

private:
    QPointer<QObject> m_receiver;
    const char* m_slot;
    int m_id;
    bool m_keepOpen;
    int m_textWidth = -1;  // the text box's width in the layout
};
