// The coordinate editor's tests: the stand-in coordinate keyboard installed in the device root
// as the keyboard catalog finds it, the editor flow and a recording message-box flow
// registered, and the person's side: requests, taps on keys, hardware keys.
#pragma once

#include "CoordEditorFlowMngr.h"
#include "KeyboardCatalog.h"
#include "cvnCommonPopupFixture.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

#include <QPointer>
#include <QSignalSpy>

#include <filesystem>
#include <string>

namespace cvnCommonScreensTesting {

class CoordEditorTestBase : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::RegisterCoordinateTypes();
        std::filesystem::create_directories(Host("HDD/App/Keyboards"));
        std::filesystem::copy_file(COORD_KEYBOARD, Host("HDD/App/Keyboards/Kestra2CoordKeyboard_EN.dll"));
        WriteHost("HDD/App/Keyboards/Coord.xml",
                  "<KEYBOARDS_CONFIGURATION><KEYBOARD name=\"Coordinates\" type=\"Coord\" langID=\"EN\" "
                  "layout=\"Kestra2CoordKeyboard_EN.dll\" translation=\"\"/></KEYBOARDS_CONFIGURATION>");
        ReloadKeyboardCatalogForTest();
        RegisterCoordEditorFlow();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            messages_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return messages_.data();
        });
    }
    void TearDown() override
    {
        delete messages_.data();
        delete flow_.data();
        RunEvents();
        ReloadKeyboardCatalogForTest();
        MainFramePopupTest::TearDown();
    }

    CoordEditorFlowMngr* Flow()
    {
        flow_ = qobject_cast<CoordEditorFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId"), true));
        return flow_;
    }
    // One request as a coordinate entry screen emits it.
    CoordEditor* Open(int system, InputType type, const char* text, const char* mask, double bottom = -1e9,
                      double top = 1e9)
    {
        if (flow_ == nullptr && Flow() == nullptr)
            return nullptr;
        flow_->OnCoordEntryClicked(system,
                                   CoordData(type, QString::fromUtf8(text), QString::fromLatin1(mask), 0, false, false,
                                             top, bottom, 2),
                                   QStringLiteral("N/S"));
        QCoreApplication::processEvents();
        return flow_->Editor();
    }
    static cvnMultiPageKeyboard* Keyboard(CoordEditor* editor)
    {
        auto* container = editor->findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer"));
        return container != nullptr ? container->keyboard() : nullptr;
    }
    static std::string Page(CoordEditor* editor)
    {
        cvnMultiPageKeyboard* keyboard = Keyboard(editor);
        return keyboard != nullptr && keyboard->currentWidget() != nullptr
                   ? keyboard->currentWidget()->objectName().toStdString()
                   : std::string("(no keyboard)");
    }
    static cvnInputWidget* Field(CoordEditor* editor)
    {
        return editor->findChild<cvnInputWidget*>(QStringLiteral("inputWidget"));
    }
    // The key of that text on the page shown.
    static cvnKeyButton* Key(CoordEditor* editor, const char* text)
    {
        for (cvnKeyButton* key : editor->findChildren<cvnKeyButton*>(QStringLiteral("key_") + QString::fromUtf8(text))) {
            if (key->isVisible())
                return key;
        }
        ADD_FAILURE() << "no key " << text << " on " << Page(editor);
        return nullptr;
    }
    // The same key on whichever page.
    static cvnKeyButton* AnyKey(CoordEditor* editor, const char* text, const char* page)
    {
        QWidget* holder = Keyboard(editor) != nullptr
                              ? Keyboard(editor)->findChild<QWidget*>(QString::fromLatin1(page))
                              : nullptr;
        return holder != nullptr ? holder->findChild<cvnKeyButton*>(QStringLiteral("key_") + QString::fromUtf8(text))
                                 : nullptr;
    }
    static void TapKey(CoordEditor* editor, const char* text)
    {
        if (cvnKeyButton* key = Key(editor, text))
            QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
        QCoreApplication::processEvents();
    }
    static std::string Selected(CoordEditor* editor)
    {
        cvnKeyButton* key = editor->SelectedKey();
        return key != nullptr ? key->objectName().mid(4).toStdString() : std::string("(none)");
    }

    QPointer<CoordEditorFlowMngr> flow_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages_;
};

}  // namespace cvnCommonScreensTesting
