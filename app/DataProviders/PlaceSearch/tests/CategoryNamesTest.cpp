// The category index over the drawing-resource file named by the ini, the names made from it,
// the special and coded names, map texts and feature names, and the place accessors by kind.
#include "CategoryNames.h"
#include "CategoryTestSupport.h"

#include "CDbCollationCodePage.h"
#include "CFeatureRecord.h"
#include "DrawResourceTable.h"
#include "ProductConfig.h"
#include "bvCDbStringComparator.h"
#include "cvnAddressPlaces.h"
#include "cvnCManager.h"
#include "cvnDrawResourceWriter.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace ns_PlaceSearch;
namespace Writer = cvnDrawResourceWriter;

namespace {

constexpr const char* kDrawResPath = "\\HDD\\APP\\draw_res.bin";
constexpr const char* kDrawResHost = "HDD/APP/draw_res.bin";

// Code 40 in every table but table 3 with a name of its own; a code twice in table 5; a
// record with a display name.
std::string Resources(const char* restaurant = "Restaurant")
{
    std::vector<Writer::Entry> tables[6];
    tables[0] = {{"Flag", "", "", 3}, {"Marker", "", "", 40}};
    tables[1] = {{"Trail", "", "", 40}};
    tables[2] = {{"Lake", "", "", 40}, {"Shore", "", "", 12}};
    tables[4] = {{"Label", "", "", 40}};
    tables[5] = {{restaurant, "", "", 12}, {"Bakery", "", "", 7}, {"Coffee", "", "", 7},
                 {"fuel", "", "Fuel station", 20}, {"Diner", "", "", 40}};
    return Writer::Bytes(Writer::Lay(tables));
}

class CategoryNamesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ProductConfig::ResetForTest();
        CategoryIndex::Instance().Clear();
    }
    void TearDown() override
    {
        if (translator_ != nullptr)
            QCoreApplication::removeTranslator(translator_.get());
        // Without an ini file the index holds nothing for the next test.
        cvnCManager::InitialIniFileHandle(u"\\App\\none.ini");
        CategoryIndex::Instance().Clear();
        ProductConfig::ResetForTest();
        DeviceRootTest::TearDown();
    }

    void UseIni(const std::string& zantro)
    {
        WriteHost("App/Tesca.ini", "[ZANTRO]\n" + zantro);
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
    }
    void UseResources(const std::string& bytes = Resources())
    {
        WriteHost(kDrawResHost, bytes);
        UseIni(std::string("DrawResPath=") + kDrawResPath + "\n");
    }
    void Translate()
    {
        translator_ = std::make_unique<placesearchtest::PoiTranslator>();
        QCoreApplication::installTranslator(translator_.get());
    }

    std::unique_ptr<placesearchtest::PoiTranslator> translator_;
};

QByteArray NameOf(const DrawResourceRecord* record)
{
    return record != nullptr ? QByteArray(record->name) : QByteArray("(none)");
}

TEST_F(CategoryNamesTest, IndexFindsTheFirstRecordOfACodePerTable)
{
    UseResources();
    const CategoryIndex& index = CategoryIndex::Instance();
    struct Case {
        uint16_t code;
        int table;
        QByteArray name;
    };
    const Case cases[] = {
        {7, 5, "Bakery"},  // before "Coffee", which has the same code
        {3, 0, "Flag"},   {40, 0, "Marker"}, {40, 1, "Trail"}, {40, 2, "Lake"},
        {40, 3, "(none)"}, {40, 4, "Label"}, {40, 5, "Diner"}, {12, 5, "Restaurant"},
        {12, 0, "(none)"},  // a code of another table
        {40, 6, "(none)"}, {40, -1, "(none)"}, {41, 5, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " table " << c.table);
        EXPECT_EQ(NameOf(index.Find(c.code, c.table)), c.name);
    }
}

TEST_F(CategoryNamesTest, NamesByKindAreTranslatedInTheResourcesContext)
{
    UseResources();
    Translate();
    struct Case {
        int kind;
        uint16_t code;
        QString name;  // null: none
    };
    const Case cases[] = {
        {0, 40, "<Diner>"}, {1, 40, "<Marker>"}, {2, 40, "<Trail>"}, {3, 40, "<Lake>"},
        {0, 20, "<Fuel station>"},  // the record's display name
        {4, 40, QString()},  // table 4 has no kind
        {-1, 40, QString()}, {0, 41, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " code " << c.code);
        const QString name = GetCategoryNameByKind(c.kind, c.code);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(name.isNull(), c.name.isNull());
    }
    // The special names are the program's own texts, not the drawing resources'.
    EXPECT_EQ(GetSpecialCategoryName(kTravelAgentCode), "Travel Agent");
}

TEST_F(CategoryNamesTest, LoadsOnDemandAgainOnlyAfterClear)
{
    UseResources();
    EXPECT_EQ(GetCategoryNameByKind(0, 12), "Restaurant");
    WriteHost(kDrawResHost, Resources("Eatery"));
    EXPECT_EQ(GetCategoryNameByKind(0, 12), "Restaurant") << "the file is read once";
    CategoryIndex::Instance().Clear();
    EXPECT_EQ(GetCategoryNameByKind(0, 12), "Eatery") << "read again after Clear";
    CategoryIndex::Instance().Clear();
    WriteHost(kDrawResHost, Resources("Grill"));
    EXPECT_EQ(GetCategoryNameByKind(0, 12), "Grill") << "and after a second Clear";
}

TEST_F(CategoryNamesTest, FailedLoadIsNotRetriedUntilClear)
{
    struct Case {
        const char* what;
        std::string zantro;  // the ini's section
        std::string file;    // written at the path; empty: none
    };
    const Case cases[] = {
        {"no DrawResPath", "Other=1\n", Resources()},
        {"an empty DrawResPath", "DrawResPath=\n", Resources()},
        {"a missing file", std::string("DrawResPath=") + kDrawResPath + "\n", ""},
        {"a damaged file", std::string("DrawResPath=") + kDrawResPath + "\n", "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Host(kDrawResHost));
        if (!c.file.empty())
            WriteHost(kDrawResHost, c.file);
        UseIni(c.zantro);
        CategoryIndex::Instance().Clear();

        EXPECT_TRUE(GetCategoryNameByKind(0, 12).isNull());
        EXPECT_EQ(CategoryIndex::Instance().Find(12, 5), nullptr);
        EXPECT_FALSE(CategoryIndex::Instance().IsEnabled());

        // A good file and path now: still nothing until the index is cleared.
        UseResources();
        EXPECT_TRUE(GetCategoryNameByKind(0, 12).isNull());
        CategoryIndex::Instance().Clear();
        EXPECT_TRUE(CategoryIndex::Instance().IsEnabled());
        EXPECT_EQ(GetCategoryNameByKind(0, 12), "Restaurant");
    }
}

TEST_F(CategoryNamesTest, CodedIdentifiersNameTheirCategories)
{
    UseResources();
    struct Case {
        QString id;
        bool coded;
        QString name;  // null: none
    };
    const Case cases[] = {
        {"s33554432", true, "Travel Agent"},
        {"s16777216", true, "AAA"},
        {"s16", true, "Next Map"},
        {"s1", true, "Search by Name"},
        {"s2", true, "All subcategories"},
        {"s3", true, QString()},
        {"x12", true, "x12"},
        {"s16", false, "s16"},
        {"p12", false, "p12"},
        {"p12", true, "Restaurant"},  // table 5
        {"d40", true, "Marker"},      // table 0
        {"l40", true, "Trail"},       // table 1
        {"a65548", true, "Shore"},    // table 2, the number cut to 16 bits: 12
        {"pabc", true, QString()},    // not a number: code 0
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id.toStdString() << (c.coded ? " coded" : ""));
        const QString name = GetCategoryIdDisplayName(c.id, c.coded);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(name.isNull(), c.name.isNull());
    }
}

TEST_F(CategoryNamesTest, MapTextsAreDecodedInTheirCodePageAndCut)
{
    CDbCollationCodePage latin(kCollationCompositeKey);
    const bvCDbStringComparator cp1252(&latin);
    ASSERT_EQ(cp1252.GetCodePage(), 1252);
    EXPECT_EQ(DecodeMapText(cp1252, "Caf\xE9"), QString::fromUtf16(u"Café"));
    EXPECT_TRUE(DecodeMapText(cp1252, nullptr).isNull());
    EXPECT_TRUE(DecodeMapText(cp1252, "").isEmpty());
    const std::string longText(600, 'a');
    EXPECT_EQ(DecodeMapText(cp1252, longText.c_str()), QString(kMapTextUnits - 1, u'a'));
    const std::string fits(kMapTextUnits - 1, 'b');
    EXPECT_EQ(DecodeMapText(cp1252, fits.c_str()), QString::fromStdString(fits));
    const bvCDbStringComparator noCodePage(nullptr);
    EXPECT_TRUE(DecodeMapText(noCodePage, "Caf\xE9").isEmpty());
}

TEST_F(CategoryNamesTest, FeatureNamesFallBackToTheirCategoryInBrackets)
{
    UseResources();
    Translate();
    CDbCollationCodePage latin(kCollationCompositeKey);
    const bvCDbStringComparator cp1252(&latin);
    struct Case {
        const char* own;
        int category;
        uint16_t code;
        QString name;
    };
    const Case cases[] = {
        {"Harbour Inn", 16, 12, "Harbour Inn"},
        {"", 16, 12, "[ <Restaurant> ]"},  // table 5
        {nullptr, 11, 3, "[ <Flag> ]"},    // table 0
        {"", 13, 40, "[ <Trail> ]"},       // table 1
        {"", 12, 40, "[ <Lake> ]"},        // table 2
        {"", 15, 40, "[ <Label> ]"},       // table 4
        {"", 14, 12, ""},                  // no table
        {"", 16, 41, ""},                  // no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << " code " << c.code);
        const QString name = GetFeatureDisplayName(cp1252, c.own, c.category, c.code);
        EXPECT_EQ(name, c.name);
        EXPECT_FALSE(name.isNull());
    }
    // Without the place search's map view a feature has no name at all.
    CFeatureRecord unbound;
    EXPECT_EQ(GetFeatureDisplayName(unbound), "");
}

TEST(FeatureCategories, NameTablesAndSymbolKinds)
{
    struct Case {
        int category;
        int table;
        int kind;
    };
    const Case cases[] = {{11, 0, 4}, {12, 2, 0}, {13, 1, 1}, {15, 4, 2}, {16, 5, 5},
                          {14, kNoNameTable, kNoSymbolKind}, {0, 6, 7}, {255, 6, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(FeatureCategoryToNameTable(c.category), c.table);
        EXPECT_EQ(FeatureCategoryToSymbolKind(c.category), c.kind);
    }
}

TEST(SpecialCategoryNames, OnlyTheFiveCodesHaveNames)
{
    EXPECT_EQ(GetSpecialCategoryName(1), "Search by Name");
    EXPECT_EQ(GetSpecialCategoryName(2), "All subcategories");
    EXPECT_EQ(GetSpecialCategoryName(0x10), "Next Map");
    EXPECT_EQ(GetSpecialCategoryName(0x1000000), "AAA");
    EXPECT_EQ(GetSpecialCategoryName(0x2000000), "Travel Agent");
    for (int code : {0, 3, 4, 0x3000000, -1})
        EXPECT_TRUE(GetSpecialCategoryName(code).isNull()) << code;
}

TEST_F(CategoryNamesTest, PlaceAccessorsAnswerByKind)
{
    auto category = std::make_unique<cvnPlaceKind10>();
    category->SetText(u"Food");
    category->SetValueType(0x10012);  // the low 16 bits are the code
    category->SetCategoryIndex(3);
    category->SetSubIndex(-1);

    auto poi = std::make_unique<cvnPlaceKind11>();
    poi->SetName(u"Inn");
    poi->SetValue(12);
    poi->SetCategoryIndex(4);
    poi->SetSubIndex(2);
    poi->SetDistance(1.5f);

    auto detail = std::make_unique<cvnPlaceKind12>();
    detail->SetName(u"Inn detail");
    detail->SetValue(20);
    detail->SetCategoryIndex(5);
    detail->SetSubIndex(0xFFFF);
    detail->SetDistance(-1.0f);

    auto group = std::make_unique<cvnPlaceKind15>();
    group->SetName(u"Parks");

    auto member = std::make_unique<cvnPlaceKind16>();
    member->SetName(u"Oak park");
    member->SetShortValue(40);
    member->SetValue(13);  // a line feature's group
    member->SetDistance(2.5f);

    auto memberDetail = std::make_unique<cvnPlaceKind16Detail>();
    memberDetail->SetKind(17);
    memberDetail->SetName(u"Elm park");
    memberDetail->SetShortValue(40);
    memberDetail->SetValue(11);
    memberDetail->SetDistance(0.25f);

    auto unnamed = std::make_unique<cvnPlaceKind16>();
    unnamed->SetShortValue(40);
    unnamed->SetValue(14);  // no table, no symbol

    auto road = std::make_unique<cvnPlaceKind4>();
    // A place whose class is not the one of its kind answers as another kind.
    auto posing = std::make_unique<cvnPlaceKind15>();
    posing->SetKind(11);
    posing->SetName(u"posing");

    struct Case {
        const char* what;
        const cvnBCPlace* place;
        int typeCode;
        int table;
        int symbol;
        float distance;
        QString name;  // null: none
        PlaceCategoryCodes codes;
        QString categoryName;  // null: none
    };
    const Case cases[] = {
        {"POI category", category.get(), 0x12, 5, 5, 0.0f, "Food", {3, -1, 0}, QString()},
        {"POI", poi.get(), 12, 5, 5, 1.5f, "Inn", {4, 2, 0}, "Restaurant"},
        {"POI detail", detail.get(), 20, 5, 5, -1.0f, "Inn detail", {5, -1, 0}, "Fuel station"},
        {"group", group.get(), 0xFFFF, 6, 7, 0.0f, "Parks", {-1, -1, 0}, QString()},
        {"member", member.get(), 40, 1, 1, 2.5f, "Oak park", {-1, -1, 0}, "Trail"},
        {"member detail", memberDetail.get(), 40, 0, 4, 0.25f, "Elm park", {-1, -1, 0}, "Marker"},
        {"member without table", unnamed.get(), 40, 6, 7, 0.0f, "", {-1, -1, 0}, QString()},
        {"road", road.get(), 0xFFFF, 6, 7, 0.0f, QString(), {-1, -1, 0}, QString()},
        {"wrong class", posing.get(), 0xFFFF, 6, 7, 0.0f, QString(), {-1, -1, 0}, QString()},
    };
    UseResources();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetPlaceTypeCode(*c.place), c.typeCode);
        EXPECT_EQ(GetPlaceNameTable(*c.place), c.table);
        EXPECT_EQ(GetPlaceSymbolKind(*c.place), c.symbol);
        EXPECT_EQ(GetPlaceDistance(*c.place), c.distance);
        const QString name = GetPlaceName(*c.place);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(name.isNull(), c.name.isNull());
        const char16_t* text = GetPlaceNameText(*c.place);
        EXPECT_EQ(text == nullptr, c.name.isNull());
        if (text != nullptr) {
            EXPECT_EQ(QString::fromUtf16(text), c.name);
        }
        EXPECT_EQ(GetPlaceCategoryCodes(*c.place), c.codes);
        const QString categoryName = GetPlaceCategoryName(*c.place);
        EXPECT_EQ(categoryName, c.categoryName);
        EXPECT_EQ(categoryName.isNull(), c.categoryName.isNull());
    }
    // The inline names are the places' own blocks.
    EXPECT_EQ(GetPlaceNameText(*poi), poi->GetName());
    EXPECT_EQ(GetPlaceNameText(*category), category->GetText().c_str());
}

}  // namespace
