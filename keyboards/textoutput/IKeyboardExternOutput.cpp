#include "IKeyboardExternOutput.h"

#include <QLineEdit>
#include <QTextEdit>

#include "KeyboardLineEditExternOutput.h"
#include "KeyboardTextEditExternOutput.h"

IKeyboardExternOutput::~IKeyboardExternOutput() = default;

QWidget* IKeyboardExternOutput::widget()
{
    return nullptr;
}

void IKeyboardExternOutput::setPendingText(const QString&) {}

void IKeyboardExternOutput::insertText(const QString&) {}

void IKeyboardExternOutput::clearSelection() {}

QString IKeyboardExternOutput::selectedText()
{
    return QString();
}

QString IKeyboardExternOutput::text(QList<QString>*)
{
    return QString();
}

void IKeyboardExternOutput::setText(const QString&, QList<QString>*) {}

int IKeyboardExternOutput::cursorPosition()
{
    return -1;
}

void IKeyboardExternOutput::setCursorPosition(int) {}

void IKeyboardExternOutput::clear() {}

namespace {

// The first T among the descendants of the start, then of each of its ancestors in turn.
template <typename T>
T* FindUpwards(QObject* start)
{
    for (QObject* level = start; level; level = level->parent()) {
        if (T* found = level->findChild<T*>())
            return found;
    }
    return nullptr;
}

}  // namespace

IKeyboardExternOutput* CreateKeyboardExternOutput(QObject* start)
{
    // A line edit anywhere in the window wins, however near a text edit lies to the keyboard.
    if (auto* line = FindUpwards<QLineEdit>(start))
        return new KeyboardLineEditExternOutput(line);
    if (auto* edit = FindUpwards<QTextEdit>(start))
        return new KeyboardTextEditExternOutput(edit);
    return nullptr;
}
