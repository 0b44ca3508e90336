// The barometer and compass calibration screens as the user meets them from the sensor settings:
// the reference entered through the number editor over the real unit formatter, the question
// before the other reference is discarded, the editor's masks and bounds per unit, entries that
// must not become a reference, the unit switches, and the compass animation until Back.
#include "BarometerCalibScreen.h"
#include "CompassCalibrateScreen.h"
#include "ManualUiClock.h"
#include "OpenPopups.h"
#include "SettingsScreensFixture.h"
#include "ToolsSettingsStubs.h"

#include "CoordEditorFlowMngr.h"
#include "CvnAnimationCtrl.h"
#include "UIFlowMngr.h"
#include "UnitFormatter.h"
#include "cvnCSettingValue.h"
#include "testing/cvnPlainBackground.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using cvnSettingsTesting::ContentOf;
using Base = cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest>;

// The three calibration settings, and every pressure written.
class CalibrationSettings : public cvnToolsTesting::CommonSettingsStub {
public:
    int calibration = 0;
    double pressure = 101325.0;
    double elevation = 0.0;
    std::vector<double> pressureWrites;
    int GetBarCalibration() override { return calibration; }
    void SetBarCalibration(int value) override { calibration = value; }
    double GetBarRefPressure() override { return pressure; }
    void SetBarRefPressure(double value) override
    {
        pressure = value;
        pressureWrites.push_back(value);
    }
    int GetBarRefElevation() override { return static_cast<int>(elevation); }
    void SetBarRefElevation(double value) override { elevation = value; }
};

// The edited profile's units; a new unit reaches the formatter as the settings bus would bring
// the active profile's.
class UnitsProfile : public cvnToolsTesting::ProfileSettingsStub {
public:
    explicit UnitsProfile(UnitFormatter& formatter) : m_formatter(formatter) {}
    QStringList GetElevationUnitsNames() override { return {"Meters", "Feet", "Yards"}; }
    int GetElevationUnits() override { return elevationUnit; }
    void SetElevationUnits(int value) override
    {
        elevationUnit = value;
        m_formatter.ApplySetting(UnitFormatter::kElevationUnits, cvnCSettingValue(int32_t(value)));
    }
    QStringList GetBarometerUnitsNames() override { return {"Pa", "kPa", "mmHg", "inHg", "mBar"}; }
    int GetBarometerUnits() override { return barometerUnit; }
    void SetBarometerUnits(int value) override
    {
        barometerUnit = value;
        m_formatter.ApplySetting(UnitFormatter::kBarometerUnits, cvnCSettingValue(int32_t(value)));
    }

    int elevationUnit = 0;
    int barometerUnit = 4;

private:
    UnitFormatter& m_formatter;
};

// The settings flow's side: it answers the screens' interface requests.
class CalibrationOwner : public QWidget {
    Q_OBJECT
public:
    CalibrationOwner(QWidget* parent, ICommonSettings* common, IProfileSettings* profile)
        : QWidget(parent), m_common(common), m_profile(profile)
    {
    }
    Q_INVOKABLE void QueryInterface(ICommonSettings** out) { *out = m_common; }
    Q_INVOKABLE void QueryInterface(IProfileSettings** out) { *out = m_profile; }

private:
    ICommonSettings* m_common;
    IProfileSettings* m_profile;
};

// The number editor: records each request, answers when the test says.
class EditorFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    struct Request {
        CoordData data;
        QString title;
    };
    std::vector<Request> requests;

signals:
    void edited(InputType type, QString text);

public slots:
    void OnCoordEntryClicked(int, CoordData data, QString title) { requests.push_back({data, title}); }
};

class CalibrationScreensTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (HasFatalFailure())
            return;
        clock_.emplace();
        cvnUICoreTesting::InstallPlainBackground();
        SetUnitFormatter(&formatter_);
        profile_.SetBarometerUnits(4);
        profile_.SetElevationUnits(0);
        RegisterFlowFactory(QStringLiteral("CoordEditorFlow"), [this]() -> UIFlowMngr* {
            editor_ = new EditorFlow;
            return editor_.data();
        });
        owner_ = new CalibrationOwner(frame_, &settings_, &profile_);
        owner_->setGeometry(0, 0, 240, 320);
        owner_->show();
    }
    void TearDown() override
    {
        delete owner_.data();
        delete editor_.data();
        RunEvents();
        RegisterCoordEditorFlow();
        SetUnitFormatter(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        clock_.reset();
        Base::TearDown();
    }

    BarometerCalibScreen* OpenBarometer()
    {
        return ShowFullSize(new BarometerCalibScreen(owner_, owner_));
    }
    // The answer to the question that the next step asks, given as soon as it shows.
    void AnswerNextQuestion(const char* button)
    {
        QTimer::singleShot(0, [this, button] {
            QWidget* box = OpenMessageBox();
            if (box == nullptr)
                return;
            questions_.push_back(ContentOf(box, "txtTitle"));
            if (auto* answer = box->findChild<QAbstractButton*>(QLatin1String(button)))
                QTest::mouseClick(answer, Qt::LeftButton);
        });
    }
    // A tap on the field; the editor's last request, or none.
    const EditorFlow::Request* TapField(QWidget* screen, const char* field)
    {
        const std::size_t before = editor_ != nullptr ? editor_->requests.size() : 0;
        TapVisibleChild(screen, field);
        if (editor_ == nullptr || editor_->requests.size() == before)
            return nullptr;
        return &editor_->requests.back();
    }
    void Type(const char* text)
    {
        ASSERT_FALSE(editor_.isNull());
        emit editor_->edited(cvnInputWidget::NUMERIC, QString::fromUtf8(text));
        RunEvents();
    }
    // The user picks the entry of the chooser.
    static void Choose(QWidget* screen, const char* combo, int index)
    {
        auto* box = screen->findChild<QComboBox*>(QLatin1String(combo));
        ASSERT_NE(box, nullptr) << combo;
        box->setCurrentIndex(index);
        emit box->activated(index);
        RunEvents();
    }
    static void Close(QWidget* screen)
    {
        screen->close();
        RunEvents();
    }

    std::optional<cvnUICoreTesting::ManualUiClock> clock_;
    UnitFormatter formatter_;
    CalibrationSettings settings_;
    UnitsProfile profile_{formatter_};
    QPointer<CalibrationOwner> owner_;
    QPointer<EditorFlow> editor_;
    std::vector<QString> questions_;
};

// The pressure is the reference: 1013.25 mBar is stored as 101325 Pa at once; a switch to inHg
// shows it in six digits; a switch of the elevation unit changes only the profile.
TEST_F(CalibrationScreensTest, APressureEntryIsStoredAtOnceAndFollowsTheUnit)
{
    settings_.pressure = 100000.0;
    BarometerCalibScreen* screen = OpenBarometer();
    EXPECT_EQ(ContentOf(screen, "txtSeeLevelPress"), QStringLiteral("1000.0"));
    EXPECT_EQ(ContentOf(screen, "txtCurrentElev"), QString());
    // No barometer readings yet.
    EXPECT_EQ(ContentOf(screen, "txtCurBarAlt"), QStringLiteral("0 m"));
    EXPECT_EQ(screen->findChild<QComboBox*>(QStringLiteral("cbPressureUnits"))->currentText(), QStringLiteral("mBar"));

    // Already the reference: no question.
    ASSERT_NE(TapField(screen, "txtSeeLevelPress"), nullptr);
    EXPECT_TRUE(questions_.empty());
    Type("1013.25");
    ASSERT_EQ(settings_.pressureWrites.size(), 1u);
    EXPECT_NEAR(settings_.pressureWrites[0], 101325.0, 1e-6);
    EXPECT_EQ(screen->Mode(), 0);
    EXPECT_EQ(ContentOf(screen, "txtSeeLevelPress"), QStringLiteral("1013.25"));
    SaveScreen(*screen, QStringLiteral("BarometerCalibScreen_pressure"));

    Choose(screen, "cbPressureUnits", 3);
    EXPECT_EQ(ContentOf(screen, "txtSeeLevelPress"), QStringLiteral("29.9213"));
    EXPECT_EQ(profile_.barometerUnit, 3);
    Choose(screen, "cbCurrentElev", 1);
    EXPECT_EQ(profile_.elevationUnit, 1);
    EXPECT_EQ(ContentOf(screen, "txtSeeLevelPress"), QStringLiteral("29.9213"));
    EXPECT_EQ(ContentOf(screen, "txtCurrentElev"), QString());
    EXPECT_EQ(ContentOf(screen, "txtCurBarAlt"), QStringLiteral("0 ft"));

    Close(screen);
    EXPECT_EQ(settings_.calibration, 0);
    EXPECT_EQ(settings_.pressureWrites.size(), 1u);
}

// Switching to the elevation asks first; declining keeps the pressure; 500 ft goes to the
// settings as 152.4 m, with the mode, only when the screen is left.
TEST_F(CalibrationScreensTest, AnElevationEntryAsksFirstAndIsStoredWhenTheScreenCloses)
{
    profile_.SetElevationUnits(1);
    BarometerCalibScreen* screen = OpenBarometer();
    const QString shown = ContentOf(screen, "txtSeeLevelPress");

    AnswerNextQuestion("btnNo");
    EXPECT_EQ(TapField(screen, "txtCurrentElev"), nullptr);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0], QStringLiteral("Confirm"));
    EXPECT_EQ(screen->Mode(), 0);
    EXPECT_EQ(ContentOf(screen, "txtSeeLevelPress"), shown);

    AnswerNextQuestion("btnYes");
    ASSERT_NE(TapField(screen, "txtCurrentElev"), nullptr);
    EXPECT_EQ(questions_.size(), 2u);
    Type("500");
    EXPECT_EQ(screen->Mode(), 1);
    EXPECT_EQ(ContentOf(screen, "txtCurrentElev"), QStringLiteral("500"));
    EXPECT_EQ(ContentOf(screen, "txtSeeLevelPress"), QString());
    // Not before the screen goes.
    EXPECT_EQ(settings_.calibration, 0);
    EXPECT_EQ(settings_.elevation, 0.0);
    EXPECT_TRUE(settings_.pressureWrites.empty());
    SaveScreen(*screen, QStringLiteral("BarometerCalibScreen_elevation"));

    // Now the elevation is the reference: back to the pressure asks, and No keeps it.
    AnswerNextQuestion("btnNo");
    EXPECT_EQ(TapField(screen, "txtSeeLevelPress"), nullptr);
    EXPECT_EQ(questions_.size(), 3u);
    EXPECT_EQ(screen->Mode(), 1);
    // In the elevation's mode a unit switch shows the entry in the new unit.
    Choose(screen, "cbCurrentElev", 0);
    EXPECT_EQ(ContentOf(screen, "txtCurrentElev"), QStringLiteral("152.4"));

    Close(screen);
    EXPECT_EQ(settings_.calibration, 1);
    EXPECT_NEAR(settings_.elevation, 152.4, 1e-9);
}

// The editor's request for each unit: the field's text, the mask, the bounds, two decimals,
// a number field, and the unit as its title where there is one.
TEST_F(CalibrationScreensTest, TheEditorGetsTheMaskAndBoundsOfTheUnitShown)
{
    struct Case {
        const char* field;
        int unit;
        const char* title;
        const char* mask;
        double bottom;
        double top;
    };
    const Case cases[] = {
        {"txtSeeLevelPress", 0, "Pa", "000000", 0.0, 9999999.0},
        {"txtSeeLevelPress", 1, "kPa", "000.000", 0.0, 9999999.0},
        {"txtSeeLevelPress", 2, "mmHg", "0000.00", 0.0, 9999999.0},
        {"txtSeeLevelPress", 3, "inHg", "00.000", 0.0, 9999999.0},
        {"txtSeeLevelPress", 4, "mBar", "0000.00", 0.0, 9999999.0},
        {"txtCurrentElev", 0, "m", "#000", -458.0, 9144.0},
        {"txtCurrentElev", 1, "ft", "#0000", -1500.0, 30000.0},
        {"txtCurrentElev", 2, "yd", "#0000", -500.0, 10000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.title);
        const bool pressure = std::string(c.field) == "txtSeeLevelPress";
        if (pressure)
            profile_.SetBarometerUnits(c.unit);
        else
            profile_.SetElevationUnits(c.unit);
        settings_.calibration = pressure ? 0 : 1;
        settings_.elevation = 1000.0;
        BarometerCalibScreen* screen = OpenBarometer();
        const QString shown = ContentOf(screen, c.field);
        EXPECT_FALSE(shown.isEmpty());
        const EditorFlow::Request* request = TapField(screen, c.field);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->data.inputType, cvnInputWidget::NUMERIC);
        EXPECT_EQ(request->data.text, shown);
        EXPECT_EQ(request->data.inputMask, QLatin1String(c.mask));
        EXPECT_EQ(request->data.bottom, c.bottom);
        EXPECT_EQ(request->data.top, c.top);
        EXPECT_EQ(request->data.decimals, 2);
        EXPECT_EQ(request->data.accuracy, 0);
        EXPECT_FALSE(request->data.readOnly);
        EXPECT_EQ(request->title, QLatin1String(c.title));
        delete screen;
        RunEvents();
    }
}

// An empty or broken entry, or a pressure of 0 or less, would make every barometric altitude
// undefined: the stored reference, the mode and the field's text stay as they were.
TEST_F(CalibrationScreensTest, AnEntryThatIsNoUsableNumberChangesNothing)
{
    const char* const refusedPressures[] = {"", "abc", "0", "-12.5", "nan", "inf"};
    BarometerCalibScreen* screen = OpenBarometer();
    const QString pressureShown = ContentOf(screen, "txtSeeLevelPress");
    for (const char* text : refusedPressures) {
        SCOPED_TRACE(std::string("pressure \"") + text + "\"");
        ASSERT_NE(TapField(screen, "txtSeeLevelPress"), nullptr);
        Type(text);
        EXPECT_TRUE(settings_.pressureWrites.empty());
        EXPECT_EQ(screen->Pressure(), 101325.0);
        EXPECT_EQ(screen->Mode(), 0);
        EXPECT_EQ(ContentOf(screen, "txtSeeLevelPress"), pressureShown);
    }
    // A number followed by its unit is a number.
    ASSERT_NE(TapField(screen, "txtSeeLevelPress"), nullptr);
    Type("1000 mBar");
    ASSERT_EQ(settings_.pressureWrites.size(), 1u);
    EXPECT_NEAR(settings_.pressureWrites[0], 100000.0, 1e-6);
    delete screen;
    RunEvents();

    settings_.calibration = 1;
    settings_.elevation = 250.0;
    screen = OpenBarometer();
    const QString elevationShown = ContentOf(screen, "txtCurrentElev");
    EXPECT_EQ(elevationShown, QStringLiteral("250"));
    for (const char* text : {"", "abc", "inf"}) {
        SCOPED_TRACE(std::string("elevation \"") + text + "\"");
        ASSERT_NE(TapField(screen, "txtCurrentElev"), nullptr);
        Type(text);
        EXPECT_EQ(screen->Elevation(), 250.0);
        EXPECT_EQ(ContentOf(screen, "txtCurrentElev"), elevationShown);
    }
    // Sea level is an elevation like any other.
    ASSERT_NE(TapField(screen, "txtCurrentElev"), nullptr);
    Type("0");
    EXPECT_EQ(screen->Elevation(), 0.0);
    Close(screen);
    EXPECT_EQ(settings_.calibration, 1);
    EXPECT_EQ(settings_.elevation, 0.0);
}

// The formatter's factors against GNU units, where it is installed: mbar and ft exactly, mmHg
// and inHg as the device has always shown them, within 1e-5.
TEST_F(CalibrationScreensTest, TheUnitFactorsAgreeWithGnuUnits)
{
    const QString units = QStandardPaths::findExecutable(QStringLiteral("units"));
    if (units.isEmpty())
        GTEST_SKIP() << "GNU units is not installed";
    auto convert = [&](const char* from, const char* to) {
        QProcess process;
        process.start(units, {QStringLiteral("-t"), QLatin1String(from), QLatin1String(to)});
        EXPECT_TRUE(process.waitForFinished());
        bool ok = false;
        const double value = QString::fromLatin1(process.readAllStandardOutput()).trimmed().toDouble(&ok);
        EXPECT_TRUE(ok) << from;
        return value;
    };
    EXPECT_NEAR(convert("1013.25 mbar", "Pa"), 101325.0, 1e-9);
    EXPECT_NEAR(formatter_.ParsePressure(QStringLiteral("1013.25"), 4), 101325.0, 1e-9);
    EXPECT_NEAR(convert("500 ft", "m"), 152.4, 1e-9);
    EXPECT_NEAR(formatter_.ParseElevation(QStringLiteral("500"), 1), 152.4, 1e-9);
    EXPECT_NEAR(formatter_.ParseElevation(QStringLiteral("100"), 2), convert("100 yd", "m"), 1e-9);
    EXPECT_NEAR(formatter_.ParsePressure(QStringLiteral("1"), 1), convert("1 kPa", "Pa"), 1e-9);
    for (auto [unit, index] : {std::pair<const char*, int>{"mmHg", 2}, {"inHg", 3}}) {
        const double reference = convert((std::string("1 ") + unit).c_str(), "Pa");
        const double ours = formatter_.ParsePressure(QStringLiteral("1"), index);
        EXPECT_LT(std::fabs(ours - reference) / reference, 1e-5) << unit;
    }
}

// The animation runs from the screen's showing until Back, whose timer is gone before the owner
// hears of it.
TEST_F(CalibrationScreensTest, TheCompassAnimationRunsUntilBack)
{
    auto* screen = ShowFullSize(new CompassCalibrateScreen(owner_, owner_));
    auto* animation = screen->findChild<CvnAnimationCtrl*>(QStringLiteral("AnimationCtrl"));
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->isVisible());
    auto* icon = screen->findChild<QWidget*>(QStringLiteral("icon_4"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->property("image").value<QPixmap>().isNull());
    auto running = [screen] {
        int active = 0;
        for (QTimer* timer : screen->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            active += timer->isActive() ? 1 : 0;
        return active;
    };
    EXPECT_EQ(running(), 1);
    const QImage first = animation->grab().toImage();
    Until([&] { return animation->grab().toImage() != first; });
    SaveScreen(*screen, QStringLiteral("CompassCalibrateScreen"));

    std::vector<int> timersAtBack;
    QObject::connect(screen, &TescaBaseScreen::back, screen, [&] { timersAtBack.push_back(running()); });
    TapVisibleChild(screen, "btnBack");
    EXPECT_EQ(timersAtBack, std::vector<int>{0});
    delete screen;
    RunEvents();
}

}  // namespace

#include "CalibrationScreensTest.moc"
