// The coordinate input field: keypad stepping, typed text, atomic values, and what it draws
// (underline colours, block cursor, dashes for an empty read-only field).
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "cvnInputWidget.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;

class InputField : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A dark screen, so that the field's colours show plainly.
        Screen().setAutoFillBackground(true);
        QPalette dark = Screen().palette();
        dark.setColor(QPalette::Window, Qt::black);
        Screen().setPalette(dark);
    }

    cvnInputWidget* MakeField(InputType type, const QString& mask, const QString& text)
    {
        auto* field = new cvnInputWidget(&Screen());
        field->setGeometry(10, 10, 200, 60);
        field->setInputType(type);
        field->setInputMask(mask);
        field->setText(text);
        field->setImages();  // transparent and borderless, as the layouts make it
        field->show();
        return field;
    }

    static void Arrow(cvnInputWidget& field, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        field.onArrowKey(&press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        field.onArrowKey(&release);
    }
};

// Pixels close to the colour drawn at its alpha over black.
int CountOver(const QImage& image, const QColor& colour)
{
    const double a = colour.alphaF();
    const QColor over(int(colour.red() * a), int(colour.green() * a), int(colour.blue() * a));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - over.red()) <= 3 && std::abs(c.green() - over.green()) <= 3 &&
                std::abs(c.blue() - over.blue()) <= 3)
                ++count;
        }
    }
    return count;
}

// Leftmost column holding the colour, or -1.
int LeftmostOver(const QImage& image, const QColor& colour)
{
    for (int x = 0; x < image.width(); ++x) {
        QImage column = image.copy(x, 0, 1, image.height());
        if (CountOver(column, colour) > 0)
            return x;
    }
    return -1;
}

TEST_F(InputField, KeypadArrowsStepTheCharacterUnderTheCursorWithinItsMask)
{
    const struct {
        InputType type;
        const char* mask;
        const char* text;
        int cursor;
        Qt::Key key;
        const char* result;
    } cases[] = {
        {cvnInputWidget::LAT_DEG, "9", "9", 0, Qt::Key_Up, "0"},
        {cvnInputWidget::LAT_DEG, "9", "0", 0, Qt::Key_Down, "9"},
        {cvnInputWidget::LAT_DEG, "999", "125", 1, Qt::Key_Up, "135"},
        {cvnInputWidget::LAT_DEG, "#99", "+12", 0, Qt::Key_Up, "-12"},
        {cvnInputWidget::LAT_DEG, "#99", "-12", 0, Qt::Key_Down, "+12"},
        {cvnInputWidget::ZONE, "99A", "12Z", 2, Qt::Key_Up, "12A"},
        {cvnInputWidget::ZONE, "99A", "12A", 2, Qt::Key_Down, "12Z"},
        {cvnInputWidget::NORTHING_SIGN, "", "N", 0, Qt::Key_Up, "S"},
        {cvnInputWidget::NORTHING_SIGN, "", "S", 0, Qt::Key_Down, "N"},
        {cvnInputWidget::EASTING_SIGN, "", "E", 0, Qt::Key_Up, "W"},
        {cvnInputWidget::EASTING_SIGN, "", "W", 0, Qt::Key_Up, "E"},
        // The cursor in the leading gap of a five-digit mask: the digit starts at 0.
        {cvnInputWidget::LAT_DEG, "99999", "12", 1, Qt::Key_Up, "0012"},
    };
    CorvanaControls::SetKeypadNavigation(true);
    for (const auto& c : cases) {
        cvnInputWidget* field = MakeField(c.type, QString::fromLatin1(c.mask), QString::fromLatin1(c.text));
        EXPECT_TRUE(field->isReadOnly()) << "keypad fields start read-only";
        field->setReadOnly(false);
        field->setCursorPosition(c.cursor);
        Arrow(*field, c.key);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.result)) << c.mask << " " << c.text << " at " << c.cursor;
        delete field;
    }
}

TEST_F(InputField, KeypadTypingInTheLeadingGapPrefixesOnceAndKeepsTheCursor)
{
    CorvanaControls::SetKeypadNavigation(true);
    cvnInputWidget* field = MakeField(cvnInputWidget::LAT_DEG, QStringLiteral("99999"), QStringLiteral("12"));
    field->setReadOnly(false);
    EXPECT_EQ(field->leadingGap(), 3);
    field->setCursorPosition(2);
    field->keyInput(QStringLiteral("4"));
    EXPECT_EQ(field->text(), QStringLiteral("412"));
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(field->leadingGap(), 2);
}

TEST_F(InputField, TypedTextBySignTouchOverwriteAndAtomicContent)
{
    const struct {
        InputType type;
        bool atomic;
        const char* text;
        int cursor;
        const char* typed;
        const char* result;
        int cursorAfter;
    } cases[] = {
        {cvnInputWidget::NUMERIC, false, "12", 2, "-", "-12", 1},
        {cvnInputWidget::EASTING, false, "500", 0, "+", "+500", 1},
        {cvnInputWidget::LAT_DEG, false, "45", 0, "3", "35", 1},  // touch: overwrites
        {cvnInputWidget::LAT_DEG, false, "45", 2, "7", "457", 3},
        {cvnInputWidget::ZONE, true, "12J", 1, "33U", "33U", 3},
        {cvnInputWidget::NUMERIC, true, "12", 1, "-", "-", 1},
    };
    for (const auto& c : cases) {
        cvnInputWidget* field = MakeField(c.type, QString(), QString::fromLatin1(c.text));
        field->setAtomicContent(c.atomic);
        field->setCursorPosition(c.cursor);
        field->keyInput(QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.result)) << c.text << " + " << c.typed;
        EXPECT_EQ(field->cursorPosition(), c.cursorAfter) << c.text << " + " << c.typed;
        delete field;
    }
}

TEST_F(InputField, ScaleOfZeroOrLessIsStoredAsOneAndAdjustFontApplies)
{
    cvnInputWidget field;
    for (const int scale : {0, -5}) {
        field.setProperty("scaleFontSize", scale);
        EXPECT_EQ(field.scaleFontSize(), 1) << scale;
    }
    QFont twenty = field.font();
    twenty.setPointSize(20);
    field.setFont(twenty);
    field.setScaleFontSize(70);
    field.setStretchFont(90);
    EXPECT_EQ(field.font().pointSize(), 20) << "setting the percentages changes nothing yet";
    field.AdjustFont();
    EXPECT_EQ(field.font().pointSize(), 14);
    EXPECT_EQ(field.font().stretch(), 90);
}

TEST_F(InputField, EditModeTapsAndImagesThatDoNotExist)
{
    cvnInputWidget* field = MakeField(cvnInputWidget::LAT_MIN, QString(), QStringLiteral("12"));
    field->setSuperScript(QStringLiteral("'"));
    QSignalSpy mode(field, &cvnInputWidget::editModeChanged);
    QSignalSpy editing(field, &cvnInputWidget::editing);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(editing.count(), 1);
    EXPECT_EQ(editing.at(0).at(0).value<InputType>(), cvnInputWidget::LAT_MIN);
    EXPECT_EQ(editing.at(0).at(1).toString(), QStringLiteral("12"));
    EXPECT_EQ(editing.at(0).at(3).toString(), QStringLiteral("'"));
    EXPECT_TRUE(field->isEditing());
    field->finishEditing();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(mode.count(), 2);

    field->setReadOnly(true);
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(editing.count(), 1) << "a read-only field never starts editing";

    field->setNormalImage(QStringLiteral("/nonexistent/field.png"));
    EXPECT_EQ(field->styleSheet(),
              QStringLiteral("QLineEdit:focus\n{ \n\tborder-style: none;\n\tbackground-color: rgba(0, 0, 0, 0);\n}\n"
                             "QLineEdit\n{ \n\tborder-style: none;\n\tbackground-color: rgba(0, 0, 0, 0);\n}\n"));
}

// The pictures of the coordinate keypad's field: whichever of the two exist, the style sheet is
// one Qt reads, and the normal picture is the field's background.
TEST_F(InputField, ImagesThatExistMakeAStyleSheetQtReads)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString green = folder.filePath(QStringLiteral("normal.png"));
    const QString blue = folder.filePath(QStringLiteral("focused.png"));
    for (const auto& [path, colour] : {std::pair{green, QColor(0, 200, 0)}, std::pair{blue, QColor(0, 0, 200)}}) {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path));
    }
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    const struct {
        bool normal;
        bool focused;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        cvnInputWidget* field = MakeField(cvnInputWidget::LAT_MIN, QString(), QString());
        field->setNormalImage(c.normal ? green : QString());
        field->setFocusedImage(c.focused ? blue : QString());
        const QImage drawn = Render(*field);
        if (c.normal && c.focused)
            cvnWidgetTesting::SaveScreenshot(*field, QStringLiteral("input_field_pictures"));
        if (c.normal) {
            EXPECT_EQ(drawn.pixelColor(100, 30), QColor(0, 200, 0)) << "no normal picture; " << c.focused;
        }
        delete field;
    }
    qInstallMessageHandler(before);
    EXPECT_TRUE(warnings.filter(QStringLiteral("Could not parse stylesheet")).isEmpty())
        << warnings.join(u'\n').toStdString();
}

TEST_F(InputField, UnderlinesShowUnchangedChangedAndEditedPositionsAndTheCursor)
{
    const QColor same = cvnInputWidget::getUnderlineColor(cvnInputWidget::NoChange);
    const QColor changed = cvnInputWidget::getUnderlineColor(cvnInputWidget::Changed);
    const QColor edited = cvnInputWidget::getUnderlineColor(cvnInputWidget::Editing);
    EXPECT_EQ(same, QColor(16, 132, 0, 200));
    EXPECT_EQ(changed, QColor(251, 112, 0, 200));
    EXPECT_EQ(edited, QColor(247, 220, 50, 200));

    cvnInputWidget* field = MakeField(cvnInputWidget::NUMERIC, QString(), QStringLiteral("12345"));
    field->setOriginalText(QStringLiteral("12345"));
    field->switchEdit(false);  // editing, with the cursor shown
    field->setText(QStringLiteral("12945"));
    field->setCursorPosition(3);
    using M = cvnInputWidget::UnderlineMode;
    EXPECT_EQ(field->underlineModes(),
              (QList<M>{cvnInputWidget::NoChange, cvnInputWidget::NoChange, cvnInputWidget::Changed,
                        cvnInputWidget::Editing, cvnInputWidget::NoChange}));
    Settle();
    const QImage shown = Render(Screen()).copy(field->geometry());
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("input_field_underlines")).isEmpty());
    const int greenAt = LeftmostOver(shown, same);
    const int orangeAt = LeftmostOver(shown, changed);
    const int yellowAt = LeftmostOver(shown, edited);
    ASSERT_GE(greenAt, 0);
    ASSERT_GE(orangeAt, 0);
    ASSERT_GE(yellowAt, 0);
    EXPECT_LT(greenAt, orangeAt);
    EXPECT_LT(orangeAt, yellowAt);
    EXPECT_GT(CountOver(shown, edited), 40) << "the cursor is a filled block, not a line";

    // An atomic value draws no cursor block.
    field->setAtomicContent(true);
    field->setCursorPosition(2);
    Settle();
    EXPECT_EQ(CountOver(Render(Screen()).copy(field->geometry()), edited), 0);
}

TEST_F(InputField, AnEmptyReadOnlyFieldShowsOneDashPerMaskPosition)
{
    for (const bool readOnly : {true, false}) {
        auto* field = MakeField(cvnInputWidget::LAT_DEG, QStringLiteral("999999;_"), QString());
        field->setReadOnly(readOnly);
        auto* reference = MakeField(cvnInputWidget::LAT_DEG, QString(), QStringLiteral("------"));
        reference->setReadOnly(true);
        Settle();
        EXPECT_EQ(Render(*field) == Render(*reference), readOnly) << "read-only " << readOnly;
        if (readOnly)
            cvnWidgetTesting::SaveScreenshot(*field, QStringLiteral("input_field_empty_read_only"));
        delete field;
        delete reference;
    }
}

TEST_F(InputField, KeypadStyleShowsTheAdjustArrowsAroundTheCursor)
{
    CorvanaControls::SetKeypadNavigation(true);
    auto* panel = new QWidget(&Screen());
    panel->setGeometry(0, 100, 240, 100);
    panel->show();
    auto* field = new cvnInputWidget(panel);
    field->setGeometry(20, 20, 200, 60);
    field->setInputType(cvnInputWidget::NORTHING_SIGN);
    field->setText(QStringLiteral("N"));
    field->show();
    EXPECT_FALSE(field->showUnderLine());
    const QList<CvnIcon*> arrows = Screen().findChildren<CvnIcon*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(arrows.size(), 2) << "in the field's parent's parent";

    field->setReadOnly(false);
    field->switchEdit(false);
    Settle();
    field->repaint();
    EXPECT_TRUE(arrows.at(0)->isVisible());
    EXPECT_TRUE(arrows.at(1)->isVisible());
    // Up above, down below the field's middle, both centred on the cursor.
    EXPECT_LT(arrows.at(0)->geometry().bottom(), 100 + 20 + 30);
    EXPECT_GT(arrows.at(1)->geometry().top(), 100 + 20 + 30);
    EXPECT_EQ(arrows.at(0)->geometry().center().x(), arrows.at(1)->geometry().center().x());
    cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("input_field_keypad_arrows"));

    field->setReadOnly(true);
    field->repaint();
    EXPECT_FALSE(arrows.at(0)->isVisible());

    delete field;
    EXPECT_TRUE(Screen().findChildren<CvnIcon*>().isEmpty()) << "the arrows go with their field";
}

}  // namespace
