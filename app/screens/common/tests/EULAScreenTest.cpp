// The licence agreement over the layouts library: the text handed over before the layout exists,
// the keys that jump and step through it, its two answers; and the emotion row template, over a
// row of its own making (the layouts library has none yet) and without any.
#include "EULAScreen.h"
#include "EmotionSymbolsListItem.h"

#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCommonPopupFixture.h"

#include <QAbstractButton>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

namespace cvnCommonScreensTesting {
namespace {

using cvnLayoutHostTesting::Find;

class EULAScreenTest : public PopupHostTest {
protected:
    static QString LongAgreement()
    {
        QString html = QStringLiteral("<h3>Agreement</h3>");
        for (int i = 1; i <= 60; ++i)
            html += QStringLiteral("<p>Clause %1: the user accepts the terms.</p>").arg(i);
        return html + QStringLiteral("<p>The end.</p>");
    }
    static void KeyUp(QWidget* screen, int key, bool repeat)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(screen, &event);
    }
};

TEST_F(EULAScreenTest, TextGivenBeforeTheLayoutShowsAndTheButtonsAnswer)
{
    QPointer<EULAScreen> screen = new EULAScreen(nullptr, host_);
    screen->setGeometry(0, 0, 240, 320);
    screen->SetText(QStringLiteral("<p>Use at your <b>own</b> risk.</p>"));
    EXPECT_FALSE(screen->IsLayoutLoaded());
    screen->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(screen->IsLayoutLoaded());
    auto* text = Find<CvnTextArea>(screen, "txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Use at your own risk."));
    SaveScreen(*screen, QStringLiteral("EULAScreen_text"));

    // A text handed over later replaces it at once, and a new build of the layout keeps it.
    screen->SetText(QStringLiteral("<p>Second</p>"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Second"));
    screen->UnloadLayout();
    screen->LoadLayout();
    text = Find<CvnTextArea>(screen, "txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Second"));
    // A change of language sets the layout's texts again; the agreement stays.
    {
        QTranslator language;
        ASSERT_TRUE(language.load(QStringLiteral(STARTUP_LANGUAGES "/Startup_de.qm")));
        QCoreApplication::installTranslator(&language);
        QCoreApplication::processEvents();
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Second"));
        QCoreApplication::removeTranslator(&language);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Second"));

    QSignalSpy accepted(screen.data(), &EULAScreen::EULAAccepted);
    QSignalSpy declined(screen.data(), &EULAScreen::EULADeclined);
    auto* accept = Find<QAbstractButton>(screen, "btnAccept");
    auto* decline = Find<QAbstractButton>(screen, "btnDecline");
    ASSERT_NE(accept, nullptr);
    ASSERT_NE(decline, nullptr);
    QTest::mouseClick(decline, Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(declined.count(), 1);
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1) << "once: the rebuilt layout's button is connected once";
    EXPECT_EQ(declined.count(), 1);
    delete screen.data();
}

TEST_F(EULAScreenTest, MinusJumpsToTheEndPlusToTheStartAndTheArrowsStep)
{
    auto* screen = new EULAScreen(nullptr, host_);
    screen->setGeometry(0, 0, 240, 320);
    screen->SetText(LongAgreement());
    screen->show();
    QCoreApplication::processEvents();
    auto* text = Find<CvnTextArea>(screen, "txt");
    ASSERT_NE(text, nullptr);
    QScrollBar* bar = text->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10 * bar->singleStep()) << "a text longer than the page";
    ASSERT_EQ(bar->value(), 0);

    KeyUp(screen, Qt::Key_Minus, true);
    EXPECT_EQ(bar->value(), 0) << "held '-' does nothing";
    KeyUp(screen, Qt::Key_Minus, false);
    EXPECT_EQ(bar->value(), bar->maximum());
    SaveScreen(*screen, QStringLiteral("EULAScreen_end"));
    KeyUp(screen, Qt::Key_Plus, true);
    EXPECT_EQ(bar->value(), bar->maximum()) << "held '+' does nothing";
    KeyUp(screen, Qt::Key_Plus, false);
    EXPECT_EQ(bar->value(), 0);

    KeyUp(screen, Qt::Key_Down, false);
    KeyUp(screen, Qt::Key_Down, true);
    EXPECT_EQ(bar->value(), 2 * bar->singleStep()) << "held arrows go on";
    KeyUp(screen, Qt::Key_Up, true);
    EXPECT_EQ(bar->value(), bar->singleStep());
    delete screen;
}

// A row as the field-note list would build it; each part can be left out.
struct Row {
    explicit Row(bool abbr = true, bool icon = true, bool text = true, bool button = true)
    {
        widget.setGeometry(0, 0, 200, 40);
        if (button) {
            list = new CvnListButton(&widget);
            QPixmap normal(20, 20);
            normal.fill(Qt::red);
            QPixmap focused(20, 20);
            focused.fill(Qt::blue);
            list->setNormal(normal);
            list->setFocused(focused);
            list->setGeometry(0, 0, 20, 20);
        }
        if (icon) {
            picture = new CvnIcon(&widget);
            picture->setObjectName(QStringLiteral("emotionIcon"));
        }
        if (abbr) {
            this->abbr = new CvnTextBox(&widget);
            this->abbr->setObjectName(QStringLiteral("abbr"));
            this->abbr->setContent(QStringLiteral("old"));
        }
        if (text) {
            name = new CvnTextBox(&widget);
            name->setObjectName(QStringLiteral("text"));
            name->setContent(QStringLiteral("old"));
        }
        widget.show();
    }
    bool Focused() const
    {
        return list != nullptr && list->grab().toImage().pixelColor(10, 10) == QColor(Qt::blue);
    }
    QWidget widget;
    CvnListButton* list = nullptr;
    CvnIcon* picture = nullptr;
    CvnTextBox* abbr = nullptr;
    CvnTextBox* name = nullptr;
};

TEST_F(EULAScreenTest, EmotionRowsShowAPictureOrAnAbbreviationWithTheName)
{
    QPixmap smile(16, 16);
    smile.fill(Qt::yellow);
    {
        SCOPED_TRACE("picture");
        Row row;
        EmotionSymbolsListItem::FillImageEntry(&row.widget, QStringLiteral("Happy"), smile, QStyle::State_HasFocus);
        EXPECT_FALSE(row.abbr->isVisible());
        EXPECT_TRUE(row.picture->isVisible());
        EXPECT_EQ(row.picture->image().toImage().pixelColor(3, 3), QColor(Qt::yellow));
        EXPECT_EQ(row.name->content(), QStringLiteral("Happy"));
        EXPECT_TRUE(row.Focused());
    }
    {
        SCOPED_TRACE("abbreviation");
        Row row;
        EmotionSymbolsListItem::FillTextEntry(&row.widget, QStringLiteral("Thanks for the cache"),
                                              QStringLiteral("TFTC"), QStyle::State_None);
        EXPECT_FALSE(row.picture->isVisible());
        EXPECT_TRUE(row.abbr->isVisible());
        EXPECT_EQ(row.abbr->content(), QStringLiteral("TFTC"));
        EXPECT_EQ(row.name->content(), QStringLiteral("Thanks for the cache"));
        EXPECT_FALSE(row.Focused());
    }
    {
        SCOPED_TRACE("empty abbreviation: the name alone");
        Row row;
        EmotionSymbolsListItem::FillTextEntry(&row.widget, QStringLiteral("Found it"), QString(), QStyle::State_HasFocus);
        EXPECT_FALSE(row.picture->isVisible());
        EXPECT_FALSE(row.abbr->isVisible());
        EXPECT_EQ(row.name->content(), QStringLiteral("Found it"));
        EXPECT_TRUE(row.Focused());
    }
    {
        SCOPED_TRACE("empty name: nothing changes");
        Row row;
        EmotionSymbolsListItem::FillImageEntry(&row.widget, QString(), smile, QStyle::State_HasFocus);
        EmotionSymbolsListItem::FillTextEntry(&row.widget, QString(), QStringLiteral("X"), QStyle::State_HasFocus);
        EXPECT_TRUE(row.abbr->isVisible());
        EXPECT_TRUE(row.picture->isVisible());
        EXPECT_EQ(row.abbr->content(), QStringLiteral("old"));
        EXPECT_EQ(row.name->content(), QStringLiteral("old"));
        EXPECT_FALSE(row.Focused());
    }
    {
        SCOPED_TRACE("no name box: the picture is set, the state is not");
        Row row(true, true, false, true);
        EmotionSymbolsListItem::FillImageEntry(&row.widget, QStringLiteral("Sad"), smile, QStyle::State_HasFocus);
        EXPECT_FALSE(row.abbr->isVisible());
        EXPECT_FALSE(row.picture->image().isNull());
        EXPECT_FALSE(row.Focused());
    }
    {
        SCOPED_TRACE("no icon: a text entry changes nothing");
        Row row(true, false, true, true);
        EmotionSymbolsListItem::FillTextEntry(&row.widget, QStringLiteral("Sad"), QStringLiteral("S"), QStyle::State_HasFocus);
        EXPECT_EQ(row.abbr->content(), QStringLiteral("old"));
        EXPECT_EQ(row.name->content(), QStringLiteral("old"));
        EXPECT_FALSE(row.Focused());
    }
}

// The row template builds its parts from "EmotionSymbolsListItem240x320", which the field-note
// screen's symbol list paints each row with.
TEST_F(EULAScreenTest, TheEmotionTemplateBuildsItsPartsFromItsLayout)
{
    EmotionSymbolsListItem item(host_);
    EXPECT_EQ(item.LayoutName(), QStringLiteral("EmotionSymbolsListItem"));
    auto* abbr = item.findChild<CvnTextBox*>(QStringLiteral("abbr"));
    auto* text = item.findChild<CvnTextBox*>(QStringLiteral("text"));
    auto* icon = item.findChild<CvnIcon*>();
    ASSERT_NE(abbr, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(icon, nullptr);
    EmotionSymbolsListItem::FillTextEntry(&item, QStringLiteral("Happy"), QStringLiteral("H"), QStyle::State_HasFocus);
    EXPECT_EQ(text->content(), QStringLiteral("Happy"));
    EXPECT_EQ(abbr->content(), QStringLiteral("H"));
    EXPECT_TRUE(icon->isHidden());
    QPixmap smile(16, 16);
    smile.fill(Qt::yellow);
    EmotionSymbolsListItem::FillImageEntry(&item, QStringLiteral("Smile"), smile, QStyle::State_None);
    EXPECT_EQ(text->content(), QStringLiteral("Smile"));
    EXPECT_TRUE(abbr->isHidden());
    EXPECT_FALSE(icon->isHidden());
}

}  // namespace
}  // namespace cvnCommonScreensTesting
