// The text field a keyboard writes into, seen through one interface: the keyboard shows its
// composition as the field's selected pending text, commits it, or edits the text around the
// cursor, and never touches the host's field itself. Every operation has a harmless default, so
// an output whose field is gone (or a keyboard without a field) simply does nothing.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

class IKeyboardExternOutput : public QObject {
    Q_OBJECT

public:
    IKeyboardExternOutput() = default;
    ~IKeyboardExternOutput() override;

    // The host field; null when there is none (any more).
    virtual QWidget* widget();
    // Replaces the selection (the previous pending text) with the whole pending text and selects
    // what was inserted, the cursor at its end.
    virtual void setPendingText(const QString& text);
    // Commits: replaces the selection, leaves the cursor behind the text and nothing selected.
    virtual void insertText(const QString& text);
    // Ends the composition; its text stays in the field as ordinary text.
    virtual void clearSelection();
    virtual QString selectedText();
    // The field's text; each image stands as one U+FFFF, its source appended to the list.
    virtual QString text(QList<QString>* imageSources);
    // Replaces the field's text; each U+FFFF becomes the image of the next source of the list.
    virtual void setText(const QString& text, QList<QString>* imageSources);
    // -1 without a field.
    virtual int cursorPosition();
    virtual void setCursorPosition(int position);
    virtual void clear();

signals:
    // The field changed behind the keyboard's back while a composition was pending.
    void clearJapanInput();
};

// The output over the host's text field, found from the start and up through its parents: a
// line edit anywhere on that chain wins over any text edit. The caller owns the output (it has no
// QObject parent); null when there is no field or no start.
IKeyboardExternOutput* CreateKeyboardExternOutput(QObject* start);
