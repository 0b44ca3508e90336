// The kanji matrix form: its tree and templates, its palettes and scrolling, its title.
#include <QScrollBar>
#include <QTranslator>
#include <gtest/gtest.h>

#include "CvnBacking.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "Kestra2KanjiMatrixProxy.h"
#include "Kestra2KeyboardJPFormsTestSupport.h"
#include "Ui_Impl_kestra2KanjiMatrix.h"
#include "cvnWidgetTesting.h"

namespace Kestra2KeyboardJPTesting {
namespace {

class KanjiMatrixFormTest : public FormTest {
protected:
    Ui_Impl_kestra2KanjiMatrix form;
};

TEST_F(KanjiMatrixFormTest, BuildsTheTemplatesIntoAScrollablePanel)
{
    QWidget target(&Screen());
    form.setupUi(0, &target);
    target.show();
    Settle();
    EXPECT_EQ(target.objectName(), U("kestra2KanjiMatrix"));
    EXPECT_EQ(target.size(), QSize(240, 240));
    EXPECT_FALSE(target.autoFillBackground());
    EXPECT_EQ(target.windowTitle(), U("Form"));
    auto* proxy = dynamic_cast<Kestra2KanjiMatrixProxy*>(target.children().value(0));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->objectName(), U("kestra2KanjiMatrix_proxy"));
    EXPECT_EQ(proxy->geometry(), target.rect());

    struct Member {
        const char* type;
        const char* name;
    };
    const Member members[] = {
        {"CvnBacking", "backing"}, {"CvnScrollArea", "scrollArea"}, {"QWidget", "scrollAreaWidgetContents"},
        {"CvnPushButton", "kanjiButtonTemplatex3"}, {"CvnPushButton", "kanjiButtonTemplatex1"},
        {"CvnTextBox", "kanjiButtonCaptionTemplate"}, {"CvnPushButton", "kanjiButtonTemplatex4"},
        {"CvnPushButton", "kanjiButtonTemplatex2"}, {"CvnPushButton", "kanjiButtonTemplatex5"},
    };
    const QList<QObject*> built = proxy->members();
    ASSERT_EQ(built.size(), int(std::size(members)));
    for (int i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(members[i].name);
        ASSERT_NE(built[i], nullptr);
        EXPECT_STREQ(built[i]->metaObject()->className(), members[i].type);
        EXPECT_EQ(built[i]->objectName(), U(members[i].name));
    }

    EXPECT_EQ(proxy->backing->geometry(), QRect(0, 0, 242, 382));
    CvnScrollArea* scroll = proxy->scrollArea;
    EXPECT_EQ(scroll->parentWidget(), proxy->backing);
    EXPECT_EQ(scroll->geometry(), QRect(0, 0, 242, 382));
    EXPECT_EQ(scroll->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(scroll->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(scroll->widgetResizable());
    QWidget* contents = proxy->scrollAreaWidgetContents;
    EXPECT_EQ(scroll->widget(), contents);
    EXPECT_EQ(contents->parentWidget(), scroll->viewport());
    EXPECT_EQ(contents->minimumSize(), QSize(242, 0));
    EXPECT_EQ(contents->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_TRUE(contents->autoFillBackground());

    // Palettes: the form's window grey, the scroll area's transparent.
    const QPalette own = target.palette();
    EXPECT_EQ(own.color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(own.color(QPalette::Active, QPalette::Window), QColor(200, 200, 200));
    EXPECT_EQ(own.color(QPalette::Disabled, QPalette::Base), QColor(200, 200, 200));
    const QPalette scrolled = scroll->palette();
    EXPECT_EQ(scrolled.color(QPalette::Inactive, QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(scrolled.color(QPalette::Active, QPalette::Window), QColor(200, 200, 200, 0));
    EXPECT_EQ(scrolled.color(QPalette::Disabled, QPalette::Base), QColor(200, 200, 200, 0));

    struct TemplateCase {
        CvnPushButton* button;
        const char* base;
        QRect geometry;
        QSize minimum;
    };
    const TemplateCase templates[] = {
        {proxy->kanjiButtonTemplatex1, "kanji_list_button", QRect(3, 3, 44, 27), QSize(0, 0)},
        {proxy->kanjiButtonTemplatex2, "kanji_list_double_button", QRect(3, 3, 88, 27), QSize(0, 0)},
        {proxy->kanjiButtonTemplatex3, "kanji_list_triple_button", QRect(3, 3, 132, 27), QSize(0, 0)},
        {proxy->kanjiButtonTemplatex4, "kanji_list_quad_button", QRect(3, 3, 176, 27), QSize(0, 0)},
        {proxy->kanjiButtonTemplatex5, "kanji_list_fifth_button", QRect(0, 0, 220, 27), QSize(220, 27)},
    };
    for (const TemplateCase& t : templates) {
        SCOPED_TRACE(t.base);
        EXPECT_EQ(t.button->parentWidget(), contents);
        EXPECT_EQ(t.button->geometry(), t.geometry);
        EXPECT_EQ(t.button->minimumSize(), t.minimum);
        EXPECT_TRUE(t.button->isVisible());
        EXPECT_TRUE(t.button->eventPropagation());
        const QString base = U(":/Buttons/Keyboard_Kestra0/") + U(t.base);
        EXPECT_EQ(t.button->normal().toImage(), QPixmap(base + ".png").toImage());
        EXPECT_EQ(t.button->disabled().toImage(), QPixmap(base + ".png").toImage());
        EXPECT_EQ(t.button->pressed().toImage(), QPixmap(base + "_h.png").toImage());
        EXPECT_EQ(t.button->focused().toImage(), QPixmap(base + "_h.png").toImage());
        // The picture is drawn at the template's size: the controller sizes candidates by it.
        EXPECT_EQ(t.button->normal().size(), t.geometry.size());
    }
    CvnTextBox* caption = proxy->kanjiButtonCaptionTemplate;
    EXPECT_EQ(caption->parentWidget(), proxy->kanjiButtonTemplatex1);
    EXPECT_EQ(caption->geometry(), QRect(0, 0, 44, 27));
    EXPECT_EQ(caption->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(caption->fontPixelSize(), 20);
    // The panel's contents keep no height of their own until the controller gives them rows;
    // one row's worth, as it would, to show the templates over one another.
    contents->setMinimumSize(QSize(242, 33));
    Settle();
    EXPECT_EQ(contents->height(), 33);
    cvnWidgetTesting::SaveScreenshot(target, U("Kestra2Keyboard_JP_kanjiMatrix"));
}

TEST_F(KanjiMatrixFormTest, ANamedTargetKeepsItsNameAndTheTitleIsTranslated)
{
    QWidget target;
    target.setObjectName(U("kanjiMatrix"));
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString::fromUtf8(JP_FORMS_TRANSLATION)));
    QCoreApplication::installTranslator(&translator);
    form.setupUi(3, &target);
    EXPECT_EQ(target.objectName(), U("kanjiMatrix"));
    EXPECT_EQ(target.windowTitle(), U("漢字"));
    QCoreApplication::removeTranslator(&translator);
    form.retranslateUi(0, &target);
    EXPECT_EQ(target.windowTitle(), U("Form"));
}

}  // namespace
}  // namespace Kestra2KeyboardJPTesting
