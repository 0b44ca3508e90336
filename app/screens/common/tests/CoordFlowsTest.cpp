// The coordinate editor flow (its relay, one relay however many requests, its end on a cancel,
// the validators going with the editor) and the coordinate settings flow over doubles of the
// navigation, user grid and user datum pages (which come with the settings screens): pages made
// once and alternating, back from a grid or datum page to the navigation page, the navigation
// page's back ending the flow, and the altimeter source opened from a fresh flow. Last, every
// signature text these flows are called by.
#include "CoordSettingsFlowMngr.h"
#include "SettingsAccessors.h"
#include "TextInputFlowMngr.h"
#include "UiHelpers.h"
#include "cvnCoordEditorFixture.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

class CoordEditorFlowTest : public CoordEditorTestBase {};

TEST_F(CoordEditorFlowTest, RelaysOneResultPerEditAndClosesWithoutOneOnCancel)
{
    CoordEditor* editor = Open(0, cvnInputWidget::NUMERIC, "1", "", 0, 10);
    ASSERT_NE(editor, nullptr);
    QPointer<QDoubleValidator> first = editor->Validator();
    ASSERT_NE(first, nullptr);
    // A second request on the live flow: the same editor, the new data and range.
    EXPECT_EQ(Open(0, cvnInputWidget::LAT_DEG, "50", "", 45, 90), editor);
    EXPECT_EQ(first, nullptr) << "the earlier range went with its request";
    ASSERT_NE(editor->Validator(), nullptr);
    EXPECT_EQ(editor->Validator()->parent(), editor);
    EXPECT_EQ(editor->Validator()->bottom(), 45);
    EXPECT_EQ(editor->Validator()->top(), 90);
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("50"));
    EXPECT_EQ(Field(editor)->originalText(), QStringLiteral("50"));
    EXPECT_EQ(ShellWaitScreen::Show(), ShellWaitScreen::Token::Outer) << "the wait screen was hidden";
    ShellWaitScreen::Hide(ShellWaitScreen::Token::Outer);

    QPointer<QDoubleValidator> range = editor->Validator();
    QSignalSpy edited(flow_.data(), &CoordEditorFlowMngr::edited);
    TapKey(editor, "Enter");
    RunEvents();
    ASSERT_EQ(edited.size(), 1) << "relayed once, not once per request";
    EXPECT_EQ(edited[0][0].value<InputType>(), cvnInputWidget::LAT_DEG);
    EXPECT_EQ(edited[0][1].toString(), QStringLiteral("50"));
    EXPECT_EQ(flow_, nullptr);
    EXPECT_EQ(range, nullptr) << "the range goes with the editor";

    // Cancelled: no result, the flow closes.
    editor = Open(0, cvnInputWidget::NUMERIC, "3", "", 0, 10);
    ASSERT_NE(editor, nullptr);
    QSignalSpy none(flow_.data(), &CoordEditorFlowMngr::edited);
    TapKey(editor, "Esc");
    RunEvents();
    EXPECT_EQ(none.size(), 0);
    EXPECT_EQ(flow_, nullptr);

    // An editor destroyed from elsewhere ends its flow.
    editor = Open(0, cvnInputWidget::NUMERIC, "3", "", 0, 10);
    ASSERT_NE(editor, nullptr);
    delete editor;
    RunEvents();
    EXPECT_EQ(flow_, nullptr);
}

// The pages as the settings screens will build them: they wire themselves to the owner flow.
class FakeNavigationPage : public QWidget {
    Q_OBJECT
public:
    FakeNavigationPage(QWidget* parent, QObject* owner) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SettingsNavigationScreen"));
        setGeometry(0, 0, 240, 320);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("scrollArea"));
        scroll->setGeometry(0, 0, 240, 280);
        auto* content = new QWidget;
        content->setMinimumSize(220, 900);
        auto* combo = new QComboBox(content);
        combo->setObjectName(QStringLiteral("comboAltimeterSrc"));
        combo->setGeometry(10, 850, 200, 30);
        scroll->setWidget(content);
        auto* back = new QPushButton(this);
        back->setObjectName(QStringLiteral("btnBack"));
        back->setGeometry(0, 280, 60, 40);
        connect(back, SIGNAL(clicked()), owner, SLOT(OnNavigationBackClicked()));
        connect(this, SIGNAL(EditUserGridParams(bool)), owner, SLOT(OnUserGridClicked(bool)));
        connect(this, SIGNAL(EditUserDatumParams(bool)), owner, SLOT(OnUserDatumClicked(bool)));
    }
signals:
    void EditUserGridParams(bool primary);
    void EditUserDatumParams(bool primary);
};

class FakeSubPage : public QWidget {
    Q_OBJECT
public:
    FakeSubPage(QWidget* parent, QObject* owner, const char* name, const char* backSlot) : QWidget(parent)
    {
        setObjectName(QLatin1String(name));
        auto* back = new QPushButton(this);
        back->setObjectName(QStringLiteral("btnBack"));
        connect(back, SIGNAL(clicked()), owner, backSlot);
    }
};

class CoordSettingsFlowTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        GetSettingsRef();
        RegisterCoordSettingsFlow();
        CoordSettingsPageMakers makers;
        makers.navigation = [this](QWidget* parent, QObject* owner) {
            log_.push_back("made navigation");
            return new FakeNavigationPage(parent, owner);
        };
        makers.setupNavigation = [this](QWidget*, ICommonSettings* settings) {
            log_.push_back(settings == GetCommonSettings() ? "setup common" : "setup ?");
        };
        makers.userGrid = [this](QWidget* parent, QObject* owner) {
            log_.push_back("made grid");
            return new FakeSubPage(parent, owner, "SettingsUserGridScreen", SLOT(OnUserGridBackClicked()));
        };
        makers.setupUserGrid = [this](QWidget*, IUserGridSettings* settings) {
            log_.push_back(settings == GetPrimaryUserGridSettings()     ? "setup primary grid"
                           : settings == GetSecondaryUserGridSettings() ? "setup secondary grid"
                                                                        : "setup ?");
        };
        makers.userDatum = [this](QWidget* parent, QObject* owner) {
            log_.push_back("made datum");
            return new FakeSubPage(parent, owner, "SettingsUserDatumScreen", SLOT(OnUserDatumBackClicked()));
        };
        makers.setupUserDatum = [this](QWidget*, IUserDatumSettings* settings) {
            log_.push_back(settings == GetPrimaryUserDatumSettings()     ? "setup primary datum"
                           : settings == GetSecondaryUserDatumSettings() ? "setup secondary datum"
                                                                         : "setup ?");
        };
        SetCoordSettingsPageMakers(makers);
    }
    void TearDown() override
    {
        delete flow_.data();
        SetCoordSettingsPageMakers({});
        ReleaseSettingsRef();
        RunEvents();
        MainFramePopupTest::TearDown();
    }
    static void Back(QWidget* page)
    {
        auto* back = page != nullptr ? page->findChild<QPushButton*>(QStringLiteral("btnBack")) : nullptr;
        ASSERT_NE(back, nullptr);
        back->click();
        QCoreApplication::processEvents();
    }
    static bool Shown(QWidget* page) { return page != nullptr && page->isVisible(); }

    QPointer<CoordSettingsFlowMngr> flow_;
    std::vector<std::string> log_;
};

TEST_F(CoordSettingsFlowTest, GridAndDatumPagesAlternateWithTheNavigationPageWhoseBackEndsTheFlow)
{
    flow_ = qobject_cast<CoordSettingsFlowMngr*>(
        GetOrCreateFlow(QStringLiteral("CoordSettingsFlow"), QStringLiteral("CoordSettingsFlowId"), true));
    ASSERT_NE(flow_, nullptr);
    QSignalSpy back(flow_.data(), &CoordSettingsFlowMngr::backFromNavSettings);
    QPointer<QWidget> navigation = flow_->NavigationPage();
    EXPECT_TRUE(Shown(navigation));

    struct Step {
        const char* signal;
        bool primary;
        const char* setup;
    };
    for (const Step& step : {Step{"EditUserDatumParams", false, "setup secondary datum"},
                             Step{"EditUserGridParams", true, "setup primary grid"},
                             Step{"EditUserDatumParams", true, "setup primary datum"},
                             Step{"EditUserGridParams", false, "setup secondary grid"}}) {
        log_.clear();
        const bool datum = std::string(step.signal) == "EditUserDatumParams";
        ASSERT_TRUE(QMetaObject::invokeMethod(navigation, step.signal, Q_ARG(bool, step.primary))) << step.signal;
        QPointer<QWidget> page = datum ? flow_->UserDatumPage() : flow_->UserGridPage();
        EXPECT_FALSE(Shown(navigation)) << step.setup;
        EXPECT_TRUE(Shown(page)) << step.setup;
        EXPECT_EQ(log_.back(), step.setup);
        Back(page);
        EXPECT_FALSE(Shown(page)) << step.setup;
        EXPECT_TRUE(Shown(navigation)) << step.setup << ": back to the navigation page, not to the caller";
        EXPECT_EQ(back.size(), 0) << step.setup;
        ASSERT_NE(flow_, nullptr);
    }

    Back(navigation);
    EXPECT_EQ(back.size(), 1);
    RunEvents();
    EXPECT_EQ(flow_, nullptr) << "the navigation page's back closes the flow";
}

TEST_F(CoordSettingsFlowTest, PagesAreMadeOnceAndTheNavigationPageIsSetUpOnEveryShowing)
{
    flow_ = qobject_cast<CoordSettingsFlowMngr*>(
        GetOrCreateFlow(QStringLiteral("CoordSettingsFlow"), QStringLiteral("CoordSettingsFlowId"), true));
    ASSERT_NE(flow_, nullptr);
    flow_->OnUserGridClicked(true);
    flow_->OnUserGridBackClicked();
    flow_->OnUserGridClicked(false);
    flow_->OnNavigationClicked();
    EXPECT_EQ(log_, (std::vector<std::string>{"made navigation", "setup common", "made grid", "setup primary grid",
                                              "setup secondary grid", "setup common"}));
}

TEST_F(CoordSettingsFlowTest, AFreshFlowOpensTheNavigationPageAtTheAltimeterSource)
{
    flow_ = qobject_cast<CoordSettingsFlowMngr*>(
        GetOrCreateFlow(QStringLiteral("CoordSettingsFlow"), QStringLiteral("CoordSettingsFlowInstance"), false));
    ASSERT_NE(flow_, nullptr);
    EXPECT_EQ(flow_->NavigationPage(), nullptr) << "not started";
    ASSERT_TRUE(InvokeBySignature(flow_, "1showSettingsNavigationScreen()"));
    QWidget* navigation = flow_->NavigationPage();
    ASSERT_TRUE(Shown(navigation));
    auto* scroll = navigation->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
    auto* altimeter = navigation->findChild<QWidget*>(QStringLiteral("comboAltimeterSrc"));
    ASSERT_NE(altimeter, nullptr);
    EXPECT_TRUE(altimeter->hasFocus());
}

TEST_F(CoordSettingsFlowTest, WithoutItsPagesTheFlowShowsNothing)
{
    SetCoordSettingsPageMakers({});
    flow_ = qobject_cast<CoordSettingsFlowMngr*>(
        GetOrCreateFlow(QStringLiteral("CoordSettingsFlow"), QStringLiteral("CoordSettingsFlowId"), true));
    ASSERT_NE(flow_, nullptr);
    flow_->OnUserDatumClicked(true);
    flow_->showSettingsNavigationScreen();
    EXPECT_EQ(flow_->NavigationPage(), nullptr);
    EXPECT_EQ(flow_->UserDatumPage(), nullptr);
    EXPECT_EQ(ShellWaitScreen::Show(), ShellWaitScreen::Token::Outer);
    ShellWaitScreen::Hide(ShellWaitScreen::Token::Outer);
}

// Every signature text other code calls these flows and the editor by.
TEST(CoordAndTextFlowSignaturesTest, EverySignatureResolves)
{
    RegisterSignatureArgumentTypes();
    const std::vector<std::pair<const QMetaObject*, const char*>> signatures = {
        {&CoordEditorFlowMngr::staticMetaObject, "1OnCoordEntryClicked(int,CoordData,QString)"},
        {&CoordEditorFlowMngr::staticMetaObject, "1OnEditorClose()"},
        {&CoordEditorFlowMngr::staticMetaObject, "2edited(InputType,QString)"},
        {&CoordSettingsFlowMngr::staticMetaObject, "1showSettingsNavigationScreen()"},
        {&CoordSettingsFlowMngr::staticMetaObject, "1OnNavigationClicked()"},
        {&CoordSettingsFlowMngr::staticMetaObject, "1OnNavigationBackClicked()"},
        {&CoordSettingsFlowMngr::staticMetaObject, "1OnUserGridClicked(bool)"},
        {&CoordSettingsFlowMngr::staticMetaObject, "1OnUserGridBackClicked()"},
        {&CoordSettingsFlowMngr::staticMetaObject, "1OnUserDatumClicked(bool)"},
        {&CoordSettingsFlowMngr::staticMetaObject, "1OnUserDatumBackClicked()"},
        {&CoordSettingsFlowMngr::staticMetaObject, "2backFromNavSettings()"},
        {&CoordEditor::staticMetaObject, "1OnMessageOK(int)"},
        {&CoordEditor::staticMetaObject, "1translateControlKeys(int)"},
        {&CoordEditor::staticMetaObject, "1setKeyboard(QChar)"},
        {&CoordEditor::staticMetaObject, "1onEditFieldLoseFocus()"},
        {&CoordEditor::staticMetaObject, "1addText(QString)"},
        {&CoordEditor::staticMetaObject, "2edited(InputType,QString)"},
        {&CoordEditor::staticMetaObject, "2canceled()"},
        {&TextInputFlowMngr::staticMetaObject, "1Init(QString,QString,int)"},
        {&TextInputFlowMngr::staticMetaObject, "1EnableEmotions(bool)"},
        {&TextInputFlowMngr::staticMetaObject, "1OnAccept(QString,QString)"},
        {&TextInputFlowMngr::staticMetaObject, "1OnReject(QString)"},
        {&TextInputFlowMngr::staticMetaObject, "2sigInputTextResult(TextInputTypes::EResult,QString,QString)"},
    };
    for (const auto& [meta, signature] : signatures) {
        const QByteArray normalised = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_EQ(normalised, QByteArray(signature + 1)) << signature << " is not in normal form";
        EXPECT_GE(meta->indexOfMethod(normalised.constData()), 0) << meta->className() << "::" << signature;
    }
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "CoordFlowsTest.moc"
