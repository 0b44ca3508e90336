#include "SettingsUserGridScreen.h"

#include "CUserGridSettingsImp.h"
#include "CorvanaControls.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "IUserGridSettings.h"
#include "ScrollButtonsWidget.h"
#include "SettingsAccessors.h"
#include "UiHelpers.h"
#include "UserParamsEditing.h"
#include "cvnCoordDataProvider.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace {

constexpr char kContext[] = "SettingsUserGridScreenClass";
constexpr int kDecimals = 6;
// The coordinate system number of Lat/Lon, which picks the editor's keyboard.
constexpr int kLatLonSystem = 0;
constexpr int kDecimalDegrees = 0;

// Projection and variant values.
constexpr int kTransverseMercator = 0;
constexpr int kLambert = 1;
constexpr int kObliqueMercator = 2;
constexpr int kPolyconical = 3;
constexpr int kStereographic = 4;
constexpr int kLambertTwoParallels = 0;
constexpr int kObliqueAzimuth = 0;
constexpr int kObliqueTwoPoints = 1;
constexpr int kStereoNorthPole = 0;
constexpr int kStereoSouthPole = 1;
constexpr int kStereoEquatorial = 4;

struct NumericField {
    const char* name;
    double lower;
    double upper;
};
constexpr NumericField kScaleFactor{"ceScaleFactor", 0.01, 10.0};
constexpr NumericField kUnitConv{"ceUnitConv", 0.01, 10.0};
constexpr NumericField kFalseEast{"ceFalseEast", 0.0, 100000000.0};
constexpr NumericField kFalseNorth{"ceFalseNorth", 0.0, 100000000.0};
constexpr NumericField kAzimuth{"ceAzimuthCntrLine", 0.0, 360.0};

const char* const kEditedEntries[] = {"coordOrigin", "coordOrigin_2", "coordPoint1",  "coordPoint1_2",
                                      "coordPoint2", "coordPoint2_2", kAzimuth.name,  kScaleFactor.name,
                                      kUnitConv.name, kFalseNorth.name, kFalseEast.name};

struct Forward {
    const char* button;
    const char* entry;
    const char* field;
};
const Forward kForwards[] = {
    {"btnCoordOrigin_Lat", "coordOrigin", "latDD"},     {"btnCoordOrigin_Lat_NS", "coordOrigin", "latSign"},
    {"btnCoordOrigin_Lon", "coordOrigin_2", "longDD"},  {"btnCoordOrigin_Lon_WE", "coordOrigin_2", "longSign"},
    {"btnCoordPoint1_Lat", "coordPoint1", "latDD"},     {"btnCoordPoint1_Lat_NS", "coordPoint1", "latSign"},
    {"btnCoordPoint1_Lon", "coordPoint1_2", "longDD"},  {"btnCoordPoint1_Lon_WE", "coordPoint1_2", "longSign"},
    {"btnCoordPoint2_Lat", "coordPoint2", "latDD"},     {"btnCoordPoint2_Lat_NS", "coordPoint2", "latSign"},
    {"btnCoordPoint2_Lon", "coordPoint2_2", "longDD"},  {"btnCoordPoint2_Lon_WE", "coordPoint2_2", "longSign"},
    {"btnAzimuthCntrLine", kAzimuth.name, "numEntry"},  {"btnScaleFactor", kScaleFactor.name, "numEntry"},
    {"btnUnitConv", kUnitConv.name, "numEntry"},        {"btnFalseNorth", kFalseNorth.name, "numEntry"},
    {"btnFalseEast", kFalseEast.name, "numEntry"},
};

cvnCoordEntryWidget* Entry(const QWidget* screen, const char* name)
{
    return screen->findChild<cvnCoordEntryWidget*>(QLatin1String(name));
}

QString Caption(const char* text) { return QCoreApplication::translate(kContext, text); }

void SetCaption(const QWidget* screen, const char* label, const char* text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(label)))
        box->setContent(Caption(text));
}

void SetSubType(const QWidget* screen, const char* entry, cvnCoordEntryWidget::CoordSubType subType)
{
    if (cvnCoordEntryWidget* widget = Entry(screen, entry))
        widget->setCoordSubType(subType);
}

int CurrentValue(const QWidget* screen, const char* combo)
{
    const auto* box = screen->findChild<QComboBox*>(QLatin1String(combo));
    if (box == nullptr || box->currentIndex() < 0)
        return 0;
    return box->itemData(box->currentIndex()).toInt();
}

// The position the fields denote, as longitude and latitude in degrees.
GridGeoPosition PositionOf(cvnCoordEntryWidget* entry)
{
    cvnCoordDataProvider provider;
    return provider.FieldsToPosition(entry->getCoords(), kLatLonSystem, 0);
}

}  // namespace

SettingsUserGridScreen::SettingsUserGridScreen(QObject* ownerFlow, QWidget* parent)
    : UserParamsScreen(ownerFlow, parent)
{
}

SettingsUserGridScreen::~SettingsUserGridScreen() = default;

bool SettingsUserGridScreen::SettingsReady() const
{
    return UserParamsEditing::SettingsReady<CUserGridSettingsImp>(m_settings);
}

void SettingsUserGridScreen::OnLayoutLoaded()
{
    // In this order, so that the values are written before the flow leaves.
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(Back()));
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SLOT(SaveChanges()));
    if (Owner() != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnUserGridBackClicked()));
    for (const char* name : kEditedEntries)
        ConnectWidget(this, QLatin1String(name), SIGNAL(editing(CoordData,QString)), this,
                      SLOT(EditData(CoordData,QString)));
    if (auto* scrollArea = findChild<CvnScrollArea*>(QStringLiteral("scrollArea")))
        SetupScrollButtons(this, scrollArea);
    if (CorvanaControls::IsKeypadNavigation()) {
        for (const char* name : {"coordOrigin", "coordPoint1", "coordPoint2"})
            SetSubType(this, name, cvnCoordEntryWidget::LAT_ONLY);
        for (const char* name : {"coordOrigin_2", "coordPoint1_2", "coordPoint2_2"})
            SetSubType(this, name, cvnCoordEntryWidget::LONG_ONLY);
        for (const Forward& forward : kForwards) {
            UserParamsEditing::ForwardClick(this, forward.button, forward.entry, forward.field);
            if (qstrcmp(forward.field, "numEntry") != 0)
                continue;
            cvnCoordEntryWidget* entry = Entry(this, forward.entry);
            if (auto* field = entry != nullptr ? entry->findChild<QLineEdit*>(QStringLiteral("numEntry")) : nullptr)
                field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // Up and Down walk the long form and do not fall out of it onto the bottom bar.
    SetUpDownInScrollAreaOnly(true);
    GetSettingsRef();
    Init(m_settings);
    ReleaseSettingsRef();
}

void SettingsUserGridScreen::Init(IUserGridSettings* settings)
{
    m_settings = settings;
    if (!IsLayoutLoaded())
        return;
    auto* projections = findChild<QComboBox*>(QStringLiteral("comboUserGrid"));
    if (m_settings != nullptr && projections != nullptr) {
        FillComboBoxWithValues(projections, m_settings->GetUserGridNames(), m_settings->GetUserGridValues(),
                               m_settings->GetUserGrid());
        OnUserGridSet(projections->currentIndex());
    }
    ConnectWidget(this, QStringLiteral("comboUserGrid"), SIGNAL(currentIndexChanged(int)), this,
                  SLOT(OnUserGridSet(int)));
    ConnectWidget(this, QStringLiteral("comboSubUserGrid"), SIGNAL(currentIndexChanged(int)), this,
                  SLOT(ShowHideInputs(int)));
    FillValues();
}

void SettingsUserGridScreen::FillValues()
{
    if (!SettingsReady())
        return;
    IUserGridSettings& s = *m_settings;
    cvnCoordDataProvider provider;
    const struct {
        const char* entry;
        double longitude;
        double latitude;
    } positions[] = {
        {"coordOrigin", s.GetLongOrigin(), s.GetLatOrigin()},
        {"coordOrigin_2", s.GetLongOrigin(), s.GetLatOrigin()},
        {"coordPoint1", s.GetLambda1(), s.GetPhi1()},
        {"coordPoint1_2", s.GetLambda1(), s.GetPhi1()},
        {"coordPoint2", s.GetLambda2(), s.GetPhi2()},
        {"coordPoint2_2", s.GetLambda2(), s.GetPhi2()},
    };
    for (const auto& position : positions) {
        if (cvnCoordEntryWidget* entry = Entry(this, position.entry))
            entry->setCoords(provider.BuildLatLonFields(position.longitude, position.latitude, kDecimalDegrees, 0));
    }
    const struct {
        const NumericField& field;
        double value;
    } numbers[] = {
        {kScaleFactor, s.GetScaleFactor()}, {kUnitConv, s.GetConvUnit()},    {kFalseEast, s.GetFalseEast()},
        {kFalseNorth, s.GetFalseNorth()},   {kAzimuth, s.GetPointAzimuth()},
    };
    for (const auto& number : numbers) {
        if (cvnCoordEntryWidget* entry = Entry(this, number.field.name))
            entry->setCoords(
                provider.BuildNumericField(number.value, number.field.upper, number.field.lower, kDecimals));
    }
}

void SettingsUserGridScreen::OnUserGridSet(int)
{
    if (m_settings == nullptr)
        return;
    m_settings->SetUserGrid(CurrentValue(this, "comboUserGrid"));
    auto* variants = findChild<QComboBox*>(QStringLiteral("comboSubUserGrid"));
    if (variants != nullptr)
        FillComboBoxWithValues(variants, m_settings->GetUserGridSubNames(), m_settings->GetUserGridSubValues(),
                               m_settings->GetUserGridSub());
    ShowHideInputs(variants != nullptr ? variants->currentIndex() : -1);
}

void SettingsUserGridScreen::ShowHideInputs(int)
{
    const int p = CurrentValue(this, "comboUserGrid");
    const int v = CurrentValue(this, "comboSubUserGrid");
    if (m_settings != nullptr)
        m_settings->SetUserGridSub(v);
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const bool obliqueTwoPoints = p == kObliqueMercator && v == kObliqueTwoPoints;

    const bool hasVariants = p != kTransverseMercator && p != kPolyconical;
    SetWidgetVisible(this, QStringLiteral("lblSubUserGrid"), hasVariants);
    SetWidgetVisible(this, QStringLiteral("comboSubUserGrid"), hasVariants);

    // The origin: both coordinates unless the projection needs only one of them.
    bool originLatitude = true;
    bool originLongitude = true;
    const char* originCaption = QT_TRANSLATE_NOOP("SettingsUserGridScreenClass", "Coordinates of Origin");
    if (obliqueTwoPoints) {
        originCaption = QT_TRANSLATE_NOOP("SettingsUserGridScreenClass", "Latitude of Origin");
        originLongitude = false;
    } else if (p == kStereographic && (v == kStereoNorthPole || v == kStereoSouthPole || v == kStereoEquatorial)) {
        originCaption = QT_TRANSLATE_NOOP("SettingsUserGridScreenClass", "Longitude of Origin");
        originLatitude = false;
    }
    SetCaption(this, "lblCoordOrigin", originCaption);
    if (keypad) {
        SetWidgetVisible(this, QStringLiteral("iconCoordOrigin_Lat"), originLatitude);
        SetWidgetVisible(this, QStringLiteral("iconCoordOrigin_Lon"), originLongitude);
    } else {
        SetSubType(this, "coordOrigin",
                   !originLongitude  ? cvnCoordEntryWidget::LAT_ONLY
                   : !originLatitude ? cvnCoordEntryWidget::LONG_ONLY
                                     : cvnCoordEntryWidget::LAT_LONG);
    }

    // The points: none, two full points, or one or two standard parallels (latitudes only).
    bool point1 = false;
    bool point2 = false;
    bool pointLongitudes = false;
    if (obliqueTwoPoints) {
        point1 = point2 = pointLongitudes = true;
        SetCaption(this, "lblCoordPoint1", QT_TRANSLATE_NOOP("SettingsUserGridScreenClass", "Coordinate of Point 1"));
        SetCaption(this, "lblCoordPoint2", QT_TRANSLATE_NOOP("SettingsUserGridScreenClass", "Coordinate of Point 2"));
    } else if (p == kLambert) {
        point1 = true;
        point2 = v == kLambertTwoParallels;
        SetCaption(this, "lblCoordPoint1",
                   QT_TRANSLATE_NOOP("SettingsUserGridScreenClass", "Latitude of Standard Parallel 1"));
        SetCaption(this, "lblCoordPoint2",
                   QT_TRANSLATE_NOOP("SettingsUserGridScreenClass", "Latitude of Standard Parallel 2"));
    }
    SetWidgetVisible(this, QStringLiteral("lblCoordPoint1"), point1);
    SetWidgetVisible(this, QStringLiteral("lblCoordPoint2"), point2);
    const cvnCoordEntryWidget::CoordSubType pointSubType =
        pointLongitudes ? cvnCoordEntryWidget::LAT_LONG : cvnCoordEntryWidget::LAT_ONLY;
    if (keypad) {
        SetWidgetVisible(this, QStringLiteral("iconCoordPoint1_Lat"), point1);
        SetWidgetVisible(this, QStringLiteral("iconCoordPoint1_Lon"), point1 && pointLongitudes);
        SetWidgetVisible(this, QStringLiteral("iconCoordPoint2_Lat"), point2);
        SetWidgetVisible(this, QStringLiteral("iconCoordPoint2_Lon"), point2 && pointLongitudes);
    } else {
        SetWidgetVisible(this, QStringLiteral("coordPoint1"), point1);
        SetWidgetVisible(this, QStringLiteral("coordPoint2"), point2);
        if (point1)
            SetSubType(this, "coordPoint1", pointSubType);
        if (point2)
            SetSubType(this, "coordPoint2", pointSubType);
    }

    const bool azimuth = p == kObliqueMercator && v == kObliqueAzimuth;
    for (const char* name : {"lblAzimuthCntrLine", "ceAzimuthCntrLine", "btnAzimuthCntrLine"})
        SetWidgetVisible(this, QLatin1String(name), azimuth);
}

void SettingsUserGridScreen::SaveChanges()
{
    if (!SettingsReady())
        return;
    IUserGridSettings& s = *m_settings;
    if (findChild<QComboBox*>(QStringLiteral("comboUserGrid")) != nullptr)
        s.SetUserGrid(CurrentValue(this, "comboUserGrid"));
    if (findChild<QComboBox*>(QStringLiteral("comboSubUserGrid")) != nullptr)
        s.SetUserGridSub(CurrentValue(this, "comboSubUserGrid"));

    // The longitude-only twins come second, so with keypad navigation their longitude wins.
    if (cvnCoordEntryWidget* entry = Entry(this, "coordOrigin")) {
        const GridGeoPosition position = PositionOf(entry);
        s.SetLatOrigin(position.latitude);
        s.SetLongOrigin(position.longitude);
    }
    if (cvnCoordEntryWidget* entry = Entry(this, "coordOrigin_2"))
        s.SetLongOrigin(PositionOf(entry).longitude);
    if (cvnCoordEntryWidget* entry = Entry(this, "coordPoint1")) {
        const GridGeoPosition position = PositionOf(entry);
        s.SetPhi1(position.latitude);
        s.SetLambda1(position.longitude);
    }
    if (cvnCoordEntryWidget* entry = Entry(this, "coordPoint1_2"))
        s.SetLambda1(PositionOf(entry).longitude);
    if (cvnCoordEntryWidget* entry = Entry(this, "coordPoint2")) {
        const GridGeoPosition position = PositionOf(entry);
        s.SetPhi2(position.latitude);
        s.SetLambda2(position.longitude);
    }
    if (cvnCoordEntryWidget* entry = Entry(this, "coordPoint2_2"))
        s.SetLambda2(PositionOf(entry).longitude);

    using UserParamsEditing::NumberOf;
    if (cvnCoordEntryWidget* entry = Entry(this, kScaleFactor.name))
        s.SetScaleFactor(NumberOf(entry));
    if (cvnCoordEntryWidget* entry = Entry(this, kUnitConv.name))
        s.SetConvUnit(NumberOf(entry));
    if (cvnCoordEntryWidget* entry = Entry(this, kFalseEast.name))
        s.SetFalseEast(NumberOf(entry));
    if (cvnCoordEntryWidget* entry = Entry(this, kFalseNorth.name))
        s.SetFalseNorth(NumberOf(entry));
    if (cvnCoordEntryWidget* entry = Entry(this, kAzimuth.name))
        s.SetPointAzimuth(NumberOf(entry));
}

void SettingsUserGridScreen::EditData(CoordData data, QString superScript)
{
    auto* entry = qobject_cast<cvnCoordEntryWidget*>(sender());
    if (entry == nullptr)
        return;
    if (!UserParamsEditing::RouteToEditor(this, entry, SLOT(OnBackFromEditor())))
        return;
    emit editData(kLatLonSystem, data, superScript);
}
