// The import and export browser screens over the layouts library: the browser's rows from a
// given folder listing (folder and file icons, the parent folder as "< Up One Level >" without
// icon, elided long names, the count and page counter), the source header, the source choice
// as "Import From" and "Export To", the taps that reach the flow, and the installation into
// the import and export flows' makers; screenshots.
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "ExportTargetScreen.h"
#include "ImportBrowserScreens.h"
#include "ImportFromScreen.h"
#include "ImportListScreen.h"
#include "ImportScreens.h"
#include "ShellManager.h"
#include "ToolsListItem.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnLayoutHostTest.h"
#include "cvnLayoutScreenSteps.h"
#include "cvnPlainBackground.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>
#include <QImage>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QResource>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace importbrowsertest {
namespace {

using cvnLayoutHostTesting::Find;

// The import or export flow's side: its slots, recorded in order.
class RecordingBrowserFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RecordingBrowserFlow(QWidget* parent) : UIFlowMngr(parent) { setGeometry(0, 0, 240, 320); }
    void Start() override {}
    std::vector<std::string> calls;

public slots:
    void OnCloseImportFrom() { calls.push_back("Close"); }
    void OnImportFromSDClicked() { calls.push_back("SD"); }
    void OnImportFromDeviceClicked() { calls.push_back("Device"); }
    void OnImportListItemSelected(const QModelIndex& index) { calls.push_back("Row " + std::to_string(index.row())); }
    void OnSdCardRemoved(const QString&) { calls.push_back("CardRemoved"); }
    void OnImportListBackClicked() { calls.push_back("Back"); }
    void OnImportListHeaderClicked() { calls.push_back("Header"); }
};

ImportList Entries(std::initializer_list<std::pair<const char*, bool>> entries)
{
    ImportList list;
    for (const auto& [name, folder] : entries) {
        auto entry = QSharedPointer<ImportListItem>::create();
        entry->name = QString::fromUtf8(name);
        entry->folder = folder ? 1 : 0;
        list.append(entry);
    }
    return list;
}

class ImportBrowserTest : public cvnScreensTesting::LayoutScreenSteps {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        cvnUICoreTesting::InstallPlainBackground();
#ifdef IMPORT_BROWSER_ICONS
        ASSERT_TRUE(QResource::registerResource(QStringLiteral(IMPORT_BROWSER_ICONS)));
#endif
        ASSERT_FALSE(Picture(ImportListScreen::kFolderIcon).isNull());
        ASSERT_NE(Picture(ImportListScreen::kFolderIcon), Picture(ImportListScreen::kFileIcon));
        flow_ = new RecordingBrowserFlow(host_);
        flow_->show();
    }
    void TearDown() override
    {
        SetImportScreenMaker({});
        ns_Export::SetExportTargetScreenMaker({});
        delete flow_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cvnUICoreTesting::RemovePlainBackground();
#ifdef IMPORT_BROWSER_ICONS
        QResource::unregisterResource(QStringLiteral(IMPORT_BROWSER_ICONS));
#endif
        LayoutHostTest::TearDown();
    }

    ImportListScreen* OpenList()
    {
        auto* screen = new ImportListScreen(flow_, flow_);
        screen->show();
        Settle();
        return screen;
    }
    static CvnList* ListOf(QWidget* screen) { return Find<CvnList>(screen, "listItems"); }
    static ToolsListItem* RowOf(QWidget* screen, int row)
    {
        CvnList* list = ListOf(screen);
        return list != nullptr ? qobject_cast<ToolsListItem*>(list->itemWidget(list->item(row))) : nullptr;
    }
    static QImage IconOf(ToolsListItem* row)
    {
        auto* icon = Find<CvnIcon>(row, "icon");
        return icon != nullptr ? icon->image().toImage() : QImage();
    }
    static QImage Picture(const char* path) { return QPixmap(QLatin1String(path)).toImage(); }

    RecordingBrowserFlow* flow_ = nullptr;
};

TEST_F(ImportBrowserTest, RowsFollowTheListingWithIconsTheParentEntryAndTheCount)
{
    struct Row {
        const char* text;
        const char* icon;  // null: none
    };
    struct Case {
        const char* name;
        ImportList entries;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"below the root",
         Entries({{"..", true}, {"Hikes", true}, {"2026", true}, {"alps.gpx", false}, {"caches.loc", false}}),
         {{"< Up One Level >", nullptr},
          {"Hikes", ImportListScreen::kFolderIcon},
          {"2026", ImportListScreen::kFolderIcon},
          {"alps.gpx", ImportListScreen::kFileIcon},
          {"caches.loc", ImportListScreen::kFileIcon}}},
        {"an empty folder below the root", Entries({{"..", true}}), {{"< Up One Level >", nullptr}}},
        {"the root, files only", Entries({{"a.kml", false}}), {{"a.kml", ImportListScreen::kFileIcon}}},
        {"nothing at all", ImportList(), {}},
        {"a file named like the parent's neighbour", Entries({{"...gpx", false}, {".", true}}),
         {{"...gpx", ImportListScreen::kFileIcon}, {".", ImportListScreen::kFolderIcon}}},
    };
    ImportListScreen* screen = OpenList();
    for (const Case& c : cases) {
        // Each listing replaces the last one.
        screen->FillList(c.entries);
        Settle();
        CvnList* list = ListOf(screen);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), int(c.rows.size())) << c.name;
        for (size_t n = 0; n < c.rows.size(); ++n) {
            ToolsListItem* row = RowOf(screen, int(n));
            ASSERT_NE(row, nullptr) << c.name << " row " << n;
            EXPECT_EQ(Text(row, "txtName"), QString::fromUtf8(c.rows[n].text)) << c.name << " row " << n;
            const QImage icon = IconOf(row);
            if (c.rows[n].icon == nullptr)
                EXPECT_TRUE(icon.isNull()) << c.name << " row " << n << ": no icon";
            else
                EXPECT_EQ(icon, Picture(c.rows[n].icon)) << c.name << " row " << n;
            EXPECT_FALSE(Find<QWidget>(row, "txtValue") != nullptr && !Find<QWidget>(row, "txtValue")->isHidden())
                << "no value text";
        }
        EXPECT_EQ(Text(screen, "txtNumOfItems"), QString::number(c.rows.size())) << c.name;
        int page = 0, pages = 0;
        list->GetListPageInfo(page, pages);
        EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages)) << c.name;
    }
}

TEST_F(ImportBrowserTest, LongNamesAreElidedAndManyRowsMakePages)
{
    ImportListScreen* screen = OpenList();
    const QString longName = QStringLiteral("a_very_long_track_name_from_a_summer_holiday_in_the_mountains_2026.gpx");
    ImportList entries = Entries({{"..", true}});
    for (int n = 0; n < 14; ++n)
        entries.append(Entries({{n == 0 ? "placeholder" : "file.gpx", false}}));
    entries[1]->name = longName;
    screen->SetPath(QStringLiteral("\\HDD\\Import\\Summer"));
    screen->SetSourceHeader(false);
    screen->FillList(entries);
    Settle();
    ToolsListItem* row = RowOf(screen, 1);
    ASSERT_NE(row, nullptr);
    auto* name = Find<CvnTextBox>(row, "txtName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->content(), longName) << "the entry itself";
    EXPECT_NE(name->text(), longName) << "shown elided";
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    EXPECT_EQ(Text(screen, "txtNumOfItems"), QStringLiteral("15"));
    EXPECT_EQ(Text(screen, "txtPath"), QStringLiteral("\\HDD\\Import\\Summer"));
    EXPECT_EQ(Text(screen, "txtCurPage").section(QLatin1Char('/'), 0, 0), QStringLiteral("1"));
    EXPECT_NE(Text(screen, "txtCurPage"), QStringLiteral("1/1")) << "15 rows are more than a page";
    SaveScreen(*screen, QStringLiteral("ImportListScreen_device"));
    ListOf(screen)->scrollToBottom();
    Settle();
    int page = 0, pages = 0;
    ListOf(screen)->GetListPageInfo(page, pages);
    EXPECT_EQ(page, pages);
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("%1/%1").arg(pages)) << "follows the scroll";
}

TEST_F(ImportBrowserTest, AHugeListingStopsAtTheRowBoundAndKeepsRowsOnTheirEntries)
{
    // A widget per row: thousands of files would exhaust the heap. An empty entry keeps its
    // row, so the flow's row numbers still name the listing's entries.
    ImportList entries = Entries({{"..", true}});
    entries.append(QSharedPointer<ImportListItem>());
    for (int n = 0; n < ImportListScreen::kMaxRows + 500; ++n)
        entries.append(Entries({{"track.gpx", false}}));
    entries[2]->name = QStringLiteral("first.gpx");
    ImportListScreen* screen = OpenList();
    screen->FillList(entries);
    Settle();
    CvnList* list = ListOf(screen);
    ASSERT_EQ(list->count(), ImportListScreen::kMaxRows);
    EXPECT_EQ(Text(screen, "txtNumOfItems"), QString::number(ImportListScreen::kMaxRows));
    EXPECT_EQ(Text(RowOf(screen, 1), "txtName"), QString());
    EXPECT_TRUE(IconOf(RowOf(screen, 1)).isNull());
    EXPECT_EQ(Text(RowOf(screen, 2), "txtName"), QStringLiteral("first.gpx"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(2)).center());
    Settle();
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Row 2"}));
    // A smaller listing afterwards replaces every row.
    screen->FillList(Entries({{"a.gpx", false}}));
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(Text(screen, "txtNumOfItems"), QStringLiteral("1"));
}

TEST_F(ImportBrowserTest, SourceHeaderShowsTheCardOrTheDevice)
{
    ImportListScreen* screen = OpenList();
    for (bool card : {true, false, true}) {
        screen->SetSourceHeader(card);
        EXPECT_EQ(Text(screen, "txtImportFrom"),
                  card ? QStringLiteral("Import from SD Card") : QStringLiteral("Import from Device"));
        auto* icon = Find<CvnIcon>(screen, "iconImport");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->image().toImage(),
                  Picture(card ? ImportListScreen::kSdCardIcon : ImportListScreen::kDeviceIcon));
    }
}

TEST_F(ImportBrowserTest, TapsOnRowsAndButtonsReachTheFlow)
{
    ImportListScreen* screen = OpenList();
    screen->FillList(Entries({{"..", true}, {"Hikes", true}, {"alps.gpx", false}}));
    Settle();
    CvnList* list = ListOf(screen);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(2)).center());
    Settle();
    Click(screen, "btnBack");
    Click(screen, "btnClose");
    Click(screen, "btnListHeader");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Row 2", "Back", "Close", "Header"}));

    // The card's removal reaches the flow once, however often the layout was loaded.
    screen->UnloadLayout();
    screen->LoadLayout();
    Settle();
    flow_->calls.clear();
    ShellManager* shell = ShellManager::singleton_t::Instance();
    ASSERT_NE(shell, nullptr);
    emit shell->SigSdCardRemoved(QStringLiteral("SDMMC"));
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"CardRemoved"}));
}

TEST_F(ImportBrowserTest, SourceChoiceIsTitledForImportOrExportAndItsButtonsReachTheFlow)
{
    for (bool exportMode : {false, true}) {
        flow_->calls.clear();
        QPointer<ImportFromScreen> screen = new ImportFromScreen(flow_, flow_, exportMode);
        screen->show();
        Settle();
        EXPECT_EQ(Text(screen, "txtTitle"), exportMode ? QStringLiteral("Export To") : QStringLiteral("Import From"));
        Click(screen, "btnFromSD");
        Click(screen, "btnFromDevice");
        Click(screen, "btnClose");
        EXPECT_EQ(flow_->calls, (std::vector<std::string>{"SD", "Device", "Close"})) << exportMode;
        SaveScreen(*screen, exportMode ? QStringLiteral("ImportFromScreen_export") : QStringLiteral("ImportFromScreen_import"));
        delete screen.data();
        Settle();
    }
}

TEST_F(ImportBrowserTest, InstalledMakersGiveTheFlowsTheseScreens)
{
    SetImportScreenMaker({});
    ns_Export::SetExportTargetScreenMaker({});
    InstallImportBrowserScreens();
    const ImportScreenMaker& maker = GetImportScreenMaker();
    ASSERT_TRUE(maker.makeSource && maker.makeList);
    ASSERT_TRUE(bool(ns_Export::ExportTargetScreenMakerOf()));

    struct Case {
        const char* name;
        QWidget* screen;
        const char* title;
    };
    const Case cases[] = {
        {"import's source", maker.makeSource(flow_, 0), "Import From"},
        {"import's source in export mode", maker.makeSource(flow_, 1), "Export To"},
        {"export's target", ns_Export::ExportTargetScreenMakerOf()(flow_), "Export To"},
    };
    for (const Case& c : cases) {
        auto* screen = qobject_cast<ImportFromScreen*>(c.screen);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_EQ(screen->parent(), flow_) << c.name;
        screen->show();
        Settle();
        EXPECT_EQ(Text(screen, "txtTitle"), QLatin1String(c.title)) << c.name;
        flow_->calls.clear();
        Click(screen, "btnFromDevice");
        EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Device"})) << c.name;
        delete screen;
    }
    IImportListScreen* browser = maker.makeList(flow_);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(qobject_cast<ImportListScreen*>(browser->Widget()), nullptr);
    EXPECT_EQ(browser->Widget()->parent(), flow_);
    browser->Widget()->show();
    Settle();
    browser->FillList(Entries({{"..", true}}));
    EXPECT_EQ(Text(browser->Widget(), "txtNumOfItems"), QStringLiteral("1"));
    delete browser->Widget();
}

}  // namespace
}  // namespace importbrowsertest

#include "ImportBrowserTest.moc"
