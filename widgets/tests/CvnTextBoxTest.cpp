// The text box fits its content the way the box asks: one line compressed and shrunk, elided,
// word-wrapped and shrunk, or as an edit field; a clickable box lights up while pressed and
// clicks only when released over itself.
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include "CvnTextBox.h"
#include "cvnScreenTest.h"
#include "cvnSoundManagerProbe.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;

const QString kTitle = QStringLiteral("Waypoint manager settings");
const QString kParagraph = QStringLiteral(
    "Tracks are recorded while the receiver has a position and are kept until the memory is full");
const QChar kEllipsis(0x2026);
constexpr int kPixelSize = 20;

class TextBox : public cvnWidgetTesting::ScreenTest {
protected:
    CvnTextBox* MakeBox(int width, int height)
    {
        auto* box = new CvnTextBox(&Screen());
        box->setObjectName(QStringLiteral("TitleText"));
        box->setGeometry(0, 0, width, height);
        box->setFontPixelSize(kPixelSize);
        box->show();
        return box;
    }

    // The width the one-line fitting measures the title with at the pixel size.
    static int TitleWidth(int pixelSize)
    {
        QFont font(QString::fromLatin1(cvnWidgetTesting::kLayoutFamily));
        font.setPixelSize(pixelSize);
        return QFontMetrics(font).size(Qt::TextExpandTabs, kTitle).width();
    }

    static int ShownWidth(const CvnTextBox& box) { return QFontMetrics(box.font()).horizontalAdvance(box.text()); }
};

TEST_F(TextBox, OneLineFittingCompressesShrinksAndElidesOnlyBelowTheMinimum)
{
    const struct {
        double tooWide;  // text width / box width at 20 px
        int minPixelSize;
        int pixelSize, stretch;
        bool elided;
    } cases[] = {
        {0.9, 13, 20, 100, false},
        // 95 / 1.3: compressed to 73 % at the same size.
        {1.3, 13, 20, 73, false},
        // 95 / 1.5 = 63 % is below the limit of 70: a pixel smaller first, and again, then 70 %.
        {1.5, 13, 18, 70, false},
        // With the minimum at 20 the pixel shrunk first puts it below: compressed to the
        // limit and elided at 19, one below the minimum.
        {1.6, 20, 19, 70, true},
        // At the minimum a compression that suffices elides nothing.
        {1.3, 20, 20, 73, false},
        {3.0, 13, 12, 70, true},
    };
    for (const auto& c : cases) {
        const int width = int(TitleWidth(kPixelSize) / c.tooWide + 0.5);
        CvnTextBox* box = MakeBox(width, 40);
        box->setScaledContents(true);
        box->setMinFontPixelSize(c.minPixelSize);
        box->setContent(kTitle);
        SCOPED_TRACE(testing::Message() << "too wide " << c.tooWide << ", minimum " << c.minPixelSize);
        EXPECT_EQ(box->font().pixelSize(), c.pixelSize);
        EXPECT_EQ(box->font().stretch(), c.stretch);
        EXPECT_EQ(box->text().endsWith(kEllipsis), c.elided) << box->text().toStdString();
        EXPECT_EQ(box->text() == kTitle, !c.elided);
        EXPECT_LE(ShownWidth(*box), width);
        const QString shot = QStringLiteral("text_box_fit_%1_%2").arg(c.tooWide).arg(c.minPixelSize);
        cvnWidgetTesting::SaveScreenshot(*box, shot);
        delete box;
    }
}

TEST_F(TextBox, FittingStartsAgainFromTheConfiguredFont)
{
    CvnTextBox* box = MakeBox(TitleWidth(kPixelSize) / 3, 40);
    box->setScaledContents(true);
    box->setContent(kTitle);
    ASSERT_LT(box->font().pixelSize(), kPixelSize);
    box->resize(TitleWidth(kPixelSize) + 10, 40);
    EXPECT_EQ(box->font().pixelSize(), kPixelSize);
    EXPECT_EQ(box->font().stretch(), 100);
    EXPECT_EQ(box->text(), kTitle);
}

TEST_F(TextBox, WordWrapShrinksToFitButNeverBelowTheLimits)
{
    const struct {
        QString text;
        QSize box;
        int pixelSize;     // 0: below 20 and fitting the height
        int lowestStretch; // the stretch is at least this
    } cases[] = {
        {kParagraph, {200, 400}, kPixelSize, 100},
        {kParagraph, {200, 90}, 0, 100},
        {kParagraph, {100, 40}, 13, 70},
        // One word wider than the box is compressed, down to the limit.
        {QStringLiteral("Supercalifragilistic"), {60, 400}, kPixelSize, 70},
    };
    for (const auto& c : cases) {
        CvnTextBox* box = MakeBox(c.box.width(), c.box.height());
        box->setWordWrap(true);
        box->setContent(c.text);
        SCOPED_TRACE(testing::Message() << c.box.width() << " x " << c.box.height());
        const QRect wrapped =
            QFontMetrics(box->font()).boundingRect(QRect(0, 0, c.box.width(), 2000), Qt::TextWordWrap, c.text);
        if (c.pixelSize) {
            EXPECT_EQ(box->font().pixelSize(), c.pixelSize);
        } else {
            EXPECT_LT(box->font().pixelSize(), kPixelSize);
            EXPECT_LE(wrapped.height() - 2, c.box.height());
        }
        EXPECT_GE(box->font().stretch() == 0 ? 100 : box->font().stretch(), c.lowestStretch);
        EXPECT_EQ(box->text(), c.text);
        delete box;
    }
}

TEST_F(TextBox, AnEllipsisBoxElidesAgainAfterEachChange)
{
    CvnTextBox* box = MakeBox(120, 30);
    box->setEllipsis(true);
    const auto expectElided = [box](const QString& content) {
        EXPECT_EQ(box->text(), QFontMetrics(box->font()).elidedText(content, Qt::ElideRight, box->width()));
        EXPECT_TRUE(box->text().endsWith(kEllipsis)) << box->text().toStdString();
    };
    box->setContent(kTitle);
    expectElided(kTitle);
    EXPECT_EQ(box->content(), kTitle);

    box->setContent(kParagraph);
    expectElided(kParagraph);
    box->resize(180, 30);
    expectElided(kParagraph);
    // A new font size elides again for the new size.
    box->setFontPixelSize(16);
    expectElided(kParagraph);
    cvnWidgetTesting::SaveScreenshot(*box, QStringLiteral("text_box_ellipsis"));

    box->setContent(QStringLiteral("Short"));
    EXPECT_EQ(box->text(), QStringLiteral("Short"));
    box->setContent(QString());
    EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(TextBox, AnEditBoxKeepsTheEndOfALongTextInView)
{
    CvnTextBox* box = MakeBox(100, 30);
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box->setEditBox(true);
    box->setContent(kTitle);
    EXPECT_EQ(box->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(box->text(), kTitle);
    box->setContent(QStringLiteral("N 47"));
    EXPECT_EQ(box->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    box->resize(20, 30);
    EXPECT_EQ(box->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(TextBox, AClickableBoxLightsUpWhilePressedAndClicksWhenReleasedOverItself)
{
    CvnTextBox* box = MakeBox(120, 40);
    box->setIsClickable(true);
    box->setContent(QStringLiteral("Tap here"));
    QStringList emitted;
    QObject::connect(box, qOverload<const QString&>(&CvnTextBox::clicked),
                     [&emitted](const QString& name) { emitted << name; });
    QObject::connect(box, qOverload<>(&CvnTextBox::clicked), [&emitted] { emitted << QStringLiteral("()"); });
    const auto lit = [box] {
        const QColor top = Render(*box).pixelColor(60, 3);
        return top.red() > top.blue() + 60;
    };
    EXPECT_FALSE(lit());

    QTest::mousePress(box, Qt::LeftButton);
    EXPECT_TRUE(lit());
    cvnWidgetTesting::SaveScreenshot(*box, QStringLiteral("text_box_pressed"));
    QTest::mouseMove(box, QPoint(60, -30));
    EXPECT_FALSE(lit()) << "slid out";
    QTest::mouseMove(box, QPoint(60, 20));
    EXPECT_TRUE(lit()) << "slid back in";
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_FALSE(lit());
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("TitleText"), QStringLiteral("()")}));

    emitted.clear();
    QTest::mousePress(box, Qt::LeftButton);
    QTest::mouseMove(box, QPoint(200, 20));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_TRUE(emitted.isEmpty()) << "released outside";
}

TEST_F(TextBox, ABoxMadeClickableTwiceAsksForOneSoundPerClick)
{
    cvnWidgetTesting::SoundManagerProbe sounds;
    CvnTextBox* box = MakeBox(120, 40);
    box->setIsClickable(true);
    box->setIsClickable(true);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("TitleText")});
}

TEST_F(TextBox, BoldIsDroppedForChineseJapaneseAndKorean)
{
    const struct {
        QLocale::Language language;
        bool bold;
    } cases[] = {
        {QLocale::English, true}, {QLocale::German, true},   {QLocale::Japanese, false},
        {QLocale::Chinese, false}, {QLocale::Korean, false},
    };
    for (const auto& c : cases) {
        CorvanaControls::ControlsLanguage::Instance()->SetCurrentLanguage(c.language);
        CvnTextBox box;
        QFont bold = box.font();
        bold.setBold(true);
        box.setFont(bold);
        EXPECT_EQ(box.font().bold(), c.bold) << QLocale::languageToString(c.language).toStdString();
        box.setFontPixelSize(18);
        EXPECT_EQ(box.font().bold(), c.bold) << "after a new pixel size";
    }
}

}  // namespace
