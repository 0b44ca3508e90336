// The icon selector pop-ups over the layouts library: the grid filled in batches of 12 from a
// zero timer, unearned award icons left out without gaps, the arrows wrapping along rows and
// columns, "+" and "-", a tap reporting the id to the owner and closing, the chosen icon
// focused once its button exists, and owners without a provider.
#include "IconSelectorScreen.h"

#include "AwardsFlowMngr.h"
#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "IAwardsProvider.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "WaypointInterfaces.h"
#include "cvnCommonPopupFixture.h"

#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

// One symbol: a square of its own grey at the size asked for.
class Symbol : public UserDataObjects::ISymbolItem {
public:
    Symbol(QString name, uint16_t id, std::vector<QSize>* asked) : m_name(std::move(name)), m_id(id), m_asked(asked) {}
    QString GetName() override { return m_name; }
    QPixmap GetPixmap(int width, int height) override
    {
        m_asked->push_back(QSize(width, height));
        QPixmap picture(width, height);
        picture.fill(QColor(40 + m_id % 200, 90, 160));
        return picture;
    }
    uint16_t GetId() override { return m_id; }

private:
    QString m_name;
    uint16_t m_id;
    std::vector<QSize>* m_asked;
};

// Entries by index; an empty name stands for an entry the list does not have.
class Symbols : public UserDataObjects::ISymbolList {
public:
    explicit Symbols(std::vector<QString> names) : m_names(std::move(names)) {}
    int Count() override { return static_cast<int>(m_names.size()); }
    UserDataObjects::ISymbolItemPtr GetItem(int index) override
    {
        if (index < 0 || index >= Count() || m_names[static_cast<size_t>(index)].isEmpty())
            return {};
        return UserDataObjects::ISymbolItemPtr(new Symbol(m_names[static_cast<size_t>(index)], IdOf(index), &asked));
    }
    bool IsWaypointKind() override { return true; }
    static uint16_t IdOf(int index) { return static_cast<uint16_t>(100 + index); }

    std::vector<QSize> asked;

private:
    std::vector<QString> m_names;
};

// "Icon <i>" for each index, with the named ones in place.
std::vector<QString> Names(int count, const std::map<int, QString>& special = {})
{
    std::vector<QString> names;
    for (int i = 0; i < count; ++i) {
        const auto found = special.find(i);
        names.push_back(found != special.end() ? found->second : QStringLiteral("Icon %1").arg(i));
    }
    return names;
}

// The awards as the awards file holds them.
class Awards : public IAwardsProvider {
public:
    std::map<QByteArray, int> values;
    void SetAwardsEnabled(int) override {}
    bool IsAwardsEnabled() override { return true; }
    CAwardsUpdater* GetAwardsUpdater() override { return nullptr; }
    bool IsAwardCompassSelected() override { return false; }
    QString GetAwardsFilePath() override { return {}; }
    void SetFoundCount(int, int) override {}
    int GetFoundCount(int) override { return 0; }
    int GetFoundTotals(int& regular, int& ape) override { return regular = ape = 0; }
    int CountNonZeroTotals() override { return 0; }
    const GeocacheTypeInfo* GetGeocacheTypes() override { return nullptr; }
    int GetGeocacheTypeCount() override { return 0; }
    bool SetValueAndSave(const QByteArray&, int) override { return false; }
    void SetValue(const QByteArray&, int) override {}
    int GetValue(const QByteArray& key, int fallback) override
    {
        const auto found = values.find(key);
        return found != values.end() ? found->second : fallback;
    }
};

class WaypointSearch : public Waypoints::IWaypointsSSProvider {
public:
    explicit WaypointSearch(UserDataObjects::ISymbolListPtr symbols) : m_symbols(std::move(symbols)) {}
    void Reset() override {}
    UserDataObjects::ISymbolListPtr GetSymbolList() override { return m_symbols; }
    bool GetFavoritesOnly(bool*) override { return false; }
    bool SetFavoritesOnly(const bool*) override { return false; }
    bool GetSortKind(int*) override { return false; }
    bool SetSortKind(const int*) override { return false; }
    bool GetNameFilter(QString*) override { return false; }
    bool SetNameFilter(const QString&) override { return false; }
    void SetParentFilter(const QString&) override {}
    bool HasParentFilter() override { return false; }
    UserDataObjects::IUdoQueryText* QueryText() override { return nullptr; }

private:
    UserDataObjects::ISymbolListPtr m_symbols;
};

// The waypoint flow: answers with its provider (when it has one) and takes the chosen id.
class WaypointOwner : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Waypoints::IWaypointsSSProviderPtr provider;
    std::vector<int> chosen;
    Q_INVOKABLE void QueryInterface(Waypoints::IWaypointsSSProviderPtr* out) { *out = provider; }
public slots:
    void OnIconForWaypointSelected(int id) { chosen.push_back(id); }
};

// A selector whose chosen icon the test sets, as the track owner does.
class ChosenIconSelector : public IconSelectorScreen {
public:
    ChosenIconSelector(QWidget* parent, int selected) : IconSelectorScreen(parent) { m_selectedId = selected; }
};

class IconSelectorScreenTest : public PopupHostTest {
protected:
    void TearDown() override
    {
        for (const QPointer<QWidget>& widget : owned_)
            delete widget.data();
        RunEvents();
        SetAwardsProvider(nullptr);
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        ProductConfig::GetModelKind();
        PopupHostTest::TearDown();
    }
    static void UseModelKind(int kind, bool keypad)
    {
        ProductConfig::ResetForTest(kind);
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(keypad);
    }
    template <typename T>
    T* Own(T* widget)
    {
        owned_.push_back(widget);
        return widget;
    }
    // A selector over the list, shown over the host.
    IconSelectorScreen* Open(const QSharedPointer<Symbols>& symbols, int selected = -1)
    {
        auto* selector = Own(new ChosenIconSelector(host_, selected));
        selector->SetIconList(symbols);
        selector->setGeometry(0, 0, 240, 320);
        selector->show();
        RunEvents();
        return selector;
    }
    // One paint and the zero timer it starts: one batch.
    void Pass(IconSelectorScreen* selector)
    {
        selector->repaint();
        clock_.Advance(0);
        clock_.Advance(1);
        RunEvents();
    }
    void FillAll(IconSelectorScreen* selector)
    {
        for (int i = 0; i < 10; ++i)
            Pass(selector);
    }
    static int FocusedId()
    {
        QWidget* focus = QApplication::focusWidget();
        const QString name = focus != nullptr ? focus->objectName() : QString();
        return name.startsWith(QLatin1String("ImgBtn")) ? name.mid(6).toInt() : -1;
    }

    cvnUICoreTesting::ManualUiClock clock_;
    std::vector<QPointer<QWidget>> owned_;
};

TEST_F(IconSelectorScreenTest, FillsInBatchesOfTwelveLeavingOutUnearnedAwardsWithoutGaps)
{
    const std::map<int, QString> dinosaurs = {
        {0, QStringLiteral("Award Dinosaur 1")}, {5, QStringLiteral("Award Dinosaur 2")}, {13, QStringLiteral("Award Dinosaur 3")}};
    struct Case {
        const char* what;
        int kind;
        bool provider;
        bool dinosaursEarned;
        std::map<int, QString> special;
        std::vector<int> placedAfterPass;
        std::vector<int> missing;  // list indexes without a button
    };
    const Case cases[] = {
        {"plain icons", 1, false, false, {}, {12, 24, 30, 30}, {}},
        // The model has no awards: award names are plain icons.
        {"no awards on the model", 1, false, false, dinosaurs, {12, 24, 30, 30}, {}},
        // No provider counts as nothing earned.
        {"no awards provider", 3, false, false, dinosaurs, {12, 24, 27, 27}, {0, 5, 13}},
        {"award not earned", 3, true, false, dinosaurs, {12, 24, 27, 27}, {0, 5, 13}},
        {"award earned", 3, true, true, dinosaurs, {12, 24, 30, 30}, {}},
        // Entries the list does not have are skipped and hold no place.
        {"missing entries", 1, false, false, {{3, QString()}, {4, QString()}}, {12, 24, 28, 28}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseModelKind(c.kind, false);
        Awards awards;
        if (c.dinosaursEarned)
            awards.values[QByteArrayLiteral("Waypoint Dinosaurus")] = 1;
        SetAwardsProvider(c.provider ? &awards : nullptr);
        auto symbols = QSharedPointer<Symbols>::create(Names(30, c.special));
        IconSelectorScreen* selector = Open(symbols);
        EXPECT_EQ(selector->Placed(), 0) << "nothing before the first paint's timer";
        std::vector<int> placed;
        for (size_t pass = 0; pass < c.placedAfterPass.size(); ++pass) {
            Pass(selector);
            placed.push_back(selector->Placed());
        }
        EXPECT_EQ(placed, c.placedAfterPass);
        EXPECT_EQ(selector->Offered(), 30);
        // Every placed icon at the next grid place, three per row from row 1.
        auto* grid = selector->findChild<QGridLayout*>(QStringLiteral("gridLayout"));
        ASSERT_NE(grid, nullptr);
        int place = 0;
        for (int index = 0; index < 30; ++index) {
            CvnPushButton* button = selector->ButtonById(Symbols::IdOf(index));
            const bool missing = std::find(c.missing.begin(), c.missing.end(), index) != c.missing.end();
            EXPECT_EQ(button == nullptr, missing) << index;
            if (button == nullptr)
                continue;
            int row = -1, column = -1, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
            EXPECT_EQ(row, place / 3 + 1) << index;
            EXPECT_EQ(column, place % 3) << index;
            ++place;
        }
        SetAwardsProvider(nullptr);
        delete selector;
    }
}

TEST_F(IconSelectorScreenTest, ArrowsWrapAlongRowsAndColumns)
{
    UseModelKind(1, true);
    // Rows of 100 101 102 / 103 104 105 / 106.
    IconSelectorScreen* selector = Open(QSharedPointer<Symbols>::create(Names(7)));
    FillAll(selector);
    ASSERT_EQ(selector->Placed(), 7);
    EXPECT_EQ(FocusedId(), 100) << "the first icon takes the focus under keypad navigation";
    struct Case {
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {100, Qt::Key_Right, 101}, {102, Qt::Key_Right, 100}, {100, Qt::Key_Left, 102}, {104, Qt::Key_Left, 103},
        {100, Qt::Key_Down, 103},  {106, Qt::Key_Down, 100},  {100, Qt::Key_Up, 106},   {101, Qt::Key_Down, 104},
        // A column of two wraps between its two.
        {104, Qt::Key_Down, 101},  {101, Qt::Key_Up, 104},
        // Alone in its row.
        {106, Qt::Key_Right, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 key %2").arg(c.from).arg(c.key).toStdString());
        selector->ButtonById(c.from)->setFocus();
        Click(selector, c.key);
        EXPECT_EQ(FocusedId(), c.to);
    }
}

TEST_F(IconSelectorScreenTest, PlusAndMinusJumpToTheEnds)
{
    UseModelKind(1, true);
    IconSelectorScreen* selector = Open(QSharedPointer<Symbols>::create(Names(30)));
    FillAll(selector);
    auto* scroll = selector->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "ten rows do not fit";
    Click(selector, '-');
    EXPECT_EQ(FocusedId(), Symbols::IdOf(29));
    EXPECT_EQ(bar->value(), bar->maximum());
    Click(selector, '+');
    EXPECT_EQ(FocusedId(), Symbols::IdOf(0));
    EXPECT_EQ(bar->value(), 0);
    // A held "+" repeats nothing.
    Click(selector, '-');
    QKeyEvent press(QEvent::KeyPress, '+', Qt::NoModifier);
    QCoreApplication::sendEvent(KeyReceiver(selector), &press);
    Release(selector, '+', true);
    EXPECT_EQ(FocusedId(), Symbols::IdOf(29));
}

TEST_F(IconSelectorScreenTest, ChosenIconIsFocusedOnceItsButtonExists)
{
    UseModelKind(1, false);
    IconSelectorScreen* selector = Open(QSharedPointer<Symbols>::create(Names(30)), Symbols::IdOf(20));
    Pass(selector);
    EXPECT_EQ(FocusedId(), -1) << "its button is in the second batch";
    Pass(selector);
    EXPECT_EQ(FocusedId(), Symbols::IdOf(20));
    delete selector;

    // Without a chosen icon (a track symbol of 0) and without keypad navigation nothing is focused.
    IconSelectorScreen* plain = Open(QSharedPointer<Symbols>::create(Names(30)));
    FillAll(plain);
    EXPECT_EQ(FocusedId(), -1);
}

TEST_F(IconSelectorScreenTest, TapReportsTheIdToTheWaypointOwnerAndCloses)
{
    UseModelKind(1, false);
    auto* owner = Own(new WaypointOwner(host_));
    owner->setGeometry(0, 0, 240, 320);
    owner->show();
    auto symbols = QSharedPointer<Symbols>::create(Names(8));
    owner->provider = Waypoints::IWaypointsSSProviderPtr(new WaypointSearch(symbols));
    QPointer<WaypointIconSelectorScreen> selector = new WaypointIconSelectorScreen(owner);
    EXPECT_EQ(selector->IconSize(), QSize(38, 38));
    int settingsMark = 0;
    auto* settings = reinterpret_cast<ISystemSettings*>(&settingsMark);
    selector->SetSettings(settings);
    EXPECT_EQ(selector->GetSettings(), settings);
    selector->setGeometry(0, 0, 240, 320);
    selector->show();
    FillAll(selector);
    ASSERT_EQ(selector->Placed(), 8);
    for (const QSize& size : symbols->asked)
        EXPECT_EQ(size, QSize(38, 38));
    SaveScreen(*selector, QStringLiteral("IconSelectorScreen_grid"));

    CvnPushButton* button = selector->ButtonById(Symbols::IdOf(4));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    RunEvents();
    EXPECT_EQ(owner->chosen, std::vector<int>{Symbols::IdOf(4)});
    EXPECT_TRUE(selector.isNull()) << "a choice closes and deletes the pop-up";

    // The base keeps no settings.
    auto* plain = Own(new IconSelectorScreen(host_));
    plain->SetSettings(settings);
    EXPECT_EQ(plain->GetSettings(), nullptr);
}

TEST_F(IconSelectorScreenTest, OwnerWithoutProviderGetsAPopupThatNeverShows)
{
    UseModelKind(1, false);
    const std::vector<std::pair<const char*, std::function<IconSelectorScreen*(QWidget*)>>> makers = {
        {"track", [](QWidget* owner) { return new TrackIconSelectorScreen(owner); }},
        {"geocache", [](QWidget* owner) { return new GeocacheIconSelectorScreen(owner); }},
        {"waypoint", [](QWidget* owner) { return new WaypointIconSelectorScreen(owner); }},
    };
    for (const auto& [kind, make] : makers) {
        SCOPED_TRACE(kind);
        // Answers no QueryInterface at all, or with an empty provider.
        auto* owner = Own(new WaypointOwner(host_));
        QPointer<IconSelectorScreen> selector = make(owner);
        ASSERT_FALSE(selector.isNull()) << "the maker still holds a pop-up";
        // As the waypoint flows go on with it.
        selector->SetSettings(nullptr);
        selector->show();
        EXPECT_FALSE(selector->isVisible());
        RunEvents();
        EXPECT_TRUE(selector.isNull());
    }
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "IconSelectorScreenTest.moc"
