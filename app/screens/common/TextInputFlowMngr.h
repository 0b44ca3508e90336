// The flow through which another flow asks the user for one text and hears the answer as a
// signal: it shows the text input screen (or, with emoticons, the geocache field-note screen)
// in its reporting mode and turns its accept or reject into sigInputTextResult, followed by
// the flow's back event. The requester closes the flow when it hears the back event.
//
// Requesters: GetOrCreateFlow("InputTextFlow", "InputTextFlow", false), Init and then
// EnableEmotions (Init clears the emoticon flag), connect sigInputTextResult, then Start.
#pragma once

#include "ITextInputScreen.h"
#include "UIFlowMngr.h"

#include <QMetaType>
#include <QString>

namespace TextInputTypes {
enum EResult { eAccepted = 0, eCanceled = 1 };
}  // namespace TextInputTypes
Q_DECLARE_METATYPE(TextInputTypes::EResult)

class TextInputFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit TextInputFlowMngr(QWidget* parent = nullptr);
    ~TextInputFlowMngr() override;

    // Builds a new screen with the flow as parent and owner (a second Start builds a second
    // one) and shows it; without a maker for the screen nothing is shown.
    void Start() override;
    bool IsPersistent() override { return false; }

signals:
    void sigInputTextResult(TextInputTypes::EResult result, QString text, QString startingText);

public slots:
    void Init(QString fieldName, QString text, int maxLength);
    void EnableEmotions(bool on);
    void OnAccept(QString text, QString startingText);
    void OnReject(QString startingText);

private:
    QString m_fieldName;
    QString m_text;
    int m_maxLength = 0;
    bool m_emotions = false;
};

// The geocache field-note screen comes with the geocache screens, which install its maker;
// it behaves towards the flow as the text input screen (ITextInputScreen, reporting mode).
// An empty maker removes the one there is.
void SetFieldNoteInputScreenMaker(TextInputScreenMaker maker);

UIFlowMngr* CreateTextInputFlow();
// "InputTextFlow".
void RegisterTextInputFlow();
