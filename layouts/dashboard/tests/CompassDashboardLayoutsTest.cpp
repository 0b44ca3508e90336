// The compass dashboards through the loaded layouts library: each tree by name, class, parent
// and place, the stacking, the instruments' and placeholders' settings, the compass positions
// the screen reads, the cardinal texts; and the four data-field configuration texts against
// golden copies, the application core's parser and xmllint.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnWidget.h"
#include "DashboardLayouts.h"
#include "cvnCLayoutRegistry.h"
#include "cvnCompass.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QFile>
#include <QGridLayout>
#include <QProcess>
#include <QResource>
#include <QTranslator>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

QString DataFile(const char* name)
{
    return QString::fromStdString((std::filesystem::path(CVN_DASHBOARD_LAYOUT_TEST_DIR) / name).string());
}

QByteArray Golden(const char* name)
{
    QFile file(DataFile(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no " << name;
        return {};
    }
    return file.readAll();
}

class CompassDashboardLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, written from the layouts' descriptions, not from their tables.

using cvnLayoutTesting::Object;
using cvnLayoutTesting::Proxy;

struct Tree {
    std::string base;
    std::vector<Object> objects;  // in creation order, which is the stacking order
    std::vector<const char*> absent;
};

Object At(const char* name, const char* className, const std::string& parent, QRect geometry)
{
    return {.name = name, .className = className, .parent = parent, .geometry = geometry};
}
// The strip compass and the spin box size themselves to their pictures: the stand-ins are not
// the real pictures' sizes, so only the place and the least height hold.
Object SelfSized(const char* name, const char* className, const std::string& parent, QRect geometry)
{
    return {.name = name, .className = className, .parent = parent, .geometry = geometry, .leastHeight = true};
}

std::vector<Object> BottomBar(const std::string& proxy)
{
    return {
        At("statusBar", "CvnIcon", proxy, QRect(0, 270, 240, 50)),
        At("btnBack", "CvnPushButton", "statusBar", QRect(0, 7, 60, 43)),
        At("btnMenu", "CvnPushButton", "statusBar", QRect(180, 7, 60, 43)),
        At("btnToolBar", "CvnPushButton", "statusBar", QRect(90, 6, 60, 43)),
    };
}

// The bottom bar, then the layout's own objects.
Tree Dashboard(const std::string& base, const std::vector<Object>& own, std::vector<const char*> absent)
{
    Tree tree{base, BottomBar(Proxy(base)), std::move(absent)};
    tree.objects.insert(tree.objects.end(), own.begin(), own.end());
    return tree;
}

std::vector<Tree> Trees()
{
    const auto bar = [](const std::string& base) {
        return At("dashboardBar", "CvnWidget", Proxy(base), QRect(6, 25, 231, 80));
    };
    const auto spin = [](const std::string& base) {
        return SelfSized("navFieldsSpinBox", "CvnVerticalSpinBox", Proxy(base), QRect(90, 25, 55, 115));
    };
    const std::string compass = "DashboardCompassScr";
    const std::string strip = "DashboardStripCompassScr";
    const std::string road = "DashboardRoadCompassScr";
    return {
        Dashboard(compass,
            {At("compass", "cvnCompass", Proxy(compass), QRect(0, 80, 240, 240)),
                At("iconTarget", "CvnIcon", Proxy(compass), QRect(210, 270, 24, 24)), bar(compass), spin(compass),
                At("iconSun", "CvnIcon", Proxy(compass), QRect(150, 200, 28, 28)),
                At("iconMoon", "CvnIcon", Proxy(compass), QRect(130, 160, 28, 28))},
            {"stripCompass"}),
        Dashboard(strip,
            {SelfSized("stripCompass", "cvnStripCompass", Proxy(strip), QRect(0, 180, 240, 150)), bar(strip),
                spin(strip), At("iconMoon", "CvnIcon", Proxy(strip), QRect(170, 260, 28, 28)),
                At("iconSun", "CvnIcon", Proxy(strip), QRect(190, 300, 28, 28))},
            {"compass", "iconTarget"}),
        Dashboard(road,
            {SelfSized("stripCompass", "cvnStripCompass", Proxy(road), QRect(0, 130, 240, 188)), bar(road),
                spin(road)},
            {"compass", "iconTarget", "iconSun", "iconMoon", "btnZoomIn", "btnZoomOut"}),
    };
}

TEST_F(CompassDashboardLayoutsTest, TreesByNameClassParentPlaceAndStacking)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        // Each name once in the whole target; the looks are the other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, {tree.base, QSize(240, 320), tree.objects},
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true});

        // Sibling order is stacking order: a later one lies above an earlier one.
        QWidget* proxy = target->findChild<QWidget*>(QString::fromStdString(Proxy(tree.base)));
        ASSERT_NE(proxy, nullptr);
        std::vector<QString> stacked;  // the proxy's children in the order the tree expects
        for (const Object& object : tree.objects) {
            if (object.parent == Proxy(tree.base))
                stacked.push_back(QString::fromStdString(object.name));
        }
        std::vector<QString> actual;
        for (QObject* child : proxy->children()) {
            if (child->isWidgetType())
                actual.push_back(child->objectName());
        }
        EXPECT_EQ(actual, stacked);
        for (const char* name : tree.absent)
            EXPECT_EQ(target->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    }
}

TEST_F(CompassDashboardLayoutsTest, TargetIconLiesAboveTheBottomBar)
{
    QWidget* target = Build("DashboardCompassScr");
    ASSERT_NE(target, nullptr);
    QWidget* icon = target->findChild<QWidget*>(QStringLiteral("iconTarget"));
    ASSERT_NE(icon, nullptr);
    // The top-most widget where it, the bottom bar and btnMenu meet.
    EXPECT_EQ(target->childAt(QPoint(220, 285)), icon);
    EXPECT_EQ(icon->mapTo(target, QPoint(0, 0)), QPoint(210, 270));
}

TEST_F(CompassDashboardLayoutsTest, NamedTargetKeepsItsName)
{
    for (const char* base : {"DashboardCompassScr", "DashboardStripCompassScr", "DashboardRoadCompassScr"}) {
        QWidget* target = Build(base, QStringLiteral("screen"));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->objectName(), QStringLiteral("screen")) << base;
    }
}

// The strip compass reaches below the 320 px target from y 180: only its upper 140 px show.
TEST_F(CompassDashboardLayoutsTest, StripCompassIsClippedBelowTheTarget)
{
    QWidget* target = Build("DashboardStripCompassScr");
    ASSERT_NE(target, nullptr);
    QWidget* strip = target->findChild<QWidget*>(QStringLiteral("stripCompass"));
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->mapTo(target, QPoint(0, strip->height())).y(), 320);
    EXPECT_EQ(strip->visibleRegion().boundingRect(), QRect(0, 0, 240, 140));
}

// ---- Settings: values and their variant types.

struct Setting {
    const char* object;  // null: the target
    const char* property;
    QVariant value;
};

std::map<std::string, std::vector<Setting>> Settings()
{
    const QByteArray compassSet = Golden("navfields_compass.xml");
    const std::vector<Setting> placeholder{
        {"dashboardBar", "minNumberOfDataFields", QVariant(0)},
        {"dashboardBar", "maxNumberOfDataFields", QVariant(2)},
        {"dashboardBar", "navFieldsCfg", QVariant(compassSet)},
        {"navFieldsSpinBox", "blocking", QVariant(true)},
        {"navFieldsSpinBox", "maxValue", QVariant(4)},
    };
    std::map<std::string, std::vector<Setting>> settings;
    settings["DashboardCompassScr"] = {
        {nullptr, "windowTitle", QVariant(QStringLiteral("DashboardCompassScr"))},
        {nullptr, "CompassYPos", QVariant(QStringLiteral("y0=60; y1=80; y2=80"))},
        {"compass", "ringAngle", QVariant(0.0)},
        {"compass", "needleAngle", QVariant(0.0)},
        {"compass", "northUpFlag", QVariant(false)},
        {"compass", "textRadius", QVariant(82)},
        {"compass", "textCenter", QVariant(QPoint(120, 130))},
    };
    settings["DashboardStripCompassScr"] = {
        {"stripCompass", "heading", QVariant(0.0)},
        {"stripCompass", "goalHeading", QVariant(0.0)},
        {"stripCompass", "moonAz", QVariant(90.0)},
        {"stripCompass", "sunAz", QVariant(90.0)},
        {"stripCompass", "rotationSpeed", QVariant(250)},
        {"stripCompass", "needleVertPosCorrection", QVariant(-10)},
        {"stripCompass", "targetVertPosCorrection", QVariant(20)},
        {"stripCompass", "roadBkgdVertPosCorrection", QVariant(-5)},
        {"stripCompass", "needleHorPosCorrection", QVariant(1)},
        {"stripCompass", "targetHorPosCorrection", QVariant(1)},
    };
    settings["DashboardRoadCompassScr"] = {
        {nullptr, "windowTitle", QVariant(QStringLiteral("DashboardRoadCompassScr"))},
        {"stripCompass", "heading", QVariant(0.0)},
        {"stripCompass", "goalHeading", QVariant(0.0)},
        {"stripCompass", "rotationSpeed", QVariant(250)},
        {"stripCompass", "needleVertPosCorrection", QVariant(-5)},
        {"stripCompass", "targetVertPosCorrection", QVariant(30)},
        {"stripCompass", "headVertPosCorrection", QVariant(30)},
        {"stripCompass", "roadBkgdVertPosCorrection", QVariant(-10)},
        {"stripCompass", "needleHorPosCorrection", QVariant(4)},
        {"stripCompass", "targetHorPosCorrection", QVariant(2)},
    };
    for (auto& [base, list] : settings)
        list.insert(list.end(), placeholder.begin(), placeholder.end());
    return settings;
}

TEST_F(CompassDashboardLayoutsTest, SettingsWithTheirVariantTypes)
{
    for (const auto& [base, list] : Settings()) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        for (const Setting& setting : list) {
            SCOPED_TRACE(setting.property);
            QObject* object = setting.object ? target->findChild<QObject*>(QString::fromLatin1(setting.object)) : target;
            ASSERT_NE(object, nullptr);
            const QVariant value = object->property(setting.property);
            EXPECT_EQ(value.metaType(), setting.value.metaType()) << value.typeName();
            EXPECT_EQ(value, setting.value);
        }
    }
}

// The pictures the instruments and the spin box show: every one loaded.
TEST_F(CompassDashboardLayoutsTest, InstrumentPicturesAreLoaded)
{
    const std::map<std::string, std::vector<std::pair<const char*, const char*>>> pictures{
        {"DashboardCompassScr",
            {{"compass", "greenNeedle"}, {"compass", "yellowNeedle"}, {"compass", "redNeedle"}, {"compass", "blueNeedle"},
                {"compass", "IconBearing"}, {"compass", "IconSun"}, {"compass", "IconMoon"}, {"compass", "compassRing"},
                {"compass", "signN"}, {"compass", "signE"}, {"compass", "signS"}, {"compass", "signW"},
                {"navFieldsSpinBox", "upArrowNormal"}, {"navFieldsSpinBox", "upArrowPressed"},
                {"navFieldsSpinBox", "downArrowNormal"}, {"navFieldsSpinBox", "downArrowPressed"},
                {"navFieldsSpinBox", "background"}}},
        {"DashboardStripCompassScr",
            {{"stripCompass", "greenNeedle"}, {"stripCompass", "blueNeedle"}, {"stripCompass", "stripBkgd"},
                {"stripCompass", "leftArrow"}, {"stripCompass", "rightArrow"}, {"stripCompass", "destArrow"},
                {"stripCompass", "moonIcon"}, {"stripCompass", "sunIcon"}, {"stripCompass", "compassW"},
                {"stripCompass", "compassS"}}},
        {"DashboardRoadCompassScr",
            {{"stripCompass", "greenNeedle"}, {"stripCompass", "yellowNeedle"}, {"stripCompass", "redNeedle"},
                {"stripCompass", "blueNeedle"}, {"stripCompass", "roadBkgd"}, {"stripCompass", "headArrow"},
                {"stripCompass", "destArrow"}, {"stripCompass", "compassN"}}},
    };
    for (const auto& [base, list] : pictures) {
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        for (const auto& [object, property] : list) {
            QObject* widget = target->findChild<QObject*>(QString::fromLatin1(object));
            ASSERT_NE(widget, nullptr);
            EXPECT_FALSE(widget->property(property).value<QPixmap>().isNull()) << base << " " << property;
        }
    }
}

// Each instrument picture at the size the instrument draws it: a badge is a small mark on the rose,
// the strip or the sky, a needle narrower than its instrument, and the strip compass, which sizes itself
// from its pictures, reaches little past the place its layout gives it (its foot is clipped).
TEST_F(CompassDashboardLayoutsTest, InstrumentPicturesFitTheirInstrument)
{
    struct Case {
        const char* base;
        const char* object;
        std::vector<const char*> badges;
        std::vector<const char*> needles;
        int height;  // the layout's height of the instrument
    };
    const Case cases[] = {
        {"DashboardCompassScr", "compass", {"IconBearing", "IconSun", "IconMoon", "signN", "signE", "signS", "signW"},
            {"greenNeedle", "yellowNeedle", "redNeedle", "blueNeedle"}, 240},
        {"DashboardStripCompassScr", "stripCompass",
            {"moonIcon", "sunIcon", "leftArrow", "rightArrow", "destArrow", "compassN", "compassE", "compassS", "compassW"},
            {"greenNeedle", "yellowNeedle", "redNeedle", "blueNeedle"}, 150},
        {"DashboardRoadCompassScr", "stripCompass",
            {"leftArrow", "rightArrow", "headArrow", "destArrow", "compassN", "compassE", "compassS", "compassW"}, {},
            188},
        {"DashboardSatelliteScreen", "satelliteView",
            {"WeakSat", "MedSat", "StrongSat", "NoSat", "SBASWeakSat", "SBASMedSat", "SBASStrongSat", "SBASNoSat"}, {},
            242},
    };
    constexpr int kBadge = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        auto* instrument = target->findChild<QWidget*>(QString::fromLatin1(c.object));
        ASSERT_NE(instrument, nullptr);
        const QSize place = instrument->size();
        for (const char* badge : c.badges) {
            const QPixmap picture = instrument->property(badge).value<QPixmap>();
            EXPECT_FALSE(picture.isNull()) << badge;
            EXPECT_LE(picture.width(), kBadge) << badge;
            EXPECT_LE(picture.height(), kBadge) << badge;
        }
        for (const char* needle : c.needles) {
            const QPixmap picture = instrument->property(needle).value<QPixmap>();
            EXPECT_LE(picture.width(), place.width() / 4) << needle;
            EXPECT_LT(picture.height(), place.height()) << needle;
        }
        // Painting lays the strip compass out from its pictures.
        instrument->grab();
        EXPECT_LE(instrument->height(), c.height + 16);
        EXPECT_LE(instrument->width(), 240);
    }
}

// The screen moves the compass to y0, y1 or y2 of "CompassYPos" for 0, 1 or 2 fields.
TEST_F(CompassDashboardLayoutsTest, CompassPositionsForEachFieldCount)
{
    QWidget* target = Build("DashboardCompassScr");
    ASSERT_NE(target, nullptr);
    std::map<QString, int> positions;
    for (const QString& part : target->property("CompassYPos").toString().split(QLatin1Char(';'))) {
        const QStringList pair = part.trimmed().split(QLatin1Char('='));
        ASSERT_EQ(pair.size(), 2) << part.toStdString();
        bool ok = false;
        positions[pair[0]] = pair[1].toInt(&ok);
        EXPECT_TRUE(ok);
    }
    const std::map<QString, int> expected{{"y0", 60}, {"y1", 80}, {"y2", 80}};
    EXPECT_EQ(positions, expected);
    // Built for the default of fields shown: in place for one or two.
    EXPECT_EQ(target->findChild<cvnCompass*>()->y(), 80);
}

// The application core's bar over each compass layout's placeholder, for every count it allows.
TEST_F(CompassDashboardLayoutsTest, DataFieldsBarLaysOutEveryCountOverThePlaceholder)
{
    struct Place {
        int row, column, span, header, data;
    };
    const std::vector<std::vector<Place>> expected{{}, {{0, 0, 1, 16, 24}}, {{0, 0, 1, 12, 20}, {0, 1, 1, 12, 20}}};
    for (const char* base : {"DashboardCompassScr", "DashboardStripCompassScr", "DashboardRoadCompassScr"}) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        auto* placeholder = target->findChild<CvnWidget*>(QStringLiteral("dashboardBar"));
        auto* spinBox = target->findChild<CvnVerticalSpinBox*>(QStringLiteral("navFieldsSpinBox"));
        ASSERT_NE(placeholder, nullptr);
        ASSERT_NE(spinBox, nullptr);
        for (int n = 0; n <= 2; ++n) {
            SCOPED_TRACE(n);
            CvnDashboardDataFieldsBar bar(placeholder, spinBox, n);
            ASSERT_TRUE(bar.HasFields());
            EXPECT_EQ(bar.Minimum(), 0);
            EXPECT_EQ(bar.Maximum(), 2);
            EXPECT_EQ(bar.Count(), n);
            EXPECT_EQ(bar.parentWidget(), placeholder->parentWidget());
            EXPECT_EQ(bar.geometry(), QRect(6, 25, 231, 80));
            auto* grid = qobject_cast<QGridLayout*>(bar.layout());
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->count(), n);
            for (int k = 0; k < n; ++k) {
                SCOPED_TRACE(k);
                CvnDashboardDataField* field = bar.Field(k);
                ASSERT_NE(field, nullptr);
                int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(grid->indexOf(field), &row, &column, &rowSpan, &columnSpan);
                const Place& place = expected[std::size_t(n)][std::size_t(k)];
                EXPECT_EQ(row, place.row);
                EXPECT_EQ(column, place.column);
                EXPECT_EQ(columnSpan, place.span);
                EXPECT_EQ(field->TitleFontSize(), place.header);
                EXPECT_EQ(field->DataFontSize(), place.data);
            }
        }
    }
}

// ---- Texts.

TEST_F(CompassDashboardLayoutsTest, RetranslateSetsCardinalsOnlyOnTheRose)
{
    InstallTestLanguage();
    std::map<std::string, QWidget*> targets;
    for (const char* base : {"DashboardCompassScr", "DashboardStripCompassScr", "DashboardRoadCompassScr"})
        targets[base] = Build(base);
    QObject* compass = targets["DashboardCompassScr"]->findChild<QObject*>(QStringLiteral("compass"));
    ASSERT_NE(compass, nullptr);
    const std::vector<std::pair<const char*, const char*>> cardinals{{"strCardinalNorth", "Nd"},
        {"strCardinalSouth", "Sd"}, {"strCardinalWest", "Wt"}, {"strCardinalEast", "Ot"}};
    // The strip trees' properties, read before retranslation.
    auto snapshot = [](QWidget* target) {
        std::map<std::string, QVariant> values;
        for (QObject* object : target->findChildren<QObject*>()) {
            const QMetaObject* meta = object->metaObject();
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                if (property.metaType().id() == QMetaType::QString)
                    values[object->objectName().toStdString() + "." + property.name()] = property.read(object);
            }
        }
        return values;
    };
    const auto strip = snapshot(targets["DashboardStripCompassScr"]);
    const auto road = snapshot(targets["DashboardRoadCompassScr"]);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const auto& [base, target] : targets)
            Factory(base)->Retranslate(0, target);
        for (const auto& [property, text] : cardinals)
            EXPECT_EQ(compass->property(property).toString(), QString::fromUtf8(text)) << property;
        EXPECT_EQ(snapshot(targets["DashboardStripCompassScr"]), strip);
        EXPECT_EQ(snapshot(targets["DashboardRoadCompassScr"]), road);
    }
}

// ---- The configuration texts of all four sets.

struct ConfigSet {
    const char* name;
    const char* text;
    const char* golden;
    int maximum;
    int fields;  // xmllint's count
};

const ConfigSet kSets[] = {
    {"compass", cvnLayoutKestra::kCompassNavFieldsCfg, "navfields_compass.xml", 2, 3},
    {"satellite", cvnLayoutKestra::kSatelliteNavFieldsCfg, "navfields_satellite.xml", 2, 3},
    {"overview", cvnLayoutKestra::kOverviewNavFieldsCfg, "navfields_overview.xml", 6, 21},
    {"data fields", cvnLayoutKestra::kDataFieldsNavFieldsCfg, "navfields_datafields.xml", 12, 78},
};

TEST(NavFieldsConfigurationTest, TextsEqualTheGoldenCopiesByteForByte)
{
    for (const ConfigSet& set : kSets) {
        SCOPED_TRACE(set.name);
        const QByteArray text(set.text);
        EXPECT_EQ(text, Golden(set.golden));
        EXPECT_FALSE(text.endsWith('\n'));
        EXPECT_FALSE(text.contains('\r'));
        EXPECT_FALSE(text.contains("\n\n\n"));
        EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n<NAV_FIELDS_CONFIGURATION>\n"));
        for (char c : text)
            EXPECT_TRUE(c == '\t' || c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
        // Blanks around "=" for the places and pictures, none for the font sizes.
        EXPECT_FALSE(text.contains("row=") || text.contains("col=") || text.contains("image=") ||
                     text.contains("image_pressed=") || text.contains("colspan="));
        EXPECT_FALSE(text.contains("fontSizeHeader =") || text.contains("fontSizeData ="));
    }
}

// The reference counts, stored with the golden texts, from xmllint over the UTF-16 form.
TEST(NavFieldsConfigurationTest, XmllintCountsTheFieldsOfEachSet)
{
    QFile countsFile(DataFile("navfields_counts.txt"));
    ASSERT_TRUE(countsFile.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, int> stored;
    for (const QByteArray& line : countsFile.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            stored[QString::fromLatin1(parts[0])] = parts[1].toInt();
    }
    for (const ConfigSet& set : kSets) {
        SCOPED_TRACE(set.name);
        EXPECT_EQ(stored[QString::fromLatin1(set.golden)], set.fields);
        QProcess process;
        process.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("iconv -f ASCII -t UTF-16 | xmllint --xpath 'count(//FIELD)' -")});
        ASSERT_TRUE(process.waitForStarted());
        process.write(set.text);
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished());
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.readAllStandardOutput().trimmed().toInt(), set.fields);
    }
}

// What the arrangements should give, from the layouts' descriptions: per count, rows of one
// full-width field (with its picture tag and font sizes, 0 for the defaults) or a pair.
struct Line {
    bool pair;
    const char* tag;
    int header = 0;
    int data = 0;
};
using Arrangement = std::vector<Line>;

std::vector<Arrangement> Expected(const std::string& set)
{
    auto repeat = [](int times, Line line) { return Arrangement(std::size_t(times), line); };
    auto join = [](Arrangement a, const Arrangement& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    if (set == "compass")
        return {{{false, "230x50", 16, 24}}, {{true, "113x50"}}};
    if (set == "satellite")
        return {{{false, "230x45"}}, {{true, "113x45"}}};
    const Line wide50{false, "230x50", 16, 24};
    const Line pair50{true, "113x50"};
    if (set == "overview")
        return {{{false, "230x154", 16, 32}}, repeat(2, {false, "230x76", 16, 28}), repeat(3, wide50),
            join(repeat(2, wide50), {pair50}), join({wide50}, repeat(2, pair50)), repeat(3, pair50)};
    const Line wide45{false, "230x45", 16, 24};
    const Line pair45{true, "113x45"};
    std::vector<Arrangement> all{{{false, "230x183", 16, 32}}, repeat(2, {false, "230x91", 16, 28}),
        repeat(3, {false, "230x91", 16, 26}), repeat(4, {false, "230x60", 16, 24}), repeat(5, wide45), repeat(6, wide45)};
    for (int wide = 5; wide >= 0; --wide)
        all.push_back(join(repeat(wide, wide45), repeat(6 - wide, pair45)));
    return all;
}

TEST(NavFieldsConfigurationTest, ParserGivesEveryCountItsFieldsInPlace)
{
    for (const ConfigSet& set : kSets) {
        SCOPED_TRACE(set.name);
        // As the bar reads the placeholder's byte array.
        const QString text = QVariant(QByteArray(set.text)).toString();
        CvnDashboardDataFieldsBar::Layouts layouts;
        ASSERT_TRUE(CvnDashboardDataFieldsBar::ParseConfiguration(text, set.maximum, &layouts));
        const std::vector<Arrangement> expected = Expected(set.name);
        ASSERT_EQ(layouts.size(), qsizetype(expected.size()));
        ASSERT_EQ(int(expected.size()), set.maximum);
        for (int n = 1; n <= set.maximum; ++n) {
            SCOPED_TRACE(n);
            const auto& entries = layouts[n - 1];
            ASSERT_EQ(entries.size(), n);
            int k = 0;
            for (int row = 0; row < int(expected[n - 1].size()); ++row) {
                const Line& line = expected[n - 1][row];
                const QString image = QStringLiteral(":/Bkgd/bkgd_Dashboard_Field_%1.mif").arg(QLatin1String(line.tag));
                const QString pressed = QStringLiteral(":/Bkgd/bkgd_Dashboard_Field_%1_h.mif").arg(QLatin1String(line.tag));
                for (int column = 0; column < (line.pair ? 2 : 1); ++column, ++k) {
                    ASSERT_LT(k, entries.size());
                    const auto& entry = entries[k];
                    EXPECT_EQ(entry.row, row);
                    EXPECT_EQ(entry.column, column);
                    // The empty "colspan" still spans.
                    EXPECT_EQ(entry.columnSpan, line.pair ? 1 : -1);
                    EXPECT_EQ(entry.image, image);
                    EXPECT_EQ(entry.imagePressed, pressed);
                    EXPECT_EQ(entry.fontSizeHeader, line.header ? line.header : 12);
                    EXPECT_EQ(entry.fontSizeData, line.data ? line.data : 20);
                }
            }
            EXPECT_EQ(k, n);
        }
    }
}

}  // namespace
