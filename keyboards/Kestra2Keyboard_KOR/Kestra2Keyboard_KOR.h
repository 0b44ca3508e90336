// The Korean keyboard's one object: at once the layout factory the library registers, the Qt
// object whose slots the keys reach and the Hangul composition engine. Once a built keyboard is
// first painted inside its screen, it takes over the screen's Backspace and Delete keys and edits
// the screen's line edit (else its text edit) through a text output of that build's own: a typed
// letter joins the character before it, Backspace takes one jamo off (else deletes as usual), a
// held Backspace (Delete) empties the field.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "KoreanInputMethodEditor.h"
#include "Ui_Impl_Kestra2Keyboard_KORContainer.h"

class IKeyboardExternOutput;
class QWidget;
class cvnKBContainer;
class cvnKeyButton;

class Kestra2Keyboard_KOR : public QObject,
                            public Ui_Impl_Kestra2Keyboard_KORContainer,
                            public KoreanInputMethodEditor {
    Q_OBJECT

public:
    Kestra2Keyboard_KOR();
    // Deletes the text outputs still held.
    ~Kestra2Keyboard_KOR() override;

    // The layout's build, then the letter keys hooked after their own click handling, the
    // target watched for its first paint and the tables built. Nothing for a null target.
    void setupUi(int reserved, QWidget* target) override;
    // At a built target's first paint inside a screen: the take-over and the output. Never
    // stops the event.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The container around the keyboard: the first one among the descendants of the top
    // widget's ancestors, nearest first; null when there is none.
    static cvnKBContainer* findKeyboardContainer(QWidget* top);

public slots:
    // A letter key typed its letter: merge it with the character before it.
    void onKeyButtonClicked();
    // A taken-over key: Backspace takes one jamo off (else a Backspace key event), Delete
    // empties the field, any other key goes to the field as a key event.
    void deleteHandler(int key);

private:
    // One build of the keyboard: its target and top widget, and once it was painted in its
    // screen, the keys it took over and its own output. Guarded: a screen may go while the
    // library stays loaded.
    struct Build {
        QPointer<QWidget> target;
        QPointer<QWidget> top;
        bool hooked = false;
        std::vector<QPointer<cvnKeyButton>> takenKeys;
        std::unique_ptr<IKeyboardExternOutput> output;
        QPointer<QWidget> field;

        Build();
        ~Build();
    };

    // The output of the build that holds the key, while its field lives; null otherwise.
    IKeyboardExternOutput* outputOfLetterKey(const QObject* key) const;
    IKeyboardExternOutput* outputOfTakenKey(const QObject* key) const;
    // Drops the builds whose target is gone, with their outputs.
    void forgetGoneBuilds();

    std::vector<std::unique_ptr<Build>> m_builds;
};
