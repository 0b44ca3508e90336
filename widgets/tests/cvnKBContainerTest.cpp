// The keyboard container over small keyboard libraries in their device form: what it builds
// and re-emits, the registry references it keeps, the translation it installs, and the
// extended-character pop-up in touch and keypad style, driven as a finger or the keys do.
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <dlfcn.h>
#include <memory>

#include "cvnCLayoutRegistry.h"
#include "cvnHost.h"
#include "cvnKBContainer.h"
#include "cvnKeyButton.h"
#include "cvnKeyExtWidget.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

const QString kKeyboardA = QStringLiteral("\\Keyboards\\TestKeyboardA.dll");
const QString kKeyboardB = QStringLiteral("\\Keyboards\\TestKeyboardB.dll");
const QString kMisnamed = QStringLiteral("\\Keyboards\\TestKeyboardMisnamed.dll");
const QString kSpanish = QStringLiteral("\\Keyboards\\TestKeyboard_es.qm");
const QString kGerman = QStringLiteral("\\Keyboards\\TestKeyboard_de.qm");
const QString kMissingQm = QStringLiteral("\\Keyboards\\TestKeyboard_fr.qm");

// Far more than the one-second long press.
constexpr int kLongPressWait = 10000;

bool IsResident(const char* file)
{
    const std::string path = std::string(CVN_TEST_DEVICE_ROOT) + "/Keyboards/" + file;
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (module != nullptr)
        dlclose(module);
    return module != nullptr;
}

QString SpaceText()
{
    return QCoreApplication::translate("cvnTestKeyboard", "Space");
}

class KBContainer : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        cvnHost::SetDeviceRoot(CVN_TEST_DEVICE_ROOT);
    }

    cvnKBContainer* MakeContainer()
    {
        auto* container = new cvnKBContainer(&Screen());
        container->setGeometry(0, 80, 240, 240);
        container->show();
        return container;
    }

    static cvnKeyButton* Key(cvnKBContainer& container, const char* name)
    {
        return container.findChild<cvnKeyButton*>(QString::fromLatin1(name));
    }

    static QWidget* Built(cvnKBContainer& container)
    {
        return container.keyboard() ? container.keyboard()->parentWidget() : nullptr;
    }

    // A closed pop-up deletes itself later, as the event loop would.
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static bool SendKey(cvnKBContainer& container, int key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        return container.processKeyEvent(&event);
    }
};

TEST_F(KBContainer, BuildsTheKeyboardOfADeviceLibraryAndReemitsItsKeys)
{
    cvnKBContainer* container = MakeContainer();
    EXPECT_EQ(container->sizeHint(), QSize(240, 240));
    container->loadKeyboard(kKeyboardA, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(container->keyboard()->objectName(), QStringLiteral("testKeyboard"));
    EXPECT_EQ(container->minimumSize(), QSize(240, 120));
    EXPECT_EQ(container->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(container->sizeHint(), container->keyboard()->sizeHint());
    Settle();

    QSignalSpy texts(container, qOverload<const QString&>(&cvnKBContainer::keypressed));
    QSignalSpy codes(container, qOverload<int>(&cvnKBContainer::keypressed));
    QTest::mouseClick(Key(*container, "keyLetter"), Qt::LeftButton);
    QTest::mouseClick(Key(*container, "keyBack"), Qt::LeftButton);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("e"));
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toInt(), static_cast<int>(Qt::Key_Backspace));

    // The same library in another letter case is not built again.
    QWidget* built = Built(*container);
    cvnMultiPageKeyboard* keyboard = container->keyboard();
    container->loadKeyboard(QStringLiteral("\\KEYBOARDS\\testkeyboarda.DLL"), QString());
    EXPECT_EQ(Built(*container), built);
    EXPECT_EQ(container->keyboard(), keyboard);
    EXPECT_EQ(container->findChildren<cvnMultiPageKeyboard*>().size(), 1);
    delete container;
    EXPECT_FALSE(IsResident("TestKeyboardA.dll"));
}

TEST_F(KBContainer, AReplacedKeyboardLeavesOneReferenceToTheNewLibrary)
{
    cvnKBContainer* container = MakeContainer();
    container->loadKeyboard(kKeyboardA, QString());
    container->loadKeyboard(kKeyboardB, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(Key(*container, "keyLetter")->keyStringLower(), QStringLiteral("b"));
    EXPECT_EQ(container->findChildren<cvnMultiPageKeyboard*>().size(), 1);
    EXPECT_EQ(cvnLayouts::FindLayout("TestKeyboardAContainer"), nullptr);
    EXPECT_FALSE(IsResident("TestKeyboardA.dll"));
    EXPECT_NE(cvnLayouts::FindLayout("TestKeyboardBContainer"), nullptr);

    // One reference: the container's release at its end is the last.
    delete container;
    EXPECT_EQ(cvnLayouts::FindLayout("TestKeyboardBContainer"), nullptr);
    EXPECT_FALSE(IsResident("TestKeyboardB.dll"));
}

TEST_F(KBContainer, ALayoutNameOfNinetyNineCharactersIsFound)
{
    std::unique_ptr<cvnKBContainer> container(MakeContainer());
    container->loadKeyboard(QStringLiteral("\\Keyboards\\") + QString(90, QLatin1Char('k')) + ".dll", QString());
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(Key(*container, "keyLetter")->keyStringLower(), QStringLiteral("l"));
}

TEST_F(KBContainer, LibrariesThatGiveNoKeyboardLeaveThePreviousOne)
{
    const struct {
        const char* what;
        QString path;
        bool translationRuns;
    } cases[] = {
        {"missing library", QStringLiteral("\\Keyboards\\Missing.dll"), false},
        {"layout under another name", kMisnamed, true},
        {"name over 99 characters", QStringLiteral("\\Keyboards\\") + QString(91, QLatin1Char('k')) + ".dll", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<cvnKBContainer> container(MakeContainer());
        container->loadKeyboard(kKeyboardA, QString());
        cvnMultiPageKeyboard* keyboard = container->keyboard();
        container->loadKeyboard(c.path, kSpanish);
        EXPECT_EQ(container->keyboard(), keyboard);
        EXPECT_EQ(Key(*container, "keyLetter")->keyStringLower(), QStringLiteral("e"));
        // The translation is installed and the kept keyboard retranslated, unless the library
        // did not load at all.
        EXPECT_EQ(SpaceText(), c.translationRuns ? QStringLiteral("Espacio") : QStringLiteral("Space"));
        EXPECT_EQ(Key(*container, "keySpace")->text(),
                  c.translationRuns ? QStringLiteral("Espacio") : QStringLiteral("Space"));
        // A library that offers no keyboard is not kept loaded.
        EXPECT_EQ(cvnLayouts::FindLayout("SomeOtherContainer"), nullptr);
        EXPECT_FALSE(IsResident("TestKeyboardMisnamed.dll"));
        EXPECT_FALSE(IsResident((std::string(91, 'k') + ".dll").c_str()));
        container.reset();
        EXPECT_FALSE(IsResident("TestKeyboardA.dll"));
        EXPECT_EQ(SpaceText(), QStringLiteral("Space"));
    }
}

TEST_F(KBContainer, InstallsTheTranslationAndRetranslatesTheKeyboard)
{
    std::unique_ptr<cvnKBContainer> container(MakeContainer());
    container->loadKeyboard(kKeyboardA, kSpanish);
    EXPECT_EQ(SpaceText(), QStringLiteral("Espacio"));
    EXPECT_EQ(Key(*container, "keySpace")->text(), QStringLiteral("Espacio"));
    EXPECT_EQ(Built(*container)->property("retranslations").toInt(), 1);

    // The same file again: nothing is loaded or retranslated.
    container->loadKeyboard(kKeyboardA, kSpanish);
    EXPECT_EQ(Built(*container)->property("retranslations").toInt(), 1);

    // Only the translation changes: the keyboard is retranslated with its library's factory.
    container->loadKeyboard(kKeyboardA, kGerman);
    EXPECT_EQ(SpaceText(), QStringLiteral("Leertaste"));
    EXPECT_EQ(Key(*container, "keySpace")->text(), QStringLiteral("Leertaste"));

    // A file that does not load: the old translation is gone and none is installed.
    container->loadKeyboard(kKeyboardA, kMissingQm);
    EXPECT_EQ(SpaceText(), QStringLiteral("Space"));
    // German is no longer installed, so asking for it loads it again.
    container->loadKeyboard(kKeyboardA, kGerman);
    EXPECT_EQ(SpaceText(), QStringLiteral("Leertaste"));

    container.reset();
    EXPECT_EQ(SpaceText(), QStringLiteral("Space"));
}

TEST_F(KBContainer, WithoutKeyboardForwardsNothingAndHasNoPopup)
{
    cvnKBContainer container;
    container.enableAllKeys(false);
    container.enableOneKey(QStringLiteral("e"), false);
    container.enableKeys(QList<Qt::Key>{Qt::Key_Space}, false);
    container.showPage(QStringLiteral("letters"), false);
    EXPECT_EQ(container.keyboard(), nullptr);
    EXPECT_FALSE(SendKey(container, Qt::Key_Return));
    container.popupExtChars();
    EXPECT_EQ(container.popup(), nullptr);
}

TEST_F(KBContainer, TouchPopupIsARowAboveTheKeyboardThatTypesOneCharacter)
{
    cvnKBContainer* container = MakeContainer();
    container->loadKeyboard(kKeyboardA, QString());
    Settle();
    QSignalSpy texts(container, qOverload<const QString&>(&cvnKBContainer::keypressed));

    // A long press on the key with variants opens the row; a tap on one types it and closes.
    cvnKeyButton* accented = Key(*container, "keyAccented");
    QTest::mousePress(accented, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->popup() != nullptr; }, kLongPressWait));
    QTest::mouseRelease(accented, Qt::LeftButton);
    QPointer<cvnKeyExtWidget> popup = container->popup();
    EXPECT_EQ(container->layout()->indexOf(popup), 0);
    Settle();
    const QList<cvnKeyButton*> keys = popup->keys();
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.at(1)->text(), QStringLiteral("\u00e0"));
    EXPECT_EQ(keys.at(1)->font().pointSize(), 16);
    EXPECT_LT(popup->geometry().bottom(), Built(*container)->geometry().top());
    cvnWidgetTesting::SaveScreenshot(*container, QStringLiteral("kbcontainer_touch_popup"));
    // The long press itself typed nothing.
    EXPECT_EQ(texts.count(), 0);

    QTest::mouseClick(keys.at(1), Qt::LeftButton);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("\u00e0"));
    EXPECT_EQ(container->popup(), nullptr);
    RunDeferredDeletes();
    EXPECT_TRUE(popup.isNull());

    // A key of the keyboard closes the row too; a release on its background as well.
    for (const bool viaKeyboard : {true, false}) {
        SCOPED_TRACE(viaKeyboard ? "keyboard key" : "background");
        QTest::mousePress(accented, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return container->popup() != nullptr; }, kLongPressWait));
        QTest::mouseRelease(accented, Qt::LeftButton);
        popup = container->popup();
        Settle();
        if (viaKeyboard)
            QTest::mouseClick(Key(*container, "keyBack"), Qt::LeftButton);
        else
            QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(popup->width() - 2, popup->height() - 2));
        EXPECT_EQ(container->popup(), nullptr);
        RunDeferredDeletes();
        EXPECT_TRUE(popup.isNull());
    }
    delete container;
}

TEST_F(KBContainer, KeypadPopupStaysOnTheScreenAndWrapsTheFocusMark)
{
    CorvanaControls::SetKeypadNavigation(true);
    const struct {
        int keyX;
        int popupX;
    } places[] = {{200, 160}, {160, 160}, {0, 0}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.keyX);
        std::unique_ptr<cvnKBContainer> container(MakeContainer());
        container->loadKeyboard(kKeyboardA, QString());
        Settle();
        cvnKeyButton* accented = Key(*container, "keyAccented");
        accented->move(place.keyX, 40);
        accented->setHasFocus(true);
        container->popupExtChars();
        cvnKeyExtWidget* popup = container->popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->geometry(), QRect(place.popupX, 40, 80, 46));
        const QList<cvnKeyButton*> keys = popup->keys();
        ASSERT_EQ(keys.size(), 3);
        EXPECT_EQ(keys.at(2)->geometry(), QRect(50, 10, 20, 26));
        EXPECT_EQ(keys.at(0)->roundRadius(), 0);
    }

    std::unique_ptr<cvnKBContainer> container(MakeContainer());
    container->loadKeyboard(kKeyboardA, QString());
    Key(*container, "keyAccented")->setHasFocus(true);
    container->popupExtChars();
    QPointer<cvnKeyExtWidget> popup = container->popup();
    ASSERT_FALSE(popup.isNull());
    const QList<cvnKeyButton*> keys = popup->keys();
    const auto marked = [&] {
        int index = -1;
        for (int i = 0; i < keys.size(); ++i) {
            if (keys.at(i)->isHasFocus())
                index = index < 0 ? i : -2;  // two marks would be a fault
        }
        return index;
    };
    const struct {
        int key;
        bool autoRepeat;
        int markAfter;
    } steps[] = {
        {Qt::Key_Right, false, 0},  // no mark yet: the first key
        {Qt::Key_Left, false, 2},   // from the first to the last
        {Qt::Key_Right, false, 0},  // from the last to the first
        {Qt::Key_Right, true, 0},   // auto-repeats are swallowed
        {Qt::Key_Right, false, 1},
        {Qt::Key_Up, false, 1},     // ignored
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_TRUE(SendKey(*container, step.key, step.autoRepeat));
        EXPECT_EQ(marked(), step.markAfter);
    }
    QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    EXPECT_TRUE(SendKey(*container, Qt::Key_Return));
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("\u00e0"));
    EXPECT_FALSE(SendKey(*container, Qt::Key_Return));
    RunDeferredDeletes();
    EXPECT_TRUE(popup.isNull());

    // Escape closes without typing.
    container->popupExtChars();
    ASSERT_NE(container->popup(), nullptr);
    EXPECT_TRUE(SendKey(*container, Qt::Key_Escape));
    EXPECT_EQ(container->popup(), nullptr);
    EXPECT_EQ(texts.count(), 1);
}

}  // namespace
