// The awards flow and screen over the layouts library and a real provider: the page the tools
// flow pushes in (also before the layout exists, and again on a second opening), the file form,
// the switch that writes the awards setting and drops an award compass, and Back to the opener.
#include "AwardsFlowMngr.h"
#include "AwardsScreen.h"
#include "CAwardsPageBuilder.h"
#include "CAwardsProvider.h"
#include "CvnPushCheckBox.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCommonPopupFixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cvnCommonScreensTesting {
namespace {

using cvnLayoutHostTesting::Find;

const QString kDefaultCompass = QStringLiteral("\\App\\Compass\\bkgd_Compass.png");

class SettingsAndRoute final : public IAwardsServices {
public:
    bool HasAwards() override { return true; }
    QString AwardsFilePath() override { return QStringLiteral("\\App\\Kestra\\Awards.txt"); }
    QString CompassBkgndPath() override { return compass; }
    void SetCompassBkgndPath(const QString& path) override { compass = path; }
    QString DefaultCompassBkgndPath() override { return kDefaultCompass; }
    int DistanceUnits() override { return 0; }
    void WriteAwardsOnOff(int on) override { written.append(on); }
    bool ActiveRoute(double&, int64_t&) override { return false; }
    void ShowMessage(const AwardMessage&, int) override {}
    void CompassBkgndLoaded() override {}

    QString compass = QStringLiteral("\\App\\Kestra\\bkgd_Compass_Silver.png");
    QList<int> written;
};

// The tools flow's side: the page signal and the way back.
class Opener : public QObject {
    Q_OBJECT
public:
    int backs = 0;
signals:
    void sigSetHTMLText(QString& sText, QString& VName);
    void sigSetHTMLFile(QString& FName, QString& VName);
public slots:
    void OnBack(UIFlowMngr*) { ++backs; }
};

class AwardsFlowTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteHost("App/Kestra/Awards/.keep", "");
        WriteHost("App/Kestra/Awards.txt", "Traditional Cache: 12\r\nMulti-Cache: 3\r\n");
        provider_ = std::make_unique<CAwardsProvider>(&services_);
        SetAwardsProvider(provider_.get());
        RegisterFlowFactory(QStringLiteral("AwardsFlow"), CreateAwardsFlow);
    }
    void TearDown() override
    {
        if (flow_ != nullptr)
            delete flow_.data();
        SetAwardsProvider(nullptr);
        provider_.reset();
        MainFramePopupTest::TearDown();
    }

    // As the tools flow opens the awards.
    AwardsFlowMngr* Open(QString body, QString header)
    {
        UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("AwardsFlow"), QStringLiteral("AwardsFlow"), true);
        flow_ = qobject_cast<AwardsFlowMngr*>(flow);
        if (flow_ == nullptr)
            return nullptr;
        QObject::connect(&opener_, SIGNAL(sigSetHTMLText(QString&,QString&)), flow_, SLOT(OnSetHTMLText(QString&,QString&)));
        emit opener_.sigSetHTMLText(body, header);
        QObject::disconnect(&opener_, nullptr, flow_, nullptr);
        QObject::connect(flow_, SIGNAL(BackEvent(UIFlowMngr*)), &opener_, SLOT(OnBack(UIFlowMngr*)), Qt::UniqueConnection);
        QCoreApplication::processEvents();
        return flow_;
    }
    void CloseFlow()
    {
        if (flow_ != nullptr)
            flow_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    AwardsScreen* Screen() const { return flow_ ? flow_->Screen() : nullptr; }
    QString Title() const
    {
        auto* box = Find<CvnTextBox>(Screen(), "labelName");
        return box ? box->content() : QStringLiteral("<missing>");
    }
    QString PageText() const
    {
        auto* page = Find<CvnTextArea>(Screen(), "txtHtmlArea");
        return page ? page->toPlainText() : QStringLiteral("<missing>");
    }
    CvnPushCheckBox* Switch() const { return Find<CvnPushCheckBox>(Screen(), "chkShowAwards"); }
    void TapSwitch()
    {
        CvnPushCheckBox* box = Switch();
        ASSERT_NE(box, nullptr);
        TapAt(box, box->rect().center());
        QCoreApplication::processEvents();
    }

    SettingsAndRoute services_;
    std::unique_ptr<CAwardsProvider> provider_;
    Opener opener_;
    QPointer<AwardsFlowMngr> flow_;
};

TEST_F(AwardsFlowTest, TheBuiltPageShowsAndASecondOpeningReusesTheScreen)
{
    QString body;
    QString header;
    CAwardsPageBuilder(provider_.get()).BuildPage(body, header);
    ASSERT_FALSE(body.isEmpty());
    ASSERT_NE(Open(body, header), nullptr);
    AwardsScreen* first = Screen();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsLayoutLoaded());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(Title(), header);
    QTextDocument expected;
    expected.setHtml(body);
    EXPECT_FALSE(PageText().isEmpty());
    EXPECT_EQ(PageText(), expected.toPlainText());
    SaveScreen(*first, QStringLiteral("AwardsScreen_page"));

    ASSERT_EQ(Open(QStringLiteral("<p>Second page</p>"), QStringLiteral("Awards")), flow_.data());
    EXPECT_EQ(Screen(), first) << "the flow is found again by its name and keeps its screen";
    EXPECT_EQ(PageText(), QStringLiteral("Second page"));
    EXPECT_EQ(Title(), QStringLiteral("Awards"));
}

TEST_F(AwardsFlowTest, TheAwardPicturesShowOnThePage)
{
    // As the device holds them: in the "Awards" folder beside the awards file.
    const struct {
        const char* file;
        Qt::GlobalColor colour;
    } pictures[] = {
        {"i_Brown_Ribbon.png", Qt::darkYellow},
        {"i_Green_Ribbon.png", Qt::darkGreen},
        {"i_TraditionalBadge.png", Qt::darkBlue},
        {"i_Geo_TraditionalCache_38.png", Qt::darkRed},
    };
    for (const auto& picture : pictures) {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(picture.colour);
        ASSERT_TRUE(image.save(QString::fromStdString(Host(std::string("App/Kestra/Awards/") + picture.file))));
    }
    QString body;
    QString header;
    CAwardsPageBuilder(provider_.get()).BuildPage(body, header);
    ASSERT_NE(Open(body, header), nullptr);
    auto* page = Find<CvnTextArea>(Screen(), "txtHtmlArea");
    ASSERT_NE(page, nullptr);

    int shown = 0;
    for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            const QVariant data = page->document()->resource(QTextDocument::ImageResource, QUrl(name));
            EXPECT_EQ(qvariant_cast<QPixmap>(data).size(), QSize(24, 24)) << name.toStdString();
            ++shown;
        }
    }
    EXPECT_EQ(shown, 5) << "two ribbons, the badge as merit and as unlocked, and the type's icon";
    SaveScreen(*Screen(), QStringLiteral("AwardsScreen_pictures"));
}

TEST_F(AwardsFlowTest, TheSwitchWritesTheSettingAndDropsOnlyAnAwardCompass)
{
    struct Case {
        const char* compass;
        const char* after;  // once switched off
    };
    const Case cases[] = {
        {"\\App\\Kestra\\bkgd_Compass_Copper.png", "\\App\\Compass\\bkgd_Compass.png"},
        {"\\App\\Kestra\\bkgd_Compass_Gold.png", "\\App\\Compass\\bkgd_Compass.png"},
        {"\\App\\Compass\\bkgd_Compass_Blue.png", "\\App\\Compass\\bkgd_Compass_Blue.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compass);
        services_.compass = QLatin1String(c.compass);
        provider_->SetAwardsEnabled(1);
        services_.written.clear();
        ASSERT_NE(Open(QStringLiteral("<p>Page</p>"), QStringLiteral("Awards")), nullptr);
        ASSERT_NE(Switch(), nullptr);
        EXPECT_TRUE(Switch()->isChecked()) << "read from the provider";

        TapSwitch();
        EXPECT_FALSE(Switch()->isChecked());
        EXPECT_EQ(services_.written, QList<int>{0});
        EXPECT_FALSE(provider_->IsAwardsEnabled());
        EXPECT_EQ(services_.compass, QLatin1String(c.after));
        QList<AwardMessage> messages;
        EXPECT_FALSE(provider_->GetAwardsUpdater()->UpdateAwards(0x1, false, messages)) << "no congratulations";
        EXPECT_TRUE(messages.isEmpty());

        TapSwitch();
        EXPECT_TRUE(Switch()->isChecked());
        EXPECT_EQ(services_.written, (QList<int>{0, 1}));
        EXPECT_TRUE(provider_->IsAwardsEnabled());
        EXPECT_EQ(services_.compass, QLatin1String(c.after)) << "switching on picks no background";
        CloseFlow();
    }
}

TEST_F(AwardsFlowTest, WithoutAProviderTheSwitchChangesNothing)
{
    provider_->SetAwardsEnabled(1);
    services_.written.clear();
    SetAwardsProvider(nullptr);
    ASSERT_NE(Open(QStringLiteral("<p>Page</p>"), QStringLiteral("Awards")), nullptr);
    ASSERT_NE(Switch(), nullptr);
    EXPECT_FALSE(Switch()->isChecked());
    TapSwitch();
    EXPECT_TRUE(services_.written.isEmpty());
    EXPECT_TRUE(provider_->IsAwardsEnabled());
}

TEST_F(AwardsFlowTest, BackClosesTheFlowAndReturnsToTheOpener)
{
    ASSERT_NE(Open(QStringLiteral("<p>Page</p>"), QStringLiteral("Awards")), nullptr);
    auto* back = Find<QWidget>(Screen(), "btnBack");
    ASSERT_NE(back, nullptr);
    TapAt(back, back->rect().center());
    CloseFlow();
    EXPECT_EQ(opener_.backs, 1);
    EXPECT_TRUE(flow_ == nullptr || !flow_->IsAlive());
    // The next opening makes a new flow.
    ASSERT_NE(Open(QStringLiteral("<p>Again</p>"), QStringLiteral("Awards")), nullptr);
    EXPECT_TRUE(flow_->IsAlive());
    EXPECT_EQ(PageText(), QStringLiteral("Again"));
}

TEST_F(AwardsFlowTest, APageFileIsReadAndAMissingOneShowsAnEmptyPage)
{
    WriteHost("App/Documents/awards.htm", "<p>From the file</p>");
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"\\APP\\documents\\AWARDS.HTM", "From the file"},
        {"\\App\\Documents\\missing.htm", ""},
        {"\\App\\..\\..\\etc\\passwd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh flow for each case: the empty page of a failure would keep the last one.
        CloseFlow();
        ASSERT_NE(Open(QString(), QString()), nullptr);
        QString path = QLatin1String(c.path);
        QString header = QStringLiteral("From a file");
        flow_->OnSetHTMLFile(path, header);
        EXPECT_EQ(Screen()->Body(), c.text[0] ? QStringLiteral("<p>From the file</p>") : QString());
        EXPECT_EQ(PageText(), QLatin1String(c.text));
        EXPECT_EQ(Title(), header);
    }
}

class AwardsScreenTest : public PopupHostTest {};

TEST_F(AwardsScreenTest, APageSetBeforeTheLayoutWaitsAndAnEmptyBodyChangesOnlyTheTitle)
{
    QObject owner;
    QPointer<AwardsScreen> screen = new AwardsScreen(&owner, host_, nullptr);
    screen->setGeometry(0, 0, 240, 320);
    screen->SetHtml(QStringLiteral("<p>Early page</p>"), QStringLiteral("Early"));
    EXPECT_FALSE(screen->IsLayoutLoaded());
    screen->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(screen->IsLayoutLoaded());
    auto* page = Find<CvnTextArea>(screen, "txtHtmlArea");
    auto* title = Find<CvnTextBox>(screen, "labelName");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(page->toPlainText(), QStringLiteral("Early page"));
    EXPECT_EQ(title->content(), QStringLiteral("Early"));

    screen->SetHtml(QString(), QStringLiteral("Later"));
    EXPECT_EQ(page->toPlainText(), QStringLiteral("Early page"));
    EXPECT_EQ(title->content(), QStringLiteral("Later"));

    // The keys go to the page.
    screen->activateWindow();
    screen->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->hasFocus() || QApplication::focusWidget() == page);
    delete screen.data();
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "AwardsScreenTest.moc"
