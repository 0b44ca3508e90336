// The data field, the options pop-up, the coordinate entry, the title bar and the position
// averaging pop-up through the loaded layouts library: the build on each design size, unloading
// and building again, the settings the screens read, the texts that retranslation resets, the
// application core's title bar and data-field bar over these trees, and a screenshot of each.
#include "cvnLayoutWarnings.h"
#include "AppScreen.h"
#include "CvnDashboardDataField.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnDataFieldUtility.h"
#include "CvnHorizontalSlider.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "FieldLayoutsTestTargets.h"
#include "NavFieldsLinks.h"
#include "TescaTitleBar.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QBoxLayout>
#include <QDir>
#include <QPointer>
#include <QResource>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The stand-in pictures of every row table and those of the map bar's configuration, registered
// while it lives; the bar's first, so that they are the ones its paths find.
class FieldPictures {
public:
    static constexpr const char* kFiles[] = {FIELD_PICTURES_BKGD, PICTURES};

    FieldPictures()
    {
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        for (const char* file : kFiles)
            m_registered = QResource::registerResource(QString::fromUtf8(file)) && m_registered;
    }
    ~FieldPictures()
    {
        for (const char* file : kFiles)
            QResource::unregisterResource(QString::fromUtf8(file));
    }
    bool Registered() const { return m_registered; }

private:
    bool m_registered = true;
};

// The navigation-fields provider of the data fields: who listens to which kind, references
// counted.
class FieldsProvider final : public INavFieldsProvider {
public:
    FieldsProvider()
    {
        s_instance = this;
        NavFieldsLinks::SetProviderSource([]() -> INavFieldsProvider* {
            ++s_instance->references;
            return s_instance;
        });
    }
    ~FieldsProvider() override
    {
        NavFieldsLinks::SetProviderSource(nullptr);
        s_instance = nullptr;
    }
    FieldsProvider(const FieldsProvider&) = delete;
    FieldsProvider& operator=(const FieldsProvider&) = delete;

    void Release() override { --references; }
    void ConnectField(int kind, QObject* receiver, const char*) override { m_listeners.push_back({kind, receiver}); }
    void DisconnectField(int kind, QObject* receiver, const char*) override
    {
        std::erase_if(m_listeners, [&](const Listener& l) { return l.kind == kind && l.receiver == receiver; });
    }
    void ConnectFieldValue(int, QObject*, const char*) override {}
    void DisconnectFieldValue(int, QObject*, const char*) override {}
    int GetPowerSource() override { return 1; }
    double GetOdometer() override { return 0.0; }
    double GetTripTotalTime() override { return 0.0; }

    void Send(int kind, const QString& text)
    {
        for (const Listener& listener : m_listeners) {
            if (listener.kind == kind && listener.receiver)
                QMetaObject::invokeMethod(listener.receiver, "onDataSignalArrived", Q_ARG(QString, text), Q_ARG(bool, true));
        }
    }

    int references = 0;

private:
    struct Listener {
        int kind;
        QPointer<QObject> receiver;
    };
    std::vector<Listener> m_listeners;
    static inline FieldsProvider* s_instance = nullptr;
};

class FieldLayoutsTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_pictures = std::make_unique<FieldPictures>();
        ASSERT_TRUE(m_pictures->Registered());
        // The application core's layout host, over the library, as the program sets it up.
        m_host = AppLayout::Instance();
        m_host->show();
        ASSERT_TRUE(m_host->SetLayoutLibrary(QStringLiteral(LAYOUT_KESTRA), 240, 320));
    }

    void TearDown() override
    {
        // The trees are the library's code: they go before it does, with the host.
        m_targets.clear();
        delete m_host;
        m_pictures.reset();
        ScreenTest::TearDown();
    }

    static cvnILayoutFactory* Factory(const std::string& base)
    {
        return cvnLayouts::FindLayout((base + "240x320").c_str());
    }

    // A new target on the screen (named when a name is given) with the layout built into it.
    template <typename Target = QWidget>
    Target* Build(const std::string& base, const QString& name = QString(), QSize size = QSize())
    {
        cvnILayoutFactory* factory = Factory(base);
        if (!factory) {
            ADD_FAILURE() << "no layout " << base;
            return nullptr;
        }
        auto target = std::make_unique<Target>(&Screen());
        target->setObjectName(name);
        if (size.isValid())
            target->resize(size);
        factory->Create(0, target.get());
        target->show();
        Settle();
        m_targets.push_back(std::move(target));
        return static_cast<Target*>(m_targets.back().get());
    }

    static QWidget* ProxyOf(QWidget* target, const std::string& base)
    {
        return target->findChild<QWidget*>(QString::fromStdString(base + "240x320_proxy"));
    }

    template <typename T>
    static T* Find(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<FieldPictures> m_pictures;
    AppLayout* m_host = nullptr;
    std::vector<std::unique_ptr<QWidget>> m_targets;
};

struct Design {
    const char* base;
    QSize size;
};
const Design kDesigns[] = {
    {"CvnDashboardDataField", QSize(400, 300)},
    {"BrightnessPopupScreen", QSize(240, 319)},
    {"CoordEntryScreen", QSize(240, 320)},
    {"TescaTitleBar", QSize(240, 28)},
    {"CalcPosScreen", QSize(240, 320)},
};

// ---- The build pattern.

TEST_F(FieldLayoutsTest, EachDesignSizeNamesItsTargetAndCoversItWithTheProxy)
{
    for (const Design& design : kDesigns) {
        for (const bool named : {false, true}) {
            SCOPED_TRACE(std::string(design.base) + (named ? " named" : " unnamed"));
            cvnLayoutTesting::WarningLog warnings(true);
            // A target of another size takes the design size.
            QWidget* target = Build(design.base, named ? QStringLiteral("ownScreen") : QString(), QSize(100, 50));
            ASSERT_NE(target, nullptr);
            // Every row fitted its class and parent, every setting applied.
            EXPECT_EQ(warnings.All(), "");
            EXPECT_EQ(target->objectName().toStdString(), named ? "ownScreen" : std::string(design.base) + "240x320");
            EXPECT_EQ(target->size(), design.size);
            QWidget* proxy = ProxyOf(target, design.base);
            ASSERT_NE(proxy, nullptr);
            EXPECT_EQ(proxy->parentWidget(), target);
            EXPECT_EQ(proxy->geometry(), QRect(QPoint(0, 0), design.size));
        }
    }
}

TEST_F(FieldLayoutsTest, TheMainFrameProxyCoversATargetHeldAtItsMinimumAndMaximum)
{
    QWidget* target = Build("TescaMainFrame", QString(), QSize(300, 400));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->minimumSize(), QSize(240, 320));
    EXPECT_EQ(target->maximumSize(), QSize(240, 320));
    QWidget* proxy = ProxyOf(target, "TescaMainFrame");
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->geometry(), QRect(0, 0, 240, 320));
    // Bounded: a later resize leaves it as it is.
    target->resize(320, 480);
    EXPECT_EQ(target->size(), QSize(240, 320));
}

TEST_F(FieldLayoutsTest, SizesThatDifferFromTheirTargetsHoldWhateverTheTargetWas)
{
    struct Case {
        const char* base;
        const char* object;  // null: the target
        QSize size;
    };
    const Case cases[] = {
        {"BrightnessPopupScreen", nullptr, QSize(240, 319)},
        {"BrightnessPopupScreen", "cvnPopup", QSize(240, 320)},
        {"CvnDashboardDataField", nullptr, QSize(400, 300)},
        {"CvnDashboardDataField", "background", QSize(241, 131)},
    };
    for (const QSize before : {QSize(240, 320), QSize(50, 20), QSize(500, 400)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.base) + " " + (c.object ? c.object : "target"));
            QWidget* target = Build(c.base, QString(), before);
            ASSERT_NE(target, nullptr);
            QWidget* widget = c.object ? Find<QWidget>(target, c.object) : target;
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->size(), c.size);
        }
    }
}

TEST_F(FieldLayoutsTest, UnloadingKeepsTheTargetAndARebuildStartsFresh)
{
    for (const Design& design : kDesigns) {
        SCOPED_TRACE(design.base);
        QWidget* target = Build(design.base);
        ASSERT_NE(target, nullptr);
        QWidget* proxy = ProxyOf(target, design.base);
        ASSERT_NE(proxy, nullptr);
        std::vector<std::pair<QByteArray, QVariant>> properties;
        for (const QByteArray& name : target->dynamicPropertyNames())
            properties.emplace_back(name, target->property(name.constData()));
        const QFont font = target->font();

        // What the screen wrote meanwhile must not survive the unload.
        std::vector<QPointer<QObject>> objects;
        for (QObject* object : proxy->findChildren<QObject*>())
            objects.emplace_back(object);
        ASSERT_FALSE(objects.empty());
        for (CvnTextBox* box : proxy->findChildren<CvnTextBox*>())
            box->setContent(QStringLiteral("written"));
        for (CvnHorizontalSlider* slider : proxy->findChildren<CvnHorizontalSlider*>())
            slider->setValue(60);

        delete proxy;
        for (const QPointer<QObject>& object : objects)
            EXPECT_TRUE(object.isNull()) << "left: " << object->objectName().toStdString();
        EXPECT_TRUE(target->children().isEmpty());
        EXPECT_EQ(target->objectName().toStdString(), std::string(design.base) + "240x320");
        EXPECT_EQ(target->size(), design.size);
        EXPECT_EQ(target->font(), font);
        for (const auto& [name, value] : properties)
            EXPECT_EQ(target->property(name.constData()), value) << name.constData();

        Factory(design.base)->Create(0, target);
        QWidget* again = ProxyOf(target, design.base);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->findChildren<QObject*>().size(), qsizetype(objects.size()));
        for (CvnTextBox* box : again->findChildren<CvnTextBox*>())
            EXPECT_NE(box->content(), QStringLiteral("written")) << box->objectName().toStdString();
        for (CvnHorizontalSlider* slider : again->findChildren<CvnHorizontalSlider*>())
            EXPECT_NE(slider->value(), 60) << slider->objectName().toStdString();
    }
}

// ---- What the screens read.

TEST_F(FieldLayoutsTest, ThePropertiesTheScreensRead)
{
    enum class Is { Int, Bool, Picture };
    struct Case {
        const char* base;
        const char* object;  // null: the target
        const char* property;
        Is is;
        int value;
        const char* picture;
    };
    const Case cases[] = {
        // Through CvnPopup's setter; no code reads the footer flag.
        {"TescaContextMenu", "cvnPopup", "m_nFooterShift", Is::Int, 24, nullptr},
        {"TescaContextMenu", "cvnPopup", "m_bHaveFooter", Is::Bool, 0, nullptr},
        {"BrightnessPopupScreen", "cvnPopup", "wordIndent", Is::Int, 3, nullptr},
        {"BrightnessPopupScreen", "sliderBrightness", "value", Is::Int, 20, nullptr},
        {"BrightnessPopupScreen", "sliderVolume", "value", Is::Int, 100, nullptr},
        {"BrightnessPopupScreen", "sliderBrightness", "sliderFocus", Is::Picture, 0, ":/Bkgd/SliderbarBox_f.mif"},
        {"BrightnessPopupScreen", "sliderVolume", "sliderFocus", Is::Picture, 0, ":/Bkgd/SliderbarBox_f.mif"},
        {"BrightnessPopupScreen", "sliderVolume", "minus", Is::Picture, 0, ":/Icons/i_Minus_L.mif"},
        {"CalcPosScreen", nullptr, "wordIndent", Is::Int, 3, nullptr},
        {"CalcPosScreen", "pAnimationCtrl", "interval", Is::Int, 200, nullptr},
        {"CoordEntryScreen", "coordEntryWidget", "coordType", Is::Int, 3, nullptr},
        {"CoordEntryScreen", "coordEntryWidget", "coordSubType", Is::Int, 0, nullptr},
    };
    // One case's failure leaves the others checked.
    const auto check = [this](const Case& c) {
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        QObject* object = c.object ? Find<QObject>(target, c.object) : target;
        ASSERT_NE(object, nullptr);
        const QVariant value = object->property(c.property);
        ASSERT_TRUE(value.isValid());
        const bool declared = object->metaObject()->indexOfProperty(c.property) >= 0;
        switch (c.is) {
        case Is::Int:
            // A dynamic one is an integer, not a text or a number of another kind.
            if (!declared) {
                EXPECT_EQ(value.typeId(), QMetaType::Int);
            }
            EXPECT_EQ(value.toInt(), c.value);
            break;
        case Is::Bool:
            EXPECT_EQ(value.typeId(), QMetaType::Bool);
            EXPECT_EQ(value.toBool(), c.value != 0);
            break;
        case Is::Picture: {
            const QPixmap picture = value.value<QPixmap>();
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.toImage(), QPixmap(QString::fromLatin1(c.picture)).toImage());
            break;
        }
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + (c.object ? c.object : "target") + " " + c.property);
        check(c);
    }
}

TEST_F(FieldLayoutsTest, RetranslatingThePositionPopupClearsOnlyTheSecondAndThirdValue)
{
    QWidget* target = Build("CalcPosScreen");
    ASSERT_NE(target, nullptr);
    const std::pair<const char*, QString> written[] = {
        {"txtData1", QStringLiteral("N 51 30.000")},
        {"txtData2", QStringLiteral("W 000 07.000")},
        {"txtData3", QStringLiteral("12 m")},
        {"txtTime", QStringLiteral("42")},
        {"txtAccuracy", QStringLiteral("3 m")},
        {"txtTitle", QStringLiteral("Done")},
    };
    for (const auto& [name, text] : written) {
        ASSERT_NE(Find<CvnTextBox>(target, name), nullptr) << name;
        Find<CvnTextBox>(target, name)->setContent(text);
    }
    Factory("CalcPosScreen")->Retranslate(0, target);
    EXPECT_EQ(Find<CvnTextBox>(target, "txtData1")->content(), QStringLiteral("N 51 30.000"));
    EXPECT_EQ(Find<CvnTextBox>(target, "txtData2")->content(), QString());
    EXPECT_EQ(Find<CvnTextBox>(target, "txtData3")->content(), QString());
    EXPECT_EQ(Find<CvnTextBox>(target, "txtTime")->content(), QStringLiteral("42"));
    EXPECT_EQ(Find<CvnTextBox>(target, "txtAccuracy")->content(), QStringLiteral("3 m"));
    EXPECT_EQ(Find<CvnTextBox>(target, "txtTitle")->content(), QStringLiteral("Calculating"));

    // The Done label moves with its button.
    auto* done = Find<CvnPushButton>(target, "btnDone");
    auto* label = Find<CvnTextBox>(target, "txtLabelDone");
    ASSERT_NE(done, nullptr);
    ASSERT_NE(label, nullptr);
    const QPoint before = label->mapTo(target, QPoint(0, 0));
    done->move(done->pos() + QPoint(0, -30));
    EXPECT_EQ(label->mapTo(target, QPoint(0, 0)), before + QPoint(0, -30));
}

TEST_F(FieldLayoutsTest, TheCoordinateEntryReachesItsScreenAndEmptiesItsSummaryOnEachRetranslation)
{
    auto* target = Build<CoordEntryTarget>("CoordEntryScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->font().family(), QStringLiteral("Arial"));
    auto* settings = Find<CvnPushButton>(target, "btnSettings");
    ASSERT_NE(settings, nullptr);
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
    EXPECT_EQ(target->settingsClicks, 1);

    auto* label = Find<CvnTextBox>(target, "CoordSystemLabel");
    auto* system = Find<CvnTextBox>(target, "CoordSystem");
    auto* datumLabel = Find<CvnTextBox>(target, "DatumLabel");
    auto* datum = Find<CvnTextBox>(target, "Datum");
    ASSERT_TRUE(label && system && datumLabel && datum);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        label->setContent(QStringLiteral("Secondary: "));
        system->setContent(QStringLiteral("UTM"));
        datum->setContent(QStringLiteral("WGS 84"));
        Factory("CoordEntryScreen")->Retranslate(0, target);
        EXPECT_EQ(label->content(), QStringLiteral("Primary: "));
        EXPECT_EQ(system->content(), QString());
        EXPECT_EQ(datum->content(), QString());
    }

    // The summary scrolls as one piece, its labels a third of each line and tied to their values.
    auto* area = Find<QScrollArea>(target, "scrollArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget(), Find<QWidget>(target, "scrollAreaWidgetContents"));
    EXPECT_EQ(label->buddy(), system);
    EXPECT_EQ(datumLabel->buddy(), datum);
    // The coordinate fields have layouts of these names too.
    auto* lines = Find<QVBoxLayout>(area, "verticalLayout");
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->count(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* line = qobject_cast<QHBoxLayout*>(lines->itemAt(i)->layout());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->objectName(), i == 0 ? QStringLiteral("horizontalLayout") : QStringLiteral("horizontalLayout_2"));
        ASSERT_EQ(line->count(), 2);
        EXPECT_EQ(line->itemAt(0)->widget(), i == 0 ? label : datumLabel);
        EXPECT_EQ(line->stretch(0), 1);
        EXPECT_EQ(line->stretch(1), 2);
    }
    // The keyboard lies over the summary and the bottom bar.
    QWidget* proxy = ProxyOf(target, "CoordEntryScreen");
    const QObjectList order = proxy->children();
    const auto at = [&](const char* name) { return order.indexOf(Find<QWidget>(target, name)); };
    EXPECT_GT(at("KeyboardContainer"), at("scrollArea"));
    EXPECT_GT(at("KeyboardContainer"), at("statusBar"));
}

// ---- The application core's screens over these trees.

TEST_F(FieldLayoutsTest, TheTitleBarShowsEachSatelliteAndCalibrationStatus)
{
    auto* bar = new TescaTitleBar(m_host);
    bar->show();
    Settle();
    ASSERT_TRUE(bar->IsLayoutLoaded());
    EXPECT_EQ(bar->size(), QSize(240, 28));
    ASSERT_NE(ProxyOf(bar, "TescaTitleBar"), nullptr);
    EXPECT_EQ(ProxyOf(bar, "TescaTitleBar")->geometry(), QRect(0, 0, 240, 28));
    EXPECT_EQ(Find<CvnTextBox>(bar, "txtTime")->content(), QStringLiteral("HH:MM"));

    const char* const gpsPictures[] = {
        ":/Icons/i_GPS_off.mif", ":/Icons/i_SimulationMode.mif", ":/Icons/i_SignalStrength_0.mif",
        ":/Icons/i_SignalStrength_0.mif", ":/Icons/i_SignalStrength_2.mif", ":/Icons/i_SignalStrength_3.mif",
        ":/Icons/i_SignalStrength_4.mif", ":/Icons/i_SignalStrength_W_0.mif", ":/Icons/i_SignalStrength_W_0.mif",
        ":/Icons/i_SignalStrength_W_2.mif", ":/Icons/i_SignalStrength_W_3.mif", ":/Icons/i_SignalStrength_W_4.mif",
    };
    auto* gps = Find<CvnStatusIndicator>(bar, "statusGPS");
    ASSERT_NE(gps, nullptr);
    ASSERT_EQ(gps->getMaxStatusValue(), 12);
    std::vector<QImage> shown;
    for (int status = 1; status <= 12; ++status) {
        SCOPED_TRACE(status);
        bar->onSatelliteStatus(double(status));
        EXPECT_EQ(gps->status(), status);
        shown.push_back(gps->getImage().toImage());
        ASSERT_FALSE(shown.back().isNull());
        EXPECT_EQ(shown.back(), QPixmap(QString::fromLatin1(gpsPictures[status - 1])).toImage());
    }
    // No signal and a weak one look alike, with and without WAAS; every other status differs.
    for (int a = 1; a <= 12; ++a) {
        for (int b = a + 1; b <= 12; ++b) {
            const bool alike = (a == 3 && b == 4) || (a == 8 && b == 9);
            EXPECT_EQ(shown[a - 1] == shown[b - 1], alike) << a << " and " << b;
        }
    }

    const char* const compassPictures[] = {
        ":/Icons/i_compass_toolbar_red.mif", ":/Icons/i_compass_toolbar_yellow.mif",
        ":/Icons/i_compass_toolbar_green.mif",
    };
    auto* compass = Find<CvnStatusIndicator>(bar, "statusCompassCalibration");
    ASSERT_NE(compass, nullptr);
    for (int state = 1; state <= 3; ++state) {
        SCOPED_TRACE(state);
        bar->updateDOE(state);
        EXPECT_EQ(compass->status(), state);
        const QImage picture = compass->getImage().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture, QPixmap(QString::fromLatin1(compassPictures[state - 1])).toImage());
    }
}

QString MapBarConfiguration()
{
    const QString wide = QStringLiteral(
        "<FIELD row = \"1\" col = \"1\" image = \":/Bkgd/bkgd_Dashboard_Field_230x50.mif\" "
        "image_pressed = \":/Bkgd/bkgd_Dashboard_Field_230x50_h.mif\" colspan = \"\" fontSizeHeader=\"12\" "
        "fontSizeData=\"16\"></FIELD>");
    const QString narrow = QStringLiteral(
        "<FIELD row = \"1\" col = \"%1\" image = \":/Bkgd/bkgd_Dashboard_Field_113x45.mif\" "
        "image_pressed = \":/Bkgd/bkgd_Dashboard_Field_113x45_h.mif\"></FIELD>");
    return QStringLiteral("<?xml version=\"1.0\"?><NAV_FIELDS_CONFIGURATION><CONFIGURATION_1>%1</CONFIGURATION_1>"
                          "<CONFIGURATION_2>%2%3</CONFIGURATION_2></NAV_FIELDS_CONFIGURATION>")
        .arg(wide, narrow.arg(1), narrow.arg(2));
}

TEST_F(FieldLayoutsTest, AFieldOfTheMapBarTakesItsPictureSizeShowsItsValueAndReportsATap)
{
    FieldsProvider provider;
    QWidget screen(&Screen());
    screen.setGeometry(0, 0, 240, 320);
    auto* placeholder = new QWidget(&screen);
    placeholder->setObjectName(QStringLiteral("dashboardBar"));
    placeholder->setGeometry(7, 262, 226, 45);
    placeholder->setProperty("minNumberOfDataFields", 0);
    placeholder->setProperty("maxNumberOfDataFields", 2);
    placeholder->setProperty("navFieldsCfg", MapBarConfiguration().toUtf8());
    screen.show();

    // Each field takes the size of its picture.
    const QSize narrow = QPixmap(QStringLiteral(":/Bkgd/bkgd_Dashboard_Field_113x45.mif")).size();
    const QSize wide = QPixmap(QStringLiteral(":/Bkgd/bkgd_Dashboard_Field_230x50.mif")).size();
    ASSERT_EQ(narrow, QSize(113, 45));
    ASSERT_EQ(wide, QSize(230, 50));
    {
        CvnDashboardDataFieldsBar bar(placeholder);
        ASSERT_TRUE(bar.HasFields());
        ASSERT_EQ(bar.Count(), 2);
        EXPECT_EQ(provider.references, 1);
        bar.layout()->activate();
        Settle();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            CvnDashboardDataField* field = bar.Field(i);
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(field->IsLayoutLoaded());
            EXPECT_EQ(field->size(), narrow);
            EXPECT_EQ(field->pos(), QPoint(narrow.width() * i, 0));
            auto* background = Find<CvnPushButton>(field, "background");
            ASSERT_NE(background, nullptr);
            EXPECT_EQ(background->size(), narrow);
            auto* title = Find<CvnTextBox>(field, "title");
            ASSERT_NE(title, nullptr);
            EXPECT_FALSE(title->content().isEmpty());
            EXPECT_EQ(title->content(), CvnDataFieldUtility::GetName(field->Type()));
            // Laid out in the picture by the field, not where the layout put it.
            EXPECT_TRUE(field->rect().contains(title->geometry()));
            EXPECT_TRUE(field->rect().contains(Find<CvnTextBox>(field, "data")->geometry()));
        }
        provider.Send(bar.Field(0)->Type(), QStringLiteral("3D"));
        EXPECT_EQ(Find<CvnTextBox>(bar.Field(0), "data")->content(), QStringLiteral("3D"));

        QSignalSpy taps(&bar, &CvnDashboardDataFieldsBar::changeDataFieldSig);
        auto* second = Find<CvnPushButton>(bar.Field(1), "background");
        QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
        EXPECT_EQ(taps.count(), 1);
        EXPECT_EQ(bar.GetSelectedFieldIndex(), 1);

        // One field alone spans the bar with the wide picture.
        bar.SetNumberOfFields(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bar.layout()->activate();
        ASSERT_NE(bar.Field(0), nullptr);
        EXPECT_EQ(Find<CvnPushButton>(bar.Field(0), "background")->size(), wide);
    }
    EXPECT_EQ(provider.references, 0);
}

// ---- For review.

}  // namespace
