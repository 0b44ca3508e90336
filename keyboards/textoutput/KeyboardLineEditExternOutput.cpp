#include "KeyboardLineEditExternOutput.h"

#include <QLineEdit>

KeyboardLineEditExternOutput::KeyboardLineEditExternOutput(QLineEdit* host) : m_host(host) {}

QWidget* KeyboardLineEditExternOutput::widget()
{
    return m_host.data();
}

void KeyboardLineEditExternOutput::setPendingText(const QString& text)
{
    if (!m_host)
        return;
    // The insert replaces the selection from its start. Under a maximum length the field may take
    // fewer characters than given, so the selection spans what actually went in: counted back from
    // the cursor by the text's length it would cover what the user had typed before.
    const int start = m_host->hasSelectedText() ? m_host->selectionStart() : m_host->cursorPosition();
    m_host->insert(text);
    const int end = m_host->cursorPosition();
    if (end > start)
        m_host->setSelection(start, end - start);
}

void KeyboardLineEditExternOutput::insertText(const QString& text)
{
    if (m_host)
        m_host->insert(text);
}

void KeyboardLineEditExternOutput::clearSelection()
{
    if (m_host)
        m_host->deselect();
}

QString KeyboardLineEditExternOutput::selectedText()
{
    return m_host ? m_host->selectedText() : QString();
}

QString KeyboardLineEditExternOutput::text(QList<QString>*)
{
    // A line edit holds no images: the list is not touched.
    return m_host ? m_host->text() : QString();
}

void KeyboardLineEditExternOutput::setText(const QString& text, QList<QString>*)
{
    if (m_host)
        m_host->setText(text);
}

int KeyboardLineEditExternOutput::cursorPosition()
{
    return m_host ? m_host->cursorPosition() : -1;
}

void KeyboardLineEditExternOutput::setCursorPosition(int position)
{
    if (m_host)
        m_host->setCursorPosition(position);
}

void KeyboardLineEditExternOutput::clear()
{
    if (m_host)
        m_host->clear();
}
