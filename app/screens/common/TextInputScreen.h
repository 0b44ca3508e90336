// The full screen on which the user types a text: a one-line field, the catalog's text keyboard,
// a review mode that shows the whole text in a scrolling area (a tap on the field opens it) and
// keypad navigation over the keyboard's keys. Run modally (Exec answers 1 for an accepted text)
// or, in reporting mode, finishing emits sigAccepted or sigRejected.
//
// Escape on the keyboard keeps the starting text and accepts; Back asks before it drops a
// changed text. A held Return (1 s) opens the extended characters of the highlighted key.
#pragma once

#include "ITextInputScreen.h"
#include "TescaBaseScreen.h"

#include "UiClock.h"

#include <QString>

#include <memory>

class QLineEdit;
class CvnTextArea;
class cvnKBContainer;
class cvnKeyButton;

class TextInputScreen : public TescaBaseScreen, public ITextInputScreen {
    Q_OBJECT
public:
    // The layout is the one named after layoutName ("TextInputScreen" and derived screens').
    TextInputScreen(QObject* owner, QWidget* parent, const QString& layoutName);
    ~TextInputScreen() override;

    void SetEditedField(const QString& fieldName, const QString& text, int maxLength) override;
    QString GetInputText() const override;
    void SetEmitSignals(bool on) override { m_emitSignals = on; }
    // Nothing when no keyboard is loaded or it has no such page.
    void SetKeyboardPage(const QString& pageName) override;
    // Makes ShowTextInput and the text input flow run this screen.
    static void InstallMaker();

    const QString& InitialText() const { return m_initialText; }
    int MaxLength() const { return m_maxLength; }
    bool IsMessageBoxPending() const { return m_messageBoxPending; }
    bool IsEmittingSignals() const { return m_emitSignals; }
    bool IsExtCharsTimerActive() const { return m_extCharsTimer->IsActive(); }

    // The highlighted key, and the key the arrow leads to from it (null when none).
    cvnKeyButton* HighlightedKey() const;
    cvnKeyButton* NextKey(int arrowKey) const;

    virtual void SetText(const QString& text);
    virtual QString GetText() const;
    virtual void Backspace();
    // No length check.
    virtual void InsertText(const QString& text);
    // 0 one character back, 1 one forward.
    virtual void MoveCursor(int direction);
    virtual void LeaveReview();
    virtual void EnterReview();

signals:
    void sigAccepted(QString text, QString initialText);
    void sigRejected(QString initialText);

public slots:
    void OnBackClick();
    void accepted();
    virtual void translateControlKeys(int key);
    virtual void addText(QString text);
    void shrinkInput();
    void popupExtChars();
    void onEditFieldLoseFocus();
    void returnByBack(int result);

protected:
    void OnLayoutLoaded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Code 1 accepts, any other rejects.
    void Finish(int code);

    QLineEdit* EditField() const;
    CvnTextArea* ReviewArea() const;
    cvnKBContainer* KeyboardContainer() const;

private:
    void InstallFilters(bool on);
    void ShowReview(bool review);
    // Whether the review's way back ("kbBtn") can show.
    bool ReviewHasWayBack() const;
    void MoveHighlight(int arrowKey);

    int m_maxLength = 0;
    QString m_initialText;
    QString m_fieldName;
    // Single-shot in use: the timeout stops it.
    std::unique_ptr<IUiTimer> m_extCharsTimer;
    bool m_messageBoxPending = false;
    bool m_emitSignals = false;
};
