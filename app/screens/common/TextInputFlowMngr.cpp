#include "TextInputFlowMngr.h"

#include "TescaBaseScreen.h"

namespace {

TextInputScreenMaker& FieldNoteMaker()
{
    static TextInputScreenMaker maker;
    return maker;
}

}  // namespace

void SetFieldNoteInputScreenMaker(TextInputScreenMaker maker)
{
    FieldNoteMaker() = std::move(maker);
}

TextInputFlowMngr::TextInputFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    qRegisterMetaType<TextInputTypes::EResult>("TextInputTypes::EResult");
}

TextInputFlowMngr::~TextInputFlowMngr() = default;

void TextInputFlowMngr::Init(QString fieldName, QString text, int maxLength)
{
    m_fieldName = fieldName;
    m_text = text;
    m_maxLength = maxLength;
    m_emotions = false;
}

void TextInputFlowMngr::EnableEmotions(bool on)
{
    m_emotions = on;
}

void TextInputFlowMngr::Start()
{
    const TextInputScreenMaker& maker = m_emotions ? FieldNoteMaker() : GetTextInputScreenMaker();
    TescaBaseScreen* screen = maker ? maker(this) : nullptr;
    if (screen == nullptr)
        return;
    if (!m_emotions)
        screen->setObjectName(QStringLiteral("TextInputScreen"));
    if (auto* input = dynamic_cast<ITextInputScreen*>(screen)) {
        input->SetEditedField(m_fieldName, m_text, m_maxLength);
        input->SetEmitSignals(true);
    }
    connect(screen, SIGNAL(sigAccepted(QString,QString)), this, SLOT(OnAccept(QString,QString)));
    connect(screen, SIGNAL(sigRejected(QString)), this, SLOT(OnReject(QString)));
    screen->show();
}

void TextInputFlowMngr::OnAccept(QString text, QString startingText)
{
    emit sigInputTextResult(TextInputTypes::eAccepted, text, startingText);
    SendBackEvent();
}

void TextInputFlowMngr::OnReject(QString startingText)
{
    emit sigInputTextResult(TextInputTypes::eCanceled, startingText, startingText);
    SendBackEvent();
}

UIFlowMngr* CreateTextInputFlow()
{
    return new TextInputFlowMngr;
}

void RegisterTextInputFlow()
{
    RegisterFlowFactory(QStringLiteral("InputTextFlow"), CreateTextInputFlow);
}
