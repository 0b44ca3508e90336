// One keyboard key pressed as a finger does: what it types and shows with shift off and on,
// what a one-second press sends, how it looks without pictures, and its names for the layouts.
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "cvnKeyButton.h"
#include "cvnScreenTest.h"
#include "cvnSoundManagerProbe.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

// Far more than the long press, so that a slow machine still sees it.
constexpr int kLongPressWait = 10000;

class KeyButton : public cvnWidgetTesting::ScreenTest {
protected:
    cvnKeyButton* MakeKey(cvnKeyButton::ButtonType type, const QString& name = QStringLiteral("key"))
    {
        auto* key = new cvnKeyButton(&Screen());
        key->setObjectName(name);
        key->setButtonType(type);
        key->setGeometry(40, 200, 30, 36);
        key->show();
        return key;
    }

    // Holds the key until the long press has fired (the spy has a new signal), then lets go
    // on the key or beside it.
    static void LongPress(cvnKeyButton& key, QSignalSpy& until, bool releaseOnKey = true)
    {
        const int before = static_cast<int>(until.count());
        QTest::mousePress(&key, Qt::LeftButton, {}, QPoint(15, 18));
        if (until.count() == before) {
            EXPECT_TRUE(until.wait(kLongPressWait)) << "no long press";
        }
        QTest::mouseRelease(&key, Qt::LeftButton, {}, releaseOnKey ? QPoint(15, 18) : QPoint(-40, 18));
    }
    // Presses and holds until the key's long-press time has run out.
    static void PressPastTheLongPress(cvnKeyButton& key)
    {
        QTimer* longPress = key.findChild<QTimer*>();
        ASSERT_NE(longPress, nullptr);
        QSignalSpy ran(longPress, &QTimer::timeout);
        QTest::mousePress(&key, Qt::LeftButton);
        EXPECT_TRUE(ran.count() > 0 || ran.wait(kLongPressWait)) << "the long press never ran out";
    }
};

TEST_F(KeyButton, CharacterKeyTypesAndShowsItsMainCharacterForTheShiftState)
{
    const QString eAcute = QStringLiteral("\u00e9");
    const QString eGrave = QStringLiteral("\u00e8");
    const struct {
        QString lower, upper;
        bool extended, shift;
        QString typed;
    } cases[] = {
        {QStringLiteral("e"), QStringLiteral("E"), false, false, QStringLiteral("e")},
        {QStringLiteral("e"), QStringLiteral("E"), false, true, QStringLiteral("E")},
        {QStringLiteral("e") + eAcute + eGrave, QStringLiteral("E"), true, false, QStringLiteral("e")},
        {QStringLiteral(".com"), QStringLiteral(".COM"), false, false, QStringLiteral(".com")},
        // An empty string types nothing.
        {QString(), QStringLiteral("E"), false, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lower.toStdString() + (c.shift ? " shift" : ""));
        cvnKeyButton* key = MakeKey(cvnKeyButton::Regular);
        key->setKeyStringLower(c.lower);
        key->setKeyStringUpper(c.upper);
        key->setHasExtChar(c.extended);
        key->setShiftState(c.shift);
        QSignalSpy typed(key, qOverload<const QString&>(&cvnKeyButton::clicked));
        QSignalSpy codes(key, qOverload<int>(&cvnKeyButton::clicked));
        QTest::mouseClick(key, Qt::LeftButton);
        EXPECT_EQ(key->text(), c.typed);
        if (c.typed.isEmpty()) {
            EXPECT_EQ(typed.count(), 0);
        } else {
            ASSERT_EQ(typed.count(), 1);
            EXPECT_EQ(typed.at(0).at(0).toString(), c.typed);
        }
        EXPECT_EQ(codes.count(), 0);
        delete key;
    }
}

TEST_F(KeyButton, OneSecondPressOffersTheExtendedCharactersOfTheCurrentString)
{
    const QString lower = QStringLiteral("e\u00e9\u00e8");
    cvnKeyButton* key = MakeKey(cvnKeyButton::Regular);
    key->setKeyStringLower(lower);
    key->setKeyStringUpper(QStringLiteral("E\u00c9\u00c8"));
    key->setHasExtChar(true);
    EXPECT_EQ(key->getExtChars(), lower);
    QSignalSpy offered(key, &cvnKeyButton::extendedChars);
    QSignalSpy typed(key, qOverload<const QString&>(&cvnKeyButton::clicked));
    LongPress(*key, offered);
    ASSERT_EQ(offered.count(), 1);
    EXPECT_EQ(offered.at(0).at(0).toString(), lower);
    // The release after the offer types nothing: the pop-up types the choice.
    EXPECT_EQ(typed.count(), 0);

    // A quick press offers nothing and types the main character; a key without extended
    // characters never offers.
    QTest::mouseClick(key, Qt::LeftButton);
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.at(0).at(0).toString(), QStringLiteral("e"));
    key->setHasExtChar(false);
    EXPECT_EQ(key->getExtChars(), QString());
    PressPastTheLongPress(*key);
    QTest::mouseRelease(key, Qt::LeftButton);
    EXPECT_EQ(offered.count(), 1);
}

TEST_F(KeyButton, ControlKeySendsItsSecondCodeAtTheLongPressAndNothingOnRelease)
{
    cvnKeyButton* key = MakeKey(cvnKeyButton::Control);
    key->setKeyCode(Qt::Key_Backspace);
    key->setSecondKeyCode(Qt::Key_Delete);
    QSignalSpy codes(key, qOverload<int>(&cvnKeyButton::clicked));

    QTest::mouseClick(key, Qt::LeftButton);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toInt(), Qt::Key_Backspace);

    LongPress(*key, codes);
    ASSERT_EQ(codes.count(), 2) << "the release sent a code too";
    EXPECT_EQ(codes.at(1).at(0).toInt(), Qt::Key_Delete);

    // Let go beside the key after a long press: the next quick press still types.
    LongPress(*key, codes, false);
    ASSERT_EQ(codes.count(), 3);
    QTest::mouseClick(key, Qt::LeftButton);
    ASSERT_EQ(codes.count(), 4);
    EXPECT_EQ(codes.at(3).at(0).toInt(), Qt::Key_Backspace);
}

TEST_F(KeyButton, ControlKeyWithoutASecondCodeSendsItsCodeAfterALongPress)
{
    cvnKeyButton* key = MakeKey(cvnKeyButton::Control);
    key->setKeyCode(Qt::Key_Return);
    EXPECT_EQ(key->secondKeyCode(), Qt::Key(0x1ffffff));
    QSignalSpy codes(key, qOverload<int>(&cvnKeyButton::clicked));
    // Nothing comes at the long press itself: wait past it, then let go.
    PressPastTheLongPress(*key);
    EXPECT_EQ(codes.count(), 0);
    QTest::mouseRelease(key, Qt::LeftButton);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toInt(), Qt::Key_Return);
}

TEST_F(KeyButton, EveryClickAsksForItsSoundAndTheDesiredFocus)
{
    cvnWidgetTesting::SoundManagerProbe sounds;
    cvnKeyButton* paging = MakeKey(cvnKeyButton::Paging, QStringLiteral("toDigits"));
    QSignalSpy pages(paging, qOverload<const QString&>(&cvnKeyButton::clicked));
    QSignalSpy focus(paging, &cvnKeyButton::setFocusByName);

    // Without a page name: no page, but the sound all the same.
    QTest::mouseClick(paging, Qt::LeftButton);
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("toDigits")});
    EXPECT_EQ(focus.count(), 0);

    paging->setKeys(QStringLiteral("digits"));
    paging->setDesiredFocus(QStringLiteral("key_1"));
    QTest::mouseClick(paging, Qt::LeftButton);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).at(0).toString(), QStringLiteral("digits"));
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).toString(), QStringLiteral("key_1"));
    EXPECT_EQ(sounds.played.size(), 2);
}

TEST_F(KeyButton, WithoutPicturesAKeyIsARoundedGradientAndPicturesReplaceIt)
{
    cvnKeyButton* key = MakeKey(cvnKeyButton::Regular);
    key->setKeyStringLower(QStringLiteral("q"));
    key->setShiftState(false);
    Settle();
    const QImage plain = Render(*key);
    const int middle = key->width() / 2;
    // The corner is cut by the radius; the gradient darkens towards the top.
    EXPECT_NE(plain.pixelColor(0, 0), plain.pixelColor(0, key->height() / 2));
    EXPECT_LT(plain.pixelColor(middle, 1).lightness(), plain.pixelColor(middle, key->height() - 2).lightness());
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*key, QStringLiteral("key_button_plain")).isEmpty());

    key->setNormalBmp(Solid({20, 20}, Qt::blue));
    key->setPressedBmp(Solid({20, 20}, Qt::red));
    key->setFocusedBmp(Solid({20, 20}, Qt::green));
    key->setText(QString());
    EXPECT_EQ(Render(*key).pixelColor(0, 0), QColor(Qt::blue)) << "scaled over the key";
    QTest::mousePress(key, Qt::LeftButton);
    EXPECT_EQ(Render(*key).pixelColor(middle, 18), QColor(Qt::red));
    QTest::mouseRelease(key, Qt::LeftButton);
    EXPECT_EQ(Render(*key).pixelColor(middle, 18), key->hasFocus() ? QColor(Qt::green) : QColor(Qt::blue));
    key->clearFocus();
    key->setHasFocus(true);
    EXPECT_EQ(Render(*key).pixelColor(middle, 18), QColor(Qt::green)) << "the keypad focus mark";
    key->setHasFocus(false);
    EXPECT_EQ(Render(*key).pixelColor(middle, 18), QColor(Qt::blue));
}

TEST_F(KeyButton, ShiftKeyShowsItsToggledPictureWhileShiftIsOn)
{
    cvnKeyButton* shift = MakeKey(cvnKeyButton::Control);
    shift->setKeyCode(Qt::Key_Shift);
    shift->setNormalBmp(Solid({30, 36}, Qt::blue));
    shift->setToggledBmp(Solid({30, 36}, Qt::green));
    shift->setShiftState(true);
    EXPECT_EQ(Render(*shift).pixelColor(15, 18), QColor(Qt::green));
    shift->setShiftState(false);
    EXPECT_EQ(Render(*shift).pixelColor(15, 18), QColor(Qt::blue));
    // Under keypad navigation the focus shows instead.
    CorvanaControls::SetKeypadNavigation(true);
    shift->setShiftState(true);
    EXPECT_EQ(Render(*shift).pixelColor(15, 18), QColor(Qt::blue));
}

TEST_F(KeyButton, SizeHintBoundsTextRoomAndPictures)
{
    cvnKeyButton key;
    const QFontMetrics metrics(key.font());
    const QSize room(3 * metrics.horizontalAdvance(QLatin1Char('X')), 2 * metrics.height());
    EXPECT_EQ(key.sizeHint(), room);
    key.setFocusedBmp(Solid({room.width() + 7, 4}, Qt::blue));
    key.setPressedBmp(Solid({4, room.height() + 3}, Qt::blue));
    EXPECT_EQ(key.sizeHint(), QSize(room.width() + 7, room.height() + 3));
}

TEST_F(KeyButton, LayoutsSetEveryPropertyByName)
{
    cvnKeyButton key;
    const struct {
        const char* name;
        QVariant value;
    } properties[] = {
        {"buttonType", QVariant::fromValue(cvnKeyButton::Paging)},
        {"normalBkgd", QBrush(Qt::red)},
        {"pressedBkgd", QBrush(Qt::green)},
        {"normalBmp", Solid({4, 4}, Qt::blue)},
        {"focusedBmp", Solid({4, 4}, Qt::blue)},
        {"pressedBmp", Solid({4, 4}, Qt::blue)},
        {"toggledBmp", Solid({4, 4}, Qt::blue)},
        {"clickedOffset", QPoint(1, 3)},
        {"keyStringUpper", QStringLiteral("A")},
        {"keyStringLower", QStringLiteral("a")},
        {"transBaseUpper", QStringLiteral("B")},
        {"transBaseLower", QStringLiteral("b")},
        {"keyCode", QVariant::fromValue(Qt::Key_Tab)},
        {"secondKeyCode", QVariant::fromValue(Qt::Key_Delete)},
        {"keys", QStringLiteral("symbols")},
        {"shiftState", true},
        {"hasExtChar", true},
        {"roundRadius", 8},
        {"desiredFocus", QStringLiteral("key_a")},
    };
    const QMetaObject* meta = key.metaObject();
    EXPECT_EQ(meta->propertyCount() - meta->propertyOffset(), 21);
    for (const auto& p : properties) {
        SCOPED_TRACE(p.name);
        ASSERT_GE(meta->indexOfProperty(p.name), 0);
        EXPECT_TRUE(key.setProperty(p.name, p.value));
        const QVariant back = key.property(p.name);
        if (p.value.metaType() == QMetaType::fromType<QPixmap>())
            EXPECT_EQ(back.value<QPixmap>().cacheKey(), p.value.value<QPixmap>().cacheKey());
        else
            EXPECT_EQ(back, p.value);
    }
    EXPECT_TRUE(key.dynamicPropertyNames().isEmpty());
    EXPECT_EQ(key.property("currentKSUpper").toString(), QStringLiteral("A"));
    EXPECT_FALSE(meta->property(meta->indexOfProperty("currentKSLower")).isWritable());
    EXPECT_FALSE(meta->property(meta->indexOfProperty("transBaseUpper")).isDesignable());
    for (const char* s : {"clicked(int)", "clicked(QString)", "setFocusByName(QString)", "keyStrUpperChanged(QString)",
                          "keyStrLowerChanged(QString)", "keyTypeChanged(int)", "extendedChars(QString)",
                          "playSound(QString)"})
        EXPECT_GE(meta->indexOfSignal(s), 0) << s;
    for (const char* s : {"keyClicked()", "popupExtChars()", "theOtherCtrlKey()"})
        EXPECT_GE(meta->indexOfSlot(s), 0) << s;
}

}  // namespace
