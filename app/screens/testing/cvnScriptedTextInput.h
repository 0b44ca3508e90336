// The text input screen for the screens' tests: once shown it ends its Exec with the test's
// answer (the text, or a cancel) and records what it was asked. InstallScriptedTextInput puts
// its maker in place while the returned guard lives.
#pragma once

#include "ITextInputScreen.h"
#include "TescaBaseScreen.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace cvnScreensTesting {

struct TextInputScript {
    bool accept = true;
    QString text;
    // What the flow asked for, and how often.
    QString title;
    QString initial;
    int maxLength = -1;
    int runs = 0;
    // Called while the screen is shown, before it answers (the test looks at the screens).
    std::function<void()> whileShown;
};

class ScriptedTextInput : public TescaBaseScreen, public ITextInputScreen {
    Q_OBJECT
public:
    ScriptedTextInput(QWidget* flow, TextInputScript* script) : TescaBaseScreen(flow, flow, true), m_script(script)
    {
        setObjectName(QStringLiteral("TextInputScreen"));
    }

    void SetEditedField(const QString& fieldName, const QString& text, int maxLength) override
    {
        m_script->title = fieldName;
        m_script->initial = text;
        m_script->maxLength = maxLength;
        ++m_script->runs;
    }
    QString GetInputText() const override { return m_script->text; }

protected:
    void showEvent(QShowEvent* event) override
    {
        TescaBaseScreen::showEvent(event);
        QTimer::singleShot(0, this, [this] {
            if (m_script->whileShown)
                m_script->whileShown();
            exitExec(m_script->accept ? 1 : 2);
        });
    }

private:
    TextInputScript* m_script;
};

class ScriptedTextInputGuard {
public:
    explicit ScriptedTextInputGuard(TextInputScript* script)
    {
        SetTextInputScreenMaker([script](QWidget* flow) { return new ScriptedTextInput(flow, script); });
    }
    ~ScriptedTextInputGuard() { SetTextInputScreenMaker(nullptr); }
    ScriptedTextInputGuard(const ScriptedTextInputGuard&) = delete;
    ScriptedTextInputGuard& operator=(const ScriptedTextInputGuard&) = delete;
};

}  // namespace cvnScreensTesting
