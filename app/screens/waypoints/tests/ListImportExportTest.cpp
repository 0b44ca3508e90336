// The lists' Import... and Export... as a person runs them on a touch model: the list's options
// button, the menu entry, the source (or target) choice, the browser's rows down to the demo
// device's GPX file, the questions answered; the real import and export flows over a real store.
// Each list takes only its own kind from the file, exports every object it lists, and the
// exported file shows in the browser afterwards.
#include "WptFlowFixture.h"

#include "DemoImports.h"
#include "ExportFlowMngr.h"
#include "ExportTargetScreen.h"
#include "ImportBrowserScreens.h"
#include "ImportFlowMngr.h"
#include "ImportFromScreen.h"
#include "ImportListScreen.h"
#include "ManualUiClock.h"
#include "ProgressScreen.h"
#include "SystemManager.h"
#include "CvnVirtualList.h"
#include "UIFlowMngr.h"
#include "cvnRecordingScreenFlows.h"

#include "ExportManager.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The program's creators of the list flows (their headers clash with the recording flows').
UIFlowMngr* CreateWptFlow();
UIFlowMngr* CreateRouteListFlow();
UIFlowMngr* CreateTrackListFlow();
UIFlowMngr* CreateGcFlow();

namespace {

using cvnScreensTesting::Log;
using cvnScreensTesting::ScriptedMessageBoxFlow;

constexpr double kLatitude = 46.5;
constexpr double kLongitude = 7.25;
constexpr int kOk = 1;
constexpr int kYes = 4;

// One list as the main menu opens it, and what its kind's part of the file is.
struct ListCase {
    const char* name;
    const char* flowType;
    const char* instance;
    int imported;            // objects of the list's kind in the file
    const char* countLine;   // the completed message's line for them
    const char* kindText;    // the export question's word
    const char* element;     // the GPX element each exported object is
};

const ListCase kLists[] = {
    {"waypoints", "WptFlow", "MainWptFlow", cvnDemoRoot::kDemoImportWaypoints, "Waypoints: 2", "waypoint(s)",
     "<wpt"},
    {"routes", "RouteListFlow", "RouteList", 1, "Routes: 1", "route(s)", "<rte>"},
    {"tracks", "TrackListFlow", "TrackList", 1, "Tracks: 1", "track(s)", "<trk>"},
    {"geocaches", "GcFlow", "MainGcFlow", cvnDemoRoot::kDemoImportGeocaches, "Geocaches: 1", "geocache(s)",
     "<groundspeak:cache"},
};

class ListImportExportTest : public wptflowtest::WptFlowFixture {
protected:
    void SetUp() override
    {
        // A touch model with a card slot: the menus offer Import... and Export..., and each
        // asks for its source or target.
        SetModelKind(0);
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        // The lists' flows take the program's system manager for the card's removal.
        systemBefore_ = SystemManager::Exists();
        std::string error;
        ASSERT_TRUE(cvnDemoRoot::WriteDemoImportFile(Host(""), kLatitude, kLongitude, error)) << error;
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        QString why;
        ASSERT_TRUE(store_->Open(&why)) << why.toStdString();
        ns_Export::ExportServices services;
        services.ugds = [this] { return &store_->Manager(); };
        services.freeSpace = [](bool) -> int64_t { return int64_t(1) << 30; };
        ns_Export::SetExportServices(std::move(services));
        // The program's flows, screens and links for these lists.
        cvnScreensTesting::RegisterScriptedMessageBoxFlow(&log_);
        RegisterFlowFactory(QStringLiteral("WptFlow"), CreateWptFlow);
        RegisterFlowFactory(QStringLiteral("RouteListFlow"), CreateRouteListFlow);
        RegisterFlowFactory(QStringLiteral("TrackListFlow"), CreateTrackListFlow);
        RegisterFlowFactory(QStringLiteral("GcFlow"), CreateGcFlow);
        RegisterFlowFactory(QStringLiteral("ImportFlow"), CreateImportFlow);
        RegisterFlowFactory(QStringLiteral("ExportFlow"), CreateExportFlow);
        InstallImportBrowserScreens();
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* type : {"WptFlow", "RouteListFlow", "TrackListFlow", "GcFlow", "ImportFlow", "ExportFlow", "MessageBoxFlow"})
            RegisterFlowFactory(QLatin1String(type), nullptr);
        SetImportScreenMaker({});
        ns_Export::SetExportTargetScreenMaker({});
        ns_Export::SetExportServices({});
        store_.reset();
        if (!systemBefore_)
            SystemManager::Destroy();
        MainFramePopupTest::TearDown();
        SetModelKind(ProductConfig::kSelectedModelKind);
    }

    UIFlowMngr* Open(const ListCase& list)
    {
        UIFlowMngr* flow = GetOrCreateFlow(QLatin1String(list.flowType), QLatin1String(list.instance), true);
        if (flow != nullptr) {
            flow->setGeometry(0, 0, 240, 320);
            flow->show();
        }
        Settle();
        return flow;
    }
    // The list screen a person sees of the flow: the one with a shown options button.
    static QWidget* ListScreenOf(UIFlowMngr* flow)
    {
        for (QWidget* button : flow->findChildren<QWidget*>(QStringLiteral("btnContextMenu"))) {
            if (button->isVisible())
                return button->parentWidget();
        }
        return nullptr;
    }
    // The rows of the shown list (the track list's active track among them); -1 without one.
    static int Rows(UIFlowMngr* flow)
    {
        for (CvnVirtualList* list : flow->findChildren<CvnVirtualList*>()) {
            if (list->isVisible() && list->model() != nullptr)
                return list->model()->rowCount();
        }
        return -1;
    }
    // The menu entry, from the list's options button.
    static void FromMenu(UIFlowMngr* flow, const char* entry)
    {
        QWidget* screen = ListScreenOf(flow);
        ASSERT_NE(screen, nullptr) << "no list shows";
        ASSERT_NO_FATAL_FAILURE(Press(screen, "btnContextMenu"));
        ASSERT_NO_FATAL_FAILURE(Choose(entry));
    }
    // The one shown screen of the class, null for none.
    template <typename Screen>
    Screen* ShownScreen() const
    {
        for (Screen* screen : frame_->findChildren<Screen*>()) {
            if (screen->isVisible())
                return screen;
        }
        return nullptr;
    }
    // The browser's rows, top first.
    std::vector<std::string> BrowserRows() const
    {
        std::vector<std::string> rows;
        auto* screen = ShownScreen<ImportListScreen>();
        auto* list = screen != nullptr ? screen->findChild<CvnList*>(QStringLiteral("listItems")) : nullptr;
        for (int row = 0; list != nullptr && row < list->count(); ++row) {
            QWidget* item = list->itemWidget(list->item(row));
            auto* name = item != nullptr ? item->findChild<CvnTextBox*>(QStringLiteral("txtName")) : nullptr;
            rows.push_back(name != nullptr ? name->content().toStdString() : "?");
        }
        return rows;
    }
    // A finger on the browser's row that reads so.
    void TapBrowserRow(const std::string& text)
    {
        auto* screen = ShownScreen<ImportListScreen>();
        ASSERT_NE(screen, nullptr) << "no browser shows";
        auto* list = screen->findChild<CvnList*>(QStringLiteral("listItems"));
        ASSERT_NE(list, nullptr);
        const std::vector<std::string> rows = BrowserRows();
        const auto at = std::find(rows.begin(), rows.end(), text);
        ASSERT_NE(at, rows.end()) << "no row " << text << " among " << ::testing::PrintToString(rows);
        QListWidgetItem* item = list->item(int(at - rows.begin()));
        list->scrollToItem(item);
        Settle();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
        Settle();
    }
    // The source or target choice's button for the device's storage.
    void ChooseDevice()
    {
        auto* choice = ShownScreen<ImportFromScreen>();
        ASSERT_NE(choice, nullptr) << "no source or target choice shows";
        ASSERT_NO_FATAL_FAILURE(Press(choice, "btnFromDevice"));
    }
    // The oldest open question: its text, then answered.
    std::string Answer(int result)
    {
        ScriptedMessageBoxFlow* boxes = cvnScreensTesting::MessageBoxes();
        if (boxes == nullptr || boxes->pending.isEmpty())
            return "<no box>";
        const std::string text = boxes->pending.first().text.toStdString();
        boxes->Answer(result);
        Settle();
        return text;
    }
    int OpenBoxes() const
    {
        ScriptedMessageBoxFlow* boxes = cvnScreensTesting::MessageBoxes();
        return boxes != nullptr ? int(boxes->pending.size()) : 0;
    }
    std::string ReadHost(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int Occurrences(const std::string& text, const std::string& what)
    {
        int count = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++count;
        return count;
    }
    // The GPX text at the device path the export named: the file, or each file of its folder.
    std::string Exported(const QString& devicePath) const
    {
        const std::filesystem::path host = std::filesystem::path(Host("")) /
                                          QString(devicePath).replace(QLatin1Char('\\'), QLatin1Char('/')).toStdString();
        std::string text;
        std::error_code failure;
        if (!std::filesystem::is_directory(host, failure))
            return ReadHost(host);
        for (const auto& entry : std::filesystem::directory_iterator(host, failure))
            text += ReadHost(entry.path());
        return text;
    }

    Log log_;
    bool systemBefore_ = false;
    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    cvnUICoreTesting::ManualUiClock clock_;
    cvnScreensTesting::ImportExportEntries importExport_;
};

TEST_F(ListImportExportTest, EachListImportsItsKindFromTheDemoFileAndExportsWhatItLists)
{
    for (const ListCase& list : kLists) {
        SCOPED_TRACE(list.name);
        log_.clear();
        QPointer<UIFlowMngr> flow = Open(list);
        ASSERT_NE(flow, nullptr);
        const int before = Rows(flow);
        ASSERT_GE(before, 0);

        // Import... from the device, down to the file: the question names it, Yes imports.
        ASSERT_NO_FATAL_FAILURE(FromMenu(flow, "Import..."));
        ASSERT_NO_FATAL_FAILURE(ChooseDevice());
        EXPECT_EQ(ListScreenOf(flow), nullptr) << "the browser stands in for the list";
        ASSERT_NO_FATAL_FAILURE(TapBrowserRow("GPX"));
        EXPECT_EQ(BrowserRows(), (std::vector<std::string>{"< Up One Level >", "HillWalk.gpx"}));
        ASSERT_NO_FATAL_FAILURE(TapBrowserRow("HillWalk.gpx"));
        EXPECT_EQ(Answer(kYes), "Import \"HillWalk.gpx\"?");
        const std::string completed = Answer(kOk);
        EXPECT_NE(completed.find("Import completed successfully."), std::string::npos) << completed;
        EXPECT_NE(completed.find(list.countLine), std::string::npos) << completed;
        // Only the list's own kind: the completed message counts no other.
        for (const char* other : {"Waypoints:", "Geocaches:", "Routes:", "Tracks:"}) {
            if (std::string(list.countLine).rfind(other, 0) != 0) {
                EXPECT_EQ(completed.find(other), std::string::npos) << completed;
            }
        }
        if (HasFailure())
            SaveScreen(*frame_, QStringLiteral("ListImport_%1_failed").arg(QLatin1String(list.name)));

        // Back from the browser: the list shows again with the new objects.
        if (auto* browser = ShownScreen<ImportListScreen>()) {
            SaveScreen(*frame_, QStringLiteral("ListImport_%1_browser").arg(QLatin1String(list.name)));
            ASSERT_NO_FATAL_FAILURE(Press(browser, "btnClose"));
        }
        ASSERT_FALSE(flow.isNull());
        EXPECT_NE(ListScreenOf(flow), nullptr);
        const int after = Rows(flow);
        EXPECT_EQ(after, before + list.imported);

        // Export... to the device: every listed object (not the active track) into a new file.
        ASSERT_NO_FATAL_FAILURE(FromMenu(flow, "Export..."));
        ASSERT_NO_FATAL_FAILURE(ChooseDevice());
        const int exported = after - (std::string(list.name) == "tracks" ? 1 : 0);
        EXPECT_EQ(Answer(kOk), std::to_string(exported) + " " + list.kindText + " will be exported.");
        const std::string done = Answer(kOk);
        const std::string prefix = "The list has been successfully exported into \"";
        ASSERT_EQ(done.rfind(prefix, 0), 0u) << done;
        const QString path = QString::fromStdString(done.substr(prefix.size(), done.size() - prefix.size() - 2));
        EXPECT_EQ(Occurrences(Exported(path), list.element), exported) << path.toStdString();
        EXPECT_EQ(OpenBoxes(), 0);
        ASSERT_FALSE(flow.isNull());
        EXPECT_NE(ListScreenOf(flow), nullptr);

        // The new file shows in the browser, at the device's top.
        ASSERT_NO_FATAL_FAILURE(FromMenu(flow, "Import..."));
        ASSERT_NO_FATAL_FAILURE(ChooseDevice());
        const std::vector<std::string> rows = BrowserRows();
        const std::string name = path.section(QLatin1Char('\\'), -1).toStdString();
        EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end())
            << name << " among " << ::testing::PrintToString(rows);
        if (auto* browser = ShownScreen<ImportListScreen>()) {
            ASSERT_NO_FATAL_FAILURE(Press(browser, "btnClose"));
        }
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
