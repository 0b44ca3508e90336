// The dashboard's data-field bar over a placeholder with a two-field configuration: parsing the
// configuration, laying the fields out for each count, the number selector and its release
// that arms rather than closes, retyping a tapped field, and dark grey for invalid values.
#include "ControlsLanguage.h"
#include "CvnDashboardDataField.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVerticalSpinBox.h"
#include "cvnWidgetScreenFixture.h"
#include "cvnWidgetTesting.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Bar = CvnDashboardDataFieldsBar;
using cvnUICoreTesting::FakeNavFields;

QString Configuration(const QString& one, const QString& two)
{
    return QStringLiteral("<?xml version=\"1.0\"?><NAV_FIELDS_CONFIGURATION><CONFIGURATION_1>%1</CONFIGURATION_1>"
                          "<CONFIGURATION_2>%2</CONFIGURATION_2></NAV_FIELDS_CONFIGURATION>")
        .arg(one, two);
}

QString Field(int row, int col, const QString& image, const QString& extra = QString())
{
    return QStringLiteral("<FIELD row=\"%1\" col=\"%2\" image=\"%3\" image_pressed=\"%3\" %4/>").arg(row).arg(col).arg(image, extra);
}

TEST(DashboardConfigurationTest, EveryCountNeedsExactlyItsFields)
{
    const QString a = QStringLiteral(":/a.png");
    const QString good = Field(1, 1, a, QStringLiteral("colspan=\"\" fontSizeHeader=\"14\" fontSizeData=\"24\""));
    const QString pair = Field(1, 1, a) + Field(2, 2, a);
    struct Case {
        const char* what;
        QString text;
        bool accepted;
    };
    const Case cases[] = {
        {"both counts", Configuration(good, pair), true},
        {"one field for two", Configuration(good, Field(1, 1, a)), false},
        {"three fields for two", Configuration(good, pair + Field(1, 3, a)), false},
        {"no pressed picture", Configuration(QStringLiteral("<FIELD row=\"1\" col=\"1\" image=\"x\"/>"), pair), false},
        {"no row", Configuration(QStringLiteral("<FIELD col=\"1\" image=\"x\" image_pressed=\"y\"/>"), pair), false},
        {"row 0", Configuration(Field(0, 1, a), pair), false},
        {"row not a number", Configuration(QStringLiteral("<FIELD row=\"x\" col=\"1\" image=\"x\" image_pressed=\"y\"/>"), pair), false},
        {"count 2 missing",
         QStringLiteral("<NAV_FIELDS_CONFIGURATION><CONFIGURATION_1>%1</CONFIGURATION_1></NAV_FIELDS_CONFIGURATION>").arg(good),
         false},
        {"not XML", QStringLiteral("<NAV_FIELDS_CONFIGURATION><CONFIGURATION_1>"), false},
        {"empty", QString(), false},
    };
    for (const Case& c : cases) {
        Bar::Layouts layouts;
        EXPECT_EQ(Bar::ParseConfiguration(c.text, 2, &layouts), c.accepted) << c.what;
        EXPECT_EQ(layouts.size(), c.accepted ? 2 : 0) << c.what;
    }

    Bar::Layouts layouts;
    ASSERT_TRUE(Bar::ParseConfiguration(Configuration(good, pair), 2, &layouts));
    const Bar::LayoutEntry& single = layouts[0][0];
    EXPECT_EQ(single.columnSpan, -1);  // an empty colspan still spans
    EXPECT_EQ(single.fontSizeHeader, 14);
    EXPECT_EQ(single.fontSizeData, 24);
    const Bar::LayoutEntry& second = layouts[1][1];
    EXPECT_EQ(second.row, 1);
    EXPECT_EQ(second.column, 1);
    EXPECT_EQ(second.columnSpan, 1);
    EXPECT_EQ(second.fontSizeHeader, 12);
    EXPECT_EQ(second.fontSizeData, 20);
    EXPECT_EQ(second.image, a);
    // Counts above the maximum are not asked for.
    EXPECT_TRUE(Bar::ParseConfiguration(Configuration(good, Field(1, 1, a)), 1, &layouts));
}

TEST(DashboardConfigurationTest, TheFourteenDefaultTypes)
{
    int count = 0;
    const int* types = Bar::GetDefaultFieldTypes(&count);
    ASSERT_EQ(count, 14);
    EXPECT_EQ(std::vector<int>(types, types + count), (std::vector<int>{38, 6, 26, 25, 24, 22, 12, 23, 22, 6, 0, 7, 34, 9}));
}

// The field's layout: the background button, the title and the value boxes.
void BuildField(QWidget* root)
{
    auto* background = new CvnPushButton(root);
    background->setObjectName(QStringLiteral("background"));
    for (const char* name : {"title", "data"}) {
        auto* box = new CvnTextBox(root);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(0, 0, 100, 20);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::lightGray);
        box->setPalette(palette);
    }
}

class DashboardTest : public cvnUICoreTesting::WidgetScreenTest {
protected:
    void SetUp() override
    {
        WidgetScreenTest::SetUp();
        narrow_ = Pictures(QStringLiteral("narrow"), 2, QSize(113, 50));
        wide_ = Pictures(QStringLiteral("wide"), 2, QSize(226, 50));
        AddLayout("CvnDashboardDataField", QSize(113, 50), BuildField);
        screen_ = new QWidget(host_);
        screen_->setGeometry(0, 0, 240, 320);
        placeholder_ = new QWidget(screen_);
        placeholder_->setObjectName(QStringLiteral("dashboardBar"));
        placeholder_->setGeometry(7, 200, 226, 50);
        placeholder_->setProperty("minNumberOfDataFields", 1);
        placeholder_->setProperty("maxNumberOfDataFields", 2);
        placeholder_->setProperty(
            "navFieldsCfg",
            Configuration(QStringLiteral("<FIELD row=\"1\" col=\"1\" colspan=\"\" image=\"%1\" image_pressed=\"%2\" "
                                         "fontSizeHeader=\"14\" fontSizeData=\"24\"/>")
                              .arg(wide_[0], wide_[1]),
                          QStringLiteral("<FIELD row=\"1\" col=\"1\" image=\"%1\" image_pressed=\"%2\"/>"
                                         "<FIELD row=\"1\" col=\"2\" image=\"%1\" image_pressed=\"%2\"/>")
                              .arg(narrow_[0], narrow_[1])));
        screen_->show();
    }
    void TearDown() override
    {
        delete screen_;
        CorvanaControls::ControlsLanguage::Destroy();
        WidgetScreenTest::TearDown();
    }

    Bar* Make(int count = -1, const QList<int>* types = nullptr)
    {
        auto* bar = new Bar(placeholder_, nullptr, count, types);
        if (bar->layout() != nullptr)
            bar->layout()->activate();
        return bar;
    }
    static CvnTextBox* Box(CvnDashboardDataField* field, const char* name)
    {
        return field->findChild<CvnTextBox*>(QString::fromLatin1(name));
    }

    FakeNavFields fields_;
    QStringList narrow_;
    QStringList wide_;
    QWidget* screen_ = nullptr;
    QWidget* placeholder_ = nullptr;
};

TEST_F(DashboardTest, TwoFieldsSideBySideWithTheDefaultTypes)
{
    Bar* bar = Make();
    ASSERT_TRUE(bar->HasFields());
    EXPECT_EQ(bar->parentWidget(), screen_);
    EXPECT_EQ(bar->geometry(), placeholder_->geometry());
    EXPECT_EQ(bar->Count(), 2);
    EXPECT_EQ(fields_.references, 1);
    CvnDashboardDataField* first = bar->Field(0);
    CvnDashboardDataField* second = bar->Field(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->size(), QSize(113, 50));
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_EQ(second->pos(), QPoint(113, 0));
    EXPECT_EQ(Box(first, "title")->content(), QStringLiteral("Satellite"));
    EXPECT_EQ(Box(second, "title")->content(), QStringLiteral("Accuracy"));
    // Title and value laid out in the field: m = 113 / 20 = 5, the title 12 + 2 high at 50 / 20.
    EXPECT_EQ(Box(first, "title")->geometry(), QRect(5, 2, 103, 14));
    EXPECT_EQ(Box(first, "data")->geometry(), QRect(5, 16, 103, 30));
    EXPECT_EQ(fields_.Count("text", 38, first), 1);
    EXPECT_EQ(fields_.Count("text", 6, second), 1);
    EXPECT_EQ(bar->GetFieldTypes(), (QList<int>{38, 6}));
    EXPECT_TRUE(bar->Selector()->isHidden());
    EXPECT_TRUE(bar->Cover()->isHidden());
    fields_.SendText(38, QStringLiteral("Good"), true);
    fields_.SendText(6, QStringLiteral("4 m"), true);
    EXPECT_EQ(Box(first, "data")->content(), QStringLiteral("Good"));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*screen_, QStringLiteral("DashboardBar240x320")).isEmpty());
    delete bar;
    EXPECT_EQ(fields_.references, 0);
    EXPECT_EQ(fields_.Count("text", 38), 0);
}

TEST_F(DashboardTest, FromTwoToOneClosesTheSecondAndWidensTheFirst)
{
    const QList<int> types{22, 9};
    Bar* bar = Make(-1, &types);
    QPointer<CvnDashboardDataField> first = bar->Field(0);
    QPointer<CvnDashboardDataField> second = bar->Field(1);
    QSignalSpy counts(bar, &Bar::changeNumberOfDataFieldsSig);
    bar->SetNumberOfFields(1);
    RunEvents();
    bar->layout()->activate();
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(bar->Field(0), first.data());
    EXPECT_EQ(first->Type(), 22);
    EXPECT_EQ(first->NormalImage(), wide_[0]);
    EXPECT_EQ(first->size(), QSize(226, 50));
    EXPECT_EQ(first->TitleFontSize(), 14);
    EXPECT_EQ(first->DataFontSize(), 24);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    auto* grid = static_cast<QGridLayout*>(bar->layout());
    grid->getItemPosition(grid->indexOf(first.data()), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(columnSpan, grid->columnCount());
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0][0].toInt(), 1);
    // The closed field no longer keeps its type fed.
    EXPECT_EQ(fields_.Count("text", 9), 0);
    EXPECT_EQ(bar->GetFieldTypes(), (QList<int>{22}));

    // And back: a new second field of the type kept for its place.
    bar->SetNumberOfFields(2);
    ASSERT_NE(bar->Field(1), nullptr);
    EXPECT_EQ(bar->Field(1)->Type(), 9);
    EXPECT_EQ(first->NormalImage(), narrow_[0]);
    // Above the maximum there is no layout: held at the maximum.
    bar->SetNumberOfFields(5);
    EXPECT_EQ(bar->Count(), 2);
}

TEST_F(DashboardTest, TheOpeningReleaseArmsTheSelectorAndTheNextOutsideClosesIt)
{
    Bar* bar = Make();
    bar->ShowFieldsNumberSelector();
    CvnVerticalSpinBox* selector = bar->Selector();
    EXPECT_TRUE(selector->isVisible());
    EXPECT_TRUE(bar->Cover()->isVisible());
    EXPECT_EQ(selector->initValue(), 2);

    // A press outside goes nowhere.
    QSignalSpy taps(bar, &Bar::changeDataFieldSig);
    QTest::mousePress(bar->Field(0), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(screen_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(selector->isVisible());
    EXPECT_TRUE(bar->IsSelectorOpen());
    // Inside the selector it stays open.
    QTest::mouseRelease(selector, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(selector->isVisible());
    QTest::mouseRelease(screen_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(selector->isVisible());
    EXPECT_FALSE(bar->IsSelectorOpen());
    EXPECT_TRUE(bar->Cover()->isHidden());
    EXPECT_EQ(taps.size(), 0);
}

TEST_F(DashboardTest, KeysStepTheSelectorAndCloseIt)
{
    Bar* bar = Make();
    QSignalSpy counts(bar, &Bar::changeNumberOfDataFieldsSig);
    bar->ShowFieldsNumberSelector();
    QTest::keyRelease(bar, Qt::Key_Down);
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0][0].toInt(), 1);
    EXPECT_EQ(bar->Count(), 1);
    EXPECT_TRUE(bar->Cover()->isVisible());
    // Unlocked again after each change.
    QTest::keyRelease(bar, Qt::Key_Up);
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(bar->Count(), 2);

    auto* map = new QWidget(screen_);
    map->setObjectName(QStringLiteral("cvnMapControl"));
    map->setFocusPolicy(Qt::StrongFocus);
    map->show();
    ASSERT_TRUE(Activate());
    QTest::keyRelease(bar, Qt::Key_Return);
    EXPECT_FALSE(bar->IsSelectorOpen());
    EXPECT_TRUE(map->hasFocus());
    // With the selector closed the keys pass.
    QTest::keyRelease(bar, Qt::Key_Down);
    EXPECT_EQ(counts.size(), 2);
}

TEST_F(DashboardTest, ATappedFieldTakesTheNextType)
{
    CvnDataFieldUtility::RegisterMetaType();
    Bar* bar = Make();
    QSignalSpy taps(bar, &Bar::changeDataFieldSig);
    QSignalSpy retyped(bar, &Bar::dataFieldTypeChanged);
    bar->ChangeSelectedFieldType(22);
    EXPECT_EQ(retyped.size(), 0);
    // A tap while the selector is open only closes it, cover and filter included.
    bar->ShowFieldsNumberSelector();
    bar->onChangeDataField();
    EXPECT_EQ(taps.size(), 0);
    EXPECT_FALSE(bar->IsSelectorOpen());
    EXPECT_TRUE(bar->Cover()->isHidden());

    QTest::mouseClick(bar->Field(1)->findChild<CvnPushButton*>(QStringLiteral("background")), Qt::LeftButton);
    EXPECT_EQ(taps.size(), 1);
    EXPECT_EQ(bar->GetSelectedFieldIndex(), 1);
    fields_.SendText(6, QStringLiteral("4 m"), true);
    bar->ChangeSelectedFieldType(22);
    ASSERT_EQ(retyped.size(), 1);
    EXPECT_EQ(retyped[0][0].toInt(), 1);
    EXPECT_EQ(retyped[0][1].value<CvnDataFieldUtility::TDataType>(), CvnDataFieldUtility::AvgSpeed);
    EXPECT_EQ(bar->GetSelectedFieldIndex(), -1);
    EXPECT_EQ(Box(bar->Field(1), "title")->content(), QStringLiteral("Avg Speed"));
    EXPECT_TRUE(Box(bar->Field(1), "data")->content().isEmpty());
    EXPECT_EQ(fields_.Count("text", 6), 0);
    EXPECT_EQ(fields_.Count("text", 22), 1);
    EXPECT_EQ(bar->GetFieldTypes(), (QList<int>{38, 22}));

    bar->Field(0)->SetSelected(true);
    bar->ClearSelection();
    EXPECT_EQ(bar->GetSelectedFieldIndex(), -1);
    // Beyond the fields shown nothing changes.
    bar->SetFieldType(2, 7);
    EXPECT_EQ(bar->GetFieldTypes(), (QList<int>{38, 22}));
}

TEST_F(DashboardTest, InvalidValuesTurnDarkGreyAndValidOnesRestoreTheColours)
{
    Bar* bar = Make();
    CvnTextBox* data = Box(bar->Field(0), "data");
    fields_.SendText(38, QStringLiteral("No FF"), false);
    EXPECT_FALSE(bar->Field(0)->IsValid());
    EXPECT_EQ(data->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::darkGray));
    EXPECT_EQ(data->palette().color(QPalette::Inactive, QPalette::ButtonText), QColor(Qt::darkGray));
    EXPECT_EQ(data->content(), QStringLiteral("No FF"));
    fields_.SendText(38, QStringLiteral("Fixed"), true);
    EXPECT_EQ(data->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(data->palette().color(QPalette::Inactive, QPalette::ButtonText), QColor(Qt::lightGray));
    EXPECT_EQ(data->content(), QStringLiteral("Fixed"));
}

TEST_F(DashboardTest, ValuesReachTheWidgetsOfTheLatestBuildOnly)
{
    AddLayout("CvnDashboardDataField", QSize(113, 50), BuildField, "320x240");
    Bar* bar = Make();
    CvnDashboardDataField* field = bar->Field(0);
    ASSERT_NE(field, nullptr);
    fields_.SendText(38, QStringLiteral("Before"), true);
    QPointer<CvnTextBox> old = Box(field, "data");
    ASSERT_NE(old, nullptr);

    // A new size rebuilds the shown field; the old widgets go with the next pass of events.
    ASSERT_TRUE(host_->SetLayoutLibrary(cvnUICoreTesting::kLibraryA, 320, 240));
    EXPECT_EQ(field->LayoutSuffix(), QStringLiteral("320x240"));
    RunEvents();
    EXPECT_TRUE(old.isNull());
    CvnTextBox* data = Box(field, "data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->content(), QStringLiteral("Before"));  // carried over by the build
    fields_.SendText(38, QStringLiteral("After"), true);
    EXPECT_EQ(data->content(), QStringLiteral("After"));

    // Unloaded and not built again yet: a value waits for the next build.
    field->UnloadLayout();
    RunEvents();
    EXPECT_EQ(Box(field, "data"), nullptr);
    fields_.SendText(38, QStringLiteral("Meanwhile"), true);
    EXPECT_EQ(field->DataText(), QStringLiteral("Meanwhile"));
    field->EnsureLayout();
    ASSERT_NE(Box(field, "data"), nullptr);
    EXPECT_EQ(Box(field, "data")->content(), QStringLiteral("Meanwhile"));
}

TEST_F(DashboardTest, CoordinatesOnOneLineInAWideField)
{
    const QList<int> types{5, 6};
    Bar* bar = Make(1, &types);
    ASSERT_EQ(bar->Count(), 1);
    CvnTextBox* data = Box(bar->Field(0), "data");
    EXPECT_GT(data->width(), 200);
    fields_.SendText(5, QStringLiteral("N 47.1\nE 8.2"), true);
    EXPECT_EQ(data->content(), QStringLiteral("N 47.1 E 8.2"));
    EXPECT_EQ(data->fontPixelSize(), 12);
    CorvanaControls::ControlsLanguage::Instance()->SetCurrentLanguage(QLocale::Chinese);
    fields_.SendText(5, QStringLiteral("N 47.1\nE 8.2"), true);
    EXPECT_EQ(data->fontPixelSize(), 11);
}

// A waypoint's name too long for the field keeps its start in view, cut at its end only.
TEST_F(DashboardTest, ALongNextWaypointNameKeepsItsStart)
{
    const QList<int> types{14, 6};
    Bar* bar = Make(1, &types);
    ASSERT_EQ(bar->Count(), 1);
    CvnTextBox* data = Box(bar->Field(0), "data");
    const QString name = QStringLiteral("Riverside Fuel and Car Wash on the Old Harbour Road");
    fields_.SendText(14, name, true);
    EXPECT_EQ(data->content(), name);
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("Riverside"))) << data->text().toStdString();
    EXPECT_LE(data->fontMetrics().horizontalAdvance(data->text()), data->contentsRect().width())
        << data->text().toStdString();
}

TEST_F(DashboardTest, WithoutAUsableConfigurationTheBarStaysEmpty)
{
    const std::pair<const char*, QVariant> breaks[] = {
        {"maxNumberOfDataFields", 15},
        {"maxNumberOfDataFields", -1},
        {"navFieldsCfg", Configuration(Field(1, 1, QStringLiteral("x")), Field(1, 1, QStringLiteral("x")))},
    };
    for (const auto& [property, value] : breaks) {
        const QVariant kept = placeholder_->property(property);
        placeholder_->setProperty(property, value);
        Bar* bar = Make();
        EXPECT_FALSE(bar->HasFields()) << property;
        EXPECT_EQ(bar->Field(0), nullptr);
        bar->SetNumberOfFields(1);
        bar->SetFieldType(0, 3);
        bar->ShowFieldsNumberSelector();
        EXPECT_FALSE(bar->IsSelectorOpen());
        EXPECT_TRUE(bar->GetFieldTypes().isEmpty());
        delete bar;
        placeholder_->setProperty(property, kept);
    }
    Bar none(nullptr);
    EXPECT_FALSE(none.HasFields());
    EXPECT_EQ(fields_.references, 0);
}

}  // namespace
