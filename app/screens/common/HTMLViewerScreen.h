// One page of rich text under a title, with a back button: the product information's legal
// texts and version list. The flow hands over page and title, before or after the layout
// exists; the screen keeps both and applies them again at every layout load. The copyright page
// reads in a smaller font.
#pragma once

#include "TescaBaseScreen.h"

#include <QString>

class HTMLViewerScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    HTMLViewerScreen(QObject* owner, QWidget* parent);
    ~HTMLViewerScreen() override;

    // An empty page changes only the title: the page shown stays (and is the one kept).
    void SetContent(const QString& html, const QString& title);
    const QString& Html() const { return m_html; }
    const QString& Title() const { return m_title; }

    void OnLayoutLoaded() override;
    // The layout's texts clear page and title: both go back in after them.
    void RetranslateLayout() override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_html;
    QString m_title;
};
