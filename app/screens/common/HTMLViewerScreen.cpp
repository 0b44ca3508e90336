#include "HTMLViewerScreen.h"

#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "ScrollButtonsWidget.h"

#include <QCoreApplication>
#include <QFont>

namespace {

const QString kPage = QStringLiteral("txtHtmlArea");
// The copyright page's font: "Arial" (Liberation Sans on this system) at 9 points.
constexpr int kCopyrightPointSize = 9;

}  // namespace

HTMLViewerScreen::HTMLViewerScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true) {}

HTMLViewerScreen::~HTMLViewerScreen() = default;

void HTMLViewerScreen::SetContent(const QString& html, const QString& title)
{
    // An empty page keeps the one shown, also for the next layout load or language change.
    if (!html.isEmpty())
        m_html = html;
    m_title = title;
    if (!IsLayoutLoaded())
        return;
    auto* page = findChild<CvnTextArea*>(kPage);
    if (!html.isEmpty() && page != nullptr) {
        // The product information flow's title, in its own context.
        if (m_title == QCoreApplication::translate("SettingsProductInfoFlowMngr", "Copyright Info")) {
            QFont font(QStringLiteral("Arial"), kCopyrightPointSize);
            font.setStyleStrategy(QFont::PreferAntialias);
            page->setFont(font);
        }
        page->setHtml(m_html);
    }
    if (auto* label = findChild<CvnTextBox*>(QStringLiteral("labelName")))
        label->setContent(m_title);
}

void HTMLViewerScreen::OnLayoutLoaded()
{
    if (QObject* owner = Owner())
        ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(OnHTMLViewerBackClicked()));
    if (auto* page = findChild<CvnTextArea*>(kPage))
        SetupScrollButtons(this, page);
    SetContent(m_html, m_title);
}

void HTMLViewerScreen::RetranslateLayout()
{
    TescaBaseScreen::RetranslateLayout();
    SetContent(m_html, m_title);
}

void HTMLViewerScreen::focusInEvent(QFocusEvent* event)
{
    TescaBaseScreen::focusInEvent(event);
    // The keypad keys scroll the page at once.
    if (auto* page = findChild<CvnTextArea*>(kPage))
        SetFocusedWidget(page);
    else if (FocusedWidget() == nullptr)
        setFocus();
}
