// The creation screen as the user meets it over its layout and an in-memory geocache: the
// defaults, taps, drags and keys on the rating and size indicators, the name input, the
// averaging reports, Back and Save; the field-note input screen over its own layout: coded text
// to inline faces and back, the symbol list's entries activated by Return or a tap. Pictures of
// both screens.
#include "GeocacheCreateScreen.h"
#include "GeocacheFieldNoteInputScreen.h"
#include "GeocacheScreenFixture.h"
#include "KeyboardCatalog.h"

#include "CalcPosScreen.h"
#include "CvnStatusIndicator.h"
#include "CvnVirtualList.h"
#include "ITextInputScreen.h"
#include "cvnActiveHostTest.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnMainFrameRoot.h"
#include "SettingsSchema.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"
#include "testing/cvnHostTestRoot.h"

#include <QDir>
#include <filesystem>
#include <QPointer>
#include <QTimer>

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>

namespace geocachescreentest {
namespace {

class FieldNoteScreenTest : public GeocacheScreenTest {
protected:
    GeocacheFieldNoteInputScreen* Open()
    {
        auto* screen = new GeocacheFieldNoteInputScreen(&owner_, nullptr);
        screens_.emplace_back(screen);
        return Show(screen);
    }
    static QTextEdit* Field(QWidget* screen) { return screen->findChild<QTextEdit*>(QStringLiteral("editField")); }
    // What the field shows: text as it stands, each picture as <its icon path>.
    static QString Shown(QWidget* screen)
    {
        QString out;
        const QTextDocument* document = Field(screen)->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block != document->begin())
                out += QStringLiteral("|");
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().isImageFormat()) {
                    for (int n = 0; n < fragment.length(); ++n)
                        out += QLatin1Char('<') + fragment.charFormat().toImageFormat().name() + QLatin1Char('>');
                } else {
                    out += fragment.text();
                }
            }
        }
        return out;
    }
    static int Row(GeocacheFieldNoteInputScreen* screen, const QString& text)
    {
        for (int i = 0; i < screen->Entries().size(); ++i) {
            if (screen->Entries()[i].text == text)
                return i;
        }
        return -1;
    }

    QObject owner_;
    std::vector<std::unique_ptr<QWidget>> screens_;
};

TEST_F(FieldNoteScreenTest, CodedTextLoadsAsFacesAndComesBackUnchanged)
{
    const QString smile = QStringLiteral("<:/Icons/i_face_smile.mif>");
    const QString wink = QStringLiteral("<:/Icons/i_face_wink.mif>");
    struct Case {
        const char* in;
        QString shown;
        const char* out;
    };
    const Case cases[] = {
        {"Found it [:)] thanks", QStringLiteral("Found it ") + smile + QStringLiteral(" thanks"),
         "Found it [:)] thanks"},
        {"a[b", QStringLiteral("a[b"), "a[b"},
        {"[x", QStringLiteral("[x"), "[x"},
        {"]x", QStringLiteral("]x"), "]x"},
        // Text before a "]" is a code only after a "[".
        {"x]y", QStringLiteral("x]y"), "x]y"},
        {"[:)][;)]", smile + wink, "[:)][;)]"},
        // Equal faces side by side.
        {"[:)][:)]", smile + smile, "[:)][:)]"},
        {"first [:)]\nsecond line", QStringLiteral("first ") + smile + QStringLiteral("|second line"),
         "first [:)]\nsecond line"},
        // Bracketed text that names no face stays text: the store's own log notes.
        {"[Time to Find: 5 min]", QStringLiteral("[Time to Find: 5 min]"), "[Time to Find: 5 min]"},
        {"Nice [:)] [Attached media: 2]", QStringLiteral("Nice ") + smile + QStringLiteral(" [Attached media: 2]"),
         "Nice [:)] [Attached media: 2]"},
        {"[]", QStringLiteral("[]"), "[]"},
        {"[big smile][:D]", QStringLiteral("[big smile]<:/Icons/i_face_big smile.mif>"), "[big smile][:D]"},
    };
    for (const Case& c : cases) {
        GeocacheFieldNoteInputScreen* screen = Open();
        screen->SetEditedField(QStringLiteral("Field Note"), QString::fromUtf8(c.in), 0);
        EXPECT_EQ(Shown(screen), c.shown) << c.in;
        EXPECT_EQ(screen->GetText(), QString::fromUtf8(c.out)) << c.in;
        // Reading does not change what the field shows.
        EXPECT_EQ(Shown(screen), c.shown) << c.in;
    }
}

TEST_F(FieldNoteScreenTest, EntriesInOrderAndActivationInsertsTheirText)
{
    GeocacheFieldNoteInputScreen* screen = Open();
    const QList<EmotionSymbolEntry>& entries = screen->Entries();
    ASSERT_EQ(entries.size(), 27);
    EXPECT_EQ(entries[0].code, QStringLiteral("DNF:"));
    EXPECT_EQ(entries[6].text, QStringLiteral("COOL"));
    EXPECT_EQ(entries[7].text, QStringLiteral("Add new custom entry..."));
    EXPECT_EQ(entries[8].icon, QStringLiteral(":/Icons/i_face_smile.mif"));
    EXPECT_EQ(entries[26].icon, QStringLiteral(":/Icons/i_face_question.mif"));

    QSignalSpy added(screen, &GeocacheFieldNoteInputScreen::addEmotionSymbolsListNewItem);
    screen->ActivateEntry(Row(screen, QStringLiteral("Took Nothing, Signed Logbook")));
    screen->ActivateEntry(Row(screen, QStringLiteral("COOL")));
    screen->ActivateEntry(Row(screen, QStringLiteral("wink")));
    screen->ActivateEntry(-1);
    screen->ActivateEntry(entries.size());
    EXPECT_EQ(screen->GetText(), QStringLiteral("TNSL[:)][;)]"));
    EXPECT_EQ(added.count(), 0);
    screen->ActivateEntry(7);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(screen->GetText(), QStringLiteral("TNSL[:)][;)]"));
}

TEST_F(FieldNoteScreenTest, TheFaceKeyShowsTheListAndATapOnARowActivatesIt)
{
    GeocacheFieldNoteInputScreen* screen = Open();
    auto* list = screen->findChild<CvnVirtualList*>(QStringLiteral("emotionSymbolsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    screen->translateControlKeys(Qt::Key_Context1);
    Settle();
    ASSERT_TRUE(list->isVisible());
    ASSERT_NE(list->model(), nullptr);
    EXPECT_EQ(list->model()->rowCount(), 27);
    const QRect first = list->visualRect(list->model()->index(0, 0));
    ASSERT_TRUE(first.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    Settle();
    EXPECT_EQ(screen->GetText(), QStringLiteral("DNF"));
}

TEST_F(FieldNoteScreenTest, CursorWalksFacesAsOneCharacterAndStopsAtTheEnd)
{
    GeocacheFieldNoteInputScreen* screen = Open();
    screen->SetEditedField(QString(), QStringLiteral("a[:)]b"), 0);
    QTextEdit* field = Field(screen);
    EXPECT_EQ(screen->CodedLength(), 3);
    EXPECT_EQ(field->textCursor().position(), 3);
    screen->MoveCursor(1);
    EXPECT_EQ(field->textCursor().position(), 3);
    screen->MoveCursor(0);
    screen->MoveCursor(0);
    screen->Backspace();
    EXPECT_EQ(screen->GetText(), QStringLiteral("[:)]b"));
    screen->addText(QStringLiteral("x"));
    EXPECT_EQ(screen->GetText(), QStringLiteral("x[:)]b"));
}

TEST_F(FieldNoteScreenTest, UpAndDownNeverMoveTheTextCursor)
{
    GeocacheFieldNoteInputScreen* screen = Open();
    screen->SetEditedField(QString(), QStringLiteral("first line\nsecond"), 0);
    QTextEdit* field = Field(screen);
    const int end = field->textCursor().position();
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyPress(field, Qt::Key(key));
        EXPECT_EQ(field->textCursor().position(), end) << key;
    }
}

// Over the text keyboard, whose keys the screen walks and whose bottom edge holds the face key.
class FieldNoteKeyboardTest : public FieldNoteScreenTest {
protected:
    void SetUp() override
    {
        FieldNoteScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(Host("HDD/App/Keyboards"));
        std::filesystem::copy_file(KESTRA2_KEYBOARD, Host("HDD/App/Keyboards/Kestra2Keyboard_EN.dll"));
        WriteHost("HDD/App/Keyboards/Kestra2Keyboard_EN.xml",
                  "<KEYBOARDS_CONFIGURATION><KEYBOARD name=\"English\" type=\"Text\" langID=\"EN\" "
                  "layout=\"Kestra2Keyboard_EN.dll\" translation=\"\"/></KEYBOARDS_CONFIGURATION>");
        ReloadKeyboardCatalogForTest();
    }
    void TearDown() override
    {
        screens_.clear();
        ReloadKeyboardCatalogForTest();
        FieldNoteScreenTest::TearDown();
    }
    static cvnMultiPageKeyboard* Keyboard(QWidget* screen)
    {
        auto* container = screen->findChild<cvnKBContainer*>();
        return container != nullptr ? container->keyboard() : nullptr;
    }
};

TEST_F(FieldNoteKeyboardTest, LeftAndRightWalkTheKeyRowFromTheSymbolKeyAndWrap)
{
    GeocacheFieldNoteInputScreen* screen = Open();
    ASSERT_NE(Keyboard(screen), nullptr);
    QTextEdit* field = Field(screen);
    auto key = [screen](const char* name) { return screen->findChild<cvnKeyButton*>(QLatin1String(name)); };
    const char* const row[] = {"btnBackspace", "moveRight", "moveLeft", "symbolKey", "okKey"};
    for (const char* name : row)
        ASSERT_NE(key(name), nullptr) << name;
    auto marked = [&] {
        QString out;
        for (const char* name : row) {
            if (key(name)->isHasFocus())
                out += QLatin1String(name) + QLatin1Char(' ');
        }
        return out.trimmed();
    };
    screen->translateControlKeys(Qt::Key_Context1);
    Settle();
    EXPECT_EQ(marked(), QStringLiteral("symbolKey"));
    struct Step {
        Qt::Key key;
        const char* marked;
    };
    const Step steps[] = {{Qt::Key_Right, "okKey"}, {Qt::Key_Right, "btnBackspace"}, {Qt::Key_Left, "okKey"},
                          {Qt::Key_Left, "symbolKey"}, {Qt::Key_Left, "moveLeft"}};
    for (const Step& step : steps) {
        QTest::keyRelease(field, step.key);
        EXPECT_EQ(marked(), QLatin1String(step.marked)) << step.key;
    }
}

TEST_F(FieldNoteKeyboardTest, TheFaceKeyStaysOnTheKeyboardsBottomEdge)
{
    GeocacheFieldNoteInputScreen* screen = Open();
    cvnMultiPageKeyboard* keyboard = Keyboard(screen);
    ASSERT_NE(keyboard, nullptr);
    auto* face = screen->findChild<cvnKeyButton*>(QStringLiteral("emotionSymbols"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->parentWidget(), keyboard);
    keyboard->resize(keyboard->width(), keyboard->height() + 17);
    screen->onChangePage(1);
    screen->onChangePage(0);
    EXPECT_EQ(face->y(), keyboard->height() - face->height());
    EXPECT_TRUE(face->isVisibleTo(keyboard));
}

TEST_F(FieldNoteScreenTest, ScreenshotWithFaces)
{
    GeocacheFieldNoteInputScreen* screen = Open();
    screen->SetEditedField(QStringLiteral("Field Note"), QStringLiteral("Found it [:)] thanks [;)]\nTFTC [:D]"), 0);
    screen->translateControlKeys(Qt::Key_Context1);
    Settle();
    screen->grab();
    SaveScreen(*screen, QStringLiteral("GeocacheFieldNoteInputScreen_faces"));
    EXPECT_EQ(screen->GetText(), QStringLiteral("Found it [:)] thanks [;)]\nTFTC [:D]"));
}

// The custom entries come from the saved settings, each followed by ";".
class FieldNoteCustomEntriesTest : public cvnHostTesting::DeviceRootTest {
protected:
    // The manager without a platform, to take the store out of its table at the end.
    class BusManager : public cvnCManager {
    public:
        int InitPlatform(const char16_t*) override { return 0; }
        int OnSetSavedSettingsPath(int) override { return 0; }
        int ShutdownPlatform() override { return 0; }
        int Configure() override { return 0; }
    };
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        SettingsSchema::RegisterSettingsSchema();
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        store_ = cvnSavedSettingsComponent::Instance();
        ASSERT_EQ(store_->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BusManager bus;
        bus.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        DeviceRootTest::TearDown();
    }
    cvnSavedSettingsComponent* store_ = nullptr;
};

TEST_F(FieldNoteCustomEntriesTest, StoredEntriesStandBetweenCoolAndAddNew)
{
    struct Case {
        const char16_t* stored;
        std::vector<QString> entries;
    };
    const Case cases[] = {
        {u"Hello;;World;", {QStringLiteral("Hello"), QStringLiteral("World")}},
        {u"", {}},
        {u";;", {}},
        {u"One", {QStringLiteral("One")}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(store_->SetValue(0x1B0011A3, cvnCSettingValue(c.stored)), 0);
        GeocacheFieldNoteInputScreen screen(nullptr, nullptr);
        const QList<EmotionSymbolEntry>& entries = screen.Entries();
        const int extra = int(c.entries.size());
        ASSERT_EQ(entries.size(), 27 + extra);
        EXPECT_EQ(entries[6].text, QStringLiteral("COOL"));
        for (int i = 0; i < extra; ++i) {
            EXPECT_EQ(entries[7 + i].text, c.entries[i]);
            EXPECT_TRUE(entries[7 + i].icon.isEmpty() && entries[7 + i].code.isEmpty());
        }
        EXPECT_EQ(entries[7 + extra].text, QStringLiteral("Add new custom entry..."));
        // The faces still close the list.
        EXPECT_EQ(entries.last().icon, QStringLiteral(":/Icons/i_face_question.mif"));
    }
}

// ---- The creation screen --------------------------------------------------------------------

using GeocacheTesting::FakeGeocachesDataManager;
using GeocacheTesting::FakePositionSource;

// The data manager whose averaging reports the test sends; its new geocache has no size yet,
// as the store's has.
class AveragingDataManager : public FakeGeocachesDataManager {
    Q_OBJECT
public:
    using FakeGeocachesDataManager::FakeGeocachesDataManager;
    Geocaches::IGeocachePtr CreateObject() override
    {
        Geocaches::IGeocachePtr geocache = FakeGeocachesDataManager::CreateObject();
        geocache->SetContainer(0x1);
        return geocache;
    }
    bool ConnectPositionAveraged(const QObject* receiver, const char* member) override
    {
        ++starts;
        return connect(this, SIGNAL(Averaged(double, double, double, float, int)), receiver, member);
    }
    bool DisconnectPositionAveraged(const QObject* receiver, const char* member) override
    {
        return disconnect(this, SIGNAL(Averaged(double, double, double, float, int)), receiver, member);
    }
    int starts = 0;

signals:
    void Averaged(double latitude, double longitude, double altitude, float accuracy, int state);
};

// The geocache flow as the creation screen meets it: owner and parent, the slots the screen's
// signals reach, the data manager.
class CreateFlowDouble : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Geocaches::IGeocachesDataManagerPtr manager;
    std::vector<std::string> log;

    Q_INVOKABLE void QueryInterface(Geocaches::IGeocachesDataManagerPtr* out) { *out = manager; }

public slots:
    void OnSaveCache(Geocaches::IGeocachePtr& geocache) { log.push_back("save " + geocache->GetName().toStdString()); }
    void OnAddWaypoint(Geocaches::IGeocachePtr&) { log.push_back("add waypoint"); }
    void OnBackFromCreateScreen() { log.push_back("back"); }
    void OnTakePicture(QWidget*) { log.push_back("take picture"); }
};

// The name input the screen runs: the test's answer once it shows.
class NameEntryDouble : public TescaBaseScreen, public ITextInputScreen {
    Q_OBJECT
public:
    NameEntryDouble(QWidget* flow, bool accept, QString answer, int* limitSeen)
        : TescaBaseScreen(flow, flow, false), m_accept(accept), m_answer(std::move(answer)), m_limitSeen(limitSeen)
    {
        setObjectName(QStringLiteral("TextInputScreen"));
    }
    void SetEditedField(const QString& fieldName, const QString& text, int maxLength) override
    {
        Q_UNUSED(fieldName);
        Q_UNUSED(text);
        *m_limitSeen = maxLength;
    }
    QString GetInputText() const override { return m_answer; }

protected:
    void showEvent(QShowEvent* event) override
    {
        TescaBaseScreen::showEvent(event);
        QTimer::singleShot(0, this, [this] { exitExec(m_accept ? 1 : 0); });
    }

private:
    bool m_accept;
    QString m_answer;
    int* m_limitSeen;
};

class GeocacheCreateScreenTest : public cvnUICoreTesting::ActiveHostTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(1);
        ProductConfig::GetModelKind();
        ActiveHostTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterSignatureArgumentTypes();
        CorvanaControls::SetKeypadNavigation(false);
        CalcPosScreen::SetAveragingSecondsForTest(120);
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        cvnUICoreTesting::InstallPlainBackground();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            messages_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return messages_.data();
        });
        SetTextInputScreenMaker([this](QWidget* flow) {
            return new NameEntryDouble(flow, accept_, answer_, &limit_);
        });
        flow_ = new CreateFlowDouble(frame_);
        flow_->setGeometry(0, 0, 240, 320);
        manager_ = QSharedPointer<AveragingDataManager>::create(&position_);
        flow_->manager = manager_;
        flow_->show();
    }
    void TearDown() override
    {
        delete flow_.data();
        RunEvents();
        SetTextInputScreenMaker(nullptr);
        cvnUICoreTesting::DeleteFlows(frame_, {messages_.data()});
        RunEvents();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), {});
        SetRootFrame(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        ActiveHostTest::TearDown();
        ProductConfig::ResetForTest();
    }

    GeocacheCreateScreen* Open()
    {
        auto* screen = new GeocacheCreateScreen(flow_, flow_);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        RunEvents();
        return screen;
    }
    static CvnStatusIndicator* Indicator(QWidget* screen, const char* name)
    {
        return screen->findChild<CvnStatusIndicator*>(QLatin1String(name));
    }
    static QString Text(QWidget* screen, const char* name)
    {
        auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    static void Press(QWidget* widget, int x, QEvent::Type type = QEvent::MouseButtonPress)
    {
        const QPointF at(x, widget->height() / 2);
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    static void KeyRelease(GeocacheCreateScreen* screen, const char* focusName, int key)
    {
        QWidget* focus = screen->findChild<QWidget*>(QLatin1String(focusName));
        ASSERT_NE(focus, nullptr);
        screen->SetFocusedWidget(focus);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &release);
    }
    CalcPosScreen* Popup() const { return flow_->findChild<CalcPosScreen*>(); }
    static void SaveScreen(QWidget* widget, const QString& name)
    {
        const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"));
    }

    TescaMainFrame* frame_ = nullptr;
    QPointer<CreateFlowDouble> flow_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages_;
    int limit_ = -1;
    FakePositionSource position_;
    QSharedPointer<AveragingDataManager> manager_;
    bool accept_ = true;
    QString answer_;
};

TEST_F(GeocacheCreateScreenTest, ANewGeocacheShowsItsDefaultsAndStartsAveraging)
{
    GeocacheCreateScreen* screen = Open();
    ASSERT_NE(screen->Geocache(), nullptr);
    EXPECT_EQ(screen->Geocache()->GetDifficulty(), 0x2u);
    EXPECT_EQ(screen->Geocache()->GetTerrain(), 0x2u);
    EXPECT_EQ(Indicator(screen, "Difficulty")->getStatus(), 3);
    EXPECT_EQ(Indicator(screen, "Terrain")->getStatus(), 3);
    EXPECT_EQ(Indicator(screen, "CacheSize")->getStatus(), 5);
    EXPECT_EQ(Text(screen, "txtSizeValue"), Geocaches::GetSizeText(0x1, true));
    EXPECT_EQ(Text(screen, "txtName"), QStringLiteral("NewGC1"));
    EXPECT_EQ(Text(screen, "txtWPName"), QStringLiteral("CV1"));
    EXPECT_EQ(manager_->starts, 1);
    EXPECT_NE(Popup(), nullptr);
    SaveScreen(screen, QStringLiteral("GeocacheCreateScreen_new"));
}

TEST_F(GeocacheCreateScreenTest, KeysStepTheIndicatorsAndSkipTheOtherSizePicture)
{
    GeocacheCreateScreen* screen = Open();
    screen->Geocache()->SetContainer(0x10);  // Large
    screen->OnStatusChanged(Indicator(screen, "CacheSize"), 3);
    ASSERT_EQ(Indicator(screen, "CacheSize")->getStatus(), 4);
    KeyRelease(screen, "btnSize", Qt::Key_Right);
    EXPECT_EQ(Indicator(screen, "CacheSize")->getStatus(), 6);
    EXPECT_EQ(screen->Geocache()->GetContainer(), 0x20u);
    EXPECT_EQ(Text(screen, "txtSizeValue"), Geocaches::GetSizeText(0x20, true));
    KeyRelease(screen, "btnSize", Qt::Key_Left);
    EXPECT_EQ(Indicator(screen, "CacheSize")->getStatus(), 4);
    EXPECT_EQ(screen->Geocache()->GetContainer(), 0x10u);

    screen->OnStatusChanged(Indicator(screen, "Terrain"), 10);
    ASSERT_EQ(Indicator(screen, "Terrain")->getStatus(), 11);
    KeyRelease(screen, "btnTerrain", Qt::Key_Right);
    EXPECT_EQ(Indicator(screen, "Terrain")->getStatus(), 11);
    EXPECT_EQ(screen->Geocache()->GetTerrain(), 0x200u);
    // Below 1.0 the indicator shows no stars, and 1.0 is stored again.
    KeyRelease(screen, "btnDifficulty", Qt::Key_Left);
    EXPECT_EQ(Indicator(screen, "Difficulty")->getStatus(), 3);
    EXPECT_EQ(screen->Geocache()->GetDifficulty(), 0x2u);
    KeyRelease(screen, "btnDifficulty", Qt::Key_Right);
    EXPECT_EQ(screen->Geocache()->GetDifficulty(), 0x4u);
}

TEST_F(GeocacheCreateScreenTest, PressesAndDragsGiveTheCellUnderTheFinger)
{
    GeocacheCreateScreen* screen = Open();
    CvnStatusIndicator* difficulty = Indicator(screen, "Difficulty");
    CvnStatusIndicator* size = Indicator(screen, "CacheSize");
    ASSERT_NE(difficulty, nullptr);
    ASSERT_NE(size, nullptr);
    const int w = difficulty->width();
    ASSERT_GT(w, 0);
    struct Case {
        double fraction;  // of the width, the cell's middle or an edge
        uint32_t stored;
    };
    // 11 cells: the first three give 1.0, the fourth 1.5; the edge and beyond 5.0.
    const Case cases[] = {{0.5 / 11, 0x2}, {1.5 / 11, 0x2}, {2.5 / 11, 0x2}, {3.5 / 11, 0x4}, {6.5 / 11, 0x20},
                          {10.5 / 11, 0x200}, {1.0, 0x200}, {1.5, 0x200}, {0.0, 0x2}};
    for (const Case& c : cases) {
        Press(difficulty, int(c.fraction * w));
        EXPECT_EQ(screen->Geocache()->GetDifficulty(), c.stored) << c.fraction;
    }
    const int sw = size->width();
    Press(size, int(4.5 / 6 * sw));
    EXPECT_EQ(screen->Geocache()->GetContainer(), 0x10u);
    EXPECT_EQ(size->getStatus(), 4);
    Press(size, sw + 20, QEvent::MouseMove);
    EXPECT_EQ(screen->Geocache()->GetContainer(), 0x1u);
    EXPECT_EQ(size->getStatus(), 5);
}

TEST_F(GeocacheCreateScreenTest, ABlankNameIsRefusedAndALongOneStored)
{
    GeocacheCreateScreen* screen = Open();
    answer_.clear();
    screen->OnGeocacheNameClicked();
    RunEvents();
    ASSERT_NE(messages_, nullptr);
    ASSERT_EQ(messages_->received.size(), 1);
    EXPECT_EQ(messages_->received[0].text, QStringLiteral("Name field is blank"));
    EXPECT_EQ(messages_->received[0].title, QStringLiteral("Wrong name"));
    EXPECT_EQ(messages_->received[0].buttons, 0x1010);
    EXPECT_EQ(screen->Geocache()->GetName(), QStringLiteral("NewGC1"));

    answer_ = QString(127, QLatin1Char('n'));
    screen->OnGeocacheNameClicked();
    RunEvents();
    EXPECT_EQ(limit_, 127);
    EXPECT_EQ(screen->Geocache()->GetName(), answer_);
    EXPECT_EQ(Text(screen, "txtName"), answer_);
    EXPECT_EQ(messages_->received.size(), 1);

    // A cancelled input keeps the name.
    accept_ = false;
    answer_ = QStringLiteral("other");
    screen->OnGeocacheNameClicked();
    RunEvents();
    EXPECT_EQ(screen->Geocache()->GetName(), QString(127, QLatin1Char('n')));
}

TEST_F(GeocacheCreateScreenTest, ReportsReachTheGeocacheOnlyWhileThePopupIsOpen)
{
    GeocacheCreateScreen* screen = Open();
    ASSERT_NE(Popup(), nullptr);
    const auto geocache = screen->Geocache().dynamicCast<GeocacheTesting::FakeGeocache>();
    ASSERT_NE(geocache, nullptr);
    emit manager_->Averaged(46.5, 7.25, 812.0, 4.0f, 1);
    EXPECT_DOUBLE_EQ(geocache->fields.latitude, 46.5);
    EXPECT_DOUBLE_EQ(geocache->fields.altitude, 812.0);
    Popup()->close();
    RunEvents();
    ASSERT_EQ(Popup(), nullptr);
    emit manager_->Averaged(40.0, 1.0, 10.0, 4.0f, 0);
    EXPECT_DOUBLE_EQ(geocache->fields.latitude, 46.5);
}

TEST_F(GeocacheCreateScreenTest, APopupStillOpenIsReusedAndGetsTheReports)
{
    auto* open = new CalcPosScreen(flow_);
    open->show();
    RunEvents();
    GeocacheCreateScreen* screen = Open();
    EXPECT_EQ(flow_->findChildren<CalcPosScreen*>().size(), 1);
    EXPECT_EQ(Popup(), open);
    EXPECT_EQ(manager_->starts, 1);
    const auto geocache = screen->Geocache().dynamicCast<GeocacheTesting::FakeGeocache>();
    ASSERT_NE(geocache, nullptr);
    emit manager_->Averaged(46.5, 7.25, 812.0, 4.0f, 1);
    EXPECT_DOUBLE_EQ(geocache->fields.latitude, 46.5);
}

TEST_F(GeocacheCreateScreenTest, WithoutADataManagerTheScreenClosesAndStartsNothing)
{
    flow_->manager.reset();
    QPointer<GeocacheCreateScreen> screen = new GeocacheCreateScreen(flow_, flow_);
    EXPECT_EQ(screen->Geocache(), nullptr);
    screen->setGeometry(0, 0, 240, 320);
    screen->show();
    RunEvents();
    EXPECT_TRUE(screen == nullptr || !screen->isVisible());
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(manager_->starts, 0);
}

TEST_F(GeocacheCreateScreenTest, BackSaveAndCameraReachTheFlow)
{
    GeocacheCreateScreen* screen = Open();
    QSignalSpy back(screen, &GeocacheCreateScreen::Back);
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnBack")), Qt::LeftButton);
    EXPECT_EQ(back.count(), 1);
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnSave")), Qt::LeftButton);
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnCamera")), Qt::LeftButton);
    EXPECT_EQ(flow_->log, (std::vector<std::string>{"back", "save NewGC1", "take picture"}));
}

}  // namespace
}  // namespace geocachescreentest

#include "GeocacheCreateScreensTest.moc"

