// The filters, sort and filter type screens as the user meets them, over the layouts library and
// an in-memory sort-and-search object: what the rows summarise for given masks, the row requests
// to the flow, the name search and "Set Default Values", the sort radios with their keys, and the
// filter type rows as toggle sequences to masks, summaries and the "All" / "Selected" switch;
// Back refused with no row checked; keypad focus and wrap; pictures of the three screens.
#include "GeocacheFilterSortBy.h"
#include "GeocacheFilterSummary.h"
#include "GeocacheFilterType.h"
#include "GeocacheFilterTypeItem.h"
#include "GeocacheFiltersScreen.h"
#include "FakeGeocaches.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnPushRadioButton.h"
#include "CvnTextBox.h"
#include "ITextInputScreen.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"
#include "cvnActiveHostTest.h"
#include "cvnContextMenuRows.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnMainFrameRoot.h"
#include "cvnPlainBackground.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using GeocacheTesting::FakeGeocachesDataManager;
using GeocacheTesting::FakeGeocachesSSManager;
using GeocacheTesting::FakePositionSource;
using Log = std::vector<std::string>;

// The geocache flow as the filter screens meet it: owner and parent, the slots they call and
// the data manager the type rows take their icons from.
class FlowDouble : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Log log;
    int filterUpdates = 0;
    int filterSelections = 0;
    Geocaches::IGeocachesDataManagerPtr manager;

    Q_INVOKABLE void QueryInterface(Geocaches::IGeocachesDataManagerPtr* out) { *out = manager; }

public slots:
    void OnStatusClicked() { log.push_back("status"); }
    void OnTypeClicked() { log.push_back("type"); }
    void OnSizeClicked() { log.push_back("size"); }
    void OnTerrainClicked() { log.push_back("terrain"); }
    void OnDiffClicked() { log.push_back("difficulty"); }
    void OnSortClicked() { log.push_back("sort"); }
    void OnFilterUpdated() { ++filterUpdates; }
    void OnFilterSelected() { ++filterSelections; }
    void OnBackFromFilterSubscreen() { log.push_back("back from sub-screen"); }
    void OnFiltersBackClicked() { log.push_back("filters back"); }
};

// The text entry the filters screen runs: it shows the field and the text it was given, and the
// test answers as the user would.
class TextEntryDouble : public TescaBaseScreen, public ITextInputScreen {
    Q_OBJECT
public:
    explicit TextEntryDouble(QWidget* flow) : TescaBaseScreen(flow, flow, false)
    {
        setObjectName(QStringLiteral("TextInputScreen"));
    }
    void SetEditedField(const QString& fieldName, const QString& text, int maxLength) override
    {
        field = fieldName;
        initial = text;
        limit = maxLength;
    }
    QString GetInputText() const override { return entered; }
    void Accept(const QString& text)
    {
        entered = text;
        exitExec(1);
    }
    void Cancel() { exitExec(0); }

    // What the user does once the entry shows.
    std::function<void(TextEntryDouble*)> answer;
    QString field;
    QString initial;
    QString entered;
    int limit = -1;

protected:
    void showEvent(QShowEvent* event) override
    {
        TescaBaseScreen::showEvent(event);
        if (answer)
            QTimer::singleShot(0, this, [this] { answer(this); });
    }
};

class GeocacheFiltersTest : public cvnUICoreTesting::ActiveHostTest {
protected:
    void SetUp() override
    {
        ApplyModelKind(ProductConfig::kSelectedModelKind);
        ActiveHostTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        SavedFilterSelection::ResetForTest();
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        cvnUICoreTesting::InstallPlainBackground();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            messages_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return messages_.data();
        });
        SetTextInputScreenMaker([this](QWidget* flow) {
            entry_ = new TextEntryDouble(flow);
            entry_->answer = answer_;
            return entry_.data();
        });
        flow_ = new FlowDouble(frame_);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->manager = QSharedPointer<FakeGeocachesDataManager>::create(&position_);
        flow_->show();
        provider_ = QSharedPointer<FakeGeocachesSSManager>::create();
    }
    void TearDown() override
    {
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        delete flow_.data();
        RunEvents();
        SetTextInputScreenMaker(nullptr);
        cvnUICoreTesting::DeleteFlows(frame_, {messages_.data()});
        RunEvents();
        // The frame outlives the test: its factory must not call back into this fixture.
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), {});
        SetRootFrame(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        CorvanaControls::SetKeypadNavigation(false);
        ApplyModelKind(ProductConfig::kSelectedModelKind);
        ActiveHostTest::TearDown();
    }

    // The kind's configuration applied now; the memory set-up of the other kinds left out.
    static void ApplyModelKind(int kind)
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(kind);
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
    }

    // As the flow shows a screen: its child, full size.
    template <typename Screen>
    Screen* Show(Screen* screen)
    {
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        screen->activateWindow();
        RunEvents();
        return screen;
    }
    GeocacheFiltersScreen* OpenFilters(int focusRow = -1, bool filterMode = false)
    {
        auto* screen = new GeocacheFiltersScreen(provider_, flow_, flow_, focusRow);
        if (filterMode)
            screen->EnterFilterMode();
        QObject::connect(screen, &GeocacheFiltersScreen::Back, flow_, [this] { flow_->log.push_back("Back"); });
        QObject::connect(screen, &GeocacheFiltersScreen::Done, flow_, [this] { flow_->log.push_back("Done"); });
        return Show(screen);
    }
    GeocacheFilterType* OpenType(int kind) { return Show(new GeocacheFilterType(kind, provider_, flow_, flow_)); }

    // A finger on the point of the root: the deepest widget there gets the press and release.
    static void TapAt(QWidget* root, QPoint at)
    {
        QWidget* target = root->childAt(at);
        if (target == nullptr)
            target = root;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(root, at));
        RunEvents();
    }
    // A finger on the named child where it shows, nearest its middle: widgets made later may
    // lie over part of it (the filters' scroll area over the bottom bar).
    static void Tap(QWidget* screen, const char* name)
    {
        auto* child = screen->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(child, nullptr) << name;
        ASSERT_TRUE(child->isVisible()) << name;
        // Scrolled into view first, as a finger would.
        for (QWidget* up = child->parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(child, 0, 0);
                RunEvents();
                break;
            }
        }
        QWidget* window = child->window();
        const QPoint middle = child->rect().center();
        for (int reach = 0; reach <= std::max(child->width(), child->height()); ++reach) {
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx : {-reach, reach}) {
                    for (const QPoint& at : {middle + QPoint(dx, dy), middle + QPoint(dy, dx)}) {
                        if (!child->rect().contains(at))
                            continue;
                        const QPoint onWindow = child->mapTo(window, at);
                        QWidget* hit = window->childAt(onWindow);
                        if (hit != nullptr && (hit == child || child->isAncestorOf(hit))) {
                            TapAt(window, onWindow);
                            return;
                        }
                    }
                }
            }
        }
        QWidget* over = window->childAt(child->mapTo(window, middle));
        FAIL() << name << " is covered everywhere, in its middle by "
               << (over != nullptr ? over->objectName().toStdString() : std::string("nothing"));
    }
    // The row of the value, scrolled into view and tapped.
    static void TapRow(GeocacheFilterType* screen, uint32_t value)
    {
        auto* row = screen->findChild<GeocacheFilterTypeItem*>(GeocacheFilterType::RowName(screen->Kind(), value));
        ASSERT_NE(row, nullptr) << value;
        auto* list = screen->findChild<CvnList*>(QStringLiteral("listTypes"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemWidget(list->item(i)) == row)
                list->scrollToItem(list->item(i), QAbstractItemView::PositionAtTop);
        }
        RunEvents();
        ASSERT_NO_FATAL_FAILURE(Tap(row, "GeocacheFilterTypeItemCB"));
    }
    // Where the application sends a key: the focused widget, pressed and released.
    static void Key(int key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &release);
        RunEvents();
    }

    static QString Content(const QWidget* root, const char* name)
    {
        auto* box = root->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    // The rows' texts in list order; below, their check marks as a mask.
    static QStringList RowTexts(const GeocacheFilterType* screen)
    {
        QStringList texts;
        auto* list = screen->findChild<CvnList*>(QStringLiteral("listTypes"));
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            texts << Content(list->itemWidget(list->item(i)), "txtName");
        return texts;
    }
    static uint32_t CheckedMask(const GeocacheFilterType* screen)
    {
        uint32_t mask = 0;
        for (const GeocacheFilterTypeItem* row : screen->findChildren<GeocacheFilterTypeItem*>())
            mask |= row->IsChecked() ? uint32_t(row->GetValue()) : 0;
        return mask;
    }
    uint32_t MaskOf(int kind) const
    {
        switch (kind) {
        case 0:
            return provider_->statuses;
        case 1:
            return provider_->sizes;
        case 2:
            return provider_->types;
        case 3:
            return provider_->difficulty;
        default:
            return provider_->terrain;
        }
    }
    void SetMaskOf(int kind, uint32_t mask)
    {
        switch (kind) {
        case 0:
            provider_->statuses = uint8_t(mask);
            break;
        case 1:
            provider_->sizes = uint8_t(mask);
            break;
        case 2:
            provider_->types = uint16_t(mask);
            break;
        case 3:
            provider_->difficulty = uint16_t(mask);
            break;
        default:
            provider_->terrain = uint16_t(mask);
            break;
        }
    }
    static QWidget* FocusIn(QWidget* screen)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && screen->isAncestorOf(focus) ? focus : nullptr;
    }
    static std::string NameOfFocus(QWidget* screen)
    {
        for (QWidget* up = FocusIn(screen); up != nullptr && up != screen; up = up->parentWidget()) {
            if (up->objectName().startsWith(QLatin1String("btn")))
                return up->objectName().toStdString();
        }
        return "<none>";
    }

    static void SaveScreen(QWidget* widget, const QString& name)
    {
        const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"))
            << name.toStdString();
    }

    TescaMainFrame* frame_ = nullptr;
    FakePositionSource position_;
    QPointer<FlowDouble> flow_;
    QSharedPointer<FakeGeocachesSSManager> provider_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages_;
    QPointer<TextEntryDouble> entry_;
    std::function<void(TextEntryDouble*)> answer_;
};

// ---- the filters screen ------------------------------------------------------------------------

TEST_F(GeocacheFiltersTest, FilterRowsSummariseTheirMasks)
{
    struct Case {
        const char* what;
        uint8_t statuses;
        uint8_t sizes;
        uint16_t types;
        uint16_t difficulty;
        uint16_t terrain;
        int sort;
        Log texts;  // status, type, size, difficulty, terrain, sort
    };
    const Case cases[] = {
        {"all", 0x3F, 0x7F, 0x1FFF, 0x3FF, 0x3FF, 1, {"All", "All", "All", "All", "All", "Nearest"}},
        {"one value each", 0x02, 0x20, 0x800, 0x005, 0x200, 2,
         {"Not Found", "Earthcache", "Virtual", "1.5", "5.0", "Date Created"}},
        {"several", 0x06, 0x03, 0x1001, 0x3FE, 0x00C, 5,
         {"Selected Statuses", "Selected Types", "Selected Sizes", "Selected Ratings", "Selected Ratings",
          "Geocache ID"}},
        {"nothing", 0x00, 0x00, 0x0000, 0x001, 0x000, 6, {"None", "None", "None", "None", "None", "Favorites"}},
        {"sort outside the keys", 0x3F, 0x40, 0x0001, 0x3FF, 0x002, 7,
         {"All", "Unknown Cache", "Other", "All", "1.0", ""}},
    };
    for (const Case& c : cases) {
        provider_->statuses = c.statuses;
        provider_->sizes = c.sizes;
        provider_->types = c.types;
        provider_->difficulty = c.difficulty;
        provider_->terrain = c.terrain;
        provider_->sort = c.sort;
        GeocacheFiltersScreen* screen = OpenFilters();
        Log shown;
        for (const char* box : {"txtStatuses", "txtTypes", "txtSizes", "txtDiffs", "txtTerrains", "txtSorts"})
            shown.push_back(Content(screen, box).toStdString());
        EXPECT_EQ(shown, c.texts) << c.what;
        EXPECT_EQ(provider_->writes, 0) << c.what << ": showing writes nothing";
        if (std::string(c.what) == "several")
            SaveScreen(screen, QStringLiteral("GeocacheFiltersScreen_selected"));
        screen->close();
        RunEvents();
    }
}

TEST_F(GeocacheFiltersTest, RowsAskTheFlowAndTheBarButtonsEndTheScreen)
{
    GeocacheFiltersScreen* screen = OpenFilters();
    auto* stack = screen->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("pageMenu"));
    auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    ASSERT_NE(scroll, nullptr);
    for (const char* row : {"btnStatus", "btnType", "btnSize", "btnTerrain", "btnDiff", "btnSort"}) {
        auto* button = screen->findChild<QWidget*>(QLatin1String(row));
        ASSERT_NE(button, nullptr) << row;
        scroll->ensureWidgetVisible(button);
        RunEvents();
        ASSERT_NO_FATAL_FAILURE(Tap(screen, row));
    }
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnBack"));
    EXPECT_EQ(flow_->log, (Log{"status", "type", "size", "terrain", "difficulty", "sort", "Back"}));
    EXPECT_EQ(flow_->filterUpdates, 0);

    // Filter mode: "Next>" in place of the menu, and it finishes.
    flow_->log.clear();
    GeocacheFiltersScreen* filtering = OpenFilters(-1, true);
    stack = filtering->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("pageNext"));
    ASSERT_NO_FATAL_FAILURE(Tap(filtering, "btnNext"));
    EXPECT_EQ(flow_->log, (Log{"Done"}));
}

TEST_F(GeocacheFiltersTest, NameSearchStoresTheTextAndLeavesByTheModesWay)
{
    struct Case {
        const char* what;
        bool filterMode;
        bool accept;
        const char* typed;
        const char* name;  // afterwards
        int updates;
        Log log;
    };
    const Case cases[] = {
        {"normal mode", false, true, "GC12AB", "GC12AB", 1, {"Back"}},
        {"empty name, normal mode", false, true, "", "", 1, {"Back"}},
        {"filter mode", true, true, "Lake", "Lake", 1, {"Done"}},
        {"empty name, filter mode", true, true, "", "", 1, {"Done"}},
        {"cancelled", false, false, "ignored", "old", 0, {}},
        {"cancelled, filter mode", true, false, "ignored", "old", 0, {}},
    };
    for (const Case& c : cases) {
        provider_->name = QStringLiteral("old");
        flow_->log.clear();
        flow_->filterUpdates = 0;
        GeocacheFiltersScreen* screen = OpenFilters(-1, c.filterMode);
        QString field;
        QString initial;
        answer_ = [&](TextEntryDouble* entry) {
            field = entry->field;
            initial = entry->initial;
            EXPECT_EQ(entry->limit, 0);
            EXPECT_FALSE(screen->isVisible()) << c.what << ": the entry covers the screen";
            if (c.accept)
                entry->Accept(QString::fromLatin1(c.typed));
            else
                entry->Cancel();
        };
        ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnSearch"));
        EXPECT_EQ(field, QStringLiteral("Enter Name or ID")) << c.what;
        EXPECT_EQ(initial, QStringLiteral("old")) << c.what;
        EXPECT_EQ(provider_->name, QString::fromLatin1(c.name)) << c.what;
        EXPECT_EQ(flow_->filterUpdates, c.updates) << c.what;
        EXPECT_EQ(flow_->log, c.log) << c.what;
        screen->close();
        RunEvents();
    }
}

TEST_F(GeocacheFiltersTest, SetDefaultValuesResetsAllButTheName)
{
    provider_->statuses = 0x06;
    provider_->types = 0x800;
    provider_->sizes = 0x01;
    provider_->difficulty = 0x001;
    provider_->terrain = 0x3FE;
    provider_->sort = Geocaches::SortName;
    provider_->name = QStringLiteral("Lake");
    GeocacheFiltersScreen* screen = OpenFilters();
    EXPECT_EQ(Content(screen, "txtSorts"), QStringLiteral("Name"));
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnContextMenu"));
    EXPECT_EQ(cvnUICoreTesting::MenuRows(screen),
              (cvnUICoreTesting::MenuRowList{{"Set Default Values", "1OnClearFilter()"}}));
    auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
    ASSERT_NE(menu, nullptr);
    CvnList* entries = menu->List();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->count(), 1);
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(0)).center());
    RunEvents();

    EXPECT_EQ(provider_->resets, 1);
    EXPECT_EQ(provider_->sort, int(Geocaches::SortNearest));
    EXPECT_EQ(provider_->name, QStringLiteral("Lake"));
    EXPECT_EQ(flow_->filterUpdates, 1);
    for (const char* box : {"txtStatuses", "txtTypes", "txtSizes", "txtDiffs", "txtTerrains"})
        EXPECT_EQ(Content(screen, box), QStringLiteral("All")) << box;
    EXPECT_EQ(Content(screen, "txtSorts"), QStringLiteral("Nearest"));
    EXPECT_TRUE(flow_->log.empty());
}

TEST_F(GeocacheFiltersTest, KeypadFocusStartsAtTheFlowsRowAndUpDownStayInTheRows)
{
    CorvanaControls::SetKeypadNavigation(true);
    GeocacheFiltersScreen* screen = OpenFilters(GeocacheFiltersScreen::FocusTerrain);
    EXPECT_EQ(NameOfFocus(screen), "btnTerrain");
    screen->close();
    RunEvents();

    screen = OpenFilters(GeocacheFiltersScreen::FocusStatus);
    ASSERT_EQ(NameOfFocus(screen), "btnStatus");
    Log walked;
    for (int step = 0; step < 7; ++step) {
        ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
        walked.push_back(NameOfFocus(screen));
    }
    // The last row keeps the focus: Down never leaves the scroll area, nor wraps.
    EXPECT_EQ(walked, (Log{"btnType", "btnSize", "btnTerrain", "btnDiff", "btnSort", "btnSearch", "btnSearch"}));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Up));
    EXPECT_EQ(NameOfFocus(screen), "btnSort");
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
    EXPECT_EQ(flow_->log, (Log{"sort"}));
}

// ---- the sort screen ---------------------------------------------------------------------------

TEST_F(GeocacheFiltersTest, SortRadiosWriteTheirKeyAtOnce)
{
    struct Case {
        const char* button;
        int key;
        const char* text;
    };
    const Case cases[] = {
        {"btnDateSort", 2, "Date Created"}, {"btnTypeSort", 3, "Type"},         {"btnNameSort", 4, "Name"},
        {"btnIDSort", 5, "Geocache ID"},    {"btnFavoritesSort", 6, "Favorites"}, {"btnNearestSort", 1, "Nearest"},
        {"btnNearestSort", 1, "Nearest"},  // the chosen key again: set and told again
    };
    provider_->Reset();
    auto* screen = Show(new GeocacheFilterSortBy(provider_, flow_, flow_));
    std::vector<std::string> checked;
    for (auto* radio : screen->findChildren<CvnPushRadioButton*>()) {
        if (radio->isChecked())
            checked.push_back(radio->objectName().toStdString());
    }
    EXPECT_EQ(checked, (std::vector<std::string>{"btnNearestSort"}));
    EXPECT_EQ(GeocacheFilterSortBy::GetSortByText(provider_), QStringLiteral("Nearest"));
    SaveScreen(screen, QStringLiteral("GeocacheFilterSortBy_nearest"));

    int emitted = 0;
    for (const Case& c : cases) {
        provider_->sort = 0;
        ASSERT_NO_FATAL_FAILURE(Tap(screen, c.button));
        EXPECT_EQ(provider_->sort, c.key) << c.button;
        EXPECT_EQ(flow_->filterSelections, ++emitted) << c.button;
        EXPECT_EQ(GeocacheFilterSortBy::GetSortByText(provider_), QString::fromLatin1(c.text)) << c.button;
        EXPECT_TRUE(screen->isVisible()) << c.button << ": the screen stays";
    }
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnBack"));
    EXPECT_EQ(flow_->log, (Log{"back from sub-screen"}));
}

TEST_F(GeocacheFiltersTest, SortScreenOnModelKindTwoAndWithoutAnObject)
{
    ApplyModelKind(2);
    CorvanaControls::SetKeypadNavigation(false);
    provider_->sort = Geocaches::SortName;
    auto* screen = Show(new GeocacheFilterSortBy(provider_, flow_, flow_));
    for (const char* button : {"btnIDSort", "btnTypeSort", "btnDateSort"}) {
        ASSERT_NO_FATAL_FAILURE(Tap(screen, button));
        EXPECT_TRUE(screen->findChild<CvnPushRadioButton*>(QLatin1String(button))->isChecked()) << button;
        EXPECT_EQ(provider_->sort, int(Geocaches::SortName)) << button;
    }
    EXPECT_EQ(flow_->filterSelections, 0);
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnFavoritesSort"));
    EXPECT_EQ(provider_->sort, int(Geocaches::SortFavPoints));
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnBack"));
    EXPECT_EQ(flow_->log, (Log{"filters back"}));
    screen->close();
    RunEvents();

    ApplyModelKind(ProductConfig::kSelectedModelKind);
    CorvanaControls::SetKeypadNavigation(false);
    flow_->log.clear();
    auto* bare = Show(new GeocacheFilterSortBy({}, flow_, flow_));
    for (auto* radio : bare->findChildren<CvnPushRadioButton*>())
        EXPECT_FALSE(radio->isChecked()) << radio->objectName().toStdString();
    ASSERT_NO_FATAL_FAILURE(Tap(bare, "btnDateSort"));
    EXPECT_EQ(flow_->filterSelections, 1) << "only the favourites tap of the other screen";
    ASSERT_NO_FATAL_FAILURE(Tap(bare, "btnBack"));
    EXPECT_EQ(flow_->log, (Log{"back from sub-screen"}));
    EXPECT_TRUE(GeocacheFilterSortBy::GetSortByText({}).isNull());
    EXPECT_TRUE(GeocacheFilterShowScreen::GetShowText({}).isNull());
    EXPECT_EQ(GeocacheFilterShowScreen::GetShowText(provider_), QStringLiteral("All"));
}

// ---- the filter type screen --------------------------------------------------------------------

TEST_F(GeocacheFiltersTest, TypeScreensListTheirValuesInOrder)
{
    struct Case {
        int kind;
        const char* header;
        QStringList texts;
    };
    const QStringList ratings = {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"};
    const Case cases[] = {
        {0, "Status:",
         {"Not Found", "Not Attempted", "Found", "Needs Maintenance", "Have Trackables", "Newly Created"}},
        {1, "Size:", {"Unknown", "Micro", "Small", "Regular", "Large", "Virtual", "Other"}},
        {2, "Type:", {"Unknown Cache", "Traditional Cache", "Virtual Cache", "Event Cache", "Project APE Cache",
                      "Cache In Trash Out Event", "Mega-Event Cache", "Wherigo Cache", "Multi-cache",
                      "Letterbox Hybrid", "Webcam Cache", "Earthcache", "GPS Adventures Exhibit"}},
        {3, "Difficulty:", ratings},
        {4, "Terrain:", ratings},
    };
    for (const Case& c : cases) {
        GeocacheFilterType* screen = OpenType(c.kind);
        EXPECT_EQ(RowTexts(screen), c.texts) << c.header;
        EXPECT_EQ(Content(screen, "txtHeader"), QString::fromLatin1(c.header));
        EXPECT_EQ(Content(screen, "txtTypes"), QStringLiteral("All")) << c.header;
        EXPECT_EQ(Content(screen, "txtButtonLabel"), QStringLiteral("All")) << c.header;
        EXPECT_EQ(CheckedMask(screen), GeocacheFilterAllValue(c.kind) & ~uint32_t(c.kind >= 3 ? 1 : 0)) << c.header;
        for (const char* name : {"statCacheSize", "statGeocacheStatus", "statDiffAndTerrain"})
            EXPECT_TRUE(screen->findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
        if (c.kind == 2) {
            auto* last = screen->findChild<GeocacheFilterTypeItem*>(QStringLiteral("btn__2__4096"));
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(Content(last, "txtName"), QStringLiteral("GPS Adventures Exhibit"));
            auto* icon = last->findChild<QWidget*>(QStringLiteral("iconType"));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->size(), QSize(20, 20)) << "the type's icon, at 20 x 20";
            SaveScreen(screen, QStringLiteral("GeocacheFilterType_types"));
        }
        screen->close();
        RunEvents();
    }
}

TEST_F(GeocacheFiltersTest, RowPicturesComeFromTheTemplates)
{
    struct Case {
        int kind;
        uint32_t value;
        const char* picture;
    };
    const Case cases[] = {
        {1, 0x20, ":/Icons/i_Size_Not_Chosen.mif"},        {1, 0x01, ":/Icons/i_Size_Other.mif"},
        {1, 0x40, ":/Icons/i_Size_Other.mif"},             {1, 0x02, ":/Icons/i_Size_Micro.mif"},
        {0, 0x02, ":/Icons/i_PaneBtn_DidntFoundIt.mif"},   {0, 0x01, ":/Icons/i_PaneBtn_FoundIt.mif"},
        {0, 0x04, ":/Icons/i_PaneBtn_NotAttempted.mif"},   {0, 0x08, ":/Icons/i_PaneBtn_NeedsMaintenance.mif"},
        {3, 0x002, ":/Icons/i_Rating_1StarRating.mif"},    {4, 0x200, ":/Icons/i_Rating_5StarRating.mif"},
        {3, 0x010, ":/Icons/i_Rating_2_5StarRating.mif"},
    };
    for (const Case& c : cases) {
        GeocacheFilterType* screen = OpenType(c.kind);
        auto* row = screen->findChild<GeocacheFilterTypeItem*>(GeocacheFilterType::RowName(c.kind, c.value));
        ASSERT_NE(row, nullptr) << c.picture;
        auto* icon = row->findChild<CvnIcon*>(QStringLiteral("iconType"));
        ASSERT_NE(icon, nullptr);
        const QImage expected = QPixmap(QLatin1String(c.picture)).toImage();
        ASSERT_FALSE(expected.isNull()) << c.picture;
        EXPECT_EQ(icon->image().toImage(), expected) << c.kind << "/" << c.value << " " << c.picture;
        screen->close();
        RunEvents();
    }

    // A type row's icon is a new cache's of that type; without the flow's data manager none.
    for (bool withManager : {true, false}) {
        if (!withManager)
            flow_->manager.reset();
        GeocacheFilterType* screen = OpenType(2);
        auto* row = screen->findChild<GeocacheFilterTypeItem*>(GeocacheFilterType::RowName(2, 0x800));
        ASSERT_NE(row, nullptr);
        auto* icon = row->findChild<CvnIcon*>(QStringLiteral("iconType"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->image().size(), withManager ? QSize(20, 20) : QSize(0, 0)) << withManager;
        EXPECT_EQ(Content(row, "txtName"), QStringLiteral("Earthcache"));
        screen->close();
        RunEvents();
    }
}

TEST_F(GeocacheFiltersTest, RowTogglesFlipTheirBitAndTheSummaryFollows)
{
    struct Case {
        const char* what;
        int kind;
        uint32_t start;
        std::vector<uint32_t> taps;
        uint32_t mask;
        const char* summary;
        const char* button;
    };
    const std::vector<uint32_t> nineRatings = {0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x080, 0x100, 0x200};
    const Case cases[] = {
        {"one type left", 2, 0x801, {0x001}, 0x800, "Earthcache", "Selected"},
        {"two statuses left", 0, 0x3F, {0x01, 0x08, 0x10, 0x20}, 0x06, "Selected Statuses", "Selected"},
        {"one difficulty left, no-rating bit kept", 3, 0x3FF,
         {0x002, 0x008, 0x010, 0x020, 0x040, 0x080, 0x100, 0x200}, 0x005, "1.5", "Selected"},
        {"every terrain row checked without the no-rating bit", 4, 0x000, nineRatings, 0x3FE, "Selected Ratings",
         "Selected"},
        {"every difficulty row checked with the no-rating bit", 3, 0x001, nineRatings, 0x3FF, "All", "All"},
        {"a size off and on again", 1, 0x7F, {0x20, 0x20}, 0x7F, "All", "All"},
        {"the last unchecked size", 1, 0x3F, {0x40}, 0x7F, "All", "All"},
        {"a row unchecked", 1, 0x7F, {0x40}, 0x3F, "Selected Sizes", "Selected"},
    };
    // The product's keypad models hide the bottom bar, which otherwise lies over the list's last
    // row at the end of the list.
    CorvanaControls::SetKeypadNavigation(true);
    for (const Case& c : cases) {
        SavedFilterSelection::ResetForTest();
        SetMaskOf(c.kind, c.start);
        GeocacheFilterType* screen = OpenType(c.kind);
        ASSERT_EQ(MaskOf(c.kind), c.start) << c.what << ": entering leaves a partial mask as it is";
        flow_->filterUpdates = 0;
        for (uint32_t value : c.taps)
            ASSERT_NO_FATAL_FAILURE(TapRow(screen, value)) << c.what;
        EXPECT_EQ(MaskOf(c.kind), c.mask) << c.what;
        EXPECT_EQ(CheckedMask(screen), c.mask & ~uint32_t(c.kind >= 3 ? 1 : 0)) << c.what << ": marks and mask agree";
        EXPECT_EQ(Content(screen, "txtTypes"), QString::fromLatin1(c.summary)) << c.what;
        EXPECT_EQ(Content(screen, "txtButtonLabel"), QString::fromLatin1(c.button)) << c.what;
        EXPECT_EQ(flow_->filterUpdates, int(c.taps.size())) << c.what;
        EXPECT_EQ(SavedFilterSelection::Get(c.kind), c.mask) << c.what << ": every toggle is saved";
        screen->close();
        RunEvents();
    }
}

TEST_F(GeocacheFiltersTest, AllAndSelectedSwitchBetweenEveryValueAndTheSavedSelection)
{
    // A partial selection: "Selected"; the button selects everything, then brings the part back.
    provider_->statuses = 0x06;
    GeocacheFilterType* screen = OpenType(0);
    EXPECT_EQ(Content(screen, "txtButtonLabel"), QStringLiteral("Selected"));
    EXPECT_EQ(CheckedMask(screen), 0x06u);
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnListType"));
    EXPECT_EQ(provider_->statuses, 0x3F);
    EXPECT_EQ(CheckedMask(screen), 0x3Fu);
    EXPECT_EQ(Content(screen, "txtButtonLabel"), QStringLiteral("All"));
    EXPECT_EQ(Content(screen, "txtTypes"), QStringLiteral("All"));
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnListType"));
    EXPECT_EQ(provider_->statuses, 0x06);
    EXPECT_EQ(CheckedMask(screen), 0x06u);
    EXPECT_EQ(Content(screen, "txtButtonLabel"), QStringLiteral("Selected"));
    EXPECT_EQ(Content(screen, "txtTypes"), QStringLiteral("Selected Statuses"));
    SaveScreen(screen, QStringLiteral("GeocacheFilterType_selectedStatuses"));
    screen->close();
    RunEvents();

    // Entering with everything: the saved selection becomes everything, so "Selected" keeps it.
    SavedFilterSelection::Set(2, 0x003);
    provider_->types = 0x1FFF;
    screen = OpenType(2);
    EXPECT_EQ(Content(screen, "txtButtonLabel"), QStringLiteral("All"));
    EXPECT_EQ(SavedFilterSelection::Get(2), 0x1FFFu);
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnListType"));
    EXPECT_EQ(Content(screen, "txtButtonLabel"), QStringLiteral("Selected"));
    EXPECT_EQ(provider_->types, 0x1FFF);
    EXPECT_EQ(CheckedMask(screen), 0x1FFFu);

    // The button's "All" sets the no-rating bit the rows never touch.
    screen->close();
    RunEvents();
    provider_->terrain = 0x3FE;
    screen = OpenType(4);
    EXPECT_EQ(Content(screen, "txtTypes"), QStringLiteral("Selected Ratings"));
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnListType"));
    EXPECT_EQ(provider_->terrain, 0x3FF);
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnListType"));
    EXPECT_EQ(provider_->terrain, 0x3FE);
}

TEST_F(GeocacheFiltersTest, BackIsRefusedWhileNoRowIsChecked)
{
    provider_->statuses = 0x01;
    GeocacheFilterType* screen = OpenType(0);
    ASSERT_NO_FATAL_FAILURE(TapRow(screen, 0x01));
    EXPECT_EQ(provider_->statuses, 0x00);
    EXPECT_EQ(Content(screen, "txtTypes"), QStringLiteral("None"));
    for (const char* button : {"btnBack", "btnHeader"}) {
        ASSERT_NO_FATAL_FAILURE(Tap(screen, button));
        ASSERT_NE(messages_, nullptr);
        ASSERT_NE(messages_->box, nullptr) << button;
        if (std::string(button) == "btnBack")
            SaveScreen(frame_, QStringLiteral("GeocacheFilterType_noneChecked"));
        ASSERT_NO_FATAL_FAILURE(Tap(messages_->box, "btnOk"));
        // As the program's flow does once its last box has closed.
        messages_->hide();
        RunEvents();
    }
    ASSERT_EQ(messages_->received.size(), 2);
    for (const SMessageBoxData& box : messages_->received) {
        EXPECT_EQ(box.text, QStringLiteral("At least one checkbox should be checked"));
        EXPECT_EQ(box.title, QStringLiteral("Warning"));
        EXPECT_EQ(box.buttons, 0x1010);
        EXPECT_EQ(box.receiver, nullptr);
        EXPECT_EQ(box.timeoutMs, 0u);
    }
    EXPECT_TRUE(flow_->log.empty()) << "the screen stays";
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(provider_->statuses, 0x00);

    // Once a row is checked again, Back reaches the flow.
    ASSERT_NO_FATAL_FAILURE(TapRow(screen, 0x08));
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "btnBack"));
    EXPECT_EQ(flow_->log, (Log{"back from sub-screen"}));
    EXPECT_EQ(provider_->statuses, 0x08);
}

TEST_F(GeocacheFiltersTest, KeypadWrapsFromTheLastRowToTheHeaderAndBack)
{
    CorvanaControls::SetKeypadNavigation(true);
    GeocacheFilterType* screen = OpenType(3);
    auto* list = screen->findChild<CvnList*>(QStringLiteral("listTypes"));
    ASSERT_NE(list, nullptr);
    const std::string first = GeocacheFilterType::RowName(3, 0x002).toStdString();
    const std::string last = GeocacheFilterType::RowName(3, 0x200).toStdString();
    ASSERT_EQ(NameOfFocus(screen), "btnHeader");

    struct Step {
        int key;
        std::string focus;
        int currentRow;  // -1: not asked
    };
    const Step steps[] = {
        {Qt::Key_Down, "btnListType", -1}, {Qt::Key_Down, first, 0},        {Qt::Key_Up, "btnListType", -1},
        {Qt::Key_Up, "btnHeader", -1},     {Qt::Key_Up, last, 8},           {Qt::Key_Down, "btnHeader", 0},
        {Qt::Key_Minus, last, 8},          {Qt::Key_Plus, first, 0},        {Qt::Key_Plus, first, 0},
        {Qt::Key_Up, "btnListType", -1},   {Qt::Key_Plus, "btnHeader", -1}, {Qt::Key_Plus, "btnHeader", -1},
    };
    int index = 0;
    for (const Step& step : steps) {
        ASSERT_NO_FATAL_FAILURE(Key(step.key));
        EXPECT_EQ(NameOfFocus(screen), step.focus) << "step " << index;
        if (step.currentRow >= 0) {
            EXPECT_EQ(list->currentRow(), step.currentRow) << "step " << index;
            const QScrollBar* bar = list->verticalScrollBar();
            EXPECT_EQ(bar->value(), step.currentRow == 0 ? bar->minimum() : bar->maximum()) << "step " << index;
        }
        ++index;
    }
    EXPECT_EQ(provider_->writes, 1) << "only the entry's All; moving toggles nothing";

    // Return on a row toggles it once, through the list.
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
    ASSERT_EQ(NameOfFocus(screen), first);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
    EXPECT_EQ(provider_->difficulty, 0x3FF ^ 0x002);
    EXPECT_EQ(Content(screen, "txtButtonLabel"), QStringLiteral("Selected"));
}

TEST_F(GeocacheFiltersTest, ATapTogglesARowOnceAlsoWithKeypadNavigation)
{
    for (bool keypad : {false, true}) {
        CorvanaControls::SetKeypadNavigation(keypad);
        provider_->sizes = 0x7F;
        GeocacheFilterType* screen = OpenType(1);
        ASSERT_NO_FATAL_FAILURE(TapRow(screen, 0x04));
        EXPECT_EQ(provider_->sizes, 0x7B) << "keypad " << keypad;
        EXPECT_EQ(CheckedMask(screen), 0x7Bu) << "keypad " << keypad;
        screen->close();
        RunEvents();
    }
}

}  // namespace

#include "GeocacheFiltersTest.moc"

// On touch models the bottom bar shows: the rows end above it, so its buttons and the last row
// can be tapped.
TEST_F(GeocacheFiltersTest, RowsEndAboveTheBottomBarOnTouchModels)
{
    ASSERT_FALSE(CorvanaControls::IsKeypadNavigation());
    GeocacheFiltersScreen* filters = OpenFilters();
    GeocacheFilterType* types = OpenType(2);
    const std::pair<QWidget*, const char*> screens[] = {{filters, "scrollArea"}, {types, "listTypes"}};
    for (const auto& [screen, areaName] : screens) {
        auto* bar = screen->findChild<QWidget*>(QStringLiteral("statusBar"));
        auto* area = screen->findChild<QWidget*>(QLatin1String(areaName));
        auto* back = screen->findChild<QWidget*>(QStringLiteral("btnBack"));
        ASSERT_TRUE(bar != nullptr && area != nullptr && back != nullptr) << areaName;
        EXPECT_LE(area->geometry().bottom(), bar->y()) << areaName;
        QWidget* hit = screen->childAt(back->mapTo(screen, back->rect().center()));
        EXPECT_TRUE(hit == back || back->isAncestorOf(hit)) << areaName;
    }
}
