#include "ToolsOwnerInfoScreen.h"

#include "ICommonSettings.h"

ToolsOwnerInfoScreen::ToolsOwnerInfoScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

ToolsOwnerInfoScreen::~ToolsOwnerInfoScreen() = default;

void ToolsOwnerInfoScreen::Show(const char* box, const QString& text)
{
    if (IsLayoutLoaded())
        SetWidgetText(this, QLatin1String(box), text);
}

void ToolsOwnerInfoScreen::SetFullName(const QString& text)
{
    m_fullName = text;
    Show("txtFullName", text);
}

void ToolsOwnerInfoScreen::SetAddress(const QString& text)
{
    m_address = text;
    Show("txtAddress", text);
}

void ToolsOwnerInfoScreen::SetPhone(const QString& text)
{
    m_phone = text;
    Show("txtPhone", text);
}

void ToolsOwnerInfoScreen::SetEmail(const QString& text)
{
    m_email = text;
    Show("txtEmail", text);
}

void ToolsOwnerInfoScreen::LoadFromSettings(ICommonSettings* settings)
{
    if (settings == nullptr)
        return;
    SetFullName(settings->GetUserFullName());
    SetAddress(settings->GetUserAddress());
    SetPhone(settings->GetUserPhone());
    SetEmail(settings->GetUserEmail());
}

void ToolsOwnerInfoScreen::OnLayoutLoaded()
{
    SetWidgetText(this, QStringLiteral("txtFullName"), m_fullName);
    SetWidgetText(this, QStringLiteral("txtAddress"), m_address);
    SetWidgetText(this, QStringLiteral("txtPhone"), m_phone);
    SetWidgetText(this, QStringLiteral("txtEmail"), m_email);
    QObject* flow = Owner();
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnOwnerInfoBackClicked()));
    ConnectWidget(this, QStringLiteral("btnFullName"), SIGNAL(clicked()), flow, SLOT(OnOwnerFullNameClicked()));
    ConnectWidget(this, QStringLiteral("btnAddress"), SIGNAL(clicked()), flow, SLOT(OnOwnerAddressClicked()));
    ConnectWidget(this, QStringLiteral("btnPhone"), SIGNAL(clicked()), flow, SLOT(OnOwnerPhoneClicked()));
    ConnectWidget(this, QStringLiteral("btnEmail"), SIGNAL(clicked()), flow, SLOT(OnOwnerEmailClicked()));
}
