// The output over a QLineEdit. It holds the field by a guarded pointer: once the host destroys
// the field, every operation gives its default.
#pragma once

#include <QPointer>

#include "IKeyboardExternOutput.h"

class QLineEdit;

class KeyboardLineEditExternOutput final : public IKeyboardExternOutput {
public:
    explicit KeyboardLineEditExternOutput(QLineEdit* host);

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

private:
    QPointer<QLineEdit> m_host;
};
