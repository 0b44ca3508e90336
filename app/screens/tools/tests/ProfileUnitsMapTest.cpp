// The units, map options and marine-chart pages of a profile as the user meets them, over the
// layouts library and a profile's settings on the real store: each choice on the profile's keys
// (and nothing else), what the page refills after the store tells of the change, the marine-chart
// button, the currency value through the coordinate editor flow, "Apply to All Profiles", the
// menus and a settings object that goes while the page lives.
#include "ProfileEditAlarmsScreen.h"
#include "ProfileEditMapOptionsNavionicsScreen.h"
#include "ProfileEditMapOptionsScreen.h"
#include "ProfileEditUnitsScreen.h"
#include "SettingsScreensFixture.h"

#include "CProfileSettingsImp.h"
#include "CorvanaControls.h"
#include "CvnComboBox.h"
#include "ProductConfig.h"
#include "SettingsServices.h"
#include "SettingsValueLists.h"
#include "ToolsFlowMngr.h"
#include "UIFlowMngr.h"
#include "cvnComboChoiceFixture.h"
#include "cvnContextMenuRows.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace Key = SettingsSchema::Key;
using Base = cvnCommonScreensTesting::ComboChoiceTest<
    cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest>>;
using cvnUICoreTesting::MenuRow;
using cvnUICoreTesting::MenuRowList;
using Log = std::vector<std::string>;

// The stored value of the Navionics presentation at a position of its list.
int PresentationValue(int position)
{
    int32_t value = -1;
    EXPECT_TRUE(ValueListValueAt(SettingsValueLists::kPresentation, position, value));
    return value;
}

// The edited profile (Vehicle) is not the active one (Hiking): its writes stay in its section.
constexpr int kActive = 0;
constexpr int kShown = 3;

// The services the settings objects ask: three currencies, a map engine with marine charts
// unless a test says otherwise.
class PageServices : public ISettingsServices {
public:
    PageServices() { SetSettingsServices(this); }
    ~PageServices() override { SetSettingsServices(nullptr); }
    QStringList GetCurrencyNames() override { return currencies; }
    bool HasMapEngineService() override { return true; }
    bool HasMarineCharts() override { return marineCharts; }
    int GetMapDisplayState() override { return 1; }
    bool IsRoutingProfileAvailable(int) override { return true; }
    QString GetLanguageFolder() override { return QStringLiteral("\\App\\Lang\\"); }

    QStringList currencies = {QStringLiteral("Dollar"), QStringLiteral("Euro"), QStringLiteral("Pound")};
    bool marineCharts = true;
};

// The flow's side of the pages: the settings it hands out and each slot a page calls.
class PageOwner : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    IProfileSettings* settings = nullptr;
    Log log;

    Q_INVOKABLE void QueryInterface(IProfileSettings** provider) { *provider = settings; }

public slots:
    void OnProfileEditUnitsBackClicked() { log.push_back("units back"); }
    void OnProfileEditAlarmsBackClicked() { log.push_back("alarms back"); }
    void OnProfileEditMapOptionsBackClicked() { log.push_back("map options back"); }
    void OnProfileEditMapOptionsNavionicsClicked() { log.push_back("marine charts"); }
    void OnProfileEditMapOptionsNavionicsBackClicked() { log.push_back("marine charts back"); }
    void OnSelectedPOI(int index) { log.push_back("poi " + std::to_string(index)); }
    void OnResetDefaults(const QVector<int>& keys, int profile)
    {
        std::string line = "reset";
        for (int key : keys)
            line += " " + std::to_string(key);
        log.push_back(line + " of " + std::to_string(profile));
    }
};

// The coordinate editor flow as the page meets it: the request it got, then the user's answer.
class FakeCoordEditor : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    bool IsPersistent() override { return false; }

    int requests = 0;
    int coordSystem = -1;
    CoordData request;
    QString title;

    // Accepted with the text, or cancelled; the flow goes either way.
    void Answer(bool accept, const QString& text)
    {
        if (accept)
            emit edited(cvnInputWidget::NUMERIC, text);
        close();
        deleteLater();
    }

signals:
    void edited(InputType type, QString text);

public slots:
    void OnCoordEntryClicked(int system, CoordData data, QString superScript)
    {
        ++requests;
        coordSystem = system;
        request = data;
        title = superScript;
    }
};

enum class Page { Units, MapOptions, Marine };

class ProfileUnitsMapTest : public Base {
protected:
    void SetUp() override
    {
        cvnSettingsTesting::ApplyModelKind(0);
        Base::SetUp();
        if (HasFatalFailure())
            return;
        // A plain picture behind the pages, so that theirs show only them.
        TescaBaseScreen::SetBackgroundSource(&cvnSettingsTesting::PlainBackground);
        ASSERT_NO_FATAL_FAILURE(OpenSettingsStore(&store_));
        profile_ = new CProfileSettingsImp(kActive, kShown);
        owner_ = new PageOwner(frame_);
        owner_->setGeometry(0, 0, 240, 320);
        owner_->settings = profile_;
        owner_->show();
        RegisterFlowFactory(QStringLiteral("CoordEditorFlow"), [this] {
            editor_ = new FakeCoordEditor;
            return editor_.data();
        });
    }
    void TearDown() override
    {
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        DeleteOwned();
        delete editor_.data();
        delete owner_;
        delete profile_.data();
        RunEvents();
        ReleaseSettingsRef();
        RunEvents();
        CloseSettingsStore();
        ProductConfig::ResetForTest();
        TescaBaseScreen::SetBackgroundSource(nullptr);
        Base::TearDown();
    }

    TescaBaseScreen* Open(Page page)
    {
        TescaBaseScreen* screen = nullptr;
        switch (page) {
        case Page::Units:
            screen = new ProfileEditUnitsScreen(owner_, owner_);
            break;
        case Page::MapOptions:
            screen = new ProfileEditMapOptionsScreen(owner_, owner_);
            break;
        case Page::Marine:
            screen = new ProfileEditMapOptionsNavionicsScreen(owner_, owner_);
            break;
        }
        ShowFullSize(Own(screen));
        // As the flow does before each showing of the units page.
        if (auto* units = qobject_cast<ProfileEditUnitsScreen*>(screen))
            units->Load(profile_);
        RunEvents();
        return screen;
    }

    int Stored(int key) const { return store_->GetValue(SettingsSchema::ProfileSettingId(kShown, key)).GetInt(); }
    QString StoredText(int profile, int key) const
    {
        const cvnCSettingValue value = store_->GetValue(SettingsSchema::ProfileSettingId(profile, key));
        return value.GetText() != nullptr ? QString::fromStdU16String(value.GetText()) : QString();
    }
    // Every integer key of the edited profile as stored.
    std::vector<int> Snapshot() const
    {
        std::vector<int> values;
        for (int key = 0; key < Key::PROFILE_NAME; ++key)
            values.push_back(key == Key::CURRENCY_VALUE || key == Key::POI_VISIBILITY ? 0 : Stored(key));
        return values;
    }
    static std::set<int> Changed(const std::vector<int>& before, const std::vector<int>& after)
    {
        std::set<int> keys;
        for (std::size_t key = 0; key < before.size(); ++key) {
            if (before[key] != after[key])
                keys.insert(static_cast<int>(key));
        }
        return keys;
    }

    // Each fill of a combo box of the page, by name, in order.
    static void RecordFills(QWidget* screen, Log* fills)
    {
        for (QComboBox* combo : screen->findChildren<QComboBox*>()) {
            const std::string name = combo->objectName().toStdString();
            QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, screen,
                             [fills, name] { fills->push_back(name); });
        }
    }

    static void Picture(QWidget* screen, const char* name) { SaveScreen(*screen, QString::fromLatin1(name)); }

    static QString Shown(const QWidget* root, const char* combo)
    {
        auto* box = root->findChild<QComboBox*>(QLatin1String(combo));
        return box != nullptr ? box->currentText() : QStringLiteral("<none>");
    }

    cvnSavedSettingsComponent* store_ = nullptr;
    PageServices services_;
    QPointer<CProfileSettingsImp> profile_;
    PageOwner* owner_ = nullptr;
    QPointer<FakeCoordEditor> editor_;
};

TEST_F(ProfileUnitsMapTest, EachChoiceWritesItsKeysAndRefillsWhatFollowsFromThem)
{
    struct Case {
        Page page;
        const char* combo;
        int row;
        std::set<int> written;
        Log fills;  // after the choice, once the store has told the page
        Log owner = {};
    };
    const Case cases[] = {
        // The units page writes and follows nothing.
        {Page::Units, "comboDistance", 1, {Key::DISTANCE_UNITS}, {}},
        {Page::Units, "comboSpeed", 2, {1}, {}},
        {Page::Units, "comboElevation", 2, {2}, {}},
        {Page::Units, "comboAreaUnits", 4, {Key::AREA_UNITS}, {}},
        {Page::Units, "comboCurrency", 2, {Key::CURRENCY_UNITS}, {}},
        {Page::MapOptions, "comboOrientation", 1, {Key::MAP_ORIENTATION}, {"comboOrientation"}},
        {Page::MapOptions, "comboQuickInfo", 2, {9}, {"comboQuickInfo"}},
        {Page::MapOptions, "comboShadedRelief", 3, {20}, {"comboShadedRelief"}},
        {Page::MapOptions, "comboGeocachesFilter", 4, {27}, {"comboGeocachesFilter"}},
        {Page::MapOptions, "comboCurLocIcon", 5, {32}, {"comboCurLocIcon"}},
        {Page::MapOptions, "comboMapDrawMode", 1, {31}, {"comboMapDrawMode"}},
        // The custom choice also goes to the flow, which opens the category selection.
        {Page::MapOptions, "comboPOI", 1, {28}, {"comboPOI"}, {"poi 1"}},
        // The depth unit's two lists follow it; nothing else on the page follows a change.
        {Page::Marine, "comboDepthUnits", 2, {Key::NAVIONICS_DEPTH_UNITS},
         {"comboContourLineSpacing", "comboSafetyDepth"}},
        {Page::Marine, "comboPresentation", 0, {36}, {}},
        {Page::Marine, "comboHideCharts", 3, {38}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        TescaBaseScreen* screen = Open(c.page);
        owner_->log.clear();
        Log fills;
        RecordFills(screen, &fills);
        const std::vector<int> before = Snapshot();
        const QString chosen = Rows(screen, c.combo).value(c.row);
        ASSERT_FALSE(chosen.isEmpty());
        ASSERT_NE(Shown(screen, c.combo), chosen) << "a choice that changes nothing";
        ASSERT_NO_FATAL_FAILURE(Choose(screen, c.combo, c.row));
        Until([&] { return Changed(before, Snapshot()) == c.written && fills.size() >= c.fills.size(); });
        RunEvents();
        EXPECT_EQ(fills, c.fills);
        EXPECT_EQ(owner_->log, c.owner);
        EXPECT_EQ(Shown(screen, c.combo), chosen);
        screen->close();
        RunEvents();
    }
}

// The layout has no view-mode chooser; the view mode changes elsewhere (the map's menu) while
// the page lives.
TEST_F(ProfileUnitsMapTest, ThreeDimensionsRefillTheOrientationAndShowTrackUpAlone)
{
    TescaBaseScreen* screen = Open(Page::MapOptions);
    EXPECT_EQ(Rows(screen, "comboOrientation").size(), 3);
    Log fills;
    RecordFills(screen, &fills);
    // The store tells the open page of the orientation from its own thread: the page has
    // heard it once it refilled.
    profile_->SetMapOrientation(1);
    Until([&] { return profile_->GetMapOrientation() == 1 && !fills.empty(); });
    EXPECT_EQ(fills, Log{"comboOrientation"});
    fills.clear();
    profile_->SetMapViewMode(1);
    // Orientation's own change, then the view mode's, which refills the orientation again.
    Until([&] { return fills.size() >= 2; });
    EXPECT_EQ(fills, (Log{"comboOrientation", "comboOrientation"}));
    EXPECT_EQ(Stored(Key::MAP_ORIENTATION), 2);
    // Track Up is the one choice left; its stored value lies outside the one-entry list.
    EXPECT_EQ(Rows(screen, "comboOrientation"), QStringList{QStringLiteral("Track Up")});
    EXPECT_EQ(Shown(screen, "comboOrientation"), QStringLiteral("Track Up"));
    Picture(screen, "ProfileEditMapOptionsScreen_3d");
}

TEST_F(ProfileUnitsMapTest, PagesShowTheStoredValuesEntryZeroOutsideAListAndAnEmptyListDisabled)
{
    profile_->SetAreaUnits(2);
    profile_->SetCurrencyUnits(7);  // beyond the three currencies
    profile_->SetNavionicsPresentation(1);
    // The store has them first; the settings object hears of them after.
    Until([&] {
        return Stored(Key::AREA_UNITS) == 2 && Stored(Key::CURRENCY_UNITS) == 7 && Stored(36) == 1 &&
               profile_->GetAreaUnits() == 2 && profile_->GetCurrencyUnits() == 7 &&
               profile_->GetNavionicsPresentation() == 1;
    });
    services_.currencies.clear();
    TescaBaseScreen* units = Open(Page::Units);
    EXPECT_EQ(Shown(units, "comboAreaUnits"), QStringLiteral("sqM"));
    auto* currency = units->findChild<QComboBox*>(QStringLiteral("comboCurrency"));
    ASSERT_NE(currency, nullptr);
    EXPECT_FALSE(currency->isEnabled());
    EXPECT_EQ(currency->count(), 0);
    // A currency outside the list names no editor title.
    TapVisibleChild(units, "btnCurrencyValue");
    ASSERT_NE(editor_, nullptr);
    EXPECT_EQ(editor_->requests, 1);
    EXPECT_TRUE(editor_->title.isEmpty());
    editor_->Answer(false, QString());
    RunEvents();

    services_.currencies = {QStringLiteral("Dollar"), QStringLiteral("Euro")};
    qobject_cast<ProfileEditUnitsScreen*>(units)->Load(profile_);
    EXPECT_TRUE(currency->isEnabled());
    EXPECT_EQ(currency->currentText(), QStringLiteral("Dollar"));
    Picture(units, "ProfileEditUnitsScreen");
    units->close();
    RunEvents();

    TescaBaseScreen* marine = Open(Page::Marine);
    EXPECT_EQ(Shown(marine, "comboPresentation"), QStringLiteral("US"));
    EXPECT_EQ(Rows(marine, "comboDepthUnits"),
              (QStringList{QStringLiteral("Meters"), QStringLiteral("Feet"), QStringLiteral("Fathoms")}));
    Picture(marine, "ProfileEditMapOptionsNavionicsScreen");
}

TEST_F(ProfileUnitsMapTest, TheMarineChartButtonShowsOnlyWithMarineChartsAndLeadsToTheirPage)
{
    for (bool charts : {true, false}) {
        SCOPED_TRACE(charts);
        services_.marineCharts = charts;
        auto* screen = qobject_cast<ProfileEditMapOptionsScreen*>(Open(Page::MapOptions));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(cvnSettingsTesting::VisibleIn(screen, "btnNavionicsChartOptions"), charts);
        if (charts) {
            Picture(screen, "ProfileEditMapOptionsScreen");
            owner_->log.clear();
            TapVisibleChild(screen, "btnNavionicsChartOptions");
            TapVisibleChild(screen, "btnBack");
            EXPECT_EQ(owner_->log, (Log{"marine charts", "map options back"}));
            // Shown again by the flow: the charts went meanwhile.
            services_.marineCharts = false;
            screen->Reload();
            EXPECT_FALSE(cvnSettingsTesting::VisibleIn(screen, "btnNavionicsChartOptions"));
        }
        screen->close();
        RunEvents();
    }
}

TEST_F(ProfileUnitsMapTest, TheCurrencyValueIsAskedAsABoundedNumberAndStoredAsTyped)
{
    profile_->SetCurrencyUnits(1);
    profile_->SetCurrencyValue(QStringLiteral("1.25"));
    Until([&] {
        return Stored(Key::CURRENCY_UNITS) == 1 && StoredText(kShown, Key::CURRENCY_VALUE) == "1.25" &&
               profile_->GetCurrencyUnits() == 1 && profile_->GetCurrencyValue() == QStringLiteral("1.25");
    });
    TescaBaseScreen* screen = Open(Page::Units);
    EXPECT_EQ(cvnSettingsTesting::ContentOf(screen, "txtCurrencyValue"), QStringLiteral("1.25"));

    struct Case {
        const char* what;
        bool accept;
        QString typed;
        QString kept;  // stored and shown afterwards
    };
    const Case cases[] = {
        {"typed as the user gave it", true, QStringLiteral("0012.50"), QStringLiteral("0012.50")},
        {"the upper bound", true, QStringLiteral("1000000000"), QStringLiteral("1000000000")},
        {"cancelled", false, QStringLiteral("99"), QStringLiteral("1000000000")},
        {"above the bound", true, QStringLiteral("1000000000.01"), QStringLiteral("1000000000")},
        {"not a number", true, QStringLiteral("abc"), QStringLiteral("1000000000")},
        {"empty", true, QString(), QStringLiteral("1000000000")},
        {"zero", true, QStringLiteral("0"), QStringLiteral("0")},
    };
    QString shownBefore = QStringLiteral("1.25");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TapVisibleChild(screen, "btnCurrencyValue");
        ASSERT_NE(editor_, nullptr);
        EXPECT_EQ(editor_->requests, 1);
        EXPECT_EQ(editor_->coordSystem, 0);
        EXPECT_EQ(editor_->title, QStringLiteral("Euro"));
        const CoordData& asked = editor_->request;
        EXPECT_EQ(asked.inputType, cvnInputWidget::NUMERIC);
        EXPECT_EQ(asked.text, shownBefore);
        EXPECT_EQ(asked.inputMask, QStringLiteral("0000000000.00"));
        EXPECT_EQ(asked.accuracy, 0);
        EXPECT_FALSE(asked.readOnly);
        EXPECT_FALSE(asked.atomicContent);
        EXPECT_EQ(asked.top, 1000000000.0);
        EXPECT_EQ(asked.bottom, 0.0);
        EXPECT_EQ(asked.decimals, 2);
        editor_->Answer(c.accept, c.typed);
        RunEvents();
        Until([&] { return StoredText(kShown, Key::CURRENCY_VALUE) == c.kept; });
        EXPECT_EQ(cvnSettingsTesting::ContentOf(screen, "txtCurrencyValue"), c.kept);
        EXPECT_EQ(editor_, nullptr);
        shownBefore = c.kept;
    }
}

// Applied at once after the choice: the store holds it, but its thread has not yet told the
// settings object (as while it writes its file to a slow card). The other profiles get the
// chosen values, not the ones heard before.
TEST_F(ProfileUnitsMapTest, ApplyToAllCopiesThePagesKeysToTheOtherProfiles)
{
    struct Case {
        Page page;
        const char* how;  // the bar's button or the menu's entry
        std::function<void()> choose;
        std::vector<int> keys;
        std::vector<int> values;       // what the choice stores under the keys
        std::function<bool()> cached;  // the settings object heard of the choice
    };
    const Case cases[] = {
        {Page::Units, "btnApplyToAll",
         [&] {
             profile_->SetSpeedUnits(2);
             profile_->SetCurrencyValue(QStringLiteral("3.10"));
         },
         {Key::SPEED_UNITS},
         {2},
         [&] { return profile_->GetSpeedUnits() == 2 && profile_->GetCurrencyValue() == QStringLiteral("3.10"); }},
        {Page::Units, "Apply to All Profiles", [&] { profile_->SetElevationUnits(1); }, {Key::ELEVATION_UNITS}, {1},
         [&] { return profile_->GetElevationUnits() == 1; }},
        {Page::MapOptions, "Apply to All Profiles", [&] { profile_->SetMapDetail(2); }, {24}, {2},
         [&] { return profile_->GetMapDetail() == 2; }},
        {Page::Marine, "Apply to All Profiles", [&] { profile_->SetNavionicsPresentation(1); }, {36}, {PresentationValue(1)},
         [&] { return profile_->GetNavionicsPresentation() == 1; }},
    };
    const char* const pages[] = {"units", "map options", "marine charts"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pages[static_cast<int>(c.page)]) + ", " + c.how);
        const std::vector<int>& values = c.values;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            ASSERT_NE(Stored(c.keys[i]), values[i]) << "a choice that changes nothing";
        TescaBaseScreen* screen = Open(c.page);
        if (std::string(c.how) == "btnApplyToAll") {
            c.choose();
            TapVisibleChild(screen, c.how);
        } else {
            TapVisibleChild(screen, "btnContextMenu");
            ContextMenuItem* item = cvnUICoreTesting::MenuItem(QString::fromLatin1(c.how));
            ASSERT_NE(item, nullptr);
            // No event between the two: the settings object cannot have heard of the choice.
            c.choose();
            item->itemClicked();
            RunEvents();
        }
        // Each profile's value of each key, where one differs from the choice.
        std::string differing;
        const auto copied = [&] {
            differing.clear();
            for (int profile = 0; profile < 8; ++profile) {
                for (std::size_t i = 0; i < c.keys.size(); ++i) {
                    const int held = store_->GetValue(SettingsSchema::ProfileSettingId(profile, c.keys[i])).GetInt();
                    if (held != values[i]) {
                        differing += " profile " + std::to_string(profile) + " key " + std::to_string(c.keys[i]) +
                                     " holds " + std::to_string(held) + ";";
                    }
                }
            }
            return differing.empty();
        };
        EXPECT_TRUE(providertest::ProcessUntil(copied)) << "not copied:" << differing;
        if (c.page == Page::Units && std::string(c.how) == "btnApplyToAll")
            Until([&] { return StoredText(5, Key::CURRENCY_VALUE) == QStringLiteral("3.10"); });
        // The page's own object hears of the choice afterwards all the same.
        Until(c.cached);
        screen->close();
        RunEvents();
    }
}

TEST_F(ProfileUnitsMapTest, MenusOfferResetAndApplyByPageAndModel)
{
    struct Case {
        Page page;
        int modelKind;
        MenuRowList rows;
    };
    const MenuRow reset{"Reset Defaults", "1OnResetDefaultsClicked()"};
    const MenuRow apply{"Apply to All Profiles", "1OnApplyToAllProfilesClicked()"};
    const Case cases[] = {
        {Page::Units, 0, {apply}},
        {Page::MapOptions, 0, {reset, apply}},
        {Page::MapOptions, 2, {reset}},
        {Page::Marine, 2, {reset, apply}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelKind);
        cvnSettingsTesting::ApplyModelKind(c.modelKind);
        TescaBaseScreen* screen = Open(c.page);
        // The keypad models hide the bar: the menu key clicks its button.
        if (cvnSettingsTesting::VisibleIn(screen, "btnContextMenu"))
            TapVisibleChild(screen, "btnContextMenu");
        else
            Click(screen, Qt::Key_F1);
        RunEvents();
        EXPECT_EQ(cvnUICoreTesting::MenuRows(screen), c.rows);
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        RunEvents();
        screen->close();
        RunEvents();
    }
}

TEST_F(ProfileUnitsMapTest, ResetDefaultsAsksTheOwnerForThePagesGroupOfTheEditedProfile)
{
    struct Case {
        Page page;
        std::string expected;
    };
    const Case cases[] = {
        {Page::MapOptions, "reset 7 8 11 9 10 17 18 22 24 19 20 27 26 25 28 32 21 16 31 of -1"},
        {Page::Marine, "reset 33 34 35 36 37 38 of -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TescaBaseScreen* screen = Open(c.page);
        owner_->log.clear();
        TapVisibleChild(screen, "btnContextMenu");
        ContextMenuItem* item = cvnUICoreTesting::MenuItem(QStringLiteral("Reset Defaults"));
        ASSERT_NE(item, nullptr);
        item->itemClicked();
        RunEvents();
        EXPECT_EQ(owner_->log, Log{c.expected});
        screen->close();
        RunEvents();
    }
}

// The flow rebuilds the profile's settings object when another profile is edited: a page left
// with the old one does nothing with it, and a page without settings offers nothing to reset.
TEST_F(ProfileUnitsMapTest, APageWhoseSettingsWentWritesNothing)
{
    TescaBaseScreen* units = Open(Page::Units);
    TescaBaseScreen* map = Open(Page::MapOptions);
    TescaBaseScreen* marine = Open(Page::Marine);
    delete profile_.data();
    owner_->settings = nullptr;
    RunEvents();
    const std::vector<int> before = Snapshot();
    owner_->log.clear();
    qobject_cast<ProfileEditUnitsScreen*>(units)->OnSelectedSpeedUnits(1);
    qobject_cast<ProfileEditUnitsScreen*>(units)->OnApplyToAllProfilesClicked();
    qobject_cast<ProfileEditMapOptionsScreen*>(map)->OnSelectedMapDetail(0);
    qobject_cast<ProfileEditMapOptionsScreen*>(map)->OnResetDefaultsClicked();
    qobject_cast<ProfileEditMapOptionsNavionicsScreen*>(marine)->OnSelectedHideCharts(1);
    qobject_cast<ProfileEditMapOptionsNavionicsScreen*>(marine)->OnResetDefaultsClicked();
    EXPECT_FALSE(qobject_cast<ProfileEditMapOptionsScreen*>(map)->Refresh(owner_));
    RunEvents();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(owner_->log.empty());
}

TEST_F(ProfileUnitsMapTest, BackGoesToTheOwnersSlotOfEachPage)
{
    const std::pair<Page, std::string> cases[] = {
        {Page::Units, "units back"}, {Page::MapOptions, "map options back"}, {Page::Marine, "marine charts back"}};
    for (const auto& [page, expected] : cases) {
        SCOPED_TRACE(expected);
        TescaBaseScreen* screen = Open(page);
        owner_->log.clear();
        TapVisibleChild(screen, "btnBack");
        EXPECT_EQ(owner_->log, Log{expected});
        screen->close();
        RunEvents();
    }
}

// With the keypad, Down on the last control of a page's scroll area keeps the focus in the area
// rather than leaving for the status bar below it.
TEST_F(ProfileUnitsMapTest, KeypadUpAndDownStayWithinThePagesScrollArea)
{
    CorvanaControls::SetKeypadNavigation(true);
    const std::pair<const char*, std::function<TescaBaseScreen*()>> cases[] = {
        {"units", [this] { return Open(Page::Units); }},
        {"map_options", [this] { return Open(Page::MapOptions); }},
        {"alarms",
         [this] {
             TescaBaseScreen* screen = ShowFullSize(Own(new ProfileEditAlarmsScreen(owner_, owner_)));
             RunEvents();
             return screen;
         }},
    };
    for (const auto& [name, open] : cases) {
        SCOPED_TRACE(name);
        TescaBaseScreen* screen = open();
        auto* area = screen->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        ASSERT_NE(area, nullptr);
        // The lowest control of the area's column.
        QWidget* last = nullptr;
        for (QWidget* control : area->findChildren<QWidget*>()) {
            if ((qobject_cast<QComboBox*>(control) != nullptr || qobject_cast<QAbstractButton*>(control) != nullptr) &&
                control->isVisibleTo(area) &&
                (last == nullptr ||
                 control->mapTo(area->widget(), QPoint()).y() > last->mapTo(area->widget(), QPoint()).y()))
                last = control;
        }
        ASSERT_NE(last, nullptr);
        area->ensureWidgetVisible(last);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        screen->SetFocusedWidget(last);
        screen->activateWindow();
        QTest::keyClick(screen, Qt::Key_Down);
        RunEvents();
        QWidget* focused = screen->FocusedWidget();
        ASSERT_NE(focused, nullptr);
        // At the area's end the focus stays where it was.
        EXPECT_EQ(focused, last) << focused->objectName().toStdString();
        Picture(screen, ("ProfileKeypadEnd-" + std::string(name)).c_str());
        screen->close();
        RunEvents();
    }
    CorvanaControls::SetKeypadNavigation(false);
}

// The tools flow makes its three pages through the makers this area installs.
TEST_F(ProfileUnitsMapTest, TheInstalledMakersGiveTheFlowItsPages)
{
    InstallProfileUnitsMapMakers();
    ToolsFlowServices services;
    services.profileSettings = [this]() -> IProfileSettings* { return profile_; };
    services.saveSettings = [] { return 0; };
    auto* flow = Own(new ToolsFlowMngr(frame_, services));
    flow->OnProfileEditUnitsClicked();
    EXPECT_NE(qobject_cast<ProfileEditUnitsScreen*>(flow->Screen(ToolsScreenKind::Units)), nullptr);
    flow->OnProfileEditMapOptionsClicked();
    EXPECT_NE(qobject_cast<ProfileEditMapOptionsScreen*>(flow->Screen(ToolsScreenKind::MapOptions)), nullptr);
    flow->OnProfileEditMapOptionsNavionicsClicked();
    EXPECT_NE(qobject_cast<ProfileEditMapOptionsNavionicsScreen*>(flow->Screen(ToolsScreenKind::MapOptionsNavionics)),
              nullptr);
    for (auto kind : {ToolsScreenKind::Units, ToolsScreenKind::MapOptions, ToolsScreenKind::MapOptionsNavionics})
        SetToolsScreenMaker(kind, {});
}

}  // namespace

#include "ProfileUnitsMapTest.moc"
