// The library-wide settings and language as the widgets see them, the progress bar's style
// sheet and the background panel.
#include <QPainter>

#include "ControlsLanguage.h"
#include "CorvanaControls.h"
#include "CvnProgressBar.h"
#include "CvnWidget.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using CorvanaControls::ControlsLanguage;
using cvnWidgetTesting::Render;

class Controls : public cvnWidgetTesting::ScreenTest {};

TEST_F(Controls, SettingsStartEmptyOffAndEnglish)
{
    EXPECT_EQ(CorvanaControls::GetSoundManager(), nullptr);
    EXPECT_FALSE(CorvanaControls::IsKeypadNavigation());
    EXPECT_TRUE(CorvanaControls::GetVerticalScrollBarStyleSheet().isEmpty());
    EXPECT_TRUE(CorvanaControls::GetHorizontalScrollBarStyleSheet().isEmpty());
    EXPECT_EQ(ControlsLanguage::Instance()->GetCurrentLanguage(), QLocale::English);
}

TEST_F(Controls, ASoundManagerDestroyedReadsAsNone)
{
    auto* manager = new QObject;
    CorvanaControls::SetSoundManager(manager);
    EXPECT_EQ(CorvanaControls::GetSoundManager(), manager);
    delete manager;
    EXPECT_EQ(CorvanaControls::GetSoundManager(), nullptr);
}

TEST_F(Controls, AProgressBarTakesTheStyleSheetSetBeforeItWasBuilt)
{
    const QString sheet = QStringLiteral("QProgressBar::chunk { background: #3a7; }");
    CvnProgressBar before;
    CorvanaControls::SetProgressBarStyleSheet(sheet);
    CvnProgressBar after;
    EXPECT_TRUE(before.styleSheet().isEmpty());
    EXPECT_EQ(after.styleSheet(), sheet);
}

TEST_F(Controls, OneLanguageUntilDestroyedThenEnglishAgain)
{
    ControlsLanguage* language = ControlsLanguage::Instance();
    EXPECT_EQ(ControlsLanguage::Instance(), language);
    language->SetCurrentLanguage(QLocale::Korean);
    EXPECT_EQ(ControlsLanguage::Instance()->GetCurrentLanguage(), QLocale::Korean);

    ControlsLanguage::Destroy();
    EXPECT_EQ(ControlsLanguage::Instance()->GetCurrentLanguage(), QLocale::English);
    ControlsLanguage::Destroy();
    ControlsLanguage::Destroy();  // none left: nothing happens
}

TEST_F(Controls, TheBackgroundPanelShowsItsPictureAtTheTopLeftUnscaled)
{
    const QColor dark(10, 20, 30), light(250, 200, 0);
    QPixmap picture(40, 30);
    picture.fill(dark);
    {
        QPainter quarter(&picture);
        quarter.fillRect(0, 0, 20, 15, light);
    }
    const QColor screen = Screen().palette().color(QPalette::Window);
    // Smaller than the picture: its top-left part. Larger: the picture, then the screen.
    const struct {
        QSize panel;
        QPoint at;
        QColor shown;
    } cases[] = {
        {{25, 20}, {19, 14}, light}, {{25, 20}, {24, 19}, dark},  {{25, 20}, {25, 19}, screen},
        {{80, 60}, {20, 15}, dark},  {{80, 60}, {39, 29}, dark},  {{80, 60}, {40, 29}, screen},
        {{80, 60}, {39, 30}, screen},
    };
    for (const auto& c : cases) {
        auto* panel = new CvnWidget(&Screen());
        panel->setGeometry(QRect(QPoint(0, 0), c.panel));
        panel->setBackground(picture);
        panel->show();
        EXPECT_EQ(Render(Screen()).pixelColor(c.at), c.shown) << c.panel.width() << " x " << c.panel.height();
        cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("background_panel_%1").arg(c.panel.width()));
        delete panel;
    }
}

}  // namespace
