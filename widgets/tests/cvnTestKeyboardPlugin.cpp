// A keyboard library for the container's tests, built in variants by its compile definitions:
// one multi-page keyboard with a page of a few keys, registered under TEST_KEYBOARD_LAYOUT.
// Its retranslation sets the space bar's text from the context "cvnTestKeyboard".
#include <QCoreApplication>
#include <QWidget>

#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnKeyButton.h"
#include "cvnLayoutEntryPoints.h"
#include "cvnMultiPageKeyboard.h"

namespace {

cvnKeyButton* AddKey(QWidget* page, const char* name, cvnKeyButton::ButtonType type, QRect geometry)
{
    auto* key = new cvnKeyButton(page);
    key->setObjectName(QString::fromLatin1(name));
    key->setButtonType(type);
    key->setGeometry(geometry);
    return key;
}

class TestKeyboardFactory final : public cvnILayoutFactory {
public:
    void Create(int, QWidget* target) override
    {
        target->setObjectName(QStringLiteral("builtKeyboard"));
        auto* keyboard = new cvnMultiPageKeyboard(target);
        keyboard->setObjectName(QStringLiteral("testKeyboard"));
        keyboard->setGeometry(0, 0, 240, 120);
        keyboard->setMinimumSize(240, 120);
        keyboard->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("letters"));
        cvnKeyButton* letter = AddKey(page, "keyLetter", cvnKeyButton::Regular, QRect(0, 0, 30, 36));
        letter->setKeyStringLower(QStringLiteral(TEST_KEYBOARD_LETTER));
        letter->setKeyStringUpper(QStringLiteral(TEST_KEYBOARD_LETTER).toUpper());
        // Three variants of "a"; this key sits where the keypad pop-up must move left.
        cvnKeyButton* accented = AddKey(page, "keyAccented", cvnKeyButton::Regular, QRect(200, 40, 30, 36));
        accented->setKeyStringLower(QStringLiteral("a\u00e0\u00e1"));
        accented->setKeyStringUpper(QStringLiteral("A\u00c0\u00c1"));
        accented->setHasExtChar(true);
        AddKey(page, "keyBack", cvnKeyButton::Control, QRect(40, 0, 30, 36))->setKeyCode(Qt::Key_Backspace);
        cvnKeyButton* space = AddKey(page, "keySpace", cvnKeyButton::Control, QRect(80, 0, 80, 36));
        space->setKeyCode(Qt::Key_Space);
        space->setText(QStringLiteral("Space"));
        keyboard->addPage(page);
    }

    void Retranslate(int, QWidget* target) override
    {
        if (auto* space = target->findChild<cvnKeyButton*>(QStringLiteral("keySpace")))
            space->setText(QCoreApplication::translate("cvnTestKeyboard", "Space"));
        ++retranslations;
        target->setProperty("retranslations", retranslations);
    }

    int retranslations = 0;
};

TestKeyboardFactory g_factory;

}  // namespace

extern "C" int RegisterLayout(cvnCLayoutRegistry* registry)
{
    registry->RegisterLayout(TEST_KEYBOARD_LAYOUT, &g_factory);
    return 1;
}

extern "C" int UnregisterLayout(cvnCLayoutRegistry* registry)
{
    registry->UnregisterLayout(TEST_KEYBOARD_LAYOUT, &g_factory);
    return 1;
}
