#include "AwardsScreen.h"

#include "AwardsFlowMngr.h"
#include "CvnPushCheckBox.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "IAwardsProvider.h"
#include "ScrollButtonsWidget.h"

namespace {

const QString kPage = QStringLiteral("txtHtmlArea");
const QString kSwitch = QStringLiteral("chkShowAwards");

}  // namespace

AwardsScreen::AwardsScreen(QObject* ownerFlow, QWidget* parent)
    : AwardsScreen(ownerFlow, parent, GetAwardsProvider())
{
}

AwardsScreen::AwardsScreen(QObject* ownerFlow, QWidget* parent, IAwardsProvider* provider)
    : TescaBaseScreen(ownerFlow, parent, true), m_provider(provider)
{
}

AwardsScreen::~AwardsScreen() = default;

void AwardsScreen::SetHtml(const QString& body, const QString& header)
{
    m_body = body;
    m_header = header;
    if (!IsLayoutLoaded())
        return;
    if (!m_body.isEmpty()) {
        if (auto* page = findChild<CvnTextArea*>(kPage))
            page->setHtml(m_body);
    }
    if (auto* label = findChild<CvnTextBox*>(QStringLiteral("labelName")))
        label->setContent(m_header);
}

void AwardsScreen::OnLayoutLoaded()
{
    if (QObject* owner = Owner())
        ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(OnAwardsBackClicked()));
    if (auto* box = findChild<CvnPushCheckBox*>(kSwitch)) {
        if (m_provider != nullptr)
            box->setChecked(m_provider->IsAwardsEnabled());
        connect(box, SIGNAL(clicked()), this, SLOT(OnShowAwardsClicked()), Qt::UniqueConnection);
    }
    if (auto* page = findChild<CvnTextArea*>(kPage))
        SetupScrollButtons(this, page);
    SetHtml(m_body, m_header);
}

void AwardsScreen::RetranslateLayout()
{
    TescaBaseScreen::RetranslateLayout();
    SetHtml(m_body, m_header);
}

void AwardsScreen::OnShowAwardsClicked()
{
    auto* box = findChild<CvnPushCheckBox*>(kSwitch);
    if (box == nullptr || m_provider == nullptr)
        return;
    m_provider->SetAwardsEnabled(box->isChecked() ? 1 : 0);
}

void AwardsScreen::focusInEvent(QFocusEvent* event)
{
    TescaBaseScreen::focusInEvent(event);
    if (m_page == nullptr)
        m_page = findChild<CvnTextArea*>(kPage);
    if (m_page != nullptr)
        m_page->setFocus();
    else
        setFocus();
}
