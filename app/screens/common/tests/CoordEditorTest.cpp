// The coordinate editor pop-up over the stand-in coordinate keyboard: the keyboard page and the
// atomic content by field type, coordinate system and mask; the range check on Enter and its
// message; the hardware keys it takes (Return only after a press it saw, the arrows with their
// wrap-around); a tap outside; and a picture of it on its numeric page.
#include "cvnCoordEditorFixture.h"

#include "CvnPopup.h"

#include <QDoubleValidator>

namespace cvnCommonScreensTesting {
namespace {

class CoordEditorTest : public CoordEditorTestBase {};

TEST_F(CoordEditorTest, ThePageAndAtomicContentFollowTheFieldSystemAndMask)
{
    struct Case {
        const char* name;
        int system;
        InputType type;
        const char* mask;
        const char* page;  // "(kept)": the page of the request before
        bool atomic;
    };
    const Case cases[] = {
        {"OSGB zone", 17, cvnInputWidget::ZONE, "AA", "OSGBZones1", true},
        {"Indonesia LCO zone: no such page", 11, cvnInputWidget::ZONE, "AA", "(kept)", true},
        {"Swedish 90 zone: no such page", 19, cvnInputWidget::ZONE, "AA", "(kept)", true},
        {"Swedish 99 zone: no such page", 20, cvnInputWidget::ZONE, "AA", "(kept)", true},
        {"Xian zone", 26, cvnInputWidget::ZONE, "99", "ChinaZones", true},
        {"Irish zone", 12, cvnInputWidget::ZONE, "A", "IrishZones1", true},
        {"Lat/Lon has no zone page", 0, cvnInputWidget::ZONE, "99", "(kept)", true},
        {"UTM zone digits", 1, cvnInputWidget::ZONE, "99A", "Numeric", false},
        {"MGRS zone letter", 14, cvnInputWidget::ZONE, "a99", "Alpha", false},
        {"USGN zone other character", 24, cvnInputWidget::ZONE, "X", "(kept)", false},
        {"number with a letter mask", 0, cvnInputWidget::NUMERIC, "XXX", "Numeric", false},
        {"latitude degrees with a letter mask", 0, cvnInputWidget::LAT_DEG, "XX", "(kept)", false},
        {"latitude minutes", 0, cvnInputWidget::LAT_MIN, "99.999", "Numeric", false},
        {"northing with its sign", 1, cvnInputWidget::NORTHING, "#9999999", "Signs", false},
        {"longitude letter", 0, cvnInputWidget::LON_DEG, "A", "Alpha", false},
        {"empty mask", 0, cvnInputWidget::EASTING, "", "(kept)", false},
        {"northing sign", 1, cvnInputWidget::NORTHING_SIGN, "A", "Hemisphere", true},
        {"easting sign", 1, cvnInputWidget::EASTING_SIGN, "A", "Hemisphere", true},
    };
    for (const Case& c : cases) {
        // A request before, on the same editor, leaves the keyboard on the signs page.
        CoordEditor* editor = Open(1, cvnInputWidget::NORTHING, "+1", "#9");
        ASSERT_NE(editor, nullptr) << c.name;
        ASSERT_EQ(Page(editor), "Signs") << c.name;
        EXPECT_EQ(Open(c.system, c.type, "", c.mask), editor) << c.name << ": the editor is reused";
        const std::string page = c.page == std::string("(kept)") ? "Signs" : c.page;
        EXPECT_EQ(Page(editor), page) << c.name;
        EXPECT_EQ(Field(editor)->atomicContent(), c.atomic) << c.name;
        EXPECT_EQ(Field(editor)->inputType(), c.type) << c.name;
        EXPECT_EQ(Field(editor)->inputMask().section(QLatin1Char(';'), 0, 0), QString::fromLatin1(c.mask)) << c.name;
        EXPECT_EQ(Field(editor)->superScript(), QStringLiteral("N/S")) << c.name;
        EXPECT_TRUE(Field(editor)->showCursor()) << c.name;
        delete flow_.data();
        RunEvents();
    }
}

TEST_F(CoordEditorTest, SignFieldsEnableTheirHemispheresAndAZoneKeyReplacesTheField)
{
    struct Case {
        InputType type;
        bool northSouth;
    };
    for (const Case& c : {Case{cvnInputWidget::NORTHING_SIGN, true}, Case{cvnInputWidget::EASTING_SIGN, false},
                          Case{cvnInputWidget::NORTHING_SIGN, true}}) {
        CoordEditor* editor = Open(1, c.type, "N", "A");
        ASSERT_NE(editor, nullptr);
        for (const char* key : {"N", "S"})
            EXPECT_EQ(AnyKey(editor, key, "Hemisphere")->isEnabled(), c.northSouth) << key;
        for (const char* key : {"E", "W"})
            EXPECT_EQ(AnyKey(editor, key, "Hemisphere")->isEnabled(), !c.northSouth) << key;
    }
    delete flow_.data();
    RunEvents();

    // An OSGB zone field takes the tapped key's text whole.
    CoordEditor* editor = Open(17, cvnInputWidget::ZONE, "SV", "AA");
    ASSERT_EQ(Page(editor), "OSGBZones1");
    TapKey(editor, "TA");
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("TA"));
}

TEST_F(CoordEditorTest, EnterChecksTheRangeBoundsIncludedAndEmptyNumbersFail)
{
    struct Case {
        const char* name;
        InputType type;
        const char* text;
        double bottom;
        double top;
        bool accepted;
    };
    const Case cases[] = {
        {"the bottom", cvnInputWidget::NUMERIC, "-10.5", -10.5, 20, true},
        {"the top", cvnInputWidget::NUMERIC, "20", -10.5, 20, true},
        {"inside", cvnInputWidget::LAT_DEG, "45", 0, 90, true},
        {"above", cvnInputWidget::NUMERIC, "20.01", -10.5, 20, false},
        {"below", cvnInputWidget::LON_MIN, "-1", 0, 59.99, false},
        {"an empty number with 0 in range", cvnInputWidget::NUMERIC, "", -10.5, 20, false},
        {"an empty northing", cvnInputWidget::NORTHING, "", 0, 1e7, false},
        {"an unreadable latitude", cvnInputWidget::LAT_SEC, "1x", 0, 59.99, false},
        {"an empty zone counts as 0", cvnInputWidget::ZONE, "", 0, 60, true},
        {"an empty sign counts as 0", cvnInputWidget::EASTING_SIGN, "", -1, 1, true},
        {"an empty zone outside", cvnInputWidget::ZONE, "", 1, 60, false},
    };
    for (const Case& c : cases) {
        CoordEditor* editor = Open(1, c.type, c.text, "", c.bottom, c.top);
        ASSERT_NE(editor, nullptr) << c.name;
        QPointer<CoordEditor> alive(editor);
        QSignalSpy edited(flow_.data(), &CoordEditorFlowMngr::edited);
        editor->translateControlKeys(Qt::Key_Enter);
        RunEvents();
        if (c.accepted) {
            ASSERT_EQ(edited.size(), 1) << c.name;
            EXPECT_EQ(edited[0][0].value<InputType>(), c.type) << c.name;
            EXPECT_EQ(edited[0][1].toString(), QString::fromUtf8(c.text)) << c.name;
            EXPECT_EQ(alive, nullptr) << c.name << ": closed";
            EXPECT_EQ(messages_, nullptr) << c.name;
        } else {
            EXPECT_EQ(edited.size(), 0) << c.name;
            EXPECT_NE(alive, nullptr) << c.name << ": stays open";
            ASSERT_NE(messages_, nullptr) << c.name;
            ASSERT_EQ(messages_->received.size(), 1) << c.name;
            const SMessageBoxData& message = messages_->received[0];
            EXPECT_EQ(message.title, QStringLiteral("Invalid input")) << c.name;
            EXPECT_EQ(message.text, QStringLiteral("Valid only from %1 to %2.")
                                        .arg(QString::number(c.bottom, 'f', 2), QString::number(c.top, 'f', 2)))
                << c.name;
            EXPECT_EQ(message.buttons, 0x4010) << c.name;
            EXPECT_EQ(message.receiver, editor) << c.name;
            EXPECT_STREQ(message.resultSlot, "1OnMessageOK(int)") << c.name;
            delete messages_.data();
        }
        delete flow_.data();
        RunEvents();
    }
}

// A probe that counts the key releases it gets.
class KeyProbe : public QWidget {
public:
    using QWidget::QWidget;
    int releases = 0;

protected:
    void keyReleaseEvent(QKeyEvent* event) override
    {
        ++releases;
        event->accept();
    }
};

TEST_F(CoordEditorTest, WhileTheRangeMessageIsOpenKeysPassAndItsOkBringsTheFilterBack)
{
    KeyProbe probe(frame_);
    CoordEditor* editor = Open(0, cvnInputWidget::NUMERIC, "99", "", 0, 10);
    ASSERT_NE(editor, nullptr);
    Release(&probe, Qt::Key_F1);
    EXPECT_EQ(probe.releases, 0) << "the editor takes every key";
    editor->translateControlKeys(Qt::Key_Enter);
    RunEvents();
    ASSERT_NE(messages_, nullptr);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&probe, &release);
    EXPECT_EQ(probe.releases, 1) << "not while the message is open";
    ASSERT_NE(messages_->box, nullptr);
    auto* ok = messages_->box->findChild<QAbstractButton*>(QStringLiteral("btnOk"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    RunEvents();
    QCoreApplication::sendEvent(&probe, &release);
    EXPECT_EQ(probe.releases, 1) << "again after the answer";
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(CoordEditorTest, KeysAndTapsOnTheKeyboardEditTheField)
{
    CoordEditor* editor = Open(0, cvnInputWidget::NUMERIC, "", "", 0, 100);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(Page(editor), "Numeric");
    QSignalSpy edited(flow_.data(), &CoordEditorFlowMngr::edited);
    TapKey(editor, "4");
    TapKey(editor, "7");
    TapKey(editor, "3");
    TapKey(editor, "Back");
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("47"));
    // Other codes reach the field: the cursor moves.
    editor->translateControlKeys(Qt::Key_Home);
    EXPECT_EQ(Field(editor)->cursorPosition(), 0);
    TapKey(editor, "Enter");
    RunEvents();
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0][1].toString(), QStringLiteral("47"));
    EXPECT_EQ(flow_, nullptr) << "the flow closes with the result";
}

TEST_F(CoordEditorTest, ReturnNeedsAPressItSawAndTheArrowsWrap)
{
    CoordEditor* editor = Open(0, cvnInputWidget::NUMERIC, "", "", 0, 100);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Selected(editor), "(none)");
    // The first arrow selects the top-left key; Right along the row wraps to its start.
    Click(editor, Qt::Key_Right);
    EXPECT_EQ(Selected(editor), "1");
    for (const char* next : {"2", "3", "4", "5", "1"}) {
        Click(editor, Qt::Key_Right);
        EXPECT_EQ(Selected(editor), next);
    }
    Click(editor, Qt::Key_Left);
    EXPECT_EQ(Selected(editor), "5") << "Left wraps back";
    // Down the first column, past its foot to its top.
    Click(editor, Qt::Key_Right);
    for (const char* next : {"6", "+", "Esc", "1"}) {
        Click(editor, Qt::Key_Down);
        EXPECT_EQ(Selected(editor), next);
    }
    Click(editor, Qt::Key_Up);
    EXPECT_EQ(Selected(editor), "Esc") << "Up wraps to the foot";
    Click(editor, Qt::Key_Down);
    ASSERT_EQ(Selected(editor), "1");

    // A Return whose press the editor did not see (pressed before it opened) does nothing.
    Release(editor, Qt::Key_Return);
    EXPECT_EQ(Field(editor)->text(), QString());
    Click(editor, Qt::Key_Return);
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("1"));
    // An auto-repeated release clicks nothing either.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
    Release(editor, Qt::Key_Return, true);
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("1"));

    // Escape released after its press cancels.
    QSignalSpy canceled(editor, &CoordEditor::canceled);
    QSignalSpy edited(flow_.data(), &CoordEditorFlowMngr::edited);
    Click(editor, Qt::Key_Escape);
    RunEvents();
    EXPECT_EQ(canceled.size(), 1);
    EXPECT_EQ(edited.size(), 0);
    EXPECT_EQ(flow_, nullptr);
}

// Under keypad navigation the keys' texts come through the editor: an atomic field takes the
// text whole, another one gets it at its cursor.
TEST_F(CoordEditorTest, UnderKeypadNavigationAKeyReplacesAnAtomicFieldAndIsInsertedElsewhere)
{
    CorvanaControls::SetKeypadNavigation(true);
    CoordEditor* editor = Open(17, cvnInputWidget::ZONE, "SV", "AA");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(Page(editor), "OSGBZones1");
    Click(editor, Qt::Key_Left);
    ASSERT_NE(editor->SelectedKey(), nullptr);
    const std::string selected = Selected(editor);
    ASSERT_TRUE(selected == "SA" || selected == "TA") << selected;
    Click(editor, Qt::Key_Return);
    EXPECT_EQ(Field(editor)->text().toStdString(), selected);
    delete flow_.data();
    RunEvents();

    editor = Open(0, cvnInputWidget::NUMERIC, "12", "", 0, 1000);
    ASSERT_NE(editor, nullptr);
    Field(editor)->setCursorPosition(1);
    editor->addText(QStringLiteral("5"));
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("152"));
}

TEST_F(CoordEditorTest, ATapOutsideTheFrameKeepsItOpen)
{
    CoordEditor* editor = Open(0, cvnInputWidget::NUMERIC, "5", "", 0, 100);
    ASSERT_NE(editor, nullptr);
    auto* frame = editor->findChild<CvnPopup*>();
    ASSERT_NE(frame, nullptr);
    const QPoint outside(1, 1);
    ASSERT_FALSE(frame->popupRect().contains(outside)) << "a point where other pop-ups close";
    TapAt(editor, outside);
    RunEvents();
    EXPECT_NE(flow_, nullptr);
    ASSERT_NE(flow_->Editor(), nullptr);
    EXPECT_TRUE(flow_->Editor()->isVisible());
}

TEST_F(CoordEditorTest, PictureOnTheNumericPage)
{
    CoordEditor* editor = Open(0, cvnInputWidget::NUMERIC, "12.5", "", 0, 100);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(Page(editor), "Numeric");
    RunEvents();
    SaveScreen(*editor, QStringLiteral("CoordEditor_numeric"));
}

}  // namespace
}  // namespace cvnCommonScreensTesting
