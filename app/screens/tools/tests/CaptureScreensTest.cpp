// The screen capture switch and the viewer of the saved pictures as the user meets them: the
// switch over the system setting, with and without keypad navigation, and the viewer's ring,
// its deletions and a folder that shrinks behind its back.
#include "ImagesScreen.h"
#include "OpenPopups.h"
#include "ScreenCapture.h"
#include "Screenshots.h"
#include "SettingsScreensFixture.h"

#include "CvnIcon.h"
#include "CvnTextArea.h"
#include "FileUtils.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnHostFile.h"

#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTimer>

#include <deque>
#include <filesystem>

namespace {

using cvnSettingsTesting::NotHidden;
using Base = cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest>;

class CaptureSettings : public cvnSettingsTesting::EmptySystemSettings {
public:
    int capture = 0;
    int GetScreenCapture() override { return capture; }
    void SetScreenCapture(int value) override { capture = value; }
};

// The tools flow's side: what the screens call back.
class CaptureOwner : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int backs = 0;
    int views = 0;

public slots:
    void OnScreenCaptureBackClicked() { ++backs; }
    void OnScreenViewClicked() { ++views; }
};

class CaptureScreensTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (HasFatalFailure())
            return;
        // The product's model first, so that its keypad setting does not arrive halfway.
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        owner_ = new CaptureOwner(frame_);
        owner_->setGeometry(0, 0, 240, 320);
        owner_->show();
    }
    void TearDown() override
    {
        delete owner_;
        RunEvents();
        Base::TearDown();
    }

    QString Label(QWidget* screen) const
    {
        auto* box = screen->findChild<CvnTextBox*>(QStringLiteral("lblOnOff"));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }

    CaptureOwner* owner_ = nullptr;
    CaptureSettings settings_;
};

TEST_F(CaptureScreensTest, TheSwitchTogglesTheSettingAndItsLabel)
{
    auto* screen = ShowFullSize(new ScreenCapture(owner_, owner_));
    // Without settings the switch does nothing.
    TapVisibleChild(screen, "btnOnOff");
    EXPECT_EQ(settings_.capture, 0);

    screen->SetSettings(&settings_);
    EXPECT_EQ(Label(screen), QStringLiteral("OFF"));
    auto* icon = screen->findChild<CvnIcon*>(QStringLiteral("iconOnOff"));
    ASSERT_NE(icon, nullptr);
    const QImage before = icon->image().toImage();

    TapVisibleChild(screen, "btnOnOff");
    EXPECT_EQ(settings_.capture, 1);
    EXPECT_EQ(Label(screen), QStringLiteral("ON"));
    // Touch models keep the layout's picture.
    EXPECT_EQ(icon->image().toImage(), before);
    SaveScreen(*screen, QStringLiteral("ScreenCapture_on"));

    TapVisibleChild(screen, "btnOnOff");
    EXPECT_EQ(settings_.capture, 0);
    EXPECT_EQ(Label(screen), QStringLiteral("OFF"));

    TapVisibleChild(screen, "btnView");
    TapVisibleChild(screen, "btnBack");
    EXPECT_EQ(owner_->views, 1);
    EXPECT_EQ(owner_->backs, 1);
}

TEST_F(CaptureScreensTest, KeypadModelsShowTheStateOnTheIcon)
{
    CorvanaControls::SetKeypadNavigation(true);
    settings_.capture = 1;
    auto* screen = ShowFullSize(new ScreenCapture(owner_, owner_));
    screen->SetSettings(&settings_);
    auto* icon = screen->findChild<CvnIcon*>(QStringLiteral("iconOnOff"));
    ASSERT_NE(icon, nullptr);
    const QImage on = QPixmap(QStringLiteral(":/Icons/i_MenuIcon_EnableSBAS.mif")).toImage();
    const QImage off = QPixmap(QStringLiteral(":/Icons/i_MenuIcon_DisableSBAS.mif")).toImage();
    ASSERT_NE(on, off);
    EXPECT_EQ(icon->image().toImage(), on);
    screen->OnCaptureOnOffClicked();
    EXPECT_EQ(settings_.capture, 0);
    EXPECT_EQ(icon->image().toImage(), off);
}

class ImagesScreenTest : public CaptureScreensTest {
protected:
    void SetUp() override
    {
        CaptureScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        folder_ = HostPathOf(GetScreenshotFolder()).toStdString();
        ASSERT_FALSE(folder_.empty());
        std::filesystem::create_directories(folder_);
    }

    // A capture of one colour, so that the shown one can be told apart.
    void WriteCapture(const std::string& name, QColor colour, QSize size = {240, 320})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(folder_ + "/" + name), "PNG"));
    }
    void Remove(const std::string& name) { std::filesystem::remove(folder_ + "/" + name); }

    ImagesScreen* Open()
    {
        auto* screen = new ImagesScreen(owner_, owner_);
        ShowFullSize(screen);
        screen->repaint();
        return screen;
    }
    static QString Shown(ImagesScreen* screen)
    {
        const QStringList& files = screen->Files();
        return screen->Index() < files.size() ? files[screen->Index()].section(QLatin1Char('\\'), -1) : QString();
    }
    static QRgb Pixel(QWidget* screen, QPoint at) { return screen->grab().toImage().pixel(at); }

    // The next question is answered with the button.
    void AnswerNextBox(const char* button)
    {
        auto* poll = new QTimer(frame_);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, button] {
            QWidget* box = OpenMessageBox();
            if (box == nullptr || !box->isVisible())
                return;
            poll->deleteLater();
            if (auto* widget = box->findChild<QAbstractButton*>(QLatin1String(button)))
                QTest::mouseClick(widget, Qt::LeftButton);
        });
        poll->start();
    }

    std::string folder_;
};

TEST_F(ImagesScreenTest, TheCapturesShowInARing)
{
    WriteCapture("shot00000.png", Qt::red);
    WriteCapture("shot00001.png", Qt::green);
    WriteCapture("shot00002.png", Qt::blue);
    ImagesScreen* screen = Open();
    ASSERT_EQ(screen->Files().size(), 3);
    EXPECT_TRUE(NotHidden(screen, "btnNext"));
    EXPECT_TRUE(NotHidden(screen, "btnPrev"));
    const QString first = Shown(screen);

    // Backwards from the first shows the last; forwards from the last shows the first.
    screen->OnImagePrevClicked();
    EXPECT_EQ(screen->Index(), 2);
    screen->OnImageNextClicked();
    EXPECT_EQ(screen->Index(), 0);
    EXPECT_EQ(Shown(screen), first);
    TapVisibleChild(screen, "btnNext");
    EXPECT_EQ(screen->Index(), 1);
    SaveScreen(*screen, QStringLiteral("ImagesScreen_second"));

    // The picture shown is the file at the index.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const int byName = Shown(screen).mid(4, 5).toInt();
    EXPECT_EQ(Pixel(screen, {120, 160}), colours[byName]);
}

TEST_F(ImagesScreenTest, OneCaptureHasNoRingButtons)
{
    WriteCapture("shot00000.png", Qt::red);
    ImagesScreen* screen = Open();
    EXPECT_FALSE(NotHidden(screen, "btnNext"));
    EXPECT_FALSE(NotHidden(screen, "btnPrev"));
    EXPECT_TRUE(NotHidden(screen, "btnDelete"));
    screen->OnImageNextClicked();
    screen->OnImagePrevClicked();
    EXPECT_EQ(screen->Index(), 0);
}

TEST_F(ImagesScreenTest, DeletingTheLastShowsTheNewLastAndTheOnlyOneShowsTheBacking)
{
    WriteCapture("shot00000.png", Qt::red);
    WriteCapture("shot00001.png", Qt::green);
    WriteCapture("shot00002.png", Qt::blue);
    ImagesScreen* screen = Open();
    screen->OnImagePrevClicked();
    ASSERT_EQ(screen->Index(), 2);
    const QString last = Shown(screen);

    // "No" keeps the file.
    AnswerNextBox("btnNo");
    TapVisibleChild(screen, "btnDelete");
    EXPECT_EQ(screen->Files().size(), 3);

    AnswerNextBox("btnYes");
    TapVisibleChild(screen, "btnDelete");
    ASSERT_EQ(screen->Files().size(), 2);
    EXPECT_EQ(screen->Index(), 1);
    EXPECT_FALSE(screen->Files().join(QLatin1Char('|')).contains(last));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/" + last.toStdString()));

    for (int left = 2; left > 0; --left) {
        AnswerNextBox("btnYes");
        TapVisibleChild(screen, "btnDelete");
    }
    EXPECT_TRUE(screen->Files().isEmpty());
    EXPECT_FALSE(NotHidden(screen, "btnDelete"));
    EXPECT_TRUE(NotHidden(screen, "backing"));
    SaveScreen(*screen, QStringLiteral("ImagesScreen_empty"));
}

// A capture that another part of the device still holds open stays: the failure box names the
// device's error, and the list and the shown capture stay as they were.
TEST_F(ImagesScreenTest, ACaptureHeldOpenIsKeptAndItsErrorReported)
{
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages;
    RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [&messages] {
        messages = new cvnUICoreTesting::FakeMessageBoxFlow;
        return messages.data();
    });
    WriteCapture("shot00000.png", Qt::red);
    WriteCapture("shot00001.png", Qt::green);
    ImagesScreen* screen = Open();
    ASSERT_EQ(screen->Files().size(), 2);
    const QString shown = Shown(screen);
    {
        cvnHost::Ref<cvnHost::File> held = cvnHost::OpenFile(screen->Files()[0].toStdU16String(), cvnHost::kAccessRead,
                                                             cvnHost::Disposition::OpenExisting, cvnHost::Sharing::None);
        ASSERT_TRUE(held);
        AnswerNextBox("btnYes");
        TapVisibleChild(screen, "btnDelete");
    }
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/" + shown.toStdString()));
    EXPECT_EQ(screen->Files().size(), 2);
    EXPECT_EQ(screen->Index(), 0);
    ASSERT_NE(messages, nullptr);
    ASSERT_EQ(messages->received.size(), 1);
    EXPECT_EQ(messages->received[0].text, QStringLiteral("Sorry, cannot delete file. Error:\"32\"."));
    EXPECT_EQ(messages->received[0].title, QStringLiteral("Failed"));
    EXPECT_EQ(messages->received[0].buttons, 4096);
    delete messages.data();
}

TEST_F(ImagesScreenTest, CapturesRemovedBetweenShowingsDoNotLeaveTheIndexPastTheList)
{
    WriteCapture("shot00000.png", Qt::red);
    WriteCapture("shot00001.png", Qt::green);
    WriteCapture("shot00002.png", Qt::blue);
    ImagesScreen* screen = Open();
    screen->OnImagePrevClicked();
    ASSERT_EQ(screen->Index(), 2);

    // A computer connection takes two of them while the viewer is hidden.
    screen->hide();
    Remove("shot00001.png");
    Remove("shot00002.png");
    screen->show();
    screen->repaint();
    RunEvents();
    ASSERT_EQ(screen->Files().size(), 1);
    EXPECT_EQ(screen->Index(), 0);
    EXPECT_EQ(Pixel(screen, {120, 160}), qRgb(255, 0, 0));

    screen->hide();
    Remove("shot00000.png");
    screen->show();
    screen->repaint();
    RunEvents();
    EXPECT_TRUE(screen->Files().isEmpty());
    EXPECT_TRUE(NotHidden(screen, "backing"));
}

TEST_F(ImagesScreenTest, LargeCapturesAreScaledToTheScreen)
{
    CorvanaControls::SetKeypadNavigation(true);
    // The left half red, the right half blue: scaled to 240 wide, the edge lands at 120.
    QImage image(480, 640, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 240; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(folder_ + "/shot00000.png"), "PNG"));
    ImagesScreen* screen = Open();
    const QImage shown = screen->grab().toImage();
    EXPECT_EQ(shown.pixel(118, 200), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(122, 200), qRgb(0, 0, 255));
    SaveScreen(*screen, QStringLiteral("ImagesScreen_scaled"));
}

}  // namespace

#include "CaptureScreensTest.moc"
