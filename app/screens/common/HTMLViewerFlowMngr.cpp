#include "HTMLViewerFlowMngr.h"

#include "FileUtils.h"
#include "HTMLViewerScreen.h"

HTMLViewerFlowMngr::HTMLViewerFlowMngr(QWidget* parent) : UIFlowMngr(parent) {}

HTMLViewerFlowMngr::~HTMLViewerFlowMngr() = default;

void HTMLViewerFlowMngr::Start()
{
    if (m_screen == nullptr)
        m_screen = new HTMLViewerScreen(this, this);
    m_screen->show();
}

void HTMLViewerFlowMngr::OnHTMLViewerBackClicked()
{
    close();
    SendBackEvent();
}

void HTMLViewerFlowMngr::OnSetHTMLFile(QString& filePath, QString& title)
{
    if (m_screen != nullptr)
        m_screen->SetContent(ReadTextDocument(filePath), title);
}

void HTMLViewerFlowMngr::OnSetHTMLText(QString& html, QString& title)
{
    if (m_screen != nullptr)
        m_screen->SetContent(html, title);
}

HTMLViewerFlowCreator::HTMLViewerFlowCreator() : QObject(nullptr) {}

HTMLViewerFlowCreator::~HTMLViewerFlowCreator() = default;

UIFlowMngr* HTMLViewerFlowCreator::OpenFlow()
{
    m_flow = GetOrCreateFlow(QStringLiteral("HTMLViewerFlow"), QStringLiteral("MainHTMLViewerFlow"), true);
    return m_flow;
}

UIFlowMngr* StartHTMLViewerFlow(HTMLViewerFlowCreator& creator, QString& filePath, QString& title)
{
    UIFlowMngr* flow = creator.OpenFlow();
    if (flow == nullptr)
        return nullptr;
    QObject::connect(&creator, SIGNAL(sigSetHTMLFile(QString&,QString&)), flow, SLOT(OnSetHTMLFile(QString&,QString&)));
    emit creator.sigSetHTMLFile(filePath, title);
    return flow;
}

UIFlowMngr* StartHTMLViewerFlowWithText(HTMLViewerFlowCreator& creator, QString& title, const QString* html)
{
    UIFlowMngr* flow = creator.OpenFlow();
    if (flow == nullptr)
        return nullptr;
    QObject::connect(&creator, SIGNAL(sigSetHTMLText(QString&,QString&)), flow, SLOT(OnSetHTMLText(QString&,QString&)));
    QString text = html != nullptr ? *html : QString();
    emit creator.sigSetHTMLText(text, title);
    return flow;
}

UIFlowMngr* CreateHTMLViewerFlow()
{
    return new HTMLViewerFlowMngr;
}

void RegisterHTMLViewerFlow()
{
    RegisterFlowFactory(QStringLiteral("HTMLViewerFlow"), CreateHTMLViewerFlow);
}
