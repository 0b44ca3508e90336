// The coordinate editor over the real coordinate keyboard library in place of the stand-in: the
// pages it asks by field type are the keyboard's, and taps on its keys edit the field.
#include "cvnCoordEditorFixture.h"

#include <QTest>

namespace cvnCommonScreensTesting {
namespace {

class CoordEditorOverTheKeyboardTest : public CoordEditorTestBase {
protected:
    void SetUp() override
    {
        CoordEditorTestBase::SetUp();
        if (HasFatalFailure())
            return;
        // The keyboard the demo device installs, under the file name the catalog entry names.
        std::filesystem::copy_file(REAL_COORD_KEYBOARD, Host("HDD/App/Keyboards/Kestra2CoordKeyboard_EN.dll"),
                                   std::filesystem::copy_options::overwrite_existing);
        ReloadKeyboardCatalogForTest();
    }

    static cvnKeyButton* Named(CoordEditor* editor, const char* name)
    {
        cvnMultiPageKeyboard* keyboard = Keyboard(editor);
        return keyboard != nullptr ? keyboard->findChild<cvnKeyButton*>(QString::fromLatin1(name)) : nullptr;
    }
    static void Tap(CoordEditor* editor, const char* name)
    {
        cvnKeyButton* key = Named(editor, name);
        ASSERT_NE(key, nullptr) << name;
        ASSERT_TRUE(key->isVisible()) << name << " on " << Page(editor);
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
        QCoreApplication::processEvents();
    }
};

TEST_F(CoordEditorOverTheKeyboardTest, FieldsOpenTheKeyboardsPagesAndItsKeysEditThem)
{
    // A number field: the keypad; its digits and backspace edit the field.
    CoordEditor* editor = Open(0, cvnInputWidget::NUMERIC, "", "", 0, 100);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(Keyboard(editor), nullptr);
    EXPECT_EQ(Keyboard(editor)->objectName(), QStringLiteral("Kestra2CoordKeyboard_EN"));
    ASSERT_EQ(Page(editor), "Numeric");
    Tap(editor, "Num4");
    Tap(editor, "Num7");
    Tap(editor, "Num3");
    Tap(editor, "Backspace_4");
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("47"));
    delete flow_.data();
    RunEvents();

    // A sign field: the hemispheres, of which only its own two take a tap.
    editor = Open(1, cvnInputWidget::NORTHING_SIGN, "S", "A");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(Page(editor), "Hemisphere");
    EXPECT_TRUE(Named(editor, "North")->isEnabled());
    EXPECT_TRUE(Named(editor, "South")->isEnabled());
    EXPECT_FALSE(Named(editor, "East")->isEnabled());
    EXPECT_FALSE(Named(editor, "West")->isEnabled());
    Tap(editor, "North");
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("N"));
    delete flow_.data();
    RunEvents();

    // Zone fields: the page of their grid; a square replaces the field whole.
    const struct {
        int system;
        const char* mask;
        const char* page;
        const char* key;
        const char* text;
    } zones[] = {
        {17, "AA", "OSGBZones1", "HU", "HU"},   {12, "AA", "IrishZones1", "IF", "IF"},
        {7, "9", "GermanZones", "G4", "4"},     {9, "9A", "IndianZones", "In2B", "2B"},
        {21, "99", "SAfricaZones", "SA36", "36"},
    };
    for (const auto& z : zones) {
        SCOPED_TRACE(z.page);
        editor = Open(z.system, cvnInputWidget::ZONE, "", z.mask);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(Page(editor), z.page);
        Tap(editor, z.key);
        EXPECT_EQ(Field(editor)->text(), QString::fromLatin1(z.text));
        delete flow_.data();
        RunEvents();
    }
}

}  // namespace
}  // namespace cvnCommonScreensTesting
