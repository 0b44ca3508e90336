// The pop-up of a long operation (an import, an export, the indexing): a bar and one line of
// text that the operation feeds while it runs. It keeps the text and the value and writes
// them into its widgets whenever its layout is built. A tap outside does not close it;
// Escape does unless the creator clears m_bCloseOnEscape.
#pragma once

#include "CvnPopupHandler.h"

#include <QString>

class ProgressScreen : public CvnPopupHandler {
    Q_OBJECT
public:
    // The context is the creator's (may be null) and only kept here. Hidden until shown.
    ProgressScreen(void* context, QWidget* parent);
    ~ProgressScreen() override;

    void* Context() const { return m_context; }
    const QString& Text() const { return m_text; }
    int Progress() const { return m_progress; }

    // Kept, and shown at once when the layout is there.
    void SetText(const QString& text);

    void OnTapOutside() override;
    void OnLayoutLoaded() override;
    // The kept text and value into the widgets, once the layout is built.
    virtual void ApplyState();

public slots:
    // Kept, and shown at once when the layout is there; a signal's call also repaints.
    void OnProgressChange(int value);
    // Into the widgets only, not kept.
    void setProgressInternal(int value);
    void setTextInternal(const QString& text);

private:
    void* m_context;
    QString m_text;
    // Before the first value the bar shows 0, not the layout's own.
    int m_progress = 0;
};
