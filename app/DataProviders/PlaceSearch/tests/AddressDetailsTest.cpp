// The description text of a place: the lines and the address block made from a record, the
// house-number order and ranges, the region line under its ini switch, the attribute lookup,
// and map texts that must read as text, never act as markup.
#include "AddressDetails.h"

#include "ProductConfig.h"
#include "cvnCManager.h"
#include "testing/cvnHostTestRoot.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ns_PlaceSearch;

namespace {

using Attributes = std::vector<std::pair<QString, QString>>;

AddressDetails Record(const QString& name, const Attributes& attributes = {})
{
    AddressDetails details;
    details.name = name;
    for (const auto& [n, v] : attributes) {
        details.attributeNames.append(n);
        details.attributeValues.append(v);
    }
    return details;
}

class AddressDetailsTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ProductConfig::ResetForTest();
        UseRegionSwitch(nullptr);
    }
    void TearDown() override
    {
        cvnCManager::InitialIniFileHandle(u"\\App\\none.ini");
        ForgetRegionSwitch();
        ProductConfig::ResetForTest();
        DeviceRootTest::TearDown();
    }
    // null: no ini file at all.
    void UseRegionSwitch(const char* value)
    {
        if (value == nullptr) {
            cvnCManager::InitialIniFileHandle(u"\\App\\none.ini");
        } else {
            WriteHost("App/Tesca.ini", std::string("[SPECIAL_ABILITY]\nShowRegionsInPlaceSearch=") + value + "\n");
            ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
        }
        ForgetRegionSwitch();
    }
};

TEST_F(AddressDetailsTest, RecordsFormatIntoTheirLinesAndAddressBlock)
{
    AddressDetails categorised = Record("Cafe");
    categorised.hasCategory = true;
    categorised.category = "Food";
    categorised.subcategory = "NOSUBCATEGORY";
    AddressDetails withSub = categorised;
    withSub.subcategory = "Bakery";
    withSub.group = "never shown";
    AddressDetails grouped = Record("Lake Ann");
    grouped.group = "Lakes";
    grouped.category = "never shown";
    AddressDetails mismatched = Record("A", {{"ZIP", "10001"}, {"Phone", "555"}});
    mismatched.attributeValues.removeLast();

    struct Case {
        const char* what;
        AddressDetails details;
        QString expected;
    };
    const Case cases[] = {
        {"an empty record: the Name line alone", AddressDetails(), "<b>Name:</b> "},
        {"NOSUB... hides the subcategory", categorised, "<b>Name:</b> Cafe<br><b>Category:</b> Food"},
        {"category and subcategory, no group", withSub,
         "<b>Name:</b> Cafe<br><b>Category:</b> Food<br><b>Subcategory:</b> Bakery"},
        {"the group without the category flag", grouped, "<b>Name:</b> Lake Ann<br><b>Group:</b> Lakes"},
        {"lists of different lengths: no address block", mismatched, "<b>Name:</b> A"},
        {"a differing ZIP splits the sides and their numbers",
         Record("A", {{"ZIP", "10001"}, {"Right ZIP", "10002"}, {"Left From", "1"}, {"Left To", "9"},
                      {"Right From", "2"}, {"Right To", "10"}}),
         "<b>Name:</b> A<br><br><b>Left ZIP:</b> 10001<br><b>Right ZIP:</b> 10002<br>"
         "<b>Left Addresses:</b> 1 - 9<br><b>Right Addresses:</b> 2 - 10"},
        {"from above to is swapped", Record("A", {{"Left From", "20"}, {"Left To", "2"}}),
         "<b>Name:</b> A<br><br><b>Addresses:</b> 2 - 20"},
        {"equal sides give one combined range",
         Record("A", {{"ZIP", "10001"}, {"City", "Springfield"}, {"Settle", "North"}, {"State", "IL"},
                      {"Left From", "1"}, {"Left To", "9"}, {"Right From", "2"}, {"Right To", "10"}}),
         "<b>Name:</b> A<br><br><b>ZIP:</b> 10001<br><b>City:</b> Springfield<br><b>Settlement:</b> North<br>"
         "<b>State:</b> IL<br><b>Addresses:</b> 1 - 10"},
        {"single numbers per side while the city differs",
         Record("A", {{"City", "Ames"}, {"Right City", "Boone"}, {"Left From", "5"}, {"Left To", "5"},
                      {"Right From", "8"}, {"Right To", "8"}}),
         "<b>Name:</b> A<br><br><b>Left City:</b> Ames<br><b>Right City:</b> Boone<br>"
         "<b>Left Address:</b> 5<br><b>Right Address:</b> 8"},
        {"numbers 0 and empty on both sides: no range", Record("A", {{"From Address", ""}, {"To Address", "0"}}),
         "<b>Name:</b> A"},
        {"a later pair overwrites, schemes are ignored",
         Record("A", {{"City", "Ames"}, {"City", "Boone"}, {"Left Scheme", "odd"}, {"Right Schema", "even"}}),
         "<b>Name:</b> A<br><br><b>City:</b> Boone"},
        {"address, phone, then the extras in arrival order",
         Record("A", {{"Fax", "123"}, {"Phone", "555"}, {"@@Opening hours", "ignored"}, {"NONAME1", "Free wifi"},
                      {"MEDIA", "0:12"}, {"Web", ""}, {"", "no name"}, {"Address", "12 Main St"}}),
         "<b>Name:</b> A<br><br><b>Address:</b> 12 Main St<br><b>Phone:</b> 555<br><b>Fax:</b> 123<br>"
         "<big><u>Opening hours</u></big><br> Free wifi"},
        {"an empty phone and an empty extra add nothing", Record("A", {{"Phone", ""}, {"Note", ""}}),
         "<b>Name:</b> A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAddressDetails(c.details), c.expected) << c.what;
}

TEST_F(AddressDetailsTest, TheRegionLineFollowsItsSwitchAndExtraTextsComeLast)
{
    AddressDetails details = Record("A", {{"Phone", "5"}});
    details.region = "Ontario";
    details.extraTexts = {"First", "Second"};
    struct Case {
        const char* switchValue;
        QString expected;
    };
    const Case cases[] = {
        {"1", "<b>Name:</b> A<br><br><b>Phone:</b> 5<br><br><b>Region:</b> Ontario<br><br>First<br><br>Second"},
        {"10", "<b>Name:</b> A<br><br><b>Phone:</b> 5<br><br><b>Region:</b> Ontario<br><br>First<br><br>Second"},
        {"0", "<b>Name:</b> A<br><br><b>Phone:</b> 5<br><br>First<br><br>Second"},
        {"", "<b>Name:</b> A<br><br><b>Phone:</b> 5<br><br>First<br><br>Second"},
        {nullptr, "<b>Name:</b> A<br><br><b>Phone:</b> 5<br><br>First<br><br>Second"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(UseRegionSwitch(c.switchValue));
        EXPECT_EQ(FormatAddressDetails(details), c.expected) << (c.switchValue ? c.switchValue : "no ini");
    }

    // Kept for the process once read: a changed ini is not read again.
    ASSERT_NO_FATAL_FAILURE(UseRegionSwitch("1"));
    ASSERT_TRUE(IsRegionSwitchOn());
    WriteHost("App/Tesca.ini", "[SPECIAL_ABILITY]\nShowRegionsInPlaceSearch=0\n");
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
    EXPECT_TRUE(IsRegionSwitchOn());

    // A region alone still never leaves a trailing break.
    AddressDetails regionOnly = Record("A");
    regionOnly.region = "Ontario";
    EXPECT_EQ(FormatAddressDetails(regionOnly), "<b>Name:</b> A<br><br><b>Region:</b> Ontario");
}

// Records the resources a rich text asks to load (an <img> would).
class LoadRecordingDocument final : public QTextDocument {
public:
    QVariant loadResource(int type, const QUrl& name) override
    {
        loads.append(name.toString());
        return QTextDocument::loadResource(type, name);
    }
    QStringList loads;
};

TEST_F(AddressDetailsTest, MapTextsReadAsWrittenAndLoadNothing)
{
    const QString hostile = "<img src=\"file:///etc/hosts\"> & co";
    AddressDetails details = Record(hostile, {{"Note", hostile}, {"<i>Tag</i>", "x"}, {"@@<u>Head", "v"},
                                              {"NONAME", hostile}});
    details.hasCategory = true;
    details.category = "Fish & Chips";
    details.subcategory = "<br>";
    details.extraTexts = {hostile, "<b>not bold</b>"};

    // The NONAME line's leading space is rich-text white space and does not show.
    LoadRecordingDocument document;
    document.setHtml(FormatAddressDetails(details));
    EXPECT_EQ(document.toPlainText().toStdString(),
              (QStringList{"Name: " + hostile, "Category: Fish & Chips", "Subcategory: <br>", "",
                           "Note: " + hostile, "<i>Tag</i>: x", "<u>Head", hostile, "", hostile, "",
                           "<b>not bold</b>"}
                   .join(QChar(u'\n')))
                  .toStdString());
    EXPECT_TRUE(document.loads.isEmpty()) << document.loads.join(", ").toStdString();
}

TEST(HouseNumbers, SplitAndCompareByNumberThenRest)
{
    struct Split {
        QString text;
        int number;
        QString rest;
    };
    const Split splits[] = {
        {"12a", 12, ""}, {"12ab", 12, "ab"}, {"x5", 0, "x5"}, {"", 0, ""}, {"0", 0, ""}, {"7", 7, ""},
    };
    for (const Split& s : splits) {
        int number = -1;
        QString rest = "stale";
        SplitHouseNumber(s.text, number, rest);
        EXPECT_EQ(number, s.number) << s.text.toStdString();
        EXPECT_EQ(rest, s.rest) << s.text.toStdString();
    }

    struct Order {
        QString a, b;
        int expected;
    };
    const Order orders[] = {
        {"12a", "12b", 0},  {"12", "12a", 0},  {"12ab", "12ac", -1}, {"12ac", "12ab", 1},
        {"9", "10", -1},    {"10", "9", 1},    {"", "0", 0},         {"ab", "", 1},
        {"12AB", "12ab", 0},
    };
    for (const Order& o : orders)
        EXPECT_EQ(CompareHouseNumbers(o.a, o.b), o.expected) << o.a.toStdString() << " vs " << o.b.toStdString();

    EXPECT_FALSE(IsHouseNumberSet(""));
    EXPECT_FALSE(IsHouseNumberSet("0"));
    EXPECT_TRUE(IsHouseNumberSet("00"));
    EXPECT_TRUE(IsHouseNumberSet("1a"));
}

TEST(HouseNumbers, ARangeGivesAtMostOnePairPerSide)
{
    struct Case {
        QString from, to;
        int side;
        QStringList labels, values;
    };
    const Case cases[] = {
        {"", "0", 0, {"Addresses"}, {"? - ?"}},
        {"7", "", 1, {"Left Addresses"}, {"7 - ?"}},
        {"0", "9", 2, {"Right Addresses"}, {"? - 9"}},
        {"5", "5", 0, {"Address"}, {"5"}},
        {"5", "5", 1, {"Left Address"}, {"5"}},
        {"5", "5", 2, {"Right Address"}, {"5"}},
        {"0", "0", 0, {}, {}},
        {"", "", 1, {}, {}},
        {"1", "9", 3, {}, {}},
        {"1", "9", -1, {}, {}},
    };
    for (const Case& c : cases) {
        QStringList labels, values;
        AppendHouseNumbers(labels, values, c.from, c.to, c.side);
        EXPECT_EQ(labels, c.labels) << c.from.toStdString() << "-" << c.to.toStdString() << " side " << c.side;
        EXPECT_EQ(values, c.values) << c.from.toStdString() << "-" << c.to.toStdString() << " side " << c.side;
    }
}

TEST(AddressDetailsAttribute, TheFirstOfANameWinsInTheLanguageOrder)
{
    const AddressDetails details = Record("A", {{"Phone", "1"}, {"phone", "2"}, {"Fax", ""}});
    EXPECT_EQ(GetAddressDetailsAttribute(details, "Phone"), "1");
    EXPECT_EQ(GetAddressDetailsAttribute(details, "PHONE"), "1");
    EXPECT_TRUE(GetAddressDetailsAttribute(details, "Fax").isEmpty());
    EXPECT_FALSE(GetAddressDetailsAttribute(details, "Fax").isNull());
    EXPECT_TRUE(GetAddressDetailsAttribute(details, "Web").isNull());
    EXPECT_TRUE(GetAddressDetailsAttribute(details, "Phon").isNull()) << "a prefix is no match";
}

TEST(Attachments, KindByTypeTextAndTextByByte)
{
    const std::pair<QString, int> kinds[] = {{"TXT", 0}, {"txt", 0}, {"JPG", 1}, {"jpg", 1},
                                             {"PNG", 4}, {"JPEG", 4}, {"", 4}};
    for (const auto& [type, kind] : kinds)
        EXPECT_EQ(GetAttachmentKind(type), kind) << type.toStdString();

    const char bytes[] = "Caf\xe9 <b>";
    EXPECT_EQ(AttachmentText(bytes, 8), QString::fromUtf8("Caf\u00e9 <b>")) << "one character per byte";
    EXPECT_EQ(AttachmentText(bytes, 3), "Caf");
    EXPECT_TRUE(AttachmentText(bytes, 0).isEmpty());
    EXPECT_TRUE(AttachmentText(nullptr, 5).isEmpty());
}

}  // namespace
