// The geocache attribute catalogue and the per-cache attributes, the find history settings,
// and the summary provider over a real store.
#include "CGeocacheImpl.h"
#include "GcAttributeCatalogue.h"
#include "GcAttributeList.h"
#include "GcSummaryProvider.h"
#include "GeocacheInterfaces.h"
#include "UdoStoreFixture.h"
#include "UgdsManagerFixture.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace Geocaches;

// ---- catalogue fixture --------------------------------------------------------------------------

const QColor kYes(0, 160, 0);
const QColor kUnknown(0, 0, 200);
const QColor kNoFile(200, 200, 0);
const QColor kStencil(220, 0, 0);

class CatalogueTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        WritePng("HDD/USR/GcAttr/yes.png", kYes, 16);
        WritePng("HDD/USR/GcAttr/unknown.png", kUnknown, 16);
        WritePng("HDD/USR/GcAttr/no.png", kNoFile, 16);
        // The stencil: its upper left quarter opaque, the rest clear; drawn over a whole icon.
        QImage stencil(8, 8, QImage::Format_ARGB32);
        stencil.fill(Qt::transparent);
        QPainter painter(&stencil);
        painter.fillRect(0, 0, 4, 4, kStencil);
        painter.end();
        SaveImage("HDD/USR/GcAttr/strike.png", stencil);
        WriteHost("HDD/USR/GcAttr/broken.png", "not a picture");
    }

    void SaveImage(const std::string& relative, const QImage& image)
    {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString(Host(relative)), "PNG"));
    }
    void WritePng(const std::string& relative, const QColor& color, int side)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(color);
        SaveImage(relative, image);
    }

    // A catalogue file in HDD/USR/GcAttr; its device path.
    QString WriteCatalogue(const std::string& attributes, const std::string& head =
                                                              "<StrikeoutStencilIcon>strike.png</StrikeoutStencilIcon>"
                                                              "<UnknownAttributeIcon>unknown.png</UnknownAttributeIcon>",
                           const std::string& root = "GeocacheAttributes", bool withList = true)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">" + head;
        if (withList)
            text += "<AttributeList>" + attributes + "</AttributeList>";
        text += "</" + root + ">";
        WriteHost("HDD/USR/GcAttr/list.xml", text);
        return QStringLiteral("\\HDD\\USR\\GcAttr\\list.xml");
    }

    static std::string Attribute(const std::string& id, const std::string& children = "")
    {
        return "<Attribute id=\"" + id + "\">" + children + "</Attribute>";
    }
};

QColor PixelOf(const QPixmap& pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

std::vector<int32_t> IdsOf(CGcAttributeCatalogue& catalogue)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < catalogue.Count(); ++i)
        ids.push_back(catalogue.ItemAt(i)->GetId());
    return ids;
}

// ---- catalogue: loading and lookup ---------------------------------------------------------------

TEST_F(CatalogueTest, IdsInFileOrderAreFoundByTheirPosition)
{
    std::string list;
    for (int id = 1; id <= 70; ++id)
        list += Attribute(std::to_string(id), "<TextYes>T" + std::to_string(id) + "</TextYes>");
    std::unique_ptr<CGcAttributeCatalogue> catalogue = CreateGcAttributeCatalogue(WriteCatalogue(list), false, false);
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->Count(), 71) << "item 0 first";
    for (int id = 0; id <= 70; ++id) {
        EXPECT_EQ(catalogue->ItemAt(id)->GetId(), id);
        ASSERT_EQ(catalogue->FindItem(id), catalogue->ItemAt(id));
    }
    EXPECT_EQ(catalogue->FindItem(-5), catalogue->ItemAt(5)) << "a negated id names the same attribute";
    EXPECT_EQ(catalogue->FindItem(-5)->GetText(true), QStringLiteral("T5"));
    EXPECT_EQ(catalogue->FindItem(71), nullptr);
    EXPECT_EQ(catalogue->FindItem(INT_MIN), nullptr);
    EXPECT_EQ(catalogue->Folder(), QStringLiteral("\\HDD\\USR\\GcAttr\\"));
}

TEST_F(CatalogueTest, UnorderedIdsAreSortedAndBadIdsSkipped)
{
    const std::string list = Attribute("3", "<TextYes>three</TextYes>") + Attribute("1") + Attribute("0") +
                             Attribute("-3") + Attribute("abc") + Attribute("2") + Attribute(" +45x") +
                             "<Attribute><TextYes>no id</TextYes></Attribute>" + "<Other id=\"9\"/>" +
                             Attribute("3", "<TextYes>second three</TextYes>");
    CGcAttributeCatalogue catalogue;
    EXPECT_EQ(catalogue.Load(WriteCatalogue(list)), 6);
    EXPECT_EQ(IdsOf(catalogue), (std::vector<int32_t>{0, 1, 2, 3, 3, 45}));
    ASSERT_NE(catalogue.FindItem(2), nullptr);
    EXPECT_EQ(catalogue.FindItem(2)->GetId(), 2);
    EXPECT_EQ(catalogue.FindItem(-3)->GetText(true), QStringLiteral("three")) << "of duplicates the file's first";
    EXPECT_EQ(catalogue.FindItem(45)->GetId(), 45);
    EXPECT_EQ(catalogue.FindItem(9), nullptr);
    EXPECT_EQ(catalogue.FindItem(4), nullptr);
}

TEST(GcAttributeIdTest, ReadsADecimalFromTheStart)
{
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"12", 12},   {"  -4", -4}, {"\t+9x", 9},          {"abc", 0},          {"", 0},
        {"- 5", 0},   {"7 8", 7},   {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(ParseGcAttributeId(QString::fromUtf8(text)), id) << text;
}

TEST_F(CatalogueTest, FilesThatCannotServeAreRejected)
{
    const std::string list = Attribute("1");
    const std::string unknownOnly = "<UnknownAttributeIcon>unknown.png</UnknownAttributeIcon>";
    struct Case {
        const char* what;
        std::function<QString()> write;
    };
    const std::vector<Case> cases = {
        {"root in other case", [&] { return WriteCatalogue(list, "<StrikeoutStencilIcon>strike.png</StrikeoutStencilIcon>",
                                                           "geocacheattributes"); }},
        {"no stencil", [&] { return WriteCatalogue(list, unknownOnly); }},
        {"empty stencil", [&] { return WriteCatalogue(list, "<StrikeoutStencilIcon></StrikeoutStencilIcon>"); }},
        {"stencil no picture", [&] { return WriteCatalogue(list, "<StrikeoutStencilIcon>broken.png</StrikeoutStencilIcon>"); }},
        {"stencil missing", [&] { return WriteCatalogue(list, "<StrikeoutStencilIcon>gone.png</StrikeoutStencilIcon>"); }},
        {"no list", [&] { return WriteCatalogue(list, "<StrikeoutStencilIcon>strike.png</StrikeoutStencilIcon>",
                                                "GeocacheAttributes", false); }},
        {"malformed", [&] {
             WriteHost("HDD/USR/GcAttr/list.xml", "<GeocacheAttributes><AttributeList>");
             return QStringLiteral("\\HDD\\USR\\GcAttr\\list.xml");
         }},
        {"missing file", [] { return QStringLiteral("\\HDD\\USR\\GcAttr\\none.xml"); }},
        {"empty path", [] { return QString(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.write();
        EXPECT_EQ(CreateGcAttributeCatalogue(path, true, true), nullptr);
        // A catalogue that loaded once is emptied by a failed load.
        CGcAttributeCatalogue catalogue;
        ASSERT_EQ(catalogue.Load(WriteCatalogue(list)), 2);
        const QString again = c.write();
        EXPECT_EQ(catalogue.Load(again), 0);
        EXPECT_EQ(catalogue.Count(), 0);
        EXPECT_TRUE(catalogue.Folder().isEmpty());
        EXPECT_TRUE(catalogue.Stencil().isNull());
        EXPECT_EQ(catalogue.FindItem(1), nullptr);
    }
}

TEST_F(CatalogueTest, ALargeIconIsRefused)
{
    WritePng("HDD/USR/GcAttr/huge.png", kYes, CGcAttributeCatalogue::kMaxIconSide + 1);
    EXPECT_TRUE(CGcAttributeCatalogue::LoadIcon(QStringLiteral("\\HDD\\USR\\GcAttr\\huge.png")).isNull());
    EXPECT_FALSE(CGcAttributeCatalogue::LoadIcon(QStringLiteral("\\hdd\\usr\\gcattr\\YES.PNG")).isNull())
        << "device paths match without case";
    EXPECT_TRUE(CGcAttributeCatalogue::LoadIcon(QStringLiteral("\\HDD\\..\\..\\etc\\passwd")).isNull());
}

// ---- catalogue: texts and icons -----------------------------------------------------------------

TEST_F(CatalogueTest, TextsFallBackToTheBuiltInOnesAndTheYesForm)
{
    const std::string list = Attribute("1") + Attribute("2", "<TextYes>Fee</TextYes><TextNo>No fee</TextNo>") +
                             Attribute("4", "<TextYes>Boat</TextYes>") + Attribute("16") + Attribute("44") +
                             Attribute("45") + Attribute("23", "<TextNo>Safe</TextNo>");
    std::unique_ptr<CGcAttributeCatalogue> catalogue = CreateGcAttributeCatalogue(WriteCatalogue(list), false, false);
    ASSERT_TRUE(catalogue);
    struct Case {
        int32_t id;
        QString yes;
        QString no;
    };
    const std::vector<Case> cases = {
        {0, QStringLiteral("Unknown attribute"), QStringLiteral("Unknown attribute")},
        {1, QStringLiteral("Dogs"), QStringLiteral("Dogs")},
        {2, QStringLiteral("Fee"), QStringLiteral("No fee")},
        {4, QStringLiteral("Boat"), QStringLiteral("Boat")},
        {16, QString(), QString()},
        {44, QStringLiteral("Flashlight required"), QStringLiteral("Flashlight required")},
        {45, QString(), QString()},
        {23, QStringLiteral("Dangerous area"), QStringLiteral("Safe")},
    };
    for (const Case& c : cases) {
        CGcAttributeItem* item = catalogue->FindItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->GetText(true), c.yes) << c.id;
        EXPECT_EQ(item->GetText(false), c.no) << c.id;
        EXPECT_EQ(item->GetText(true).isNull(), c.yes.isNull()) << c.id;
    }
}

TEST_F(CatalogueTest, IconsFallBackAndTheNoIconIsStencilled)
{
    const std::string list = Attribute("1", "<IconYes>yes.png</IconYes>") +
                             Attribute("2", "<IconYes>yes.png</IconYes><IconNo>no.png</IconNo>") + Attribute("3") +
                             Attribute("4", "<IconYes>gone.png</IconYes><IconNo>broken.png</IconNo>");
    std::unique_ptr<CGcAttributeCatalogue> catalogue = CreateGcAttributeCatalogue(WriteCatalogue(list), false, false);
    ASSERT_TRUE(catalogue);
    CGcAttributeItem* one = catalogue->FindItem(1);
    EXPECT_EQ(one->GetIconPath(true), QStringLiteral("\\HDD\\USR\\GcAttr\\yes.png"));
    EXPECT_TRUE(one->GetIconPath(false).isEmpty());

    struct Case {
        int32_t id;
        QColor yes;
        QColor noUnderStencil;  // the no-icon's colour where the stencil leaves it clear
    };
    const std::vector<Case> cases = {
        {1, kYes, kYes},          // no IconNo: the yes-icon struck out
        {2, kYes, kNoFile},       // its own no-icon, no stencil
        {3, kUnknown, kUnknown},  // no IconYes: the unknown attribute's
        {4, kUnknown, kUnknown},  // neither file loads
        {0, kUnknown, kUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CGcAttributeItem* item = catalogue->FindItem(c.id);
        const QPixmap yes = item->GetIcon(true);
        const QPixmap no = item->GetIcon(false);
        ASSERT_FALSE(yes.isNull());
        ASSERT_FALSE(no.isNull());
        EXPECT_EQ(PixelOf(yes, 2, 2), c.yes);
        EXPECT_EQ(PixelOf(no, 12, 12), c.noUnderStencil);
        // The 8-pixel stencil is scaled over the whole 16-pixel icon: its quarter covers 0-7.
        EXPECT_EQ(PixelOf(no, 2, 2), c.id == 2 ? kNoFile : kStencil);
        EXPECT_EQ(PixelOf(no, 6, 6), c.id == 2 ? kNoFile : kStencil);
        EXPECT_EQ(no.size(), yes.size());
    }

    const QPixmap struck = catalogue->FindItem(1)->GetIcon(false);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/userdata");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(struck.scaled(64, 64).save(folder + QStringLiteral("/GcAttributeNoIcon.png"), "PNG"));

    // Released icons load again on demand, the unknown attribute's as well.
    catalogue->ReleaseIcons();
    EXPECT_EQ(PixelOf(catalogue->FindItem(1)->GetIcon(false), 2, 2), kStencil);
    EXPECT_EQ(PixelOf(catalogue->FindItem(1)->GetIcon(true), 2, 2), kYes);
    ASSERT_FALSE(catalogue->FindItem(3)->GetIcon(true).isNull());
    EXPECT_EQ(PixelOf(catalogue->FindItem(3)->GetIcon(true), 2, 2), kUnknown);
    EXPECT_EQ(PixelOf(catalogue->ItemAt(0)->GetIcon(true), 2, 2), kUnknown);
}

TEST_F(CatalogueTest, WithoutAnUnknownIconTheFallbacksAreNull)
{
    const std::string list = Attribute("1") + Attribute("2", "<IconYes>yes.png</IconYes>");
    for (const std::string& unknown : {std::string(), std::string("<UnknownAttributeIcon>broken.png</UnknownAttributeIcon>")}) {
        std::unique_ptr<CGcAttributeCatalogue> catalogue = CreateGcAttributeCatalogue(
            WriteCatalogue(list, "<StrikeoutStencilIcon>strike.png</StrikeoutStencilIcon>" + unknown), false, false);
        ASSERT_TRUE(catalogue);
        EXPECT_TRUE(catalogue->ItemAt(0)->GetIconPath(true).isEmpty()) << "an unloadable path is cleared";
        EXPECT_TRUE(catalogue->ItemAt(0)->GetIcon(true).isNull());
        EXPECT_TRUE(catalogue->FindItem(1)->GetIcon(true).isNull());
        EXPECT_TRUE(catalogue->FindItem(1)->GetIcon(false).isNull());
        EXPECT_FALSE(catalogue->FindItem(2)->GetIcon(false).isNull());
    }
}

TEST_F(CatalogueTest, PreloadedIconsOutliveTheirFiles)
{
    const std::string list = Attribute("1", "<IconYes>yes.png</IconYes><IconNo>no.png</IconNo>");
    const QString path = WriteCatalogue(list);
    std::unique_ptr<CGcAttributeCatalogue> both = CreateGcAttributeCatalogue(path, true, true);
    std::unique_ptr<CGcAttributeCatalogue> yesOnly = CreateGcAttributeCatalogue(path, true, false);
    std::unique_ptr<CGcAttributeCatalogue> none = CreateGcAttributeCatalogue(path, false, true);
    ASSERT_TRUE(both && yesOnly && none);
    std::filesystem::remove(Host("HDD/USR/GcAttr/yes.png"));
    std::filesystem::remove(Host("HDD/USR/GcAttr/no.png"));

    EXPECT_EQ(PixelOf(both->FindItem(1)->GetIcon(false), 12, 12), kNoFile);
    EXPECT_EQ(PixelOf(yesOnly->FindItem(1)->GetIcon(true), 2, 2), kYes);
    EXPECT_EQ(PixelOf(yesOnly->FindItem(1)->GetIcon(false), 12, 12), kYes) << "no file now: the struck yes-icon";
    EXPECT_EQ(PixelOf(none->FindItem(1)->GetIcon(true), 2, 2), kUnknown) << "the no flag alone preloads nothing";
}

// ---- the per-cache attributes --------------------------------------------------------------------

TEST_F(CatalogueTest, CacheAttributesTakeTextAndIconFromTheCatalogue)
{
    const std::string list = Attribute("5", "<IconYes>yes.png</IconYes><TextYes>Five</TextYes><TextNo>Not five</TextNo>") +
                             Attribute("16");
    std::unique_ptr<CGcAttributeCatalogue> catalogue = CreateGcAttributeCatalogue(WriteCatalogue(list), false, false);
    ASSERT_TRUE(catalogue);
    struct Case {
        GcAttribute attribute;
        QString text;
        QColor iconAt2;  // invalid: null icon
        QColor iconAt12;
    };
    const QColor none;
    const std::vector<Case> cases = {
        {{5, QStringLiteral("gpx five")}, QStringLiteral("Five"), kYes, kYes},
        {{-5, QString()}, QStringLiteral("Not five"), kStencil, kYes},
        {{16, QStringLiteral("Sixteen")}, QStringLiteral("Sixteen"), kUnknown, kUnknown},
        {{16, QString()}, QStringLiteral("Unknown attribute"), kUnknown, kUnknown},
        {{99, QStringLiteral("Ninety-nine")}, QStringLiteral("Ninety-nine"), kUnknown, kUnknown},
        {{-99, QStringLiteral("No 99")}, QStringLiteral("No 99"), kStencil, kUnknown},
        {{0, QString()}, QStringLiteral("Unknown attribute"), kUnknown, kUnknown},
    };
    GcAttributeList attributes;
    for (const Case& c : cases)
        attributes.push_back(c.attribute);
    CGeocacheAttributes withCatalogue(&attributes, catalogue.get());
    CGeocacheAttributes without(&attributes, nullptr);
    ASSERT_EQ(withCatalogue.GetCount(), static_cast<int>(cases.size()));
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        const Case& c = cases[static_cast<size_t>(i)];
        SCOPED_TRACE(c.attribute.id);
        CGeocacheAttributePtr attribute = withCatalogue.GetAttribute(i);
        ASSERT_TRUE(attribute);
        EXPECT_EQ(attribute->GetText(), c.text);
        ASSERT_FALSE(attribute->GetIcon().isNull());
        EXPECT_EQ(PixelOf(attribute->GetIcon(), 2, 2), c.iconAt2);
        EXPECT_EQ(PixelOf(attribute->GetIcon(), 12, 12), c.iconAt12);
        CGeocacheAttributePtr plain = without.GetAttribute(i);
        EXPECT_EQ(plain->GetText(), c.attribute.text) << "no catalogue: the GPX text";
        EXPECT_TRUE(plain->GetIcon().isNull());
    }
    EXPECT_FALSE(withCatalogue.GetAttribute(-1));
    EXPECT_FALSE(withCatalogue.GetAttribute(withCatalogue.GetCount()));
    CGeocacheAttributes empty(nullptr, catalogue.get());
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_FALSE(empty.GetAttribute(0));
}

class CatalogueManagerTest : public UgdsManagerTesting::ManagerTest {};

TEST_F(CatalogueManagerTest, TheManagerMakesTheCatalogueOnceFromItsIniKey)
{
    WriteHost("HDD/USR/GcAttr/strike.png", "");
    QImage stencil(4, 4, QImage::Format_ARGB32);
    stencil.fill(Qt::red);
    ASSERT_TRUE(stencil.save(QString::fromStdString(Host("HDD/USR/GcAttr/strike.png")), "PNG"));
    WriteHost("HDD/USR/GcAttr/list.xml",
              "<GeocacheAttributes><StrikeoutStencilIcon>strike.png</StrikeoutStencilIcon>"
              "<AttributeList><Attribute id=\"7\"><TextYes>Seven</TextYes></Attribute></AttributeList>"
              "</GeocacheAttributes>");
    UserDataObjects::UgdsManager& manager = Make();
    EXPECT_EQ(manager.GetAttributeCatalogue(), nullptr) << "no key";
    ini_[QStringLiteral("GcAttributeListFile")] = QStringLiteral("\\HDD\\USR\\GcAttr\\missing.xml");
    EXPECT_EQ(manager.GetAttributeCatalogue(), nullptr);
    ini_[QStringLiteral("GcAttributeListFile")] = QStringLiteral("\\HDD\\USR\\GcAttr\\list.xml");
    CGcAttributeCatalogue* catalogue = manager.GetAttributeCatalogue();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->FindItem(7)->GetText(true), QStringLiteral("Seven"));
    ini_.remove(QStringLiteral("GcAttributeListFile"));
    EXPECT_EQ(manager.GetAttributeCatalogue(), catalogue) << "the same catalogue afterwards";
}

// ---- find history settings -----------------------------------------------------------------------

class FindHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDataObjects::UdoServices s;
        s.ugds = []() -> UserDataObjects::UgdsManager* { return nullptr; };
        s.readIntSetting = [this](uint32_t id) -> std::optional<int> {
            const auto it = ints_.find(id);
            return it == ints_.end() ? std::nullopt : std::optional<int>(it->second);
        };
        s.readTextSetting = [this](uint32_t id) -> std::optional<QString> {
            const auto it = texts_.find(id);
            return it == texts_.end() ? std::nullopt : std::optional<QString>(it->second);
        };
        s.writeTextSetting = [this](uint32_t id, const QString& text, bool save) {
            texts_[id] = text;
            writes_.emplace_back(id, text, save);
            return accept_;
        };
        s.writeIntSetting = [this](uint32_t id, int value, bool save) {
            ints_[id] = value;
            writes_.emplace_back(id, QString::number(value), save);
            return accept_;
        };
        UserDataObjects::SetUdoServices(s);
    }
    void TearDown() override { UserDataObjects::SetUdoServices({}); }

    std::map<uint32_t, int> ints_;
    std::map<uint32_t, QString> texts_;
    std::vector<std::tuple<uint32_t, QString, bool>> writes_;
    bool accept_ = true;
};

TEST_F(FindHistoryTest, TimeToFindIsAddedToConsistentPairsOnly)
{
    struct Case {
        std::optional<QString> before;
        int seconds;
        bool result;
        std::optional<QString> after;  // nullopt: nothing written
    };
    const std::vector<Case> cases = {
        {QStringLiteral("600(2)"), 90, true, QStringLiteral("690(3)")},
        {QStringLiteral("0(0)"), 59, true, QStringLiteral("59(1)")},
        {QStringLiteral(" 600( 2)"), 1, true, QStringLiteral("601(3)")},
        {QStringLiteral("600(2)"), 0, false, std::nullopt},
        {QStringLiteral("600(2)"), -5, false, std::nullopt},
        {QStringLiteral("abc"), 90, false, QStringLiteral("0(0)")},
        {QString(), 90, false, QStringLiteral("0(0)")},
        {std::nullopt, 90, false, QStringLiteral("0(0)")},
        {QStringLiteral("600 (2)"), 90, false, QStringLiteral("0(0)")},
        {QStringLiteral("600"), 90, false, QStringLiteral("0(0)")},
        {QStringLiteral("5(0)"), 90, false, QStringLiteral("0(0)")},
        {QStringLiteral("0(3)"), 90, false, QStringLiteral("0(0)")},
        {QStringLiteral("-1(2)"), 90, false, QStringLiteral("0(0)")},
        {QStringLiteral("3000000000(2)"), 90, false, QStringLiteral("0(0)")},
        // A sum past the signed range keeps the old pair rather than wrapping it.
        {QStringLiteral("2147483600(5)"), 100, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.value_or(QStringLiteral("<none>")).toStdString() + " + " + std::to_string(c.seconds));
        texts_.clear();
        writes_.clear();
        if (c.before)
            texts_[kGcAvgTimeFind] = *c.before;
        EXPECT_EQ(AddTimeToFind(c.seconds, kGcAvgTimeFind), c.result);
        if (c.after) {
            ASSERT_EQ(writes_.size(), 1u);
            EXPECT_EQ(writes_[0], std::make_tuple(kGcAvgTimeFind, *c.after, false)) << "never saved at once";
        } else {
            EXPECT_TRUE(writes_.empty());
        }
    }
    // Other accumulators are kept the same way, each on its own.
    texts_[kTripAvgTimeFind] = QStringLiteral("10(1)");
    EXPECT_TRUE(AddTimeToFind(5, kTripAvgTimeFind));
    EXPECT_EQ(texts_[kTripAvgTimeFind], QStringLiteral("15(2)"));
}

TEST_F(FindHistoryTest, AverageTimeToFindReadsTheFoundAccumulator)
{
    CGcSummaryProviderImpl provider(nullptr);
    struct Case {
        std::optional<QString> setting;
        QString average;
        bool reset;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("600(2)"), QStringLiteral("5 min"), false},
        {QStringLiteral("30(1)"), QStringLiteral("1 min"), false},
        {QStringLiteral("7199(1)"), QStringLiteral("119 min"), false},
        {QStringLiteral("0(0)"), QStringLiteral("---"), false},
        {QStringLiteral("0(3)"), QStringLiteral("---"), true},
        {QStringLiteral("600(0)"), QStringLiteral("---"), true},
        {QStringLiteral("abc"), QStringLiteral("---"), true},
        {std::nullopt, QStringLiteral("---"), true},
        // 2^30 logs: number × 60 is 0 in 32 bits; the average must not divide by it.
        {QStringLiteral("5(1073741824)"), QStringLiteral("1 min"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.value_or(QStringLiteral("<none>")).toStdString());
        texts_.clear();
        writes_.clear();
        if (c.setting)
            texts_[kGcAvgTimeFind] = *c.setting;
        EXPECT_EQ(provider.GetAverageTimeToFind(), c.average);
        if (c.reset)
            EXPECT_EQ(writes_, (std::vector<std::tuple<uint32_t, QString, bool>>{{kGcAvgTimeFind, "0(0)", false}}));
        else
            EXPECT_TRUE(writes_.empty());
    }
}

TEST_F(FindHistoryTest, FindCountGrowsFromAnIntegerAndReadsAsZeroOtherwise)
{
    EXPECT_FALSE(IncrementFindCount()) << "no integer read";
    EXPECT_EQ(ints_[kGcFindCount], 1);
    EXPECT_TRUE(IncrementFindCount());
    EXPECT_EQ(ints_[kGcFindCount], 2);
    accept_ = false;
    EXPECT_FALSE(IncrementFindCount()) << "the write refused";
    accept_ = true;
    ints_[kGcFindCount] = INT_MAX;
    EXPECT_TRUE(IncrementFindCount());
    EXPECT_EQ(ints_[kGcFindCount], INT_MAX) << "never wraps to negative";

    CGcSummaryProviderImpl provider(nullptr);
    ints_[kGcFindCount] = 7;
    writes_.clear();
    EXPECT_EQ(provider.GetFoundCount(), QStringLiteral("7"));
    EXPECT_TRUE(writes_.empty());
    for (const std::optional<int> stored : {std::optional<int>(), std::optional<int>(-3)}) {
        ints_.erase(kGcFindCount);
        if (stored)
            ints_[kGcFindCount] = *stored;
        writes_.clear();
        EXPECT_EQ(provider.GetFoundCount(), QStringLiteral("0"));
        EXPECT_EQ(writes_, (std::vector<std::tuple<uint32_t, QString, bool>>{{kGcFindCount, "0", false}}));
    }

    writes_.clear();
    EXPECT_TRUE(SetSettingInt(kGcFindCount, 4, true));
    EXPECT_TRUE(SetSettingText(kGcAvgTimeFind, QStringLiteral("1(1)"), false));
    EXPECT_EQ(writes_, (std::vector<std::tuple<uint32_t, QString, bool>>{{kGcFindCount, "4", true},
                                                                         {kGcAvgTimeFind, "1(1)", false}}));
}

TEST_F(FindHistoryTest, WithoutAUserDataManagerTheProviderHasNothing)
{
    IGcSummaryProviderPtr provider;
    CreateGcSummaryProvider(provider);
    ASSERT_TRUE(provider);
    EXPECT_TRUE(provider->GetTotal().isEmpty());
    EXPECT_TRUE(provider->GetNotFoundCount().isEmpty());
    EXPECT_TRUE(provider->GetNotAttemptedCount().isEmpty());
    EXPECT_TRUE(provider->GetNeedsMaintenanceCount().isEmpty());
    EXPECT_EQ(provider->ClearFavorites(), -1);
    ints_[kGcFindCount] = 3;
    EXPECT_FALSE(provider->ResetHistory());
    EXPECT_EQ(ints_[kGcFindCount], 3) << "nothing reset";
}

TEST(FindHistorySettingsTest, AWriteTheSettingsStoreRefusesIsNoSuccess)
{
    // The application's own settings access; its store has no file yet, so it takes nothing.
    UserDataObjects::SetUdoServices({});
    ASSERT_NE(cvnSavedSettingsComponent::Instance(), nullptr);
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        EXPECT_FALSE(SetSettingText(kGcAvgTimeFind, QStringLiteral("1(1)"), save));
        EXPECT_FALSE(SetSettingInt(kGcFindCount, 4, save));
    }
    cvnSavedSettingsComponent::DestroyInstance();
}

// ---- the summary over a real store ---------------------------------------------------------------

struct ProgressLog {
    std::vector<QString> texts;
    std::vector<int> values;
    int open = 0;
};

class RecordingView final : public IGcProgressView {
public:
    RecordingView(ProgressLog& log, const QString& text) : m_log(log)
    {
        ++m_log.open;
        m_log.texts.push_back(text);
    }
    ~RecordingView() override { --m_log.open; }
    void SetProgress(int percent) override { m_log.values.push_back(percent); }

private:
    ProgressLog& m_log;
};

class SummaryStoreTest : public UgdsManagerTesting::UdoStoreTest {
protected:
    void SetUp() override
    {
        UdoStoreTest::SetUp();
        SetGcProgressViewFactory([this](const QString& text) { return std::make_unique<RecordingView>(progress_, text); });
    }
    void TearDown() override
    {
        SetGcProgressViewFactory({});
        UdoStoreTest::TearDown();
    }

    // A cache whose newest log decides its stored status when it is one of the device's own
    // (code "CV..."); imported caches start Not Attempted whatever their file's logs say.
    static std::string Cache(const std::string& code, const std::vector<std::string>& logTypes)
    {
        std::string logs;
        // Newest first, as the GPX files list them.
        int day = 9;
        for (const std::string& type : logTypes) {
            const std::string n = std::to_string(day--);
            logs += "<groundspeak:log id=\"" + n + "\"><groundspeak:date>2024-05-0" + n +
                    "T10:00:00Z</groundspeak:date><groundspeak:type>" + type +
                    "</groundspeak:type><groundspeak:finder id=\"1\">me</groundspeak:finder>"
                    "<groundspeak:text encoded=\"False\">log " + type + "</groundspeak:text></groundspeak:log>";
        }
        return "<wpt lat=\"46.5\" lon=\"7.25\"><name>" + code +
               "</name><type>Geocache|Traditional Cache</type><extensions><groundspeak:cache id=\"1\" available=\"True\" "
               "archived=\"False\" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"><groundspeak:name>" +
               code + " box</groundspeak:name><groundspeak:type>Traditional Cache</groundspeak:type>"
               "<groundspeak:container>Small</groundspeak:container><groundspeak:difficulty>2</groundspeak:difficulty>"
               "<groundspeak:terrain>1.5</groundspeak:terrain><groundspeak:logs>" + logs +
               "</groundspeak:logs></groundspeak:cache></extensions></wpt>";
    }

    void Import(const std::string& body)
    {
        WriteHost("HDD/in/caches.gpx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
                                       "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n" + body + "\r\n</gpx>\r\n");
        ImportStatistics statistics;
        ASSERT_TRUE(M().ImportFile(QStringLiteral("\\HDD\\in\\caches.gpx"), &statistics, 0x183));
        ASSERT_GT(statistics.geocaches, 0u);
    }

    std::vector<QString> LogTypesOf(const QString& code)
    {
        IGeocacheInfoPtr cache = FindGeocacheByNameOrId(code);
        EXPECT_TRUE(cache) << code.toStdString();
        std::vector<QString> types;
        if (!cache)
            return types;
        CGeocacheLogListPtr logs = cache->GetLogs(0);
        for (int i = 0; logs && i < logs->GetCount(); ++i)
            types.push_back(GetLogTypeText(static_cast<uint32_t>(logs->GetLog(i)->GetType())));
        return types;
    }

    ProgressLog progress_;
};

const char* const kFound = "Found it";
const char* const kNotFound = "Didn't find it";
const char* const kMaintenance = "Needs Maintenance";
const char* const kNote = "Write Note";

TEST_F(SummaryStoreTest, CountsComeFromTheStoreSummaryOfItsMoment)
{
    ASSERT_NO_FATAL_FAILURE(Import(Cache("CVA001", {kFound}) + Cache("CVA002", {kFound, kNote}) +
                                   Cache("CVA003", {kNotFound}) + Cache("CVA004", {}) + Cache("CVA005", {kNote}) +
                                   Cache("GCA006", {kFound}) + Cache("CVA007", {kMaintenance, kFound})));
    settings_[kGcFindCount] = 12;
    CGcSummaryProviderImpl provider(&M());
    EXPECT_EQ(provider.GetTotal(), QStringLiteral("7"));
    EXPECT_EQ(provider.GetFoundCount(), QStringLiteral("12")) << "the find count, not the store's";
    EXPECT_EQ(provider.GetNotFoundCount(), QStringLiteral("1"));
    EXPECT_EQ(provider.GetNotAttemptedCount(), QStringLiteral("3"));
    EXPECT_EQ(provider.GetNeedsMaintenanceCount(), QStringLiteral("1"));

    ASSERT_NO_FATAL_FAILURE(Import(Cache("CVA008", {kNotFound})));
    EXPECT_EQ(provider.GetTotal(), QStringLiteral("7")) << "read once, at creation";
    CGcSummaryProviderImpl later(&M());
    EXPECT_EQ(later.GetTotal(), QStringLiteral("8"));
    EXPECT_EQ(later.GetNotFoundCount(), QStringLiteral("2"));
    EXPECT_EQ(later.ClearFavorites(), 0) << "no favourites to clear";
}

TEST_F(SummaryStoreTest, ResetHistoryClearsTheFindLogsOfEachCacheWithProgress)
{
    ASSERT_NO_FATAL_FAILURE(Import(Cache("CVB001", {kFound, kNote}) + Cache("CVB002", {kNotFound}) +
                                   Cache("CVB003", {kMaintenance, kFound}) + Cache("CVB004", {kNote}) +
                                   Cache("GCB005", {kFound})));
    settings_[kGcFindCount] = 3;
    textSettings_[kGcAvgTimeFind] = QStringLiteral("600(2)");
    textSettings_[kTripAvgTimeFind] = QStringLiteral("50(1)");
    textSettings_[kATrackAvgTimeFind] = QStringLiteral("70(1)");
    IGcSummaryProviderPtr provider(new CGcSummaryProviderImpl(&M()));
    ASSERT_EQ(provider->GetNotFoundCount(), QStringLiteral("1"));
    ASSERT_EQ(provider->GetAverageTimeToFind(), QStringLiteral("5 min"));

    EXPECT_TRUE(provider->ResetHistory());
    EXPECT_EQ(progress_.texts, (std::vector<QString>{QStringLiteral("Resetting history...")}));
    EXPECT_EQ(progress_.values, (std::vector<int>{33, 66, 100})) << "one step per history cache";
    EXPECT_EQ(progress_.open, 0) << "the progress view is gone afterwards";

    EXPECT_EQ(settings_[kGcFindCount], 0);
    EXPECT_EQ(textSettings_[kGcAvgTimeFind], QStringLiteral("0(0)"));
    EXPECT_EQ(textSettings_[kTripAvgTimeFind], QStringLiteral("50(1)")) << "the trip's accumulators are its own";
    EXPECT_EQ(textSettings_[kATrackAvgTimeFind], QStringLiteral("70(1)"));
    EXPECT_EQ(provider->GetAverageTimeToFind(), QStringLiteral("---"));
    EXPECT_EQ(provider->GetFoundCount(), QStringLiteral("0"));

    // The summary was read again: every cache is Not Attempted now.
    EXPECT_EQ(provider->GetTotal(), QStringLiteral("5"));
    EXPECT_EQ(provider->GetNotAttemptedCount(), QStringLiteral("5"));
    EXPECT_EQ(provider->GetNotFoundCount(), QStringLiteral("0"));
    EXPECT_EQ(provider->GetNeedsMaintenanceCount(), QStringLiteral("0"));
    EXPECT_EQ(LogTypesOf(QStringLiteral("CVB001")), (std::vector<QString>{QStringLiteral("Write Note")}));
    EXPECT_TRUE(LogTypesOf(QStringLiteral("CVB002")).empty());
    EXPECT_TRUE(LogTypesOf(QStringLiteral("CVB003")).empty());
    EXPECT_EQ(LogTypesOf(QStringLiteral("CVB004")), (std::vector<QString>{QStringLiteral("Write Note")}));
    IGeocacheInfoPtr imported = FindGeocacheByNameOrId(QStringLiteral("GCB005"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->GetStatus(), GeocacheStatus::NotAttempted) << "an imported cache's file logs do not count";

    // Nothing left to reset: the settings only, no progress.
    progress_ = {};
    settings_[kGcFindCount] = 5;
    EXPECT_TRUE(provider->ResetHistory());
    EXPECT_EQ(settings_[kGcFindCount], 0);
    EXPECT_TRUE(progress_.texts.empty());
}

TEST_F(SummaryStoreTest, ResetHistoryRunsWithTheCommonProgressScreen)
{
    SetGcProgressViewFactory({});
    ASSERT_NO_FATAL_FAILURE(Import(Cache("CVC001", {kFound})));
    CGcSummaryProviderImpl provider(&M());
    EXPECT_TRUE(provider.ResetHistory());
    EXPECT_EQ(provider.GetNotAttemptedCount(), QStringLiteral("1"));
}

}  // namespace
