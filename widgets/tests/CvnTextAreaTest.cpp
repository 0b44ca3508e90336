// The read-only text area: a tap is a release within 7 px of the press, vertical centring
// puts the text in the middle of the height (or at the top when it is higher), rich text
// keeps its own alignment in a left-aligned area, the centred-both-ways property, and the
// font a pixel size gives.
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextFrame>

#include "ControlsLanguage.h"
#include "CvnTextArea.h"
#include "cvnManualKineticTimebase.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

const QString kLines = QStringLiteral("North\nEast\nSouth\nWest");

class TextAreaTest : public cvnWidgetTesting::ScreenTest {
protected:
    CvnTextArea* MakeArea(int height)
    {
        auto* area = new CvnTextArea(&Screen());
        area->setGeometry(0, 0, kScreenWidth, height);
        return area;
    }
    static int TopMargin(CvnTextArea& area)
    {
        return static_cast<int>(area.document()->rootFrame()->frameFormat().topMargin());
    }
    // The height of the text without its top margin.
    static int Content(CvnTextArea& area)
    {
        return static_cast<int>(area.document()->size().height()) - TopMargin(area);
    }

    cvnWidgetTesting::ManualKineticTimebase m_time;
};

TEST_F(TextAreaTest, ATapIsAReleaseWithinSevenPixelsOfThePress)
{
    CvnTextArea* area = MakeArea(200);
    area->setPlainText(kLines);
    area->show();
    Settle();
    const struct {
        QPoint moved;
        bool clicked;
    } cases[] = {{{7, 0}, true}, {{0, -7}, true}, {{7, 7}, true}, {{8, 0}, false}, {{0, 8}, false}, {{-8, 3}, false}};
    for (const auto& c : cases) {
        QSignalSpy clicks(area, qOverload<>(&CvnTextArea::clicked));
        const QPoint press(100, 50);
        QTest::mousePress(area->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, press + c.moved);
        EXPECT_EQ(clicks.count(), c.clicked ? 1 : 0) << c.moved.x() << "," << c.moved.y();
    }
}

TEST_F(TextAreaTest, CentringPutsTheTextInTheMiddleOrAtTheTopWhenItIsHigher)
{
    CvnTextArea* area = MakeArea(300);
    area->setAlignVCenter(true);
    area->setPlainText(kLines);
    area->show();
    Settle();
    const int content = Content(*area);
    ASSERT_GT(content, 0);
    ASSERT_LT(content, 300);
    area->hide();
    area->resize(kScreenWidth, content + 200);
    area->show();
    Settle();
    EXPECT_EQ(TopMargin(*area), 100);
    area->centerVertically(false);
    EXPECT_EQ(TopMargin(*area), 100) << "centring again measures the text without the margin it has";
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("text_area_centred")).isEmpty());

    area->resize(kScreenWidth, content - 10);
    area->centerVertically(false);
    EXPECT_EQ(TopMargin(*area), 0);

    area->setAlignVCenter(false);
    area->centerVertically(false);
    EXPECT_EQ(TopMargin(*area), 0);
    area->resize(kScreenWidth, content + 200);
    area->centerVertically(true);
    EXPECT_EQ(area->document()->rootFrame()->frameFormat().topMargin(), QTextFrameFormat().topMargin())
        << "forced without centring: the plain frame again";
}

TEST_F(TextAreaTest, RichTextKeepsItsOwnAlignmentOnlyInALeftAlignedArea)
{
    const struct {
        bool centred, vcenter;
        Qt::Alignment after;
    } cases[] = {
        {false, false, Qt::AlignHCenter},
        {false, true, Qt::AlignLeft},
        {true, false, Qt::AlignHCenter | Qt::AlignVCenter},
    };
    for (const auto& c : cases) {
        CvnTextArea* area = MakeArea(200);
        area->setAlignHCenter(c.centred);
        area->setAlignVCenter(c.vcenter);
        area->setHtml(QStringLiteral("<p align=\"center\">Waypoint</p><p align=\"center\">Track</p>"));
        EXPECT_EQ(area->alignment(), c.after) << c.centred << c.vcenter;
        delete area;
    }

    CvnTextArea* area = MakeArea(200);
    area->setPlainText(kLines);
    area->setAlignHCenter(true);
    EXPECT_TRUE(area->alignHCenter());
    area->setPlainText(kLines);
    EXPECT_TRUE(area->alignHCenter()) << "plain text keeps the area's alignment";
    area->setAlignment(Qt::AlignHCenter);
    EXPECT_FALSE(area->alignHCenter()) << "only centred both ways (0x84) counts";
    area->setAlignHCenter(false);
    EXPECT_FALSE(area->alignHCenter());
    EXPECT_EQ(area->alignment(), Qt::AlignLeft);
}

TEST_F(TextAreaTest, APixelSizeTakesTheApplicationFamilyPrefersAntialiasingAndDropsBoldForCjk)
{
    const struct {
        QLocale::Language language;
        bool bold;
    } cases[] = {
        {QLocale::English, true}, {QLocale::German, true}, {QLocale::Japanese, false},
        {QLocale::Chinese, false}, {QLocale::Korean, false},
    };
    for (const auto& c : cases) {
        const std::string name = QLocale::languageToString(c.language).toStdString();
        CorvanaControls::ControlsLanguage::Instance()->SetCurrentLanguage(c.language);
        CvnTextArea* area = MakeArea(100);
        QFont font(QStringLiteral("SomeOtherFamily"));
        font.setBold(true);
        area->setFont(font);
        EXPECT_EQ(area->font().bold(), c.bold) << name;
        area->setFontPixelSize(17);
        EXPECT_EQ(area->fontPixelSize(), 17) << name;
        EXPECT_EQ(area->font().family(), QApplication::font().family()) << name;
        // The same antialiased text as every text box of the screens.
        EXPECT_EQ(area->font().styleStrategy(), QFont::PreferAntialias) << name;
        EXPECT_EQ(area->font().bold(), c.bold) << name << " after a new pixel size";
        delete area;
    }
    CorvanaControls::ControlsLanguage::Instance()->SetCurrentLanguage(QLocale::English);
}

TEST_F(TextAreaTest, ADragScrollsBothWays)
{
    CvnTextArea* area = MakeArea(100);
    area->setLineWrapMode(QTextEdit::NoWrap);
    QString text;
    for (int line = 0; line < 40; ++line)
        text += QStringLiteral("Line %1 of a text far wider than the area it is shown in\n").arg(line);
    area->setPlainText(text);
    area->show();
    Settle();
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, QPoint(150, 80));
    QTest::mouseMove(area->viewport(), QPoint(120, 50));
    QTest::mouseMove(area->viewport(), QPoint(80, 20));
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, QPoint(80, 20));
    EXPECT_EQ(area->horizontalScrollBar()->value(), 40);
    EXPECT_EQ(area->verticalScrollBar()->value(), 30);
}

}  // namespace
