// The map selection tree over written map files: grouping, keys and order, hidden topographic
// files, the check-state rules (availability, exclusion, one group at a time, parents), the
// changed keys, the files handed over for deleting, storage flags and protection; and the
// information text, notice and logo of a file node.
#include "MapSelectionTree.h"

#include "CMapSetDescriptorWriter.h"
#include "ConfigTestFixture.h"
#include "cvnCManager.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ns_MapManager;
using cvnMapTesting::CMapSetDescriptorWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerNameLayout;
using cvnMapTesting::MapSetDescriptorText;
using Lines = std::vector<std::string>;

const QChar kPilcrow(kPathKeySeparator);

class FakeOwner final : public IMapSelectionTreeOwner {
public:
    CPresentationList& GetTypes() override { return types; }
    QStringList& ChangedKeys() override { return changed; }
    void NotifyDataStateChanged() override { ++notified; }
    const QStringList& DefaultMapFiles() const override { return defaults; }
    void DeleteMaps(const QStringList& files) override { deleted.append(files); }

    void Clear()
    {
        while (types.Count() > 0)
            types.RemoveAt(types.Count() - 1);
        changed.clear();
        notified = 0;
        deleted.clear();
    }

    CPresentationList types;
    QStringList changed;
    int notified = 0;
    QStringList defaults;
    QList<QStringList> deleted;
};

struct MapFile {
    std::string name;  // ".osm", ".kml" and ".nv2" files are written as plain bytes
    Lines lines = {};
    int inMapData = 1;
    bool written = true;
    std::vector<ContainerFile> resources = {};
};

QStringList Sorted(QStringList list)
{
    list.sort(Qt::CaseSensitive);
    return list;
}

// "a|b" as a path key.
QString Key(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('|'), kPilcrow);
}

class MapSelectionTreeTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        LoadIni(nullptr);
    }
    void TearDown() override
    {
        owner.Clear();
        records.clear();
        ForgetRememberedIniValues();
        ConfigTest::TearDown();
    }

    // The ini with the topographic switch (absent for null) and the internal storage root.
    void LoadIni(const char* showTopo)
    {
        std::string ini = "[PATH]\r\nHddRoot=\\HDD\\\r\nMapData=\\HDD\\Maps\\\r\n";
        if (showTopo != nullptr)
            ini += std::string("[SPECIAL_ABILITY]\r\nShowTopoMapsInMapSelection=") + showTopo + "\r\n";
        WriteHost("HDD/App/Tesca.ini", ini);
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
        ForgetRememberedIniValues();
    }

    // Writes the file below folder; its device path.
    QString Write(const std::string& folder, const MapFile& file)
    {
        const std::string relative = folder + file.name;
        const int kind = CMapFileInfo::MapKindFromExtension(QString::fromStdString(file.name));
        if (!file.written) {
        } else if (kind == CMapFileInfo::kTypeOsm || kind == CMapFileInfo::kTypeKml ||
                   kind == CMapFileInfo::kTypeChart) {
            WriteHost(relative, "0123456789");
        } else {
            EXPECT_TRUE(CMapSetDescriptorWriter::WriteContainer(MapSetDescriptorText{file.lines}, Host(relative),
                                                                file.resources));
        }
        return QString::fromStdString(Device(relative));
    }

    // A new tree of the files, classified, added in order and, unless told, pruned and
    // refreshed as the model does. Each build writes to a folder of its own.
    void Build(const std::vector<MapFile>& files, bool prune = true)
    {
        owner.Clear();
        records.clear();
        const std::string folder = "HDD/Maps/B" + std::to_string(builds++) + "/";
        for (const MapFile& file : files)
            records.append(CMapFileInfo(Write(folder, file), file.inMapData));
        CMapFileInfo::ClassifyProducts(records);
        for (CMapFileInfo& record : records) {
            auto* node = new CFilePresentation(record);
            AddFileToTree(owner, node);
            EXPECT_EQ(node, nullptr);
        }
        if (!prune)
            return;
        for (int i = owner.types.Count() - 1; i >= 0; --i) {
            IPresentation* type = owner.types.At(i);
            type->Prune(true);
            if (type->GetChildren()->Count() == 0)
                owner.types.RemoveAt(i);
            else
                type->RefreshFlags();
        }
    }

    // Every file node, hidden ones too.
    std::vector<CFilePresentation*> Files()
    {
        std::vector<CFilePresentation*> files;
        for (int t = 0; t < owner.types.Count(); ++t) {
            CPresentationList* products = owner.types.At(t)->GetChildren();
            for (int p = 0; p < products->Count(); ++p) {
                CPresentationList* groups = products->At(p)->GetChildren();
                for (int g = 0; g < groups->Count(); ++g) {
                    for (CPresentationList* list : {groups->At(g)->GetChildren(), groups->At(g)->GetHiddenChildren()}) {
                        for (int f = 0; f < list->Count(); ++f)
                            files.push_back(static_cast<CFilePresentation*>(list->At(f)));
                    }
                }
            }
        }
        return files;
    }
    CFilePresentation* File(const QString& name)
    {
        for (CFilePresentation* file : Files()) {
            if (file->GetFileName() == name)
                return file;
        }
        return nullptr;
    }
    bool IsHidden(CFilePresentation* file)
    {
        CPresentationList* hidden = file->GetParent()->GetHiddenChildren();
        for (int i = 0; i < hidden->Count(); ++i) {
            if (hidden->At(i) == file)
                return true;
        }
        return false;
    }
    IPresentation* FindGroup(CPresentationList* list, const QString& pathKey)
    {
        for (int i = 0; list != nullptr && i < list->Count(); ++i) {
            IPresentation* node = list->At(i);
            if (node->GetKind() == kFileNode)
                continue;
            if (node->GetPathKey() == pathKey)
                return node;
            if (IPresentation* found = FindGroup(node->GetChildren(), pathKey))
                return found;
        }
        return nullptr;
    }
    // "name.ext": the file; "^name.ext": its product file group; else a group's path key with
    // "|" for the separator. Null when the tree holds no such node.
    IPresentation* Node(const std::string& name)
    {
        if (name[0] == '^') {
            CFilePresentation* file = File(QString::fromStdString(name.substr(1)));
            return file != nullptr ? file->GetParent() : nullptr;
        }
        if (name.find('|') == std::string::npos && name.find('.') != std::string::npos)
            return File(QString::fromStdString(name));
        return FindGroup(&owner.types, Key(name.c_str()));
    }

    QList<CMapFileInfo> records;  // never appended to while nodes point into it
    FakeOwner owner;
    int builds = 0;
};

constexpr int kAbsent = -1;
constexpr int kHiddenFile = -2;

TEST_F(MapSelectionTreeTest, StateRules)
{
    struct Op {
        std::string node;
        bool checked;
    };
    struct Expect {
        std::string node;
        int state;  // or kAbsent, kHiddenFile
    };
    struct Case {
        const char* what;
        const char* showTopo;
        std::vector<MapFile> files;
        std::vector<Op> ops;
        std::vector<Expect> expects;
    };
    const MapFile roadsR{"roads.imi", {"PRODUCT=Roads", "FEATURE_SET=R"}};
    const MapFile roadsTopo{"roads.tpo", {"PRODUCT=Roads"}};
    const std::vector<MapFile> topoOnly{{"hills.tpo", {"PRODUCT=Hills"}}, {"hills2.tpo", {"PRODUCT=Hills"}},
                                        {"town.imi", {"PRODUCT=Town"}}};
    const std::vector<MapFile> chartAndOthers{{"world.cvi", {}}, {"town.imi", {"PRODUCT=Town"}}, {"sea.nv2", {}}};
    const Case cases[] = {
        {"a topographic file of a detailed product is hidden without the ini value", nullptr,
         {roadsR, roadsTopo}, {},
         {{"roads.imi", kChecked}, {"roads.tpo", kHiddenFile}, {"Type_2|SubType_5|Roads", kUnchecked}}},
        {"... and with 0", "0", {roadsR, roadsTopo}, {}, {{"roads.imi", kChecked}, {"roads.tpo", kHiddenFile}}},
        {"... and shown in the same group with 1", "1", {roadsR, roadsTopo}, {},
         {{"roads.tpo", kChecked}, {"^roads.tpo", kUnchecked}, {"Type_2|SubType_5|Roads", kUnchecked}}},
        {"a product of topographic files only disappears", nullptr, topoOnly, {},
         {{"Type_6", kAbsent}, {"hills.tpo", kAbsent}, {"town.imi", kChecked}}},
        {"... unless they are shown", "1", topoOnly, {},
         {{"Type_6|[Unknown provider]|Hills", kUnchecked}, {"hills2.tpo", kChecked}}},
        {"checking charts unchecks detailed maps, not world maps", nullptr, chartAndOthers,
         {{"Type_1", true}, {"Type_2", true}, {"Type_8", true}},
         {{"Type_1", kChecked}, {"Type_2", kUnchecked}, {"Type_8", kChecked}}},
        {"checking detailed maps unchecks charts", nullptr, chartAndOthers,
         {{"Type_8", true}, {"Type_1", true}, {"Type_2", true}},
         {{"Type_1", kChecked}, {"Type_2", kChecked}, {"Type_8", kUnchecked}}},
        {"a second world map unchecks the first", nullptr, {{"w1.cvi", {}}, {"w2.cvi", {}}},
         {{"^w1.cvi", true}, {"^w2.cvi", true}},
         {{"^w1.cvi", kUnchecked}, {"^w2.cvi", kChecked}, {"Type_1|Type_1", kChecked}, {"Type_1", kChecked}}},
        {"a detailed product of another line unchecks the first; its line stays checked", nullptr,
         {{"a.imi", {"PRODUCT=A", "FEATURE_SET=R"}}, {"b.imi", {"PRODUCT=B"}}},
         {{"^a.imi", true}, {"^b.imi", true}},
         {{"^a.imi", kUnchecked},
          {"^b.imi", kChecked},
          {"Type_2|SubType_5", kChecked},
          {"Type_2|SubType_2", kChecked}}},
        {"a second OSM file unchecks the first", nullptr, {{"a.osm", {}}, {"b.osm", {}}},
         {{"^a.osm", true}, {"^b.osm", true}}, {{"^a.osm", kUnchecked}, {"^b.osm", kChecked}}},
        {"image maps are not exclusive", nullptr, {{"a.rmp", {}}, {"b.rmp", {}}},
         {{"^a.rmp", true}, {"^b.rmp", true}}, {{"^a.rmp", kChecked}, {"^b.rmp", kChecked}}},
        {"KML files are not exclusive", nullptr, {{"a.kml", {}}, {"b.kml", {}}},
         {{"^a.kml", true}, {"^b.kml", true}}, {{"^a.kml", kChecked}, {"^b.kml", kChecked}}},
        {"unchecking the only file unchecks up to the map type", nullptr,
         {{"x.imi", {"PRODUCT=X"}}, {"y.imi", {"PRODUCT=Y"}}}, {{"^x.imi", true}, {"x.imi", false}},
         {{"x.imi", kUnchecked}, {"^x.imi", kUnchecked}, {"Type_2|SubType_2", kUnchecked}, {"Type_2", kUnchecked}}},
        {"a checked sibling group keeps the product checked", nullptr,
         {{"p.poi", {"PROVIDER=Prov", "PRODUCT=P"}}, {"q.poi", {"PROVIDER=Prov", "PRODUCT=Q"}}},
         {{"^p.poi", true}, {"^q.poi", true}, {"p.poi", false}},
         {{"^p.poi", kUnchecked}, {"^q.poi", kChecked}, {"Type_6|Prov", kChecked}, {"Type_6", kChecked}}},
        {"... until the last one goes", nullptr,
         {{"p.poi", {"PROVIDER=Prov", "PRODUCT=P"}}, {"q.poi", {"PROVIDER=Prov", "PRODUCT=Q"}}},
         {{"^p.poi", true}, {"^q.poi", true}, {"p.poi", false}, {"q.poi", false}},
         {{"Type_6|Prov", kUnchecked}, {"Type_6", kUnchecked}}},
        {"checking a group of one visible file checks the file", nullptr, {{"x.imi", {"PRODUCT=X"}}},
         {{"x.imi", false}, {"^x.imi", true}}, {{"x.imi", kChecked}, {"^x.imi", kChecked}}},
        {"... but not a file of a group of two", nullptr, {{"r.imi", {"PRODUCT=R"}}, {"r.poi", {"PRODUCT=R"}}},
         {{"r.imi", false}, {"^r.imi", true}}, {{"r.imi", kUnchecked}, {"r.poi", kChecked}, {"^r.imi", kChecked}}},
        {"a missing file ignores every change", nullptr, {{"gone.imi", {}, 1, false}},
         {{"gone.imi", false}, {"^gone.imi", true}, {"gone.imi", true}},
         {{"gone.imi", kMissing}, {"^gone.imi", kChecked}}},
    };
    for (const Case& c : cases) {
        LoadIni(c.showTopo);
        Build(c.files);
        for (const Op& op : c.ops) {
            IPresentation* node = Node(op.node);
            ASSERT_NE(node, nullptr) << c.what << ": " << op.node;
            node->SetChecked(op.checked);
        }
        for (const Expect& e : c.expects) {
            IPresentation* node = Node(e.node);
            int state = node != nullptr ? node->GetState() : kAbsent;
            if (node != nullptr && node->GetKind() == kFileNode && IsHidden(static_cast<CFilePresentation*>(node)))
                state = kHiddenFile;
            EXPECT_EQ(state, e.state) << c.what << ": " << e.node;
        }
    }
}

TEST_F(MapSelectionTreeTest, KeysNamesAndOrder)
{
    Build({{"line2.imi", {"PRODUCT=Plain"}},
           {"line3.imi", {"PRODUCT=Hills", "FEATURE_SET=T", "KOVA_VERSION=3.0.0"}},
           {"line5.imi", {"PRODUCT=Streets", "FEATURE_SET=R"}},
           {"line4.imi", {"PRODUCT=Trails", "FEATURE_SET=RT"}},
           {"world.cvi", {"IMG_NAME=Globe"}},
           {"bare.poi", {}},
           {"sea.nv2", {}}});
    // Detailed products by product line: 4, 5, 3, 2.
    IPresentation* detailed = Node("Type_2");
    ASSERT_NE(detailed, nullptr);
    QStringList order;
    for (int i = 0; i < detailed->GetChildren()->Count(); ++i)
        order << detailed->GetChildren()->At(i)->GetKey();
    EXPECT_EQ(order, QStringList({"SubType_4", "SubType_5", "SubType_3", "SubType_2"}));
    EXPECT_EQ(detailed->GetDisplayName(), QStringLiteral("Detailed Maps"));
    EXPECT_EQ(detailed->GetDisplayChildren(), detailed->GetChildren());

    struct Case {
        const char* node;
        const char* pathKey;
        const char* displayName;
    } cases[] = {
        {"^line4.imi", "Type_2|SubType_4|Trails", "Trails"},
        {"Type_2|SubType_4", "Type_2|SubType_4", "Routable Topographic Maps"},
        {"Type_2|SubType_5", "Type_2|SubType_5", "Street Maps"},
        {"Type_2|SubType_3", "Type_2|SubType_3", "Topographic Maps"},
        {"Type_2|SubType_2", "Type_2|SubType_2", "Detailed Maps"},
        {"Type_1|Type_1", "Type_1|Type_1", "World Maps"},
        {"Type_1", "Type_1", "World Maps"},
        // A record without texts: unknown provider, the file name as group.
        {"^bare.poi", "Type_6|[Unknown provider]|bare.poi", "bare.poi"},
        {"Type_6|[Unknown provider]", "Type_6|[Unknown provider]", "[Unknown provider]"},
        {"Type_8|Navionics", "Type_8|Navionics", "Navionics"},
        {"Type_8", "Type_8", "Navionics Maps"},
    };
    for (const Case& c : cases) {
        IPresentation* node = Node(c.node);
        ASSERT_NE(node, nullptr) << c.node;
        EXPECT_EQ(node->GetPathKey(), Key(c.pathKey)) << c.node;
        EXPECT_EQ(node->GetDisplayName(), QString::fromUtf8(c.displayName)) << c.node;
    }

    CFilePresentation* line4 = File(QStringLiteral("line4.imi"));
    EXPECT_EQ(line4->GetPathKey(), line4->GetPath().toLower());
    EXPECT_NE(line4->GetPathKey(), line4->GetPath());
    EXPECT_EQ(line4->GetKey(), line4->GetPath());
    // World maps group by path, charts by file name; single-product types skip the product level.
    IPresentation* world = Node("^world.cvi");
    EXPECT_EQ(world->GetKey(), File(QStringLiteral("world.cvi"))->GetPath());
    EXPECT_EQ(world->GetDisplayName(), QStringLiteral("Globe"));
    EXPECT_EQ(Node("Type_1")->GetDisplayChildren(), Node("Type_1|Type_1")->GetChildren());
    EXPECT_EQ(Node("^sea.nv2")->GetKey(), QStringLiteral("sea.nv2"));
    EXPECT_EQ(Node("Type_8")->GetDisplayChildren(), Node("Type_8|Navionics")->GetChildren());
    EXPECT_EQ(Node("^line4.imi")->GetInfoText(), QStringLiteral("TODO"));
    EXPECT_TRUE(Node("Type_2")->GetInfoText().isEmpty());
}

TEST_F(MapSelectionTreeTest, FileStatesComeFromTheRecord)
{
    Build({{"ok.imi", {"PRODUCT=Ok"}}, {"gone.imi", {}, 1, false}, {"sea.nv2", {}}});
    EXPECT_EQ(File(QStringLiteral("ok.imi"))->GetState(), kChecked);
    EXPECT_EQ(File(QStringLiteral("gone.imi"))->GetState(), kMissing);

    // A chart reads as checked until its details are read, and cannot be changed meanwhile;
    // then the record's state (no chart provider: not loadable) is taken and kept.
    CFilePresentation* chart = File(QStringLiteral("sea.nv2"));
    EXPECT_EQ(chart->GetState(), kChecked);
    chart->SetChecked(false);
    EXPECT_EQ(chart->GetState(), kChecked);
    EXPECT_FALSE(records[2].DetailsRead());
    EXPECT_FALSE(chart->GetInfoText().isEmpty());
    EXPECT_TRUE(records[2].DetailsRead());
    EXPECT_EQ(chart->GetState(), kNotLoadable);
    EXPECT_EQ(chart->GetProvider(), QStringLiteral("Navionics"));
    EXPECT_EQ(chart->GetProductLine(), 0);
}

TEST_F(MapSelectionTreeTest, SubtreeStatesOfVisibleChildren)
{
    // Three overlay groups of one product: a usable file, a missing file, a hidden file.
    Build({{"ok.poi", {"PRODUCT=Ok"}}, {"gone.poi", {}, 1, false}, {"hills.tpo", {"PRODUCT=H"}}}, false);
    // Not pruned: the group of the hidden topographic file has no visible child.
    IPresentation* hidden = Node("^hills.tpo");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetChildren()->Count(), 0);
    EXPECT_EQ(hidden->GetSubtreeState(true), 5);
    EXPECT_EQ(hidden->GetSubtreeState(false), 0);
    EXPECT_EQ(Node("^gone.poi")->GetSubtreeState(true), kMissing);
    IPresentation* product = Node("Type_6|[Unknown provider]");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetChildren()->Count(), 3);
    EXPECT_EQ(product->GetSubtreeState(true), kChecked);
    EXPECT_EQ(product->GetSubtreeState(false), kMissing);
}

TEST_F(MapSelectionTreeTest, CollectsFilesWithHiddenAndProtectedOnes)
{
    Build({{"roads.imi", {"PRODUCT=Roads"}, 1},
           {"roads.tpo", {"PRODUCT=Roads"}, 0},
           {"extra.poi", {"PRODUCT=Roads"}, 1},
           {"card.imi", {"PRODUCT=Card"}, 0}});
    CFilePresentation* roads = File(QStringLiteral("roads.imi"));
    CFilePresentation* topo = File(QStringLiteral("roads.tpo"));
    CFilePresentation* extra = File(QStringLiteral("extra.poi"));
    CFilePresentation* card = File(QStringLiteral("card.imi"));
    // Protection comes from the default files, without case; a refresh takes it.
    owner.defaults = {roads->GetPath().toUpper()};
    EXPECT_FALSE(roads->IsProtected());
    Node("Type_2")->RefreshFlags();

    struct Case {
        IPresentation* node;
        int flags;
        bool isProtected;
    } flags[] = {
        {roads, kInMapData, true},     {topo, kOutsideMapData, false}, {extra, kInMapData, false},
        {card, kOutsideMapData, false},
        // The hidden file on the card adds nothing to its group.
        {Node("^roads.imi"), kInMapData, false}, {Node("Type_2"), kInMapData | kOutsideMapData, false},
    };
    for (const Case& c : flags) {
        EXPECT_EQ(c.node->GetStorageFlags(), c.flags) << c.node->GetDisplayName().toStdString();
        EXPECT_EQ(c.node->IsProtected(), c.isProtected) << c.node->GetDisplayName().toStdString();
    }

    IPresentation* group = Node("^roads.imi");
    EXPECT_EQ(group->CollectFiles(true), QStringList({roads->GetPath(), extra->GetPath(), topo->GetPath()}));
    EXPECT_EQ(group->CollectFiles(false), QStringList({extra->GetPath(), topo->GetPath()}));
    EXPECT_EQ(Node("Type_2")->CollectFiles(false), QStringList({extra->GetPath(), topo->GetPath(), card->GetPath()}));
    EXPECT_TRUE(roads->CollectFiles(false).isEmpty());

    EXPECT_TRUE(group->DeleteFiles());
    EXPECT_TRUE(roads->DeleteFiles());
    ASSERT_EQ(owner.deleted.size(), 2);
    EXPECT_EQ(owner.deleted[0], QStringList({extra->GetPath(), topo->GetPath()}));
    EXPECT_TRUE(owner.deleted[1].isEmpty());

    // Out of the map data folder a file is never protected.
    owner.defaults = {card->GetPath()};
    Node("Type_2")->RefreshFlags();
    EXPECT_FALSE(card->IsProtected());
    EXPECT_FALSE(roads->IsProtected());
}

TEST_F(MapSelectionTreeTest, ChangedKeysAndRestoringOperations)
{
    Build({{"x.imi", {"PRODUCT=X"}}, {"y.imi", {"PRODUCT=Y"}}});
    IPresentation* type = Node("Type_2");
    const QString typeKey = Key("Type_2");
    const QString productKey = Key("Type_2|SubType_2");
    const QString xKey = Key("Type_2|SubType_2|X");
    const QString yKey = Key("Type_2|SubType_2|Y");
    CFilePresentation* y = File(QStringLiteral("y.imi"));
    EXPECT_TRUE(type->CollectChangedKeys().isEmpty());

    Node("^x.imi")->SetChecked(true);
    EXPECT_EQ(type->CollectChangedKeys(), QStringList({typeKey, productKey, xKey}));
    EXPECT_EQ(Sorted(owner.changed), Sorted({typeKey, productKey, xKey}));
    EXPECT_EQ(owner.notified, 3);  // the group, its product and the type

    y->SetChecked(false);
    EXPECT_EQ(type->CollectChangedKeys(), QStringList({typeKey, productKey, xKey, y->GetPathKey()}));
    EXPECT_TRUE(owner.changed.contains(y->GetPathKey()));

    // Back to its default: the file's key goes; its group is checked and unchecks X.
    y->SetChecked(true);
    EXPECT_EQ(Sorted(owner.changed), Sorted({typeKey, productKey, yKey}));
    EXPECT_EQ(type->CollectChangedKeys(), QStringList({typeKey, productKey, yKey}));

    // Quiet changes are remembered but not announced.
    const int notified = owner.notified;
    Node("^x.imi")->SetCheckedQuiet(true);
    EXPECT_EQ(owner.notified, notified);
    EXPECT_EQ(Node("^y.imi")->GetState(), kUnchecked);
    EXPECT_FALSE(owner.changed.contains(yKey));

    // A fresh tree: the selected files check their groups (without case); the changed keys
    // are applied with exclusion.
    Build({{"x.imi", {"PRODUCT=X"}}, {"y.imi", {"PRODUCT=Y"}}});
    type = Node("Type_2");
    const QString xPath = File(QStringLiteral("x.imi"))->GetPath();
    EXPECT_FALSE(type->CheckSelectedFiles({QStringLiteral("\\nowhere.imi")}, kQuietFlags));
    EXPECT_EQ(type->GetState(), kUnchecked);
    EXPECT_TRUE(type->CheckSelectedFiles({xPath.toUpper()}, kQuietFlags));
    EXPECT_EQ(Node("^x.imi")->GetState(), kChecked);
    EXPECT_EQ(type->GetState(), kChecked);
    EXPECT_EQ(owner.notified, 0);

    type->ApplyChangedKeys({Key("Type_2|SubType_2|Y")}, kReapplyFlags);
    EXPECT_EQ(Node("^x.imi")->GetState(), kUnchecked);
    EXPECT_EQ(Node("^y.imi")->GetState(), kChecked);
    EXPECT_TRUE(owner.changed.contains(yKey));
    EXPECT_FALSE(owner.changed.contains(xKey));
    // A file key turns the file off; as the only file it takes its group along.
    const QString yPathKey = File(QStringLiteral("y.imi"))->GetPathKey();
    type->ApplyChangedKeys({yPathKey}, kReapplyFlags);
    EXPECT_EQ(File(QStringLiteral("y.imi"))->GetState(), kUnchecked);
    EXPECT_EQ(Node("^y.imi")->GetState(), kUnchecked);
    EXPECT_TRUE(owner.changed.contains(yPathKey));
}

TEST_F(MapSelectionTreeTest, PruningRemovesEmptyGroups)
{
    Build({{"hills.tpo", {"PRODUCT=H", "PROVIDER=P"}}, {"pois.poi", {"PRODUCT=Q", "PROVIDER=P"}}}, false);
    IPresentation* product = Node("Type_6|P");
    ASSERT_NE(product, nullptr);
    ASSERT_EQ(product->GetChildren()->Count(), 2);
    // Pruning a product file group or a file changes nothing.
    Node("^hills.tpo")->Prune(true);
    File(QStringLiteral("pois.poi"))->Prune(true);
    EXPECT_EQ(product->GetChildren()->Count(), 2);
    Node("Type_6")->Prune(true);
    ASSERT_EQ(product->GetChildren()->Count(), 1);
    EXPECT_EQ(product->GetChildren()->At(0)->GetKey(), QStringLiteral("Q"));
    EXPECT_EQ(File(QStringLiteral("hills.tpo")), nullptr);
}

// --- information text ---

constexpr ContainerNameLayout kSplit = ContainerNameLayout::Split;

QByteArray TinyPng()
{
    QImage image(2, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

class MapInfoTextTest : public MapSelectionTreeTest {
protected:
    // The node of one written file.
    CFilePresentation* One(const MapFile& file)
    {
        Build({file}, false);
        const std::vector<CFilePresentation*> files = Files();
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? nullptr : files[0];
    }
};

TEST_F(MapInfoTextTest, LinesInOrder)
{
    const ContainerFile notice{"notice.htm", "<i>Licens\xe9</i>", kSplit};
    const std::string sdkLines = "IS_KOVA_MAP=1";
    struct Case {
        const char* what;
        MapFile file;
        const char* text;  // %P: the file's path
    } cases[] = {
        {"a KML file: the provider and the path", {"a.kml", {}, 0}, "<b>Provider</b>: KML Map<br><br>%P"},
        {"every descriptor field, on a card",
         {"full.poi",
          {"IMG_NAME=Full", "IMG_VERSION=2.4", "PROVIDER=Prov", "PRODUCT=Prod", "IMG_DATE=2012-03-01",
           "CATEGORY_COUNT=13", "POI_COUNT=14", "IMG_REGIONS=DE FR", "ADDITIONAL_COMMENTS=Note",
           "CONTACT_INFO=help@example.com", "COPY_RIGHT_INFO=(c) 2012"},
          0},
         "<b>Image name</b>: Full<br><b>Version</b>: 2.4<br><b>Provider</b>: Prov<br><b>Product</b>: Prod<br>"
         "<b>Creation date</b>: 2012-03-01<br><b>Categories count</b>: 13<br><b>POI objects count</b>: 14<br>"
         "<b>Regions</b>: DE FR<br><b>Comments</b>: Note<br><br>(c) 2012<br>"
         "<br><b>Contacts</b>: help@example.com<br><br>%P"},
        {"an SDK map shows its SDK image version and SDK version",
         {"sdk.imi", {"IMG_VERSION=2.4", sdkLines, "KOVA_VERSION=3.12.407", "KOVA_IMG_VERSION=9.9"}, 0},
         "<b>Version</b>: 9.9<br>This map was created with KOVA v3.12.407<br><br>%P"},
        {"an SDK map without SDK version", {"sdk2.imi", {sdkLines, "IMG_VERSION=2.4"}, 0},
         "This map was created with KOVA<br><br>%P"},
        {"notice text and notice resource",
         {"n1.imi", {"COPY_RIGHT_INFO=(c) Maker", "COPY_RIGHT_LOCATION=notice.htm"}, 0, true, {notice}},
         "<br>(c) Maker<br><br><i>Licens\u00e9</i><br><br>%P"},
        {"the notice resource alone, named in other case",
         {"n2.imi", {"COPY_RIGHT_LOCATION=NOTICE.HTM"}, 0, true, {notice}}, "<br><i>Licens\u00e9</i><br><br>%P"},
        {"a notice entry the directory lacks",
         {"n3.imi", {"COPY_RIGHT_INFO=(c) Maker", "COPY_RIGHT_LOCATION=x.htm"}, 0},
         "<br>(c) Maker<br><br>%P"},
        {"a notice of five dashes is not shown", {"n4.imi", {"COPY_RIGHT_INFO=-----"}, 0}, "<br>%P"},
        {"in the map data folder below the internal root: the root is cut",
         {"hdd.imi", {"PROVIDER=Prov"}, 1}, "<b>Provider</b>: Prov<br><br>%C"},
        {"below the internal root but not in the map data folder: the full path",
         {"hdd2.imi", {"PROVIDER=Prov"}, 0}, "<b>Provider</b>: Prov<br><br>%P"},
    };
    for (const Case& c : cases) {
        CFilePresentation* node = One(c.file);
        ASSERT_NE(node, nullptr) << c.what;
        const QString path = node->GetPath();
        ASSERT_TRUE(path.startsWith(QStringLiteral("\\HDD\\"))) << c.what;
        QString expected = QString::fromUtf8(c.text);
        expected.replace(QStringLiteral("%P"), path).replace(QStringLiteral("%C"), path.mid(5));
        EXPECT_EQ(node->GetInfoText(), expected) << c.what;
    }
}

TEST_F(MapInfoTextTest, AFileOnACardKeepsItsPath)
{
    // The map data folder flag alone does not cut a path outside the internal root.
    ASSERT_TRUE(CMapSetDescriptorWriter::WriteContainer(MapSetDescriptorText{{"PROVIDER=Prov"}},
                                                        Host("SDMMC/Maps/card.imi")));
    records.append(CMapFileInfo(QStringLiteral("\\SDMMC\\Maps\\card.imi"), 1));
    CFilePresentation node(records[0]);
    EXPECT_EQ(node.GetInfoText(), QStringLiteral("<b>Provider</b>: Prov<br><br>\\SDMMC\\Maps\\card.imi"));
}

TEST_F(MapInfoTextTest, DescriptionVersionAndCache)
{
    CFilePresentation* node = One({"n.imi",
                                   {"COPY_RIGHT_INFO=(c) Maker", "COPY_RIGHT_LOCATION=notice.htm", "IMG_VERSION=1.2"},
                                   0,
                                   true,
                                   {{"notice.htm", "Resource", kSplit}}});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetDescription(), QStringLiteral("(c) Maker<br><br>Resource"));
    EXPECT_EQ(node->GetVersion(), QStringLiteral("1.2"));
    const QString first = node->GetInfoText();

    // The record changes under the node: the text stays, a new node sees the change.
    Write("HDD/Other/", {"other.imi", {"PROVIDER=Other"}});
    records[0].SetFile(QStringLiteral("\\HDD\\Other\\other.imi"), 0);
    EXPECT_EQ(node->GetInfoText(), first);
    EXPECT_EQ(node->GetDescription(), QStringLiteral("(c) Maker<br><br>Resource"));
    CFilePresentation fresh(records[0]);
    EXPECT_NE(fresh.GetInfoText(), first);
}

TEST_F(MapInfoTextTest, LogoFromTheResourceDirectory)
{
    const std::string png = TinyPng().toStdString();
    struct Case {
        const char* what;
        MapFile file;
        bool loads;
    } cases[] = {
        {"a PNG resource", {"logo.imi", {"BRAND_LOGO_LOCATION=logo.png"}, 0, true, {{"logo.png", png, kSplit}}}, true},
        {"bytes no loader knows",
         {"bad.imi", {"BRAND_LOGO_LOCATION=logo.png"}, 0, true, {{"logo.png", "junk", kSplit}}},
         false},
        {"an entry the directory lacks",
         {"none.imi", {"BRAND_LOGO_LOCATION=gone.png"}, 0, true, {{"logo.png", png, kSplit}}},
         false},
        {"no logo entry", {"plain.imi", {}, 0, true, {{"logo.png", png, kSplit}}}, false},
    };
    for (const Case& c : cases) {
        CFilePresentation* node = One(c.file);
        ASSERT_NE(node, nullptr) << c.what;
        for (int call = 0; call < 2; ++call) {
            const QPixmap logo = node->GetIcon();
            EXPECT_EQ(!logo.isNull(), c.loads) << c.what;
            if (c.loads) {
                EXPECT_EQ(logo.size(), QSize(2, 3)) << c.what;
            }
        }
    }
}

}  // namespace
