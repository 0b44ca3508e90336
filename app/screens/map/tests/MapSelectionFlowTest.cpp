// The map selection flow over a real map manager, settings store and selection model, with map
// files under a test device root: some in the map data folder, one outside it (as on a card),
// one in the default collection. Deleting (one question or two, a declined question, the path
// back after the rebuild, protected files, numbers whose node has gone) and leaving (Back from
// the type screen saves the selection, Back from deeper screens does not).
#include "CMapSetDescriptorWriter.h"
#include "CvnTextArea.h"
#include "EventLoopWait.h"
#include "ManualUiClock.h"
#include "MapManager.h"
#include "MapSelectionFlowMngr.h"
#include "MapSelectionModel.h"
#include "MapSelectionScreens.h"
#include "MapSelectionTree.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "SettingsSchema.h"
#include "TescaMainFrame.h"
#include "cvnMainFrameRoot.h"
#include "TescaMessageBox.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnActiveHostTest.h"
#include "cvnLayoutHostTest.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnWidgetTesting.h"
#include "cvnSettingsStoreStart.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using ns_MapManager::CMapSel_SignalHandling;
using ns_MapManager::CPresentationList;
using ns_MapManager::IPresentation;
using ns_MapManager::MapManager;

constexpr uint32_t kTypesSetting = CMapSel_SignalHandling::kMapTypesSetting;
constexpr uint32_t kProductsSetting = CMapSel_SignalHandling::kMapProductsSetting;
constexpr uint32_t kProdFilesSetting = CMapSel_SignalHandling::kMapProdFilesSetting;

QString Q(const char* text) { return QString::fromUtf8(text); }

// The questions as one line each, for readable failures.
std::string Joined(const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

// The installed maps: detailed maps of two sub-types in the map data folder, one product of
// them outside it, and a world map of the default collection (protected).
constexpr const char* kAlps1 = "\\HDD\\Maps\\Alps1.imi";
constexpr const char* kAlps2 = "\\HDD\\Maps\\Alps2.imi";
constexpr const char* kAlps3 = "\\HDD\\Maps\\Alps3.imi";
constexpr const char* kStreets = "\\HDD\\Maps\\Streets.imi";
constexpr const char* kCard = "\\HDD\\Media\\Card.imi";
constexpr const char* kBase = "\\HDD\\Maps\\col\\Base.cvi";

struct MapFileEntry {
    const char* hostPath;
    std::vector<std::string> lines;
};

const std::vector<MapFileEntry>& MapFiles()
{
    static const std::vector<MapFileEntry> files = {
        {"HDD/Maps/Alps1.imi", {"PRODUCT=Alps"}},
        {"HDD/Maps/Alps2.imi", {"PRODUCT=Alps"}},
        {"HDD/Maps/Alps3.imi", {"PRODUCT=Alps"}},
        {"HDD/Maps/Streets.imi", {"PRODUCT=Streets", "FEATURE_SET=R"}},
        {"HDD/Media/Card.imi", {"PRODUCT=Card"}},
        {"HDD/Maps/col/Base.cvi", {"IMG_NAME=Globe"}},
    };
    return files;
}

IPresentation* Child(CPresentationList* list, const QString& key)
{
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        if (list->At(i)->GetKey() == key)
            return list->At(i);
    }
    return nullptr;
}

QString Dump(CPresentationList* list, int depth = 0)
{
    QString out;
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        out += QString(depth * 2, QLatin1Char(' ')) + list->At(i)->GetKey() + QLatin1Char(' ') +
               QString::number(list->At(i)->GetState()) + QLatin1Char('\n');
        out += Dump(list->At(i)->GetChildren(), depth + 1);
    }
    return out;
}

// Answers the flow's questions as they come, in order (No once the answers run out), and keeps
// what each asked; optionally the picture of each box.
class Answerer {
public:
    explicit Answerer(std::vector<bool> answers, QStringList screenshots = {})
        : m_answers(std::move(answers)), m_screenshots(std::move(screenshots))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    QStringList asked;

private:
    void Poll()
    {
        auto* box = qobject_cast<TescaMessageBox*>(OpenMessageBox());
        if (box == nullptr || !box->isVisible() || box == m_last)
            return;
        m_last = box;
        auto* text = box->findChild<CvnTextArea*>(QStringLiteral("txtMessage"));
        asked.append(text != nullptr ? text->toPlainText() : QString());
        const int index = static_cast<int>(asked.size()) - 1;
        if (index < m_screenshots.size()) {
            const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
            QDir().mkpath(folder);
            QWidget* screen = box->window();
            screen->grab().save(folder + QLatin1Char('/') + m_screenshots.at(index) + QStringLiteral(".png"), "PNG");
        }
        const bool yes = index < static_cast<int>(m_answers.size()) && m_answers[static_cast<size_t>(index)];
        if (auto* button = box->findChild<QAbstractButton*>(yes ? QStringLiteral("btnYes") : QStringLiteral("btnNo")))
            button->click();
    }

    std::vector<bool> m_answers;
    QStringList m_screenshots;
    QTimer m_timer;
    QPointer<TescaMessageBox> m_last;
};

class MapSelectionFlowTest : public cvnUICoreTesting::ActiveHostTest {
protected:
    void SetUp() override
    {
        ActiveHostTest::SetUp();
        if (HasFatalFailure())
            return;
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
        clock_.emplace();

        // The two map roots; the default collection's descriptor as the default map.
        WriteHost("HDD/App/Tesca.ini", "[PATH]\r\nMapData=\\HDD\\Maps\\\r\nMediaRoot=\\HDD\\Media\\\r\n"
                                       "[ZANTRO_IMAGES]\r\nDefaultMap=\\HDD\\Maps\\col\\set.mdc\r\n"
                                       "EmptyMapName=\\HDD\\Maps\\empty.cvi\r\n");
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
        WriteHost("HDD/Maps/col/set.mdc", "[BASE]\r\n0=Base.cvi\r\n");
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));

        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterFlowFactory(QStringLiteral("MapSelectionFlow"), [this] {
            return new MapSelectionFlowMngr(nullptr, [this] {
                return std::make_shared<CMapSel_SignalHandling>(manager_.get());
            });
        });
        InstallMaps();
    }

    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        manager_.reset();
        SetRootFrame(nullptr);
        delete frame_;
        frame_ = nullptr;
        RunEvents();
        class Manager : public cvnCManager {
        public:
            int InitPlatform(const char16_t*) override { return 0; }
            int OnSetSavedSettingsPath(int) override { return 0; }
            int ShutdownPlatform() override { return 0; }
            int Configure() override { return 0; }
        } settings;
        settings.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        clock_.reset();
        CorvanaControls::SetKeypadNavigation(false);
        LayoutHostTest::TearDown();
    }

    // Every map file written again and a new manager over them.
    void InstallMaps()
    {
        for (const MapFileEntry& file : MapFiles()) {
            ASSERT_TRUE(cvnMapTesting::CMapSetDescriptorWriter::WriteContainer(
                cvnMapTesting::MapSetDescriptorText{file.lines}, Host(file.hostPath)))
                << file.hostPath;
        }
        manager_.reset();
        ns_MapManager::MapManagerServices services;
        services.mediaRoot = [] { return QStringLiteral("\\HDD\\Media\\"); };
        services.isSdCardPresent = [] { return false; };
        services.currentSdSerial = [] { return QByteArray("1"); };
        services.rememberedSdSerial = [] { return QByteArray("1"); };
        services.reloadDelayMs = 50;
        manager_ = std::make_unique<MapManager>(services);
        ASSERT_TRUE(manager_->Init());
    }

    MapSelectionFlowMngr* Open()
    {
        auto* flow = qobject_cast<MapSelectionFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("MapSelectionFlow"), QStringLiteral("MainMapSelFlow"), true));
        RunEvents();
        return flow;
    }

    // The node at the end of the keys, from the map types down; null when one is missing.
    static IPresentation* Node(MapSelectionFlowMngr* flow, std::initializer_list<const char*> keys)
    {
        if (flow == nullptr || flow->Model() == nullptr)
            return nullptr;
        CPresentationList* list = &flow->Model()->GetTypes();
        IPresentation* node = nullptr;
        for (const char* key : keys) {
            node = Child(list, Q(key));
            if (node == nullptr)
                return nullptr;
            list = node->GetChildren();
        }
        return node;
    }
    static std::string Tree(MapSelectionFlowMngr* flow)
    {
        return flow != nullptr && flow->Model() != nullptr ? Dump(&flow->Model()->GetTypes()).toStdString() : "";
    }

    // The visible screen of the flow, by class name; empty when none is visible.
    static QString Front(MapSelectionFlowMngr* flow)
    {
        QString front;
        for (QWidget* child : flow->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && qobject_cast<TescaBaseScreen*>(child) != nullptr)
                front += QLatin1String(child->metaObject()->className());
        }
        return front;
    }
    template <class Screen>
    static Screen* Shown(MapSelectionFlowMngr* flow)
    {
        for (Screen* screen : flow->findChildren<Screen*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (screen->isVisible())
                return screen;
        }
        return nullptr;
    }

    // The type's row on the type screen; -1 when none.
    static int RowOf(MapSelectionFlowMngr* flow, const char* key)
    {
        CPresentationList& types = flow->Model()->GetTypes();
        for (int i = 0; i < types.Count(); ++i) {
            if (types.At(i)->GetKey() == Q(key))
                return i;
        }
        return -1;
    }
    // A tap on the row of the type, as the list reports it.
    static void OpenType(MapSelectionFlowMngr* flow, const char* key)
    {
        const int row = RowOf(flow, key);
        ASSERT_GE(row, 0) << "no type " << key;
        auto* screen = Shown<MapSel_TypeListScreen>(flow);
        ASSERT_NE(screen, nullptr);
        auto* list = screen->findChild<QAbstractItemView*>(QStringLiteral("listMapTypes"));
        ASSERT_NE(list, nullptr);
        flow->OnMapTypeClicked(list->model()->index(row, 0));
        RunEvents();
    }
    // Type, sub-type, product and (with fileList) the product's files, then the file's details.
    static void OpenPath(MapSelectionFlowMngr* flow, const char* type, const char* subType, const char* product,
                         const char* file, bool fileList)
    {
        OpenType(flow, type);
        IPresentation* group = Node(flow, {type, subType, product});
        ASSERT_NE(group, nullptr) << Tree(flow);
        if (fileList) {
            flow->OnMapProductClicked(group);
            ASSERT_EQ(flow->CurrentLevel(), MapSelectionFlowMngr::kFiles);
        }
        if (file == nullptr)
            return;
        IPresentation* node = Node(flow, {type, subType, product, file});
        ASSERT_NE(node, nullptr) << Tree(flow);
        if (fileList)
            flow->OnMapFileClicked(node);
        else
            flow->OnMapProductClicked(group);
        RunEvents();
        ASSERT_EQ(flow->CurrentLevel(), MapSelectionFlowMngr::kDetails);
    }

    static void ClickBack(QWidget* screen)
    {
        ASSERT_NE(screen, nullptr);
        auto* back = screen->findChild<QAbstractButton*>(QStringLiteral("btnBack"));
        ASSERT_NE(back, nullptr);
        back->click();
        RunEvents();
    }

    QString Stored(uint32_t id)
    {
        const cvnCSettingValue value = store_->GetValue(id);
        return value.GetText() != nullptr ? QString::fromUtf16(value.GetText()) : QString();
    }

    static void RunEvents()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs the loop a while, for what must not come.
    static void Settle()
    {
        QElapsedTimer timer;
        timer.start();
        providertest::ProcessUntil([&] { return timer.elapsed() > 300; });
    }
    bool Exists(const char* devicePath) const
    {
        std::string relative = devicePath + 1;
        for (char& c : relative) {
            if (c == '\\')
                c = '/';
        }
        return std::filesystem::exists(Host(relative));
    }

    std::optional<cvnUICoreTesting::ManualUiClock> clock_;
    cvnSavedSettingsComponent* store_ = nullptr;
    TescaMainFrame* frame_ = nullptr;
    std::unique_ptr<MapManager> manager_;
};

const QString kCategoryQuestion = Q("All maps with chosen category will be permanently deleted.\nContinue?");
const QString kFileQuestion = Q("Delete the map? Map will be permanently deleted!");
const QString kSureQuestion = Q("Are you sure? Map deletion will be permanent!");

// ---- Deleting ------------------------------------------------------------------------------

TEST_F(MapSelectionFlowTest, DeletingAsksOnceForCardMapsTwiceForTheMapDataFolderAndADeclinedQuestionKeepsAll)
{
    struct Case {
        const char* name;
        std::vector<const char*> keys;  // the node, from the map type down
        std::vector<bool> answers;
        QStringList asked;
        std::vector<const char*> deleted;  // the files gone afterwards; the others stay
    };
    const Case cases[] = {
        {"a product on the card, yes", {"Type_2", "SubType_2", "Card"}, {true}, {kCategoryQuestion}, {kCard}},
        {"a product on the card, no", {"Type_2", "SubType_2", "Card"}, {false}, {kCategoryQuestion}, {}},
        {"a product in the map data folder, yes twice",
         {"Type_2", "SubType_2", "Alps"},
         {true, true},
         {kCategoryQuestion, kSureQuestion},
         {kAlps1, kAlps2, kAlps3}},
        {"a product in the map data folder, yes then no",
         {"Type_2", "SubType_2", "Alps"},
         {true, false},
         {kCategoryQuestion, kSureQuestion},
         {}},
        {"a product in the map data folder, no", {"Type_2", "SubType_2", "Alps"}, {false}, {kCategoryQuestion}, {}},
        {"a file in the map data folder, yes twice",
         {"Type_2", "SubType_5", "Streets", kStreets},
         {true, true},
         {kFileQuestion, kSureQuestion},
         {kStreets}},
        // Both storages under it: the unit's memory asks the second question.
        {"a map type on both, yes then no", {"Type_2"}, {true, false}, {kCategoryQuestion, kSureQuestion}, {}},
    };
    const char* all[] = {kAlps1, kAlps2, kAlps3, kStreets, kCard, kBase};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallMaps();
        MapSelectionFlowMngr* flow = Open();
        ASSERT_NE(flow, nullptr);
        IPresentation* node = nullptr;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            node = Child(i == 0 ? &flow->Model()->GetTypes() : node->GetChildren(), Q(c.keys[i]));
            ASSERT_NE(node, nullptr) << Tree(flow);
        }
        OpenType(flow, "Type_2");
        QSignalSpy changed(dynamic_cast<QObject*>(flow->Model()), SIGNAL(DataChanged()));
        {
            Answerer answerer(c.answers);
            flow->OnDeleteMaps(flow->DeleteIdFor(node));
            EXPECT_EQ(Joined(answerer.asked), Joined(c.asked));
        }
        if (c.deleted.empty()) {
            Settle();
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(flow->CurrentLevel(), MapSelectionFlowMngr::kSubTypes);
        } else {
            ASSERT_TRUE(providertest::ProcessUntil([&] { return changed.count() > 0; }));
        }
        for (const char* file : all) {
            const bool gone = std::find_if(c.deleted.begin(), c.deleted.end(), [&](const char* d) {
                                  return qstrcmp(d, file) == 0;
                              }) != c.deleted.end();
            EXPECT_EQ(Exists(file), !gone) << file;
        }
        delete flow;
        RunEvents();
    }
}

TEST_F(MapSelectionFlowTest, BothDeleteQuestionsInPictures)
{
    MapSelectionFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    OpenPath(flow, "Type_2", "SubType_2", "Alps", nullptr, true);
    Answerer answerer({true, false}, {QStringLiteral("MapSelectionFlow_DeleteQuestion"),
                                      QStringLiteral("MapSelectionFlow_DeleteSureQuestion")});
    flow->OnDeleteMaps(flow->DeleteIdFor(Node(flow, {"Type_2", "SubType_2", "Alps"})));
    EXPECT_EQ(Joined(answerer.asked), Joined((QStringList{kCategoryQuestion, kSureQuestion})));
    EXPECT_TRUE(Exists(kAlps1));
}

// After a deletion the screens come back along the path as far as it still exists.
TEST_F(MapSelectionFlowTest, DeletingAProductsLastFileReturnsToTheDeepestLevelLeft)
{
    struct Case {
        const char* name;
        const char* subType;
        const char* product;
        const char* file;
        bool fileList;
        const char* front;  // the screen in front after the rebuild
        int level;
    };
    const Case cases[] = {
        // The product, its sub-type and its group go; the map type stays.
        {"the only file of a product", "SubType_5", "Streets", kStreets, false, "MapSel_SubTypeListScreen",
         MapSelectionFlowMngr::kSubTypes},
        // Two files are left: their list comes back.
        {"one of three files", "SubType_2", "Alps", kAlps1, true, "MapSel_FileListScreen", MapSelectionFlowMngr::kFiles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallMaps();
        MapSelectionFlowMngr* flow = Open();
        ASSERT_NE(flow, nullptr);
        OpenPath(flow, "Type_2", c.subType, c.product, c.file, c.fileList);
        ASSERT_EQ(Front(flow), Q("MapSel_DetailsScreen"));
        QSignalSpy changed(dynamic_cast<QObject*>(flow->Model()), SIGNAL(DataChanged()));
        {
            Answerer answerer({true, true});
            flow->OnDeleteMaps(flow->DeleteIdFor(Node(flow, {"Type_2", c.subType, c.product, c.file})));
            EXPECT_EQ(answerer.asked.size(), 2);
        }
        ASSERT_TRUE(providertest::ProcessUntil([&] { return changed.count() > 0; }));
        RunEvents();
        EXPECT_FALSE(Exists(c.file));
        EXPECT_EQ(Node(flow, {"Type_2", c.subType, c.product, c.file}), nullptr) << Tree(flow);
        EXPECT_EQ(Front(flow), Q(c.front));
        EXPECT_EQ(flow->CurrentLevel(), c.level);
        EXPECT_EQ(flow->Path().typeKey, Q("Type_2"));
        delete flow;
        RunEvents();
    }
}

// A new file set reported by the map manager, no deletion of the user's: the flow learns the path
// from DataChanging() alone, while the old tree is still there, and the user stays where he was,
// with the screens above kept for Back.
TEST_F(MapSelectionFlowTest, AReloadOfTheMapsBringsTheUserBackToTheSameFile)
{
    MapSelectionFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    OpenPath(flow, "Type_2", "SubType_2", "Alps", kAlps2, true);
    QObject* model = dynamic_cast<QObject*>(flow->Model());
    ASSERT_NE(model, nullptr);
    QSignalSpy changed(model, SIGNAL(DataChanged()));
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "OnMapsReloaded"));
    RunEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(Front(flow), Q("MapSel_DetailsScreen"));
    EXPECT_EQ(flow->CurrentLevel(), MapSelectionFlowMngr::kDetails);
    EXPECT_EQ(flow->Path().fileKey, Q(kAlps2));
    EXPECT_TRUE(flow->Path().fileListOpen);

    ClickBack(Shown<MapSel_DetailsScreen>(flow));
    EXPECT_EQ(Front(flow), Q("MapSel_FileListScreen"));
    ClickBack(Shown<MapSel_FileListScreen>(flow));
    EXPECT_EQ(Front(flow), Q("MapSel_SubTypeListScreen"));
    EXPECT_EQ(flow->CurrentLevel(), MapSelectionFlowMngr::kSubTypes);
}

// A second tap before the first list came up: one list stays, and the one it replaced hears no
// more state changes once its nodes have gone with a new tree.
TEST_F(MapSelectionFlowTest, ASecondTapOnATypeLeavesOneListListening)
{
    MapSelectionFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    auto* types = Shown<MapSel_TypeListScreen>(flow);
    ASSERT_NE(types, nullptr);
    auto* list = types->findChild<QAbstractItemView*>(QStringLiteral("listMapTypes"));
    ASSERT_NE(list, nullptr);
    const int row = RowOf(flow, "Type_2");
    ASSERT_GE(row, 0) << Tree(flow);
    flow->OnMapTypeClicked(list->model()->index(row, 0));
    flow->OnMapTypeClicked(list->model()->index(row, 0));
    int open = 0;
    for (MapSel_SubTypeListScreen* screen : flow->findChildren<MapSel_SubTypeListScreen*>())
        open += screen->IsClosed() ? 0 : 1;
    EXPECT_EQ(open, 1);

    QObject* model = dynamic_cast<QObject*>(flow->Model());
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "OnMapsReloaded"));
    IPresentation* alps = Node(flow, {"Type_2", "SubType_2", "Alps"});
    ASSERT_NE(alps, nullptr);
    alps->SetChecked(alps->GetState() != ns_MapManager::kChecked);
    RunEvents();
    EXPECT_EQ(Front(flow), Q("MapSel_SubTypeListScreen"));
}

TEST_F(MapSelectionFlowTest, AProtectedFileHasNoMenuButton)
{
    MapSelectionFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    IPresentation* base = Node(flow, {"Type_1", "Type_1", kBase, kBase});
    ASSERT_NE(base, nullptr) << Tree(flow);
    ASSERT_TRUE(base->IsProtected());
    OpenType(flow, "Type_1");
    flow->OnMapProductClicked(base->GetParent());
    RunEvents();
    auto* details = Shown<MapSel_DetailsScreen>(flow);
    ASSERT_NE(details, nullptr);
    auto* menu = details->findChild<QWidget*>(QStringLiteral("btnContextMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isVisible());

    // A file that may go has it.
    ClickBack(details);
    ClickBack(Shown<MapSel_SubTypeListScreen>(flow));
    OpenPath(flow, "Type_2", "SubType_5", "Streets", kStreets, false);
    details = Shown<MapSel_DetailsScreen>(flow);
    ASSERT_NE(details, nullptr);
    menu = details->findChild<QWidget*>(QStringLiteral("btnContextMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
}

// The number a menu entry carries stands for the node's key: after a rebuild it finds the new
// node of that key, and a node that has gone deletes nothing and asks nothing.
TEST_F(MapSelectionFlowTest, ANumberWhoseNodeVanishedDeletesNothing)
{
    MapSelectionFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    OpenType(flow, "Type_2");
    const int card = flow->DeleteIdFor(Node(flow, {"Type_2", "SubType_2", "Card"}));
    const int cardFile = flow->DeleteIdFor(Node(flow, {"Type_2", "SubType_2", "Card", kCard}));
    const int streets = flow->DeleteIdFor(Node(flow, {"Type_2", "SubType_5", "Streets"}));
    EXPECT_NE(card, 0);
    EXPECT_NE(card, cardFile);
    EXPECT_EQ(flow->DeleteIdFor(Node(flow, {"Type_2", "SubType_2", "Card"})), card) << "one number per key";

    // The card's file goes through its own entry: a new tree without the card's product.
    QSignalSpy changed(dynamic_cast<QObject*>(flow->Model()), SIGNAL(DataChanged()));
    {
        Answerer answerer({true});
        flow->OnDeleteMaps(cardFile);
        EXPECT_EQ(Joined(answerer.asked), Joined(QStringList{kFileQuestion}));
    }
    ASSERT_TRUE(providertest::ProcessUntil([&] { return changed.count() == 1; }));
    RunEvents();
    ASSERT_EQ(Node(flow, {"Type_2", "SubType_2", "Card"}), nullptr) << Tree(flow);

    // Numbers of nodes that have gone, and numbers never given out.
    for (int id : {card, cardFile, 0, -1, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(id);
        Answerer answerer({true, true});
        flow->OnDeleteMaps(id);
        EXPECT_TRUE(answerer.asked.isEmpty());
    }
    Settle();
    EXPECT_EQ(changed.count(), 1);
    for (const char* file : {kAlps1, kAlps2, kAlps3, kStreets, kBase})
        EXPECT_TRUE(Exists(file)) << file;

    // The node of a number that outlived the rebuild is the new tree's.
    {
        Answerer answerer({true, true});
        flow->OnDeleteMaps(streets);
        EXPECT_EQ(Joined(answerer.asked), Joined((QStringList{kCategoryQuestion, kSureQuestion})));
    }
    ASSERT_TRUE(providertest::ProcessUntil([&] { return changed.count() == 2; }));
    EXPECT_FALSE(Exists(kStreets));
    EXPECT_TRUE(Exists(kAlps1));
}

// "Delete All" asks once, then once more for the maps in the unit's memory; only two yeses reach
// the model, which keeps the default collection's protected file.
TEST_F(MapSelectionFlowTest, DeleteAllAsksTwiceAndDeletesOnlyAfterTwoYeses)
{
    const QString allQuestion = Q("All available maps on unit and SD card will be deleted.\nContinue?");
    struct Case {
        const char* name;
        std::vector<bool> answers;
        QStringList asked;
        bool deletes;
    };
    const Case cases[] = {
        {"no", {false}, {allQuestion}, false},
        {"yes, then no", {true, false}, {allQuestion, kSureQuestion}, false},
        {"yes twice", {true, true}, {allQuestion, kSureQuestion}, true},
    };
    const char* removable[] = {kAlps1, kAlps2, kAlps3, kStreets, kCard};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallMaps();
        MapSelectionFlowMngr* flow = Open();
        ASSERT_NE(flow, nullptr);
        QSignalSpy changed(dynamic_cast<QObject*>(flow->Model()), SIGNAL(DataChanged()));
        {
            Answerer answerer(c.answers);
            ASSERT_TRUE(InvokeBySignature(flow, "1OnDeleteAllMaps()"));
            EXPECT_EQ(Joined(answerer.asked), Joined(c.asked));
        }
        if (c.deletes) {
            ASSERT_TRUE(providertest::ProcessUntil([&] { return changed.count() > 0; }));
        } else {
            Settle();
            EXPECT_EQ(changed.count(), 0);
        }
        for (const char* file : removable)
            EXPECT_EQ(Exists(file), !c.deletes) << file;
        EXPECT_TRUE(Exists(kBase)) << "protected";
        delete flow;
        RunEvents();
    }
}

// ---- Leaving -------------------------------------------------------------------------------

TEST_F(MapSelectionFlowTest, BackFromTheTypeScreenSavesTheSelectionAndBackFromDeeperScreensDoesNot)
{
    MapSelectionFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    QPointer<MapSelectionFlowMngr> guard(flow);
    QSignalSpy back(flow, &UIFlowMngr::BackEvent);
    const QString types = Stored(kTypesSetting);
    const QString products = Stored(kProductsSetting);
    const QString prodFiles = Stored(kProdFilesSetting);

    // The Alps on, one of their files off: all three texts change.
    OpenPath(flow, "Type_2", "SubType_2", "Alps", kAlps2, true);
    Node(flow, {"Type_2", "SubType_2", "Alps"})->SetChecked(true);
    Node(flow, {"Type_2", "SubType_2", "Alps", kAlps2})->SetChecked(false);

    const struct {
        const char* screen;
        int level;
    } steps[] = {{"MapSel_FileListScreen", MapSelectionFlowMngr::kFiles},
                 {"MapSel_SubTypeListScreen", MapSelectionFlowMngr::kSubTypes},
                 {"MapSel_TypeListScreen", MapSelectionFlowMngr::kTypes}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.screen);
        QWidget* front = nullptr;
        for (QWidget* child : flow->findChildren<TescaBaseScreen*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                front = child;
        }
        ClickBack(front);
        EXPECT_EQ(Front(flow), Q(step.screen));
        EXPECT_EQ(flow->CurrentLevel(), step.level);
        Settle();
        EXPECT_EQ(Stored(kTypesSetting), types);
        EXPECT_EQ(Stored(kProductsSetting), products);
        EXPECT_EQ(Stored(kProdFilesSetting), prodFiles);
        EXPECT_EQ(back.count(), 0);
    }

    ClickBack(Shown<MapSel_TypeListScreen>(flow));
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(guard == nullptr) << "the flow closes itself";
    EXPECT_NE(Stored(kTypesSetting), types);
    EXPECT_TRUE(Stored(kTypesSetting).contains(Q("Type_2")));
    EXPECT_TRUE(Stored(kProductsSetting).contains(Q("Alps")));
    EXPECT_TRUE(Stored(kProdFilesSetting).contains(Q("Alps2.imi"))) << Stored(kProdFilesSetting).toStdString();
}

}  // namespace
