// The progress pop-up over the layouts library: the text and value it keeps and writes again
// at every layout build, and the taps and keys that must not close it.
#include "CvnPopup.h"
#include "CvnTextBox.h"
#include "ProgressScreen.h"
#include "cvnCommonPopupFixture.h"

#include <QPointer>
#include <QProgressBar>

namespace cvnCommonScreensTesting {
namespace {

class ProgressScreenTest : public PopupHostTest {
protected:
    static QString TextOf(QWidget* screen, const char* name)
    {
        auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    static int ValueOf(QWidget* screen)
    {
        auto* bar = screen->findChild<QProgressBar*>(QStringLiteral("progressBar"));
        return bar != nullptr ? bar->value() : -1;
    }
};

TEST_F(ProgressScreenTest, KeepsTextAndValueAndWritesThemAtEveryLayoutBuild)
{
    int owner = 0;
    QPointer<ProgressScreen> screen = new ProgressScreen(&owner, host_);
    EXPECT_EQ(screen->Context(), &owner);
    screen->SetText(QStringLiteral("Indexing database..."));
    EXPECT_FALSE(screen->IsLayoutLoaded()) << "built when first shown";

    screen->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(screen->IsLayoutLoaded());
    EXPECT_EQ(TextOf(screen, "txtProgressText"), QStringLiteral("Indexing database..."));
    EXPECT_EQ(TextOf(screen, "txtPleaseWait"), QStringLiteral("Please Wait..."));
    EXPECT_EQ(ValueOf(screen), 0) << "no value yet: not the layout's own";

    // Fed through a signal, as the import and the indexing do.
    QProgressBar feeder;
    QObject::connect(&feeder, &QProgressBar::valueChanged, screen.data(), &ProgressScreen::OnProgressChange);
    feeder.setValue(55);
    EXPECT_EQ(ValueOf(screen), 55);
    EXPECT_EQ(screen->Progress(), 55);
    SaveScreen(*host_, QStringLiteral("ProgressScreen_progress"));

    // Shown only: a new build brings back what was kept.
    screen->setProgressInternal(90);
    screen->setTextInternal(QStringLiteral("passing"));
    EXPECT_EQ(ValueOf(screen), 90);
    EXPECT_EQ(TextOf(screen, "txtProgressText"), QStringLiteral("passing"));
    screen->UnloadLayout();
    RunEvents();
    screen->LoadLayout();
    ASSERT_TRUE(screen->IsLayoutLoaded());
    EXPECT_EQ(ValueOf(screen), 55);
    EXPECT_EQ(TextOf(screen, "txtProgressText"), QStringLiteral("Indexing database..."));

    screen->SetText(QStringLiteral("Resetting history..."));
    screen->OnProgressChange(80);
    EXPECT_EQ(TextOf(screen, "txtProgressText"), QStringLiteral("Resetting history..."));
    EXPECT_EQ(ValueOf(screen), 80);
    delete screen.data();
}

TEST_F(ProgressScreenTest, TapOutsideAndEscapeWithTheFlagClearedLeaveItOpen)
{
    struct Case {
        const char* name;
        bool keypad;
        bool closeOnEscape;
        bool escape;  // Escape released, else a tap beside the panel
        bool open;
    };
    const Case cases[] = {
        {"a tap outside", false, true, false, true},
        {"a tap outside, keypad mode", true, true, false, true},
        {"Escape, the flag cleared", false, false, true, true},
        {"Escape, the flag cleared, keypad mode", true, false, true, true},
        {"Escape", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        QPointer<ProgressScreen> screen = new ProgressScreen(nullptr, host_);
        screen->m_bCloseOnEscape = c.closeOnEscape;
        screen->SetText(QStringLiteral("Importing..."));
        screen->show();
        QCoreApplication::processEvents();
        screen->OnProgressChange(30);
        if (c.escape) {
            Release(screen, Qt::Key_Escape);
        } else {
            auto* frame = screen->findChild<CvnPopup*>();
            ASSERT_NE(frame, nullptr);
            frame->repaint();
            ASSERT_FALSE(frame->popupRect().contains(QPoint(3, 3)));
            TapAt(screen, QPoint(3, 3));
        }
        RunEvents();
        EXPECT_EQ(screen != nullptr, c.open);
        if (screen != nullptr) {
            EXPECT_TRUE(screen->isVisible());
            EXPECT_EQ(ValueOf(screen), 30);
            EXPECT_EQ(TextOf(screen, "txtProgressText"), QStringLiteral("Importing..."));
        }
        delete screen.data();
        CorvanaControls::SetKeypadNavigation(false);
    }
}

}  // namespace
}  // namespace cvnCommonScreensTesting
