// The projection, text input and sun-and-moon layouts through the loaded layouts library over
// the stand-in pictures: each tree by name, class, parent and place, the text input's layout on
// its target and what an unload leaves there, stacking, the settings the screens rely on, and
// what retranslation sets and leaves alone.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutRegistry.h"
#include "cvnCalendarWidget.h"
#include "cvnILayoutFactory.h"
#include "cvnKeyButton.h"
#include "cvnScreenTest.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QResource>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

class InputLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {
protected:
    static QWidget* ProxyOf(QWidget* target, const std::string& base)
    {
        return target->findChild<QWidget*>(QString::fromStdString(base + "240x320_proxy"), Qt::FindDirectChildrenOnly);
    }
};

using cvnLayoutTesting::Object;
using cvnLayoutTesting::Proxy;

Object At(const char* name, const char* className, const std::string& parent, int x, int y, int w, int h)
{
    return {.name = name, .className = className, .parent = parent, .geometry = QRect(x, y, w, h)};
}
// Placed by a layout, or a layout.
Object Laid(const char* name, const char* className, const std::string& parent)
{
    return {.name = name, .className = className, .parent = parent};
}

struct Tree {
    cvnLayoutTesting::Tree tree;
    bool onTarget = false;  // the layout moved its widgets onto the target
};

std::vector<Tree> Trees()
{
    const std::string projection = Proxy("WptCreateFromProjectionScreen");
    const std::string text = "TextInputScreen240x320";
    const std::string sunMoon = Proxy("SunMoonScreen");
    const QSize screen(240, 320);
    return {
        {{"WptCreateFromProjectionScreen", screen,
            {
                At("icon", "CvnIcon", projection, 0, 21, 240, 46),
                At("labelName", "CvnTextBox", "icon", 42, 0, 189, 45),
                At("icon_2", "CvnIcon", "icon", 4, 4, 38, 38),
                At("statusBar", "CvnIcon", projection, 0, 270, 240, 50),
                At("btnBack", "CvnPushButton", "statusBar", 0, 7, 60, 43),
                At("backing", "CvnBacking", projection, 0, 70, 236, 205),
                At("labelDegrees", "CvnTextBox", "backing", 133, 40, 99, 21),
                At("labelDistance", "CvnTextBox", "backing", 6, 80, 221, 21),
                // A chooser takes its normal picture's size, whatever the layout gave it.
                {.name = "cbUnits", .className = "CvnComboBox", .parent = "backing",
                    .geometry = QRect(121, 101, 117, 44), .sizedBy = "normal"},
                At("labelBearing", "CvnTextBox", "backing", 6, 10, 221, 21),
                At("btnBearingInput", "CvnPushButton", "backing", 5, 30, 113, 45),
                At("txtBoxBearingInput", "CvnTextBox", "btnBearingInput", 2, 2, 106, 38),
                At("btnDistanceInput", "CvnPushButton", "backing", 5, 100, 113, 45),
                At("txtBoxDistanceInput", "CvnTextBox", "btnDistanceInput", 2, 2, 106, 38),
                // Of the proxy, not of the bottom bar it covers.
                At("btnNext", "CvnPushButton", projection, 140, 275, 99, 44),
                At("label", "CvnTextBox", "btnNext", 0, 0, 99, 44),
            }}},
        {{"TextInputScreen", screen,
             {
                 // The layout on the target took its widgets there.
                 Laid("verticalLayout", "QVBoxLayout", text),
                 Laid("titleIcon", "CvnIcon", text),
                 At("lblEditedFieldName", "CvnTextBox", "titleIcon", 0, 9, 240, 21),
                 Laid("horizontalLayout", "QHBoxLayout", text),
                 Laid("editField", "QLineEdit", text),
                 Laid("btnBackspace", "cvnKeyButton", text),
                 Laid("KeyboardContainer", "cvnKBContainer", text),
                 Laid("textReview", "CvnTextArea", text),
                 Laid("statusBar", "CvnIcon", text),
                 At("btnOK", "cvnKeyButton", "statusBar", 170, 10, 60, 43),
                 At("btnBack", "cvnKeyButton", "statusBar", 0, 7, 60, 44),
                 At("kbBtn", "CvnPushButton", "statusBar", 60, 10, 151, 41),
                 At("icon", "CvnIcon", "kbBtn", 30, 0, 38, 31),
             }},
            true},
        {{"SunMoonScreen", screen,
            {
                At("icon", "CvnIcon", sunMoon, 0, 21, 240, 46),
                At("labelName", "CvnTextBox", "icon", 41, 2, 187, 41),
                At("icon_2", "CvnIcon", "icon", 4, 4, 38, 38),
                At("statusBar", "CvnIcon", sunMoon, 0, 270, 240, 50),
                At("btnBack", "CvnPushButton", "statusBar", 0, 7, 60, 43),
                At("backing", "CvnBacking", sunMoon, 0, 67, 240, 253),
                At("layoutWidget", "QWidget", "backing", 0, 170, 241, 82),
                Laid("horizontalLayout_3", "QHBoxLayout", "layoutWidget"),
                Laid("verticalLayout_3", "QVBoxLayout", "layoutWidget"),
                Laid("txtRises", "CvnTextBox", "layoutWidget"),
                Laid("txtSets", "CvnTextBox", "layoutWidget"),
                Laid("verticalLayout", "QVBoxLayout", "layoutWidget"),
                Laid("horizontalLayout", "QHBoxLayout", "layoutWidget"),
                Laid("iconSun", "CvnIcon", "layoutWidget"),
                Laid("txtSunRise", "QTextBrowser", "layoutWidget"),
                Laid("txtSunSet", "QTextBrowser", "layoutWidget"),
                Laid("verticalLayout_2", "QVBoxLayout", "layoutWidget"),
                Laid("horizontalLayout_2", "QHBoxLayout", "layoutWidget"),
                Laid("iconMoon", "CvnIcon", "layoutWidget"),
                Laid("txtMoonRise", "QTextBrowser", "layoutWidget"),
                Laid("txtMoonSet", "QTextBrowser", "layoutWidget"),
                At("calendarWidget", "cvnCalendarWidget", "backing", 0, 0, 240, 171),
            }}},
    };
}

// The calendar's own parts, which reuse some of the layouts' names.
bool InCalendar(const QObject* object)
{
    for (const QObject* above = object->parent(); above; above = above->parent()) {
        if (qobject_cast<const cvnCalendarWidget*>(above))
            return true;
    }
    return false;
}

TEST_F(InputLayoutsTest, EachLayoutBuildsItsTreeByNameClassAndParent)
{
    for (const Tree& each : Trees()) {
        const cvnLayoutTesting::Tree& tree = each.tree;
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        // Every row fitted its class and parent, every setting applied.
        EXPECT_EQ(log.All(), "");
        // The looks are the other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, tree,
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture,
                .passOver = InCalendar, .widgetsOnTarget = each.onTarget});
    }
}

// ---- The text input.

TEST_F(InputLayoutsTest, TextInputArrangesItsPartsOnTheTargetWithTheKeyboardReviewAndBarStretched)
{
    QWidget* target = Build("TextInputScreen");
    ASSERT_NE(target, nullptr);
    auto* column = qobject_cast<QVBoxLayout*>(target->layout());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->objectName(), QStringLiteral("verticalLayout"));
    EXPECT_EQ(column->spacing(), 0);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 15, 0, 0));

    struct Item {
        const char* name;
        int stretch;
    };
    const Item items[] = {
        {"titleIcon", 0}, {"horizontalLayout", 0}, {"KeyboardContainer", 1}, {"textReview", 1}, {"statusBar", 1}};
    ASSERT_EQ(column->count(), int(std::size(items)));
    for (int i = 0; i < column->count(); ++i) {
        SCOPED_TRACE(items[i].name);
        QLayoutItem* item = column->itemAt(i);
        const QObject* object = item->widget() ? static_cast<QObject*>(item->widget()) : item->layout();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->objectName().toStdString(), items[i].name);
        EXPECT_EQ(column->stretch(i), items[i].stretch);
    }

    auto* row = Find<QHBoxLayout>(target, "horizontalLayout");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->itemAt(0)->widget(), Find<QWidget>(target, "editField"));
    EXPECT_EQ(row->itemAt(1)->widget(), Find<QWidget>(target, "btnBackspace"));
    EXPECT_EQ(row->spacing(), 6);
    // The bottom margin is the style's.
    const QMargins margins = row->contentsMargins();
    EXPECT_EQ(margins.left(), 5);
    EXPECT_EQ(margins.top(), 3);
    EXPECT_EQ(margins.right(), 5);

    // The proxy is left empty, below the widgets it gave away.
    QWidget* proxy = ProxyOf(target, "TextInputScreen");
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->children().isEmpty());
    const QObjectList& onTarget = target->children();
    EXPECT_LT(onTarget.indexOf(proxy), onTarget.indexOf(Find<QWidget>(target, "titleIcon")));

    // The three stretched items take the height the title and the edit row leave, in order.
    QWidget* keyboard = Find<QWidget>(target, "KeyboardContainer");
    QWidget* review = Find<QWidget>(target, "textReview");
    QWidget* bar = Find<QWidget>(target, "statusBar");
    ASSERT_TRUE(keyboard && review && bar);
    EXPECT_GT(keyboard->height(), 0);
    EXPECT_LE(Find<QWidget>(target, "editField")->geometry().bottom(), keyboard->y());
    EXPECT_EQ(keyboard->geometry().bottom() + 1, review->y());
    EXPECT_EQ(review->geometry().bottom() + 1, bar->y());
    EXPECT_EQ(bar->geometry().bottom(), target->height() - 1);
}

TEST_F(InputLayoutsTest, TheEditFieldKeepsItsMinimumHeightOf32AndItsMaximumOf29)
{
    QWidget* target = Build("TextInputScreen");
    ASSERT_NE(target, nullptr);
    auto* edit = Find<QLineEdit>(target, "editField");
    ASSERT_NE(edit, nullptr);
    // The maximum came second and left the minimum as it was.
    EXPECT_EQ(edit->minimumSize(), QSize(174, 32));
    EXPECT_EQ(edit->maximumSize(), QSize(174, 29));
    EXPECT_EQ(edit->width(), 174);
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(edit->font().pointSize(), 12);
    EXPECT_TRUE(edit->font().bold());
}

TEST_F(InputLayoutsTest, LaterButtonsLieAboveTheOnesTheyCover)
{
    struct Case {
        const char* base;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"TextInputScreen", "btnOK", "kbBtn"},
        {"WptCreateFromProjectionScreen", "statusBar", "btnNext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.upper);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        auto* lower = Find<QWidget>(target, c.lower);
        auto* upper = Find<QWidget>(target, c.upper);
        ASSERT_TRUE(lower && upper);
        ASSERT_EQ(lower->parentWidget(), upper->parentWidget());
        const QRect lowerPlace(lower->mapTo(target, QPoint(0, 0)), lower->size());
        const QRect upperPlace(upper->mapTo(target, QPoint(0, 0)), upper->size());
        EXPECT_TRUE(lowerPlace.intersects(upperPlace));
        const QObjectList& siblings = upper->parentWidget()->children();
        EXPECT_LT(siblings.indexOf(lower), siblings.indexOf(upper));
        // Where they overlap, a click reaches the upper one.
        const QPoint inBoth = lowerPlace.intersected(upperPlace).center();
        QWidget* hit = target->childAt(inBoth);
        EXPECT_TRUE(hit == upper || upper->isAncestorOf(hit));
    }
}

TEST_F(InputLayoutsTest, AnUnloadLeavesTheArrangedWidgetsOnTheTargetSoASecondBuildCannotArrangeItsOwn)
{
    QWidget* target = Build("TextInputScreen");
    ASSERT_NE(target, nullptr);
    QWidget* proxy = ProxyOf(target, "TextInputScreen");
    ASSERT_NE(proxy, nullptr);
    const char* const kept[] = {"titleIcon", "lblEditedFieldName", "editField", "btnBackspace", "KeyboardContainer",
        "textReview", "statusBar", "btnOK", "btnBack", "kbBtn", "icon"};
    std::vector<QPointer<QObject>> objects;
    for (const char* name : kept)
        objects.emplace_back(Find(target, name));

    delete proxy;
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_FALSE(objects[i].isNull()) << kept[i];
    ASSERT_NE(target->layout(), nullptr);
    EXPECT_EQ(target->layout()->objectName(), QStringLiteral("verticalLayout"));
    EXPECT_EQ(target->layout()->count(), 5);
    EXPECT_EQ(target->windowTitle(), QStringLiteral("DataInputScreen"));

    // The target's layout stays, so the second build's own rows find no layout of theirs.
    cvnLayoutTesting::WarningLog log(true);
    Factory("TextInputScreen")->Create(0, target);
    EXPECT_NE(log.All().find("verticalLayout: no target, or it has a layout already"), std::string::npos) << log.All();
    EXPECT_EQ(target->findChildren<QLineEdit*>(QStringLiteral("editField")).size(), 2);
    QWidget* again = ProxyOf(target, "TextInputScreen");
    ASSERT_NE(again, nullptr);
    auto* second = again->findChild<QLineEdit*>(QStringLiteral("editField"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(target->layout()->indexOf(second), -1);
    EXPECT_EQ(target->layout()->count(), 5);
}

TEST_F(InputLayoutsTest, TextInputStyleSheetsAndWindowTitleAreUntranslatedAndSurviveRetranslation)
{
    const QString editStyle = QStringLiteral(
        "QLineEdit\n{\nborder-image: url(:/Bkgd/bkgd_KB_EntryField_01.mif);\nborder-width: 4;\n}\n"
        "QLineEdit::focus\n{\nborder-image: url(:/Bkgd/bkgd_Dashboard_Field_230x45.mif);\nborder-width: 4;\n};\n");
    const QString reviewStyle = QStringLiteral(
        "QTextEdit{\nmargin: 5px;\npadding: 5px;\nborder-radius : 5px;\n"
        "background-color: rgba(255, 255, 255, 128);\n}\n"
        "QScrollBar:vertical {\n     width: 8px;\n     background-color:rgb(223,242,250);\n     border-width: 1px;\n"
        "     border-style: solid;\n     border-radius: 4px;\n     border-color:rgb(41,61,69);\n }\n"
        " QScrollBar::handle:vertical {\n     background-color:rgb(255,152,4);\n     border-width: 2px;\n"
        "     border-style: solid;\n     border-radius: 2px;\n     border-color:rgb(252,196,88);\n }\n"
        " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {\n     background: none;\n }\n"
        " QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical {\n     background: none;\n }\n"
        " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {\n     background: none;\n };\n");
    InstallTestLanguage();
    QWidget* target = Build("TextInputScreen");
    ASSERT_NE(target, nullptr);
    auto* title = Find<CvnTextBox>(target, "lblEditedFieldName");
    auto* edit = Find<QLineEdit>(target, "editField");
    auto* review = Find<CvnTextArea>(target, "textReview");
    ASSERT_TRUE(title && edit && review);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "built" : "retranslated");
        EXPECT_EQ(title->content(), QStringLiteral("Ort"));
        EXPECT_EQ(target->windowTitle(), QStringLiteral("DataInputScreen"));
        EXPECT_EQ(edit->styleSheet(), editStyle);
        EXPECT_EQ(review->styleSheet(), reviewStyle);
        EXPECT_FALSE(review->isReadOnly());
        title->setContent(QStringLiteral("written"));
        target->setWindowTitle(QStringLiteral("DataInputScreen"));
        Factory("TextInputScreen")->Retranslate(0, target);
    }
}

TEST_F(InputLayoutsTest, TheControlKeysCarryTheKeyCodesTheScreenTranslates)
{
    QWidget* target = Build("TextInputScreen");
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::Key second;
        bool toggled;  // has a toggled picture
    };
    const Case cases[] = {
        {"btnBackspace", Qt::Key_Backspace, Qt::Key_Delete, true},
        {"btnOK", Qt::Key_Enter, Qt::Key(0), false},
        {"btnBack", Qt::Key_Escape, Qt::Key(0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* key = Find<cvnKeyButton>(target, c.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->buttonType(), cvnKeyButton::Control);
        EXPECT_EQ(key->keyCode(), c.key);
        if (c.second != Qt::Key(0)) {
            EXPECT_EQ(key->secondKeyCode(), c.second);
        }
        EXPECT_FALSE(key->normalBmp().isNull());
        EXPECT_FALSE(key->pressedBmp().isNull());
        EXPECT_FALSE(key->focusedBmp().isNull());
        EXPECT_EQ(key->toggledBmp().isNull(), !c.toggled);
    }
    auto* backspace = Find<QWidget>(target, "btnBackspace");
    EXPECT_EQ(backspace->minimumSize(), QSize(45, 28));
    EXPECT_EQ(backspace->maximumSize(), QSize(45, 28));
}

// ---- The projection.

TEST_F(InputLayoutsTest, TheProjectionUnitChooserAndValueBoxes)
{
    QWidget* target = Build("WptCreateFromProjectionScreen");
    ASSERT_NE(target, nullptr);
    auto* units = Find<CvnComboBox>(target, "cbUnits");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(units->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(units->sizePolicy().horizontalStretch(), 1);
    // The layout's 117 x 44, then the normal picture's size, which the chooser takes.
    const QSize picture = QPixmap(QStringLiteral(":/Buttons/b_KB_OK&Cancel.mif")).size();
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(units->minimumSize(), picture);
    EXPECT_EQ(units->maximumSize(), picture);
    EXPECT_EQ(units->sizeAdjustPolicy(), QComboBox::AdjustToContents);
    EXPECT_TRUE(units->font().bold());
    EXPECT_EQ(units->fontPixelSize(), 12);
    EXPECT_EQ(units->arrowOrigin(), QPoint(73, 3));
    EXPECT_EQ(units->textMargin(), 10);
    EXPECT_EQ(units->popupTextMargin(), 5);
    EXPECT_TRUE(units->eventPropagation());
    EXPECT_FALSE(units->itemPressed().isNull());
    EXPECT_EQ(units->count(), 0);

    for (const char* name : {"txtBoxBearingInput", "txtBoxDistanceInput"}) {
        SCOPED_TRACE(name);
        auto* box = Find<CvnTextBox>(target, name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(box->margin(), 3);
        EXPECT_FALSE(box->autoFillBackground());
        EXPECT_FALSE(box->ellipsis());
        EXPECT_FALSE(box->editBox());
        EXPECT_TRUE(box->isClickable());
        EXPECT_EQ(box->content(), QStringLiteral("0"));
    }
}

// ---- The sun and moon.

constexpr const char* kTimeFields[] = {"txtSunRise", "txtSunSet", "txtMoonRise", "txtMoonSet"};

TEST_F(InputLayoutsTest, TheTimeFieldsAreOneLineHighWithoutScrollBarsAndShowAnEmptyDocument)
{
    QWidget* target = Build("SunMoonScreen");
    ASSERT_NE(target, nullptr);
    for (const char* name : kTimeFields) {
        SCOPED_TRACE(name);
        auto* field = Find<QTextBrowser>(target, name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->minimumHeight(), 21);
        EXPECT_EQ(field->maximumHeight(), 21);
        EXPECT_EQ(field->height(), 21);
        EXPECT_EQ(field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(field->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_FALSE(field->verticalScrollBar()->isVisible());
        EXPECT_FALSE(field->horizontalScrollBar()->isVisible());
        EXPECT_EQ(field->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(field->lineWidth(), 0);
        EXPECT_EQ(field->tabStopDistance(), 80.0);
        EXPECT_TRUE(field->autoFillBackground());
        EXPECT_TRUE(field->isEnabled());
        EXPECT_EQ(field->font().pointSize(), 10);
        EXPECT_TRUE(field->font().bold());
        EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255, 128));
        EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0, 255));
        EXPECT_TRUE(field->toPlainText().isEmpty());
        EXPECT_EQ(field->document()->blockCount(), 1);
        EXPECT_EQ(field->openExternalLinks(), std::string(name) == "txtMoonRise");
    }
}

TEST_F(InputLayoutsTest, RetranslationClearsOnlyTheMoonRiseDocumentTitleAndKeepsTheTimes)
{
    InstallTestLanguage();
    QWidget* target = Build("SunMoonScreen");
    ASSERT_NE(target, nullptr);
    for (const char* name : kTimeFields) {
        auto* field = Find<QTextBrowser>(target, name);
        ASSERT_NE(field, nullptr);
        field->setPlainText(QStringLiteral("06:12"));
        field->document()->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("title"));
    }
    auto* rises = Find<CvnTextBox>(target, "txtRises");
    ASSERT_NE(rises, nullptr);
    EXPECT_EQ(rises->content(), QStringLiteral("Aufgang"));
    rises->setContent(QStringLiteral("written"));

    Factory("SunMoonScreen")->Retranslate(0, target);
    EXPECT_EQ(rises->content(), QStringLiteral("Aufgang"));
    EXPECT_EQ(Find<CvnTextBox>(target, "txtSets")->content(), QStringLiteral("Untergang"));
    for (const char* name : kTimeFields) {
        SCOPED_TRACE(name);
        auto* field = Find<QTextBrowser>(target, name);
        EXPECT_EQ(field->toPlainText(), QStringLiteral("06:12"));
        EXPECT_EQ(field->document()->metaInformation(QTextDocument::DocumentTitle),
            std::string(name) == "txtMoonRise" ? QString() : QStringLiteral("title"));
    }
}

TEST_F(InputLayoutsTest, TheSunMoonTextsUseUnitedStatesEnglish)
{
    QWidget* target = Build("SunMoonScreen");
    ASSERT_NE(target, nullptr);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const char* name :
        {"labelName", "txtRises", "txtSets", "txtSunRise", "txtSunSet", "txtMoonRise", "txtMoonSet"}) {
        SCOPED_TRACE(name);
        auto* widget = Find<QWidget>(target, name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->locale(), english);
    }
}

TEST_F(InputLayoutsTest, TheTimeTableHoldsCaptionsThenTheSunAndMoonColumns)
{
    QWidget* target = Build("SunMoonScreen");
    ASSERT_NE(target, nullptr);
    auto* columns = Find<QHBoxLayout>(target, "horizontalLayout_3");
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->count(), 3);
    const char* const names[] = {"verticalLayout_3", "verticalLayout", "verticalLayout_2"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(columns->itemAt(i)->layout(), Find<QLayout>(target, names[i])) << names[i];
    auto* captions = Find<QVBoxLayout>(target, "verticalLayout_3");
    ASSERT_EQ(captions->count(), 3);
    EXPECT_NE(captions->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(captions->stretch(0), 2);
    EXPECT_EQ(captions->stretch(1), 1);
    EXPECT_EQ(captions->stretch(2), 1);

    // Left to right: captions, sun, moon; each icon over its rise time over its set time.
    const auto place = [&](const char* name) {
        QWidget* widget = Find<QWidget>(target, name);
        return widget ? widget->geometry() : QRect();
    };
    EXPECT_LT(place("txtRises").right(), place("txtSunRise").left());
    EXPECT_LT(place("txtSunRise").right(), place("txtMoonRise").left());
    for (const auto& column : {std::array{"iconSun", "txtSunRise", "txtSunSet"},
             std::array{"iconMoon", "txtMoonRise", "txtMoonSet"}}) {
        SCOPED_TRACE(column[0]);
        EXPECT_LE(place(column[0]).bottom(), place(column[1]).top());
        EXPECT_LE(place(column[1]).bottom(), place(column[2]).top());
    }
}

TEST_F(InputLayoutsTest, TheSunMoonTargetPaletteGivesUnsetChildrenWhiteTextOnClear)
{
    QWidget* target = Build("SunMoonScreen");
    ASSERT_NE(target, nullptr);
    // The widget's own palette, not a dynamic property.
    EXPECT_TRUE(target->dynamicPropertyNames().isEmpty());
    EXPECT_EQ(target->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 255, 255));
    EXPECT_EQ(target->palette().color(QPalette::Active, QPalette::Window).alpha(), 0);
    auto* backing = Find<QWidget>(target, "backing");
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(backing->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 255, 255));
    // The captions and the calendar set their own.
    EXPECT_EQ(Find<QWidget>(target, "txtRises")->palette().color(QPalette::Active, QPalette::WindowText),
        QColor(0, 0, 0, 255));
    EXPECT_EQ(Find<QWidget>(target, "txtRises")->palette().color(QPalette::Disabled, QPalette::Shadow),
        QColor(195, 195, 195, 255));
    auto* calendar = Find<QWidget>(target, "calendarWidget");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->palette().color(QPalette::Active, QPalette::Highlight), QColor(250, 170, 0, 255));
    EXPECT_EQ(calendar->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(170, 170, 255, 255));
    EXPECT_EQ(calendar->palette().color(QPalette::Disabled, QPalette::Text), QColor(141, 138, 125, 255));
    EXPECT_TRUE(calendar->font().bold());
    EXPECT_EQ(calendar->property("fontPixelSize").toInt(), 11);
    EXPECT_FALSE(calendar->property("dateEditEnabled").toBool());
}

}  // namespace
