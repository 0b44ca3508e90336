// The output over a QTextEdit. While a composition is pending it watches the field and emits
// clearJapanInput() when the field gains an image or grows through an edit that is not the
// display of the pending text itself. Text and positions are the document's own: paragraphs
// joined by '\n' and one U+FFFF per image, so a text position is a cursor position.
#pragma once

#include <QPointer>

#include "IKeyboardExternOutput.h"

class QTextDocument;
class QTextEdit;

class KeyboardTextEditExternOutput final : public IKeyboardExternOutput {
    Q_OBJECT

public:
    explicit KeyboardTextEditExternOutput(QTextEdit* host);

    QWidget* widget() override;
    void setPendingText(const QString& text) override;
    void insertText(const QString& text) override;
    void clearSelection() override;
    QString selectedText() override;
    QString text(QList<QString>* imageSources) override;
    void setText(const QString& text, QList<QString>* imageSources) override;
    int cursorPosition() override;
    void setCursorPosition(int position) override;
    void clear() override;

    // The document's text as text() gives it (sources appended when a list is given).
    static QString documentText(const QTextDocument& document, QList<QString>* imageSources);
    static int imageCount(const QTextDocument& document);

private slots:
    void onTextChanged();

private:
    QPointer<QTextEdit> m_host;
    bool m_watching = false;
    int m_imageCount = 0;
    int m_lengthBeforePending = 0;
    bool m_ownChange = false;
};
