// The layout host and the screen base: when screens build, rebuild and lose their widgets, and
// how a change of library or a library that does not load reaches them.
#include "cvnScreenFixture.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace {

using cvnUICoreTesting::kLibraryA;
using cvnUICoreTesting::kLibraryB;

class CountingScreen : public AppScreen {
public:
    explicit CountingScreen(QWidget* parent) : AppScreen(parent) { SetLayoutName(QStringLiteral("FixtureScreen")); }
    void OnLayoutLoaded() override { ++loads; }
    void OnLayoutUnloading() override { ++unloads; }
    QWidget* Proxy() const { return findChild<QWidget*>(ProxyName()); }
    QString Library() const { return Proxy() != nullptr ? Proxy()->property("library").toString() : QString(); }
    int loads = 0;
    int unloads = 0;
};

// Keeps its back button from each build, as screens do, and takes its clicks by name.
class BackButtonScreen : public AppScreen {
    Q_OBJECT
public:
    explicit BackButtonScreen(QWidget* parent) : AppScreen(parent) { SetLayoutName(QStringLiteral("FixtureScreen")); }
    void OnLayoutLoaded() override { back = findChild<QPushButton*>(QStringLiteral("btnBack")); }
    QPointer<QPushButton> back;
    int backClicks = 0;

public slots:
    void on_btnBack_clicked() { ++backClicks; }
};

class LayoutHostTest : public cvnUICoreTesting::ScreenTest {};

TEST_F(LayoutHostTest, BuildsOnFirstShowOnlyAndAgainAfterASizeChange)
{
    UseLibraryA();
    auto* screen = new CountingScreen(host_);
    screen->show();
    ASSERT_TRUE(screen->IsLayoutLoaded());
    EXPECT_EQ(screen->ProxyName(), "FixtureScreen240x320_proxy");
    EXPECT_EQ(screen->Library(), "A");
    QPointer<QWidget> first = screen->Proxy();
    screen->show();
    screen->hide();
    screen->show();
    EXPECT_EQ(screen->loads, 1);
    EXPECT_EQ(screen->Proxy(), first.data());

    // Same library, new size: the visible screen is rebuilt at once.
    ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryA, 320, 240));
    EXPECT_EQ(screen->loads, 2);
    EXPECT_EQ(screen->LayoutSuffix(), "320x240");
    EXPECT_NE(screen->Proxy(), nullptr);

    // A hidden screen waits until it is shown again.
    screen->hide();
    ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryA, 240, 320));
    EXPECT_EQ(screen->loads, 2);
    screen->show();
    EXPECT_EQ(screen->loads, 3);
    EXPECT_EQ(screen->ProxyName(), "FixtureScreen240x320_proxy");
    RunEvents();
    EXPECT_TRUE(first.isNull());
}

TEST_F(LayoutHostTest, NoSizeLooksUpBareNamesAndANotReadyHostBuildsNothing)
{
    auto* early = new CountingScreen(host_);
    early->show();
    EXPECT_FALSE(early->IsLayoutLoaded());
    EXPECT_EQ(early->loads, 1);  // told all the same

    ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryA, 0, 320));
    RunEvents();
    EXPECT_TRUE(early->IsLayoutLoaded());
    EXPECT_EQ(early->ProxyName(), "FixtureScreen_proxy");
    EXPECT_NE(early->Proxy(), nullptr);
}

TEST_F(LayoutHostTest, ALibraryChangeSwapsOnlyAfterTheOldWidgetsAreGone)
{
    UseLibraryA();
    auto* shown = new CountingScreen(host_);
    shown->show();
    auto* hidden = new CountingScreen(host_);
    hidden->show();
    hidden->hide();
    QPointer<QWidget> old = shown->Proxy();
    bool oldLibraryLoadedWhenGone = false;
    QObject::connect(old, &QObject::destroyed,
                     [&] { oldLibraryLoadedWhenGone = cvnLayouts::FindLayout("OnlyA240x320") != nullptr; });

    ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryB, 240, 320));
    EXPECT_FALSE(shown->IsLayoutLoaded());
    EXPECT_FALSE(hidden->IsLayoutLoaded());
    EXPECT_EQ(shown->unloads, 1);
    EXPECT_FALSE(host_->IsReady());

    RunEvents();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(oldLibraryLoadedWhenGone);
    EXPECT_EQ(cvnLayouts::FindLayout("OnlyA240x320"), nullptr);
    EXPECT_TRUE(host_->IsReady());
    EXPECT_EQ(host_->LoadedLibrary(), kLibraryB);
    EXPECT_EQ(shown->Library(), "B");
    EXPECT_FALSE(hidden->IsLayoutLoaded());
    hidden->show();
    EXPECT_EQ(hidden->Library(), "B");
}

TEST_F(LayoutHostTest, ARebuildKeepsAndConnectsOnlyTheNewWidgets)
{
    // Rebuilt at once while shown, or when shown again after the size changed while hidden.
    for (const bool hiddenDuringTheChange : {false, true}) {
        SCOPED_TRACE(hiddenDuringTheChange ? "hidden during the change" : "shown");
        UseLibraryA();
        auto* screen = new BackButtonScreen(host_);
        screen->show();
        QPointer<QPushButton> first = screen->back;
        ASSERT_NE(first, nullptr);
        if (hiddenDuringTheChange)
            screen->hide();
        ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryA, 320, 240));
        if (hiddenDuringTheChange)
            screen->show();

        ASSERT_EQ(screen->LayoutSuffix(), "320x240");
        ASSERT_NE(screen->back, nullptr);
        EXPECT_NE(screen->back.data(), first.data());
        EXPECT_EQ(screen->back->parent()->objectName(), "FixtureScreen320x240_proxy");
        // The old widgets left the screen before the new ones were built.
        ASSERT_FALSE(first.isNull());
        EXPECT_FALSE(screen->isAncestorOf(first));
        EXPECT_EQ(screen->findChildren<QPushButton*>(QStringLiteral("btnBack")).size(), 1);
        screen->back->click();
        EXPECT_EQ(screen->backClicks, 1);

        RunEvents();
        EXPECT_TRUE(first.isNull());
        ASSERT_NE(screen->back, nullptr);
        screen->back->click();
        EXPECT_EQ(screen->backClicks, 2);
        delete screen;
    }
}

TEST_F(LayoutHostTest, ALibraryThatDoesNotLoadLeavesTheHostNotReadyUntilTheNextOne)
{
    UseLibraryA();
    auto* screen = new CountingScreen(host_);
    screen->show();
    QSignalSpy failed(host_, &AppLayout::LayoutLibraryFailed);
    const QString missing = QString::fromStdString(Host("no/such/layouts.so"));

    // Accepted: the screens lose their widgets and the swap runs once those are gone.
    EXPECT_TRUE(host_->SetLayoutLibrary(missing, 320, 240));
    EXPECT_FALSE(screen->IsLayoutLoaded());
    EXPECT_EQ(failed.count(), 0);
    RunEvents();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), missing);
    EXPECT_FALSE(host_->IsReady());
    EXPECT_EQ(host_->LoadedLibrary(), kLibraryA);
    EXPECT_FALSE(screen->IsLayoutLoaded());
    EXPECT_EQ(screen->Proxy(), nullptr);
    // The old library is loaded again, but nothing is built from it while the host is not ready.
    EXPECT_NE(cvnLayouts::FindLayout("OnlyA240x320"), nullptr);
    auto* later = new CountingScreen(host_);
    later->show();
    EXPECT_FALSE(later->IsLayoutLoaded());
    EXPECT_EQ(later->loads, 1);

    // The next library set makes it ready; the old one again is no swap at all.
    EXPECT_TRUE(host_->SetLayoutLibrary(kLibraryA, 320, 240));
    EXPECT_TRUE(host_->IsReady());
    EXPECT_EQ(screen->LayoutSuffix(), "320x240");
    EXPECT_EQ(screen->Library(), "A");
    EXPECT_EQ(later->Library(), "A");
    RunEvents();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(screen->Library(), "A");
}

TEST_F(LayoutHostTest, RequestsBeforeAPostedSwapRunsMakeOneSwapToTheLastLibrary)
{
    UseLibraryA();
    auto* screen = new CountingScreen(host_);
    screen->show();

    // Back to the library in use before the swap ran: the screens build from it at once and
    // the posted swap leaves it, and them, in place.
    ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryB, 240, 320));
    ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryA, 240, 320));
    EXPECT_TRUE(host_->IsReady());
    EXPECT_EQ(screen->Library(), "A");
    QPointer<QWidget> built = screen->Proxy();
    RunEvents();
    EXPECT_EQ(host_->LoadedLibrary(), kLibraryA);
    EXPECT_EQ(screen->Proxy(), built.data());
    EXPECT_EQ(screen->Library(), "A");
    EXPECT_EQ(cvnLayouts::FindLayout("OnlyB240x320"), nullptr);

    // Two new libraries in a row: one swap, to the second.
    ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryB, 240, 320));
    ASSERT_TRUE(host_->SetLayoutLibrary(QString::fromStdString(Host("no/such/layouts.so")), 240, 320));
    ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryB, 240, 320));
    RunEvents();
    EXPECT_TRUE(host_->IsReady());
    EXPECT_EQ(host_->LoadedLibrary(), kLibraryB);
    EXPECT_EQ(screen->Library(), "B");
    EXPECT_EQ(cvnLayouts::FindLayout("OnlyA240x320"), nullptr);
}

TEST_F(LayoutHostTest, AReloadEventChecksTheLayoutLater)
{
    auto* screen = new CountingScreen(host_);
    screen->show();
    UseLibraryA();  // builds the visible screen already
    screen->UnloadLayout();
    QCoreApplication::postEvent(screen, new QEvent(static_cast<QEvent::Type>(screen->ReloadEventType())));
    EXPECT_FALSE(screen->IsLayoutLoaded());
    RunEvents();
    EXPECT_TRUE(screen->IsLayoutLoaded());
}

// A screen made anew inside a flow that is hidden (a list rebuilt while its details show) and
// shown there builds at once: its widgets exist before the flow's show reaches the screen.
TEST_F(LayoutHostTest, AScreenShownInsideAHiddenParentBuildsBeforeItsShowEvent)
{
    UseLibraryA();
    struct ShowWatch : CountingScreen {
        using CountingScreen::CountingScreen;
        void showEvent(QShowEvent* event) override
        {
            loadedAtShow.push_back(IsLayoutLoaded());
            CountingScreen::showEvent(event);
        }
        std::vector<bool> loadedAtShow;
    };
    AppScreen flow(host_);  // a flow: a screen without a layout of its own
    flow.show();
    flow.hide();
    auto* screen = new ShowWatch(&flow);
    screen->show();
    EXPECT_TRUE(screen->IsLayoutLoaded());
    EXPECT_EQ(screen->loads, 1);
    flow.show();
    EXPECT_EQ(screen->loadedAtShow, std::vector<bool>{true});
    EXPECT_EQ(screen->loads, 1);
    // Shown again with the flow, it keeps its widgets.
    flow.hide();
    flow.show();
    EXPECT_EQ(screen->loads, 1);
    EXPECT_EQ(screen->loadedAtShow, (std::vector<bool>{true, true}));
}

}  // namespace

#include "LayoutHostTest.moc"
