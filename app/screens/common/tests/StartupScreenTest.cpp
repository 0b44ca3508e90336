// The start-up screen over the layouts library: the texts the start-up flow hands over before
// and after the layout exists, the black owner block (also without owner texts), and a layout
// without the notice or the status line.
#include "StartupScreen.h"

#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnLayoutHostTest.h"
#include "cvnWidgetTesting.h"

#include <QDir>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnLayoutHostTesting::Find;

class StartupScreenTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        // Deleted with the host.
        screen_ = new StartupScreen(host_);
    }

    void Show()
    {
        screen_->show();
        QCoreApplication::processEvents();
    }

    std::string Content(const char* name) const
    {
        auto* box = Find<CvnTextBox>(screen_, name);
        return box ? box->content().toStdString() : "<missing>";
    }

    QWidget* OwnerBlock() const { return Find<QWidget>(screen_, "ownerInfoContainer"); }

    // The notice as plain text, and whether every paragraph of it is centred.
    std::string Notice() const
    {
        auto* area = Find<CvnTextArea>(screen_, "txtCopyright");
        return area ? area->toPlainText().toStdString() : "<missing>";
    }
    bool NoticeCentred() const
    {
        auto* area = Find<CvnTextArea>(screen_, "txtCopyright");
        return area != nullptr && area->alignHCenter();
    }

    void SetAll(const char* tag)
    {
        const QString t = QString::fromLatin1(tag);
        screen_->SetVersion(QStringLiteral("v") + t, QStringLiteral("Product ") + t);
        screen_->SetLegalNotice(QStringLiteral("<p>Notice <b>") + t + QStringLiteral("</b></p>"));
        screen_->SetOwnerInfo(QStringLiteral("Owner ") + t, QStringLiteral("555-") + t);
        screen_->SetStatus(QStringLiteral("Status ") + t);
    }

    void ExpectAll(const char* tag) const
    {
        const std::string t = tag;
        EXPECT_EQ(Content("txtVersion"), "v" + t);
        EXPECT_EQ(Content("txtProductName"), "Product " + t);
        EXPECT_EQ(Notice(), "Notice " + t);
        EXPECT_TRUE(NoticeCentred());
        EXPECT_EQ(Content("txtOwnerName"), "Owner " + t);
        EXPECT_EQ(Content("txtOwnerPhone"), "555-" + t);
        EXPECT_EQ(Content("txtStatus"), "Status " + t);
        ASSERT_NE(OwnerBlock(), nullptr);
        EXPECT_TRUE(OwnerBlock()->isVisible());
    }

    // A point inside the owner block, between its lines, in the screen's coordinates.
    QColor BlockColour()
    {
        const QImage shown = cvnWidgetTesting::Render(*screen_);
        return shown.pixelColor(OwnerBlock()->mapTo(screen_, QPoint(3, 5)));
    }

    void Screenshot(const char* state)
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(SCREEN_SCREENSHOT_DIR "/StartupScreen_%1.png").arg(QLatin1String(state));
        EXPECT_TRUE(host_->grab().save(path, "PNG")) << path.toStdString();
    }

    StartupScreen* screen_ = nullptr;
};

TEST_F(StartupScreenTest, TextsGivenBeforeTheLayoutShowWhenItLoadsAndLaterOnesReplaceThemAtOnce)
{
    SetAll("1.0");
    EXPECT_FALSE(screen_->IsLayoutLoaded());
    Show();
    ASSERT_TRUE(screen_->IsLayoutLoaded());
    ExpectAll("1.0");
    // The splash picture is the only background.
    EXPECT_EQ(screen_->palette().brush(QPalette::Window).style(), Qt::NoBrush);
    Screenshot("texts");

    SetAll("2.5");
    ExpectAll("2.5");

    // A new build of the layout gets the texts kept.
    screen_->UnloadLayout();
    screen_->LoadLayout();
    ASSERT_TRUE(screen_->IsLayoutLoaded());
    ExpectAll("2.5");
}

TEST_F(StartupScreenTest, WithoutOwnerTextsTheBlackBlockStillShowsTheStatus)
{
    Show();
    ASSERT_NE(OwnerBlock(), nullptr);
    EXPECT_TRUE(OwnerBlock()->isVisible());
    EXPECT_TRUE(OwnerBlock()->autoFillBackground());
    EXPECT_EQ(BlockColour(), QColor(Qt::black));
    EXPECT_EQ(Content("txtOwnerName"), "");

    // The status line brings back a block that was hidden.
    OwnerBlock()->hide();
    screen_->SetStatus(QStringLiteral("Reading the maps"));
    EXPECT_TRUE(OwnerBlock()->isVisible());
    EXPECT_EQ(Content("txtStatus"), "Reading the maps");
    EXPECT_EQ(BlockColour(), QColor(Qt::black));
    Screenshot("noOwner");

    // Empty owner texts after a reload: still the block.
    screen_->SetOwnerInfo(QString(), QString());
    screen_->UnloadLayout();
    screen_->LoadLayout();
    EXPECT_TRUE(OwnerBlock()->isVisible());
    EXPECT_EQ(Content("txtStatus"), "Reading the maps");
}

TEST_F(StartupScreenTest, ALayoutWithoutTheNoticeOrTheStatusLineIgnoresThem)
{
    Show();
    delete Find<CvnTextArea>(screen_, "txtCopyright");
    delete Find<CvnTextBox>(screen_, "txtStatus");
    screen_->SetLegalNotice(QStringLiteral("<p>Notice</p>"));
    screen_->SetStatus(QStringLiteral("Status"));
    screen_->SetVersion(QStringLiteral("v3"), QStringLiteral("Product"));
    EXPECT_EQ(Content("txtVersion"), "v3");
    EXPECT_EQ(Content("txtProductName"), "Product");
    // Without its status line the block stays as the owner lines left it.
    OwnerBlock()->hide();
    screen_->SetStatus(QStringLiteral("Status 2"));
    EXPECT_TRUE(OwnerBlock()->isHidden());
}

}  // namespace
