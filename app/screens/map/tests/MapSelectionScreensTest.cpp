// The map selection screens over a selection tree of map files written under the test device
// root, run by the map selection flow as the program runs it: the four levels reached by taps
// and by keys, the rows' check boxes, disabled boxes, error and card marks, the model's state
// notices reaching the screens behind, and the brand logo of the details screen.
#include "MapSelectionScreens.h"

#include "CMapSetDescriptorWriter.h"
#include "CvnCheckBox.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "ContextMenuItem.h"
#include "CvnTextArea.h"
#include "IMapSelectionModel.h"
#include "MapListFixture.h"
#include "MapSelectionFlowMngr.h"
#include "MapSelectionTree.h"
#include "TescaContextMenu.h"
#include "cvnCManager.h"

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ns_MapManager;
using cvnMapTesting::CMapSetDescriptorWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::MapSetDescriptorText;

// A selection model over a fixed tree: the real nodes and their rules, without a map manager.
class TreeModel final : public QObject, public IMapSelectionModel, public IMapSelectionTreeOwner {
    Q_OBJECT
public:
    void ConnectDataStateChanged(const QObject* receiver, const char* method) override
    {
        connect(this, SIGNAL(DataStateChanged()), receiver, method);
    }
    void ConnectDataChanging(const QObject* receiver, const char* method) override
    {
        connect(this, SIGNAL(DataChanging()), receiver, method, Qt::DirectConnection);
    }
    void ConnectDataChanged(const QObject* receiver, const char* method) override
    {
        connect(this, SIGNAL(DataChanged()), receiver, method);
    }
    CPresentationList& GetTypes() override { return types; }
    int GetAllStorageFlags() override { return 0; }
    bool DeleteAllMaps() override { return true; }
    void Save() override {}

    QStringList& ChangedKeys() override { return changed; }
    void NotifyDataStateChanged() override
    {
        ++notices;
        emit DataStateChanged();
    }
    const QStringList& DefaultMapFiles() const override { return defaults; }
    void DeleteMaps(const QStringList&) override {}

    // The tree of the records, pruned and refreshed as the real model builds it.
    void Build()
    {
        CMapFileInfo::ClassifyProducts(records);
        for (CMapFileInfo& record : records) {
            auto* node = new CFilePresentation(record);
            AddFileToTree(*this, node);
        }
        for (int i = types.Count() - 1; i >= 0; --i) {
            IPresentation* type = types.At(i);
            type->Prune(true);
            if (type->GetChildren()->Count() == 0)
                types.RemoveAt(i);
            else
                type->RefreshFlags();
        }
    }

    QList<CMapFileInfo> records;  // the file nodes point into it: filled before Build only
    CPresentationList types;
    QStringList changed;
    QStringList defaults;
    int notices = 0;

signals:
    void DataStateChanged();
    void DataChanging();
    void DataChanged();
};

struct MapFile {
    std::string folder;  // below the device root, with a trailing '/'
    std::string name;
    std::vector<std::string> lines;
    int inMapData;
    bool written = true;
    std::vector<ContainerFile> resources = {};
};

constexpr QSize kLogoSize(60, 24);

std::string LogoPng()
{
    QImage image(kLogoSize, QImage::Format_ARGB32);
    image.fill(QColor(0xC0, 0x20, 0x20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

QString DevicePath(const MapFile& file)
{
    return QStringLiteral("\\") + QString::fromStdString(file.folder + file.name).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

class MapSelectionScreensTest : public mapscreentest::MapListTest {
protected:
    void SetUp() override
    {
        MapListTest::SetUp();
        WriteHost("HDD/App/Tesca.ini", "[PATH]\r\nHddRoot=\\HDD\\\r\nMapData=\\HDD\\Maps\\\r\n");
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
        ForgetRememberedIniValues();
    }
    void TearDown() override
    {
        CorvanaControls::SetKeypadNavigation(false);
        // The screens hold nodes of the model: the flow goes first.
        delete selection_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        model_.reset();
        ForgetRememberedIniValues();
        MapListTest::TearDown();
    }

    // World maps on the card with a brand logo; detailed maps in the map data folder: a
    // product of two files, one whose file has gone, one of one file, and the default
    // collection's protected file.
    static std::vector<MapFile> Installed()
    {
        return {
            {"SDMMC/Maps/", "world.cvi", {"IMG_NAME=Globe", "BRAND_LOGO_LOCATION=logo.png"}, 0, true,
             {{"logo.png", LogoPng(), cvnMapTesting::ContainerNameLayout::Split}}},
            {"HDD/Maps/", "town.imi", {"PRODUCT=Town"}, 1},
            {"HDD/Maps/", "town.poi", {"PRODUCT=Town"}, 1},
            {"HDD/Maps/", "gone.imi", {"PRODUCT=Gone"}, 1, false},
            {"HDD/Maps/", "roads.imi", {"PRODUCT=Roads", "FEATURE_SET=R"}, 1},
            {"HDD/Maps/", "base.imi", {"PRODUCT=Base", "FEATURE_SET=R"}, 1},
        };
    }

    // The model of the files and the flow started over it, at its type screen.
    void Start(const std::vector<MapFile>& files, bool keypad = false)
    {
        CorvanaControls::SetKeypadNavigation(keypad);
        model_ = std::make_shared<TreeModel>();
        for (const MapFile& file : files) {
            if (file.written) {
                ASSERT_TRUE(CMapSetDescriptorWriter::WriteContainer(MapSetDescriptorText{file.lines},
                                                                    Host(file.folder + file.name), file.resources));
            }
            model_->records.append(CMapFileInfo(DevicePath(file), file.inMapData));
        }
        model_->defaults = {QStringLiteral("\\HDD\\Maps\\base.imi")};
        model_->Build();
        std::shared_ptr<IMapSelectionModel> model = model_;
        selection_ = new MapSelectionFlowMngr(host_, [model] { return model; });
        selection_->setGeometry(0, 0, 240, 320);
        selection_->Start();
        selection_->show();
        SettleScreens();
    }

    // Lets the paints run until the product screen in front adds no more groups.
    void SettleScreens()
    {
        int last = -1;
        for (int round = 0; round < 20; ++round) {
            Settle();
            auto* products = Shown<MapSel_SubTypeListScreen>();
            const int now = products != nullptr ? products->GroupsAdded() : 0;
            if (now == last)
                break;
            last = now;
        }
    }

    // The open screen of the class in front, or null.
    template <class Screen>
    Screen* Shown() const
    {
        if (selection_ == nullptr)
            return nullptr;
        for (Screen* screen : selection_->findChildren<Screen*>()) {
            if (screen->isVisible() && !screen->IsClosed())
                return screen;
        }
        return nullptr;
    }
    // Any open screen of the class, shown or hidden behind the one in front.
    template <class Screen>
    Screen* Open() const
    {
        for (Screen* screen : selection_->findChildren<Screen*>()) {
            if (!screen->IsClosed())
                return screen;
        }
        return nullptr;
    }

    static CvnList* ListOf(QWidget* screen)
    {
        return screen != nullptr ? screen->findChild<CvnList*>() : nullptr;
    }
    // Name of each row; headers in brackets.
    static QStringList Rows(QWidget* screen)
    {
        QStringList rows;
        CvnList* list = ListOf(screen);
        for (int i = 0; list != nullptr && i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            const QString name = Text(row, "Name");
            rows << (qobject_cast<MapSel_SubTypeListItem*>(row) != nullptr ? QLatin1Char('[') + name + QLatin1Char(']')
                                                                            : name);
        }
        return rows;
    }
    static int RowOf(QWidget* screen, const QString& name)
    {
        return static_cast<int>(Rows(screen).indexOf(name));
    }
    static MapSel_ButtonItem* Row(QWidget* screen, const QString& name)
    {
        CvnList* list = ListOf(screen);
        const int row = RowOf(screen, name);
        return list != nullptr && row >= 0 ? qobject_cast<MapSel_ButtonItem*>(list->itemWidget(list->item(row)))
                                           : nullptr;
    }
    // A finger on the row's middle, then the screens that follow settle.
    void TapRow(QWidget* screen, const QString& name)
    {
        CvnList* list = ListOf(screen);
        const int row = RowOf(screen, name);
        ASSERT_TRUE(list != nullptr && row >= 0) << name.toStdString();
        list->scrollToItem(list->item(row));
        Tap(list->viewport(), list->visualItemRect(list->item(row)).center());
        SettleScreens();
    }
    void TapBox(QWidget* screen, const QString& name)
    {
        MapSel_ButtonItem* row = Row(screen, name);
        ASSERT_TRUE(row != nullptr && row->CheckBox() != nullptr) << name.toStdString();
        QTest::mouseClick(row->CheckBox(), Qt::LeftButton, Qt::NoModifier, row->CheckBox()->rect().center());
        SettleScreens();
    }
    void Back(QWidget* screen)
    {
        ASSERT_NE(screen, nullptr);
        Click(screen, "btnBack");
        SettleScreens();
    }
    // A key released on the screen as the device sends it: to the focus widget when it lies
    // on the screen, up its parents until taken.
    static void Release(QWidget* screen, int key, bool autoRepeat = false)
    {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || !screen->isAncestorOf(target))
            target = screen;
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    IPresentation* Type(const char* key) const { return model_->types.Find(QString::fromLatin1(key)); }
    QString NameOf(const char* typeKey) const
    {
        IPresentation* type = Type(typeKey);
        return type != nullptr ? type->GetDisplayName() : QStringLiteral("<no %1>").arg(QLatin1String(typeKey));
    }
    // The node of a product file group by its key below the type.
    IPresentation* Group(const char* typeKey, const char* groupKey) const
    {
        IPresentation* type = Type(typeKey);
        CPresentationList* products = type != nullptr ? type->GetChildren() : nullptr;
        for (int i = 0; products != nullptr && i < products->Count(); ++i) {
            if (IPresentation* group = products->At(i)->GetChildren()->Find(QString::fromLatin1(groupKey)))
                return group;
        }
        return nullptr;
    }
    QString GroupName(const char* typeKey, const char* groupKey) const
    {
        IPresentation* group = Group(typeKey, groupKey);
        return group != nullptr ? group->GetDisplayName() : QStringLiteral("<no %1>").arg(QLatin1String(groupKey));
    }

    std::shared_ptr<TreeModel> model_;
    QPointer<MapSelectionFlowMngr> selection_;
};

// ---- the levels -----------------------------------------------------------------------------

TEST_F(MapSelectionScreensTest, TapsWalkTheFourLevelsAndBackAgain)
{
    Start(Installed());
    auto* types = Shown<MapSel_TypeListScreen>();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(Rows(types), QStringList({NameOf("Type_1"), NameOf("Type_2")}));
    SaveScreen(*types, QStringLiteral("MapSel_TypeListScreen_types"));

    // Detailed maps: a header per sub-type, its products below it.
    TapRow(types, NameOf("Type_2"));
    auto* products = Shown<MapSel_SubTypeListScreen>();
    ASSERT_NE(products, nullptr);
    EXPECT_FALSE(types->isVisible());
    EXPECT_EQ(selection_->CurrentLevel(), MapSelectionFlowMngr::kSubTypes);
    const QStringList rows = Rows(products);
    CPresentationList* subTypes = Type("Type_2")->GetDisplayChildren();
    ASSERT_EQ(subTypes->Count(), 2);
    QStringList expected;
    for (int s = 0; s < subTypes->Count(); ++s) {
        expected << QLatin1Char('[') + subTypes->At(s)->GetDisplayName() + QLatin1Char(']');
        for (int p = 0; p < subTypes->At(s)->GetDisplayChildren()->Count(); ++p)
            expected << subTypes->At(s)->GetDisplayChildren()->At(p)->GetDisplayName();
    }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(rows.size(), 2 + 4);
    SaveScreen(*products, QStringLiteral("MapSel_SubTypeListScreen_detailed"));

    // A product of two files lists them; a file shows its details.
    TapRow(products, GroupName("Type_2", "Town"));
    auto* files = Shown<MapSel_FileListScreen>();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(selection_->CurrentLevel(), MapSelectionFlowMngr::kFiles);
    EXPECT_EQ(Rows(files).size(), 2);
    SaveScreen(*files, QStringLiteral("MapSel_FileListScreen_town"));
    TapRow(files, Rows(files).at(0));
    auto* details = Shown<MapSel_DetailsScreen>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(selection_->CurrentLevel(), MapSelectionFlowMngr::kDetails);

    Back(details);
    EXPECT_EQ(Shown<MapSel_FileListScreen>(), files);
    Back(files);
    EXPECT_EQ(Shown<MapSel_SubTypeListScreen>(), products);
    // A product of one file opens its details at once.
    TapRow(products, GroupName("Type_2", "Roads"));
    ASSERT_NE(Shown<MapSel_DetailsScreen>(), nullptr);
    EXPECT_EQ(Open<MapSel_FileListScreen>(), nullptr);
    Back(Shown<MapSel_DetailsScreen>());
    EXPECT_EQ(Shown<MapSel_SubTypeListScreen>(), products);
    Back(products);
    EXPECT_EQ(Shown<MapSel_TypeListScreen>(), types);

    // World maps: plain product rows, no headers.
    TapRow(types, NameOf("Type_1"));
    products = Shown<MapSel_SubTypeListScreen>();
    ASSERT_NE(products, nullptr);
    ASSERT_EQ(Rows(products).size(), 1);
    EXPECT_FALSE(Rows(products).at(0).startsWith(QLatin1Char('[')));
    EXPECT_NE(qobject_cast<MapSel_ProductListItem*>(Row(products, Rows(products).at(0))), nullptr);
}

TEST_F(MapSelectionScreensTest, ATypeSwitchedOnWithNothingOnBelowOpensItsList)
{
    Start(Installed());
    auto* types = Shown<MapSel_TypeListScreen>();
    ASSERT_NE(types, nullptr);
    TapBox(types, NameOf("Type_2"));
    EXPECT_EQ(Type("Type_2")->GetState(), kUnchecked);
    EXPECT_FALSE(Row(types, NameOf("Type_2"))->CheckBox()->isChecked());
    auto* products = Shown<MapSel_SubTypeListScreen>();
    ASSERT_NE(products, nullptr);
    EXPECT_EQ(Rows(products).size(), 6);
}

TEST_F(MapSelectionScreensTest, KeysWalkTheLevelsAndTheListKeyTogglesTheBox)
{
    Start(Installed(), true);
    auto* types = Shown<MapSel_TypeListScreen>();
    ASSERT_NE(types, nullptr);
    CvnList* list = ListOf(types);
    ASSERT_NE(list, nullptr);

    // The list's action key switches the row instead of opening it: world maps with their
    // product on, off and on again.
    IPresentation* globe = Type("Type_1")->GetDisplayChildren()->At(0);
    ASSERT_NE(globe, nullptr);
    globe->SetChecked(true);
    SettleScreens();
    ASSERT_TRUE(Row(types, NameOf("Type_1"))->CheckBox()->isChecked());
    list->setCurrentRow(RowOf(types, NameOf("Type_1")));
    for (const int state : {kUnchecked, kChecked}) {
        list->onKeyAction();
        SettleScreens();
        EXPECT_EQ(Type("Type_1")->GetState(), state);
        EXPECT_EQ(Row(types, NameOf("Type_1"))->CheckBox()->isChecked(), state == kChecked);
        EXPECT_EQ(Shown<MapSel_TypeListScreen>(), types);
    }

    // An auto-repeated Right does nothing; a plain one opens the current row.
    list->setCurrentRow(RowOf(types, NameOf("Type_2")));
    Release(types, Qt::Key_Right, true);
    SettleScreens();
    EXPECT_EQ(Shown<MapSel_TypeListScreen>(), types);
    Release(types, Qt::Key_Right);
    SettleScreens();
    auto* products = Shown<MapSel_SubTypeListScreen>();
    ASSERT_NE(products, nullptr);

    // Right on a header does nothing; on a product it opens the product.
    CvnList* productList = ListOf(products);
    productList->setCurrentRow(0);
    Release(products, Qt::Key_Right);
    SettleScreens();
    EXPECT_EQ(Shown<MapSel_SubTypeListScreen>(), products);
    productList->setCurrentRow(RowOf(products, GroupName("Type_2", "Town")));
    Release(products, Qt::Key_Right);
    SettleScreens();
    auto* files = Shown<MapSel_FileListScreen>();
    ASSERT_NE(files, nullptr);
    ListOf(files)->setCurrentRow(1);
    Release(files, Qt::Key_Right);
    SettleScreens();
    EXPECT_NE(Shown<MapSel_DetailsScreen>(), nullptr);
    EXPECT_EQ(selection_->CurrentLevel(), MapSelectionFlowMngr::kDetails);
}

// Under keypad navigation the list's action key switches the current product's and file's box
// too, and keeps the screen; on a header it does nothing.
TEST_F(MapSelectionScreensTest, TheListKeyTogglesTheBoxOnTheProductAndFileListsToo)
{
    Start(Installed(), true);
    auto* types = Shown<MapSel_TypeListScreen>();
    ASSERT_NE(types, nullptr);
    ListOf(types)->setCurrentRow(RowOf(types, NameOf("Type_2")));
    Release(types, Qt::Key_Right);
    SettleScreens();
    auto* products = Shown<MapSel_SubTypeListScreen>();
    ASSERT_NE(products, nullptr);

    IPresentation* town = Group("Type_2", "Town");
    ASSERT_NE(town, nullptr);
    town->SetChecked(true);
    SettleScreens();
    CvnList* productList = ListOf(products);
    ASSERT_EQ(Rows(products).value(0).left(1), QStringLiteral("[")) << "the first row is a header";
    productList->setCurrentRow(0);
    productList->onKeyAction();
    SettleScreens();
    EXPECT_EQ(town->GetState(), kChecked) << "a header switches nothing";
    EXPECT_EQ(Shown<MapSel_SubTypeListScreen>(), products);

    struct Step {
        const char* list;
        std::function<QWidget*()> screen;
        IPresentation* node;
    };
    productList->setCurrentRow(RowOf(products, town->GetDisplayName()));
    IPresentation* file = town->GetDisplayChildren()->At(0);
    ASSERT_NE(file, nullptr);
    const Step steps[] = {
        {"products", [this] { return Shown<MapSel_SubTypeListScreen>(); }, town},
        {"files", [this] { return Shown<MapSel_FileListScreen>(); }, file},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.list);
        QWidget* screen = step.screen();
        ASSERT_NE(screen, nullptr);
        CvnList* list = ListOf(screen);
        list->setCurrentRow(RowOf(screen, step.node->GetDisplayName()));
        for (const int state : {kUnchecked, kChecked}) {
            list->onKeyAction();
            SettleScreens();
            EXPECT_EQ(step.node->GetState(), state);
            EXPECT_EQ(Row(screen, step.node->GetDisplayName())->CheckBox()->isChecked(), state == kChecked);
            EXPECT_EQ(step.screen(), screen) << "the key does not open the row";
        }
        // Right opens the product's files for the next step.
        Release(screen, Qt::Key_Right);
        SettleScreens();
    }
    EXPECT_EQ(selection_->CurrentLevel(), MapSelectionFlowMngr::kDetails);
}

// ---- check states ---------------------------------------------------------------------------

TEST_F(MapSelectionScreensTest, RowsShowUnusableMapsAndTheCard)
{
    Start(Installed());
    auto* types = Shown<MapSel_TypeListScreen>();
    ASSERT_NE(types, nullptr);
    TapRow(types, NameOf("Type_2"));
    auto* detailed = Shown<MapSel_SubTypeListScreen>();
    ASSERT_NE(detailed, nullptr);

    struct Case {
        const char* what;
        QWidget* screen;
        QString row;
        bool enabled;
        bool card;
        bool error;
    } cases[] = {
        {"world maps on the card", types, NameOf("Type_1"), true, true, false},
        {"detailed maps, one of them gone", types, NameOf("Type_2"), true, false, true},
        {"a product whose only file has gone", detailed, GroupName("Type_2", "gone.imi"), false, false, true},
        {"a product in the map data folder", detailed, GroupName("Type_2", "Town"), true, false, false},
    };
    for (const Case& c : cases) {
        MapSel_ButtonItem* row = Row(c.screen, c.row);
        ASSERT_NE(row, nullptr) << c.what;
        EXPECT_EQ(row->CheckBox()->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(row->findChild<CvnIcon*>(QStringLiteral("ic_SDCard"))->isVisibleTo(row), c.card) << c.what;
        EXPECT_EQ(row->findChild<CvnIcon*>(QStringLiteral("ic_Error"))->isVisibleTo(row), c.error) << c.what;
        EXPECT_TRUE(row->findChild<CvnIcon*>(QStringLiteral("icon"))->isVisibleTo(row)) << c.what;
    }
    // A tap on the disabled box changes nothing.
    TapBox(detailed, GroupName("Type_2", "gone.imi"));
    EXPECT_EQ(Group("Type_2", "gone.imi")->GetState(), kUnchecked);
    EXPECT_EQ(Shown<MapSel_SubTypeListScreen>(), detailed);
}

TEST_F(MapSelectionScreensTest, AProductsBoxReachesItsTypesRowAndNothingElse)
{
    Start(Installed());
    auto* types = Shown<MapSel_TypeListScreen>();
    ASSERT_NE(types, nullptr);
    TapRow(types, NameOf("Type_2"));
    auto* products = Shown<MapSel_SubTypeListScreen>();
    ASSERT_NE(products, nullptr);
    ASSERT_FALSE(Row(types, NameOf("Type_2"))->CheckBox()->isChecked());

    // A product with a file on stays on and stays on this screen.
    TapBox(products, GroupName("Type_2", "Roads"));
    EXPECT_EQ(Group("Type_2", "Roads")->GetState(), kChecked);
    EXPECT_EQ(Shown<MapSel_SubTypeListScreen>(), products);
    // The type row behind follows through the model's notice; the other products stay off.
    EXPECT_TRUE(Row(types, NameOf("Type_2"))->CheckBox()->isChecked());
    for (const char* other : {"Town", "Base"}) {
        EXPECT_EQ(Group("Type_2", other)->GetState(), kUnchecked) << other;
        EXPECT_FALSE(Row(products, GroupName("Type_2", other))->CheckBox()->isChecked()) << other;
    }

    // Off again: the last product off takes the type row with it.
    TapBox(products, GroupName("Type_2", "Roads"));
    EXPECT_EQ(Type("Type_2")->GetState(), kUnchecked);
    EXPECT_FALSE(Row(types, NameOf("Type_2"))->CheckBox()->isChecked());
}

TEST_F(MapSelectionScreensTest, AFilesBoxSwitchesTheFile)
{
    Start(Installed());
    TapRow(Shown<MapSel_TypeListScreen>(), NameOf("Type_2"));
    TapRow(Shown<MapSel_SubTypeListScreen>(), GroupName("Type_2", "Town"));
    auto* files = Shown<MapSel_FileListScreen>();
    ASSERT_NE(files, nullptr);
    CPresentationList* townFiles = Group("Type_2", "Town")->GetDisplayChildren();
    ASSERT_EQ(townFiles->Count(), 2);
    IPresentation* first = townFiles->At(0);
    const bool was = first->GetState() == kChecked;
    ASSERT_EQ(Row(files, first->GetDisplayName())->CheckBox()->isChecked(), was);
    TapBox(files, first->GetDisplayName());
    EXPECT_EQ(first->GetState() == kChecked, !was);
    EXPECT_EQ(Shown<MapSel_FileListScreen>(), files);
}

TEST_F(MapSelectionScreensTest, AnEmptyTypeListShowsItsPanelAndNoMenu)
{
    Start({});
    auto* types = Shown<MapSel_TypeListScreen>();
    ASSERT_NE(types, nullptr);
    EXPECT_TRUE(types->findChild<QWidget*>(QStringLiteral("backingNoObjects"))->isVisibleTo(types));
    EXPECT_FALSE(types->findChild<QWidget*>(QStringLiteral("btnContextMenu"))->isVisibleTo(types));
    EXPECT_EQ(ListOf(types)->count(), 0);
    SaveScreen(*types, QStringLiteral("MapSel_TypeListScreen_empty"));

    // With maps the panel goes and the menu comes.
    delete selection_.data();
    Settle();
    Start(Installed());
    types = Shown<MapSel_TypeListScreen>();
    ASSERT_NE(types, nullptr);
    EXPECT_FALSE(types->findChild<QWidget*>(QStringLiteral("backingNoObjects"))->isVisibleTo(types));
    EXPECT_TRUE(types->findChild<QWidget*>(QStringLiteral("btnContextMenu"))->isVisibleTo(types));
}

// ---- menus -----------------------------------------------------------------------------------

TEST_F(MapSelectionScreensTest, EachMenuNamesItsNodeToTheFlow)
{
    Start(Installed());
    TapRow(Shown<MapSel_TypeListScreen>(), NameOf("Type_2"));
    TapRow(Shown<MapSel_SubTypeListScreen>(), GroupName("Type_2", "Town"));
    IPresentation* town = Group("Type_2", "Town");
    IPresentation* townFile = town->GetDisplayChildren()->At(1);
    TapRow(Shown<MapSel_FileListScreen>(), Rows(Shown<MapSel_FileListScreen>()).at(1));
    ASSERT_NE(Shown<MapSel_DetailsScreen>(), nullptr);

    struct Case {
        const char* what;
        QWidget* screen;
        const char* text;
        const char* slot;
        IPresentation* node;  // null: the id is 0
    } cases[] = {
        {"all maps", Open<MapSel_TypeListScreen>(), "Delete All", "1OnDeleteAllMaps()", nullptr},
        {"the map type", Open<MapSel_SubTypeListScreen>(), "Delete", "1OnDeleteMaps(int)", Type("Type_2")},
        {"the product", Open<MapSel_FileListScreen>(), "Delete", "1OnDeleteMaps(int)", town},
        {"the file", Open<MapSel_DetailsScreen>(), "Delete", "1OnDeleteMaps(int)", townFile},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.screen, nullptr) << c.what;
        QMetaObject::invokeMethod(c.screen, "OnContextMenuClicked", Qt::DirectConnection);
        Settle();
        TescaContextMenu* menu = nullptr;
        for (TescaContextMenu* open : host_->findChildren<TescaContextMenu*>()) {
            if (open->isVisible())
                menu = open;
        }
        ASSERT_NE(menu, nullptr) << c.what;
        const QList<ContextMenuItem*> entries = menu->findChildren<ContextMenuItem*>();
        ASSERT_EQ(entries.size(), 1) << c.what;
        const ContextMenuItem* entry = entries.at(0);
        QStringList texts;
        for (const CvnTextBox* box : entry->findChildren<CvnTextBox*>())
            texts << box->content();
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.text))) << c.what;
        EXPECT_EQ(entry->Receiver(), selection_.data()) << c.what;
        EXPECT_STREQ(entry->Slot(), c.slot) << c.what;
        // A number the flow finds its node by, in whatever tree it holds then.
        if (c.node == nullptr)
            EXPECT_EQ(entry->Id(), 0) << c.what;
        else
            EXPECT_EQ(selection_->NodeOfDeleteId(entry->Id()), c.node) << c.what;
        menu->OnCloseClicked();
        Settle();
    }
}

// ---- details ---------------------------------------------------------------------------------

TEST_F(MapSelectionScreensTest, TheBrandLogoShortensTheTextAndSitsCentredUnderIt)
{
    Start(Installed());
    TapRow(Shown<MapSel_TypeListScreen>(), NameOf("Type_1"));
    auto* world = Shown<MapSel_SubTypeListScreen>();
    ASSERT_NE(world, nullptr);
    TapRow(world, Rows(world).at(0));
    auto* details = Shown<MapSel_DetailsScreen>();
    ASSERT_NE(details, nullptr);
    auto* text = details->findChild<CvnTextArea*>(QStringLiteral("textDetails"));
    auto* brand = details->findChild<CvnIcon*>(QStringLiteral("iconBrand"));
    ASSERT_TRUE(text != nullptr && brand != nullptr);
    // The layout gives the text 240 pixels from y 70, in the same parent as the logo's place.
    ASSERT_EQ(text->parentWidget(), brand->parentWidget());
    EXPECT_EQ(text->geometry(), QRect(0, 70, 240, 240 - kLogoSize.height()));
    EXPECT_EQ(brand->geometry(), QRect((240 - kLogoSize.width()) / 2, 70 + 240 - kLogoSize.height() + 4,
                                       kLogoSize.width(), kLogoSize.height()));
    EXPECT_EQ(brand->image().size(), kLogoSize);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Globe")));
    EXPECT_TRUE(details->findChild<QWidget*>(QStringLiteral("btnContextMenu"))->isVisibleTo(details));
    SaveScreen(*details, QStringLiteral("MapSel_DetailsScreen_logo"));
    Back(details);

    // Without a logo the text keeps its place; the protected file has no menu.
    Back(Shown<MapSel_SubTypeListScreen>());
    TapRow(Shown<MapSel_TypeListScreen>(), NameOf("Type_2"));
    TapRow(Shown<MapSel_SubTypeListScreen>(), GroupName("Type_2", "Base"));
    details = Shown<MapSel_DetailsScreen>();
    ASSERT_NE(details, nullptr);
    text = details->findChild<CvnTextArea*>(QStringLiteral("textDetails"));
    brand = details->findChild<CvnIcon*>(QStringLiteral("iconBrand"));
    EXPECT_EQ(text->geometry(), QRect(0, 70, 240, 240));
    EXPECT_TRUE(brand->image().isNull());
    EXPECT_FALSE(details->findChild<QWidget*>(QStringLiteral("btnContextMenu"))->isVisibleTo(details));
    // Its menu does nothing even when asked for.
    details->OnContextMenuClicked();
    Settle();
    EXPECT_EQ(host_->findChild<TescaContextMenu*>(), nullptr);
}

}  // namespace

#include "MapSelectionScreensTest.moc"
