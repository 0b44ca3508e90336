// One HTML page, read from a file or given as text, under a title with a back button. Callers
// reach the one instance through a creator that lives for their call; a request while the
// viewer is open reuses it and replaces the page. Back closes the viewer.
#pragma once

#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>

class HTMLViewerScreen;

class HTMLViewerFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit HTMLViewerFlowMngr(QWidget* parent = nullptr);
    ~HTMLViewerFlowMngr() override;

    void Start() override;
    HTMLViewerScreen* Screen() const { return m_screen; }

public slots:
    void OnHTMLViewerBackClicked();
    void OnSetHTMLFile(QString& filePath, QString& title);
    void OnSetHTMLText(QString& html, QString& title);

private:
    QPointer<HTMLViewerScreen> m_screen;
};

// Made on the caller's stack for one request.
class HTMLViewerFlowCreator : public QObject {
    Q_OBJECT
public:
    HTMLViewerFlowCreator();
    ~HTMLViewerFlowCreator() override;

    // The viewer flow, made when there is none, started (also when it existed).
    UIFlowMngr* OpenFlow();
    UIFlowMngr* Flow() const { return m_flow; }

signals:
    void sigSetHTMLFile(QString& filePath, QString& title);
    void sigSetHTMLText(QString& html, QString& title);

private:
    QPointer<UIFlowMngr> m_flow;
};

// The viewer over the file's page (empty when the file cannot be read), or null.
UIFlowMngr* StartHTMLViewerFlow(HTMLViewerFlowCreator& creator, QString& filePath, QString& title);
// The viewer over the text (an empty page for none), or null.
UIFlowMngr* StartHTMLViewerFlowWithText(HTMLViewerFlowCreator& creator, QString& title, const QString* html);

UIFlowMngr* CreateHTMLViewerFlow();
void RegisterHTMLViewerFlow();
