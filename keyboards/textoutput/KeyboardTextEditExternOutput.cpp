#include "KeyboardTextEditExternOutput.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

// Stands for one image in the text exchanged with the keyboard.
constexpr char16_t kImagePlaceholder = 0xFFFF;

// The document's length in text positions: every character, image and paragraph break counts one.
int TextLength(const QTextDocument& document)
{
    return document.characterCount() - 1;
}

}  // namespace

KeyboardTextEditExternOutput::KeyboardTextEditExternOutput(QTextEdit* host) : m_host(host)
{
    if (m_host && m_host->document())
        m_imageCount = imageCount(*m_host->document());
}

QString KeyboardTextEditExternOutput::documentText(const QTextDocument& document, QList<QString>* imageSources)
{
    if (imageSources)
        imageSources->clear();
    QString text;
    text.reserve(TextLength(document));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                text += fragment.text();
                continue;
            }
            // Images of one format next to each other share a fragment: one placeholder each.
            const QString source = format.toImageFormat().name();
            for (int i = 0; i < fragment.length(); ++i) {
                text += QChar(kImagePlaceholder);
                if (imageSources)
                    imageSources->append(source);
            }
        }
    }
    return text;
}

int KeyboardTextEditExternOutput::imageCount(const QTextDocument& document)
{
    // Runs on every edit while a composition is pending. A document keeps every format it ever
    // used: without an image format it holds no image, whatever its length. Else look only where
    // it holds an object, not through every paragraph.
    const QList<QTextFormat> formats = document.allFormats();
    if (std::none_of(formats.begin(), formats.end(), [](const QTextFormat& f) { return f.isImageFormat(); }))
        return 0;
    const QString raw = document.toRawText();
    int count = 0;
    for (qsizetype at = raw.indexOf(QChar::ObjectReplacementCharacter); at >= 0;
         at = raw.indexOf(QChar::ObjectReplacementCharacter, at + 1)) {
        const int position = int(at);
        const QTextBlock block = document.findBlock(position);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && position >= fragment.position() &&
                position < fragment.position() + fragment.length()) {
                if (fragment.charFormat().isImageFormat())
                    ++count;
                break;
            }
        }
    }
    return count;
}

QWidget* KeyboardTextEditExternOutput::widget()
{
    return m_host.data();
}

void KeyboardTextEditExternOutput::setPendingText(const QString& text)
{
    if (!m_host)
        return;
    if (!m_watching) {
        connect(m_host.data(), SIGNAL(textChanged()), this, SLOT(onTextChanged()));
        m_watching = true;
    }
    // Measured before the edit: it still counts the previous pending text.
    m_lengthBeforePending = TextLength(*m_host->document());
    m_ownChange = true;
    QTextCursor cursor = m_host->textCursor();
    // Select by the positions of the insert, not by counting characters back: a cursor step
    // skips a whole character cluster and would reach into the text before.
    const int start = cursor.selectionStart();
    cursor.insertText(text);
    const int end = cursor.position();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // The host may be gone if a receiver of the watch deleted it during the insert.
    if (m_host)
        m_host->setTextCursor(cursor);
}

void KeyboardTextEditExternOutput::insertText(const QString& text)
{
    if (!m_host)
        return;
    QTextCursor cursor = m_host->textCursor();
    cursor.insertText(text);
    if (m_host)
        m_host->setTextCursor(cursor);
}

void KeyboardTextEditExternOutput::clearSelection()
{
    if (!m_host)
        return;
    if (m_watching) {
        disconnect(m_host.data(), SIGNAL(textChanged()), this, SLOT(onTextChanged()));
        m_watching = false;
    }
    QTextCursor cursor = m_host->textCursor();
    cursor.clearSelection();
    m_host->setTextCursor(cursor);
}

QString KeyboardTextEditExternOutput::selectedText()
{
    return m_host ? m_host->textCursor().selectedText() : QString();
}

QString KeyboardTextEditExternOutput::text(QList<QString>* imageSources)
{
    if (!m_host)
        return QString();
    return documentText(*m_host->document(), imageSources);
}

void KeyboardTextEditExternOutput::setText(const QString& text, QList<QString>* imageSources)
{
    if (!m_host)
        return;
    // Written as text, never as markup: a "<" or "&" stays a character.
    const qsizetype placeholders = text.count(QChar(kImagePlaceholder));
    const bool counted = imageSources && imageSources->size() == placeholders;
    QTextCursor cursor(m_host->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Placeholders and sources that do not match leave the field empty; without a list a
    // placeholder has no picture to stand for and is dropped.
    if (counted || !imageSources) {
        qsizetype from = 0;
        qsizetype image = 0;
        for (;;) {
            const qsizetype at = text.indexOf(QChar(kImagePlaceholder), from);
            cursor.insertText(text.mid(from, (at < 0 ? text.size() : at) - from));
            if (at < 0)
                break;
            if (imageSources)
                cursor.insertImage(imageSources->at(image++));
            from = at + 1;
        }
    }
    cursor.endEditBlock();
    // As after replacing the whole content: the cursor at the start.
    if (m_host) {
        QTextCursor start(m_host->document());
        m_host->setTextCursor(start);
    }
}

int KeyboardTextEditExternOutput::cursorPosition()
{
    return m_host ? m_host->textCursor().position() : -1;
}

void KeyboardTextEditExternOutput::setCursorPosition(int position)
{
    if (!m_host)
        return;
    QTextCursor cursor = m_host->textCursor();
    cursor.setPosition(position, QTextCursor::MoveAnchor);
    m_host->setTextCursor(cursor);
}

void KeyboardTextEditExternOutput::clear()
{
    if (m_host && m_host->document())
        m_host->document()->clear();
}

void KeyboardTextEditExternOutput::onTextChanged()
{
    if (!m_host)
        return;
    const QTextDocument& document = *m_host->document();
    const int images = imageCount(document);
    // The display of the pending text never counts as growth; a shorter or equal text never does.
    const bool grew = !m_ownChange && m_lengthBeforePending < TextLength(document);
    m_ownChange = false;
    if (images > m_imageCount || grew) {
        m_imageCount = images;
        emit clearJapanInput();
    }
}
