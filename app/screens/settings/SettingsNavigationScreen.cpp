#include "SettingsNavigationScreen.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "ScrollButtonsWidget.h"
#include "SettingsAccessors.h"
#include "SettingsWidgets.h"
#include "UiHelpers.h"

#include <QScrollBar>

namespace {

constexpr int kDatumPixelSize = 12;
// The list texts that open an editor: the user grid system and the user datum (with its blank).
constexpr char kUserGridName[] = "User";
constexpr char kUserDatumName[] = "USER ";
constexpr char kLatLonName[] = "Lat/Lon";

// The widgets of one side.
struct Side {
    const char* system;
    const char* zone;
    const char* zoneLabel;
    const char* accuracy;
    const char* datum;
};
constexpr Side kPrimary{"comboPrimCoordSys", "comboPrimCoordZone", "lblPrimCoordZone", "comboPrimCoordAccuracy",
                        "comboPrimMapDatum"};
constexpr Side kSecondary{"comboSecCoordSys", "comboSecCoordZone", "lblSecCoordZone", "comboSecCoordAccuracy",
                          "comboSecMapDatum"};

const Side& SideOf(bool primary) { return primary ? kPrimary : kSecondary; }

// The item value of the combo's current row; false when it has no row.
bool CurrentValue(const QComboBox* combo, int* value)
{
    if (combo == nullptr || combo->currentIndex() < 0)
        return false;
    *value = combo->itemData(combo->currentIndex()).toInt();
    return true;
}

bool RowValue(const QComboBox* combo, int row, int* value)
{
    if (combo == nullptr || row < 0 || row >= combo->count())
        return false;
    *value = combo->itemData(row).toInt();
    return true;
}

void FillDatums(QComboBox* combo, ICommonSettings& settings, bool primary)
{
    if (combo == nullptr)
        return;
    if (primary)
        FillComboBoxWithValues(combo, settings.GetPrimaryMapDatumLabels(), settings.GetPrimaryMapDatumNames(),
                               settings.GetPrimaryMapDatum());
    else
        FillComboBoxWithValues(combo, settings.GetSecondaryMapDatumLabels(), settings.GetSecondaryMapDatumNames(),
                               settings.GetSecondaryMapDatum());
}

}  // namespace

SettingsNavigationScreen::SettingsNavigationScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

SettingsNavigationScreen::~SettingsNavigationScreen() = default;

void SettingsNavigationScreen::OnLayoutLoaded()
{
    auto* scrollArea = findChild<CvnScrollArea*>(QStringLiteral("scrollArea"));
    if (scrollArea != nullptr)
        SetupScrollButtons(this, scrollArea);
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(Back()));
    if (Owner() != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnNavigationBackClicked()));

    const struct {
        const char* combo;
        const char* slot;
    } choices[] = {
        {kPrimary.system, SLOT(OnSelectedPrimCoordSys(int))},
        {kPrimary.zone, SLOT(OnSelectedPrimCoordZone(int))},
        {kPrimary.accuracy, SLOT(OnSelectedPrimCoordAccuracy(int))},
        {kPrimary.datum, SLOT(OnSelectedPrimMapDatum(int))},
        {kSecondary.system, SLOT(OnSelectedSecCoordSys(int))},
        {kSecondary.zone, SLOT(OnSelectedSecCoordZone(int))},
        {kSecondary.accuracy, SLOT(OnSelectedSecCoordAccuracy(int))},
        {kSecondary.datum, SLOT(OnSelectedSecMapDatum(int))},
        {"comboNorthRef", SLOT(OnSelectedNorthRef(int))},
        {"comboAltimeterSrc", SLOT(OnSelectedAltimeterSrc(int))},
    };
    for (const auto& choice : choices)
        ConnectWidget(this, QLatin1String(choice.combo), SIGNAL(activated(int)), this, choice.slot);
    if (Owner() != nullptr) {
        connect(this, SIGNAL(EditUserGridParams(bool)), Owner(), SLOT(OnUserGridClicked(bool)));
        connect(this, SIGNAL(EditUserDatumParams(bool)), Owner(), SLOT(OnUserDatumClicked(bool)));
    }
    if (scrollArea != nullptr)
        connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &SettingsNavigationScreen::OnScrollValueChanged);

    GetSettingsRef();
    Init(GetCommonSettings());
    ReleaseSettingsRef();
}

void SettingsNavigationScreen::Init(ICommonSettings* settings)
{
    m_settings = settings;
    if (m_settings == nullptr || !IsLayoutLoaded())
        return;
    ICommonSettings& s = *m_settings;
    if (QComboBox* combo = ScreenCombo(this, kPrimary.system))
        FillComboBoxWithValues(combo, s.GetPrimaryCoordinateSystemLabels(), s.GetPrimaryCoordinateSystemNames(),
                               s.GetPrimaryCoordinateSystem());
    if (QComboBox* combo = ScreenCombo(this, kPrimary.accuracy))
        FillComboBoxWithValues(combo, s.GetPrimaryAccuracyLabels(), s.GetPrimaryAccuracyNames(),
                               s.GetPrimaryAccuracy());
    FillDatums(ScreenCombo(this, kPrimary.datum), s, true);
    if (QComboBox* combo = ScreenCombo(this, kSecondary.system))
        FillComboBoxWithValues(combo, s.GetSecondaryCoordinateSystemLabels(), s.GetSecondaryCoordinateSystemNames(),
                               s.GetSecondaryCoordinateSystem());
    if (QComboBox* combo = ScreenCombo(this, kSecondary.accuracy))
        FillComboBoxWithValues(combo, s.GetSecondaryAccuracyLabels(), s.GetSecondaryAccuracyNames(),
                               s.GetSecondaryAccuracy());
    FillDatums(ScreenCombo(this, kSecondary.datum), s, false);
    for (const char* name : {kPrimary.datum, kSecondary.datum}) {
        if (auto* combo = findChild<CvnComboBox*>(QLatin1String(name)))
            combo->setFontPixelSize(kDatumPixelSize);
    }
    if (QComboBox* combo = ScreenCombo(this, "comboNorthRef"))
        FillComboBox(combo, s.GetNorthReferenceNames(), s.GetNorthReference());
    if (QComboBox* combo = ScreenCombo(this, "comboAltimeterSrc"))
        FillComboBox(combo, s.GetAltimeterSourceNames(), s.GetAltimeterSource());

    const QComboBox* primary = ScreenCombo(this, kPrimary.system);
    RefreshZone(true, primary != nullptr ? primary->currentText() : QString());
    const QComboBox* secondary = ScreenCombo(this, kSecondary.system);
    RefreshZone(false, secondary != nullptr ? secondary->currentText() : QString());
}

void SettingsNavigationScreen::RefreshZone(bool primary, const QString& systemName)
{
    if (m_settings == nullptr)
        return;
    const Side& side = SideOf(primary);
    const QStringList names =
        primary ? m_settings->GetPrimaryZoneNames(systemName) : m_settings->GetSecondaryZoneNames(systemName);
    const QString current = primary ? m_settings->GetPrimaryZone() : m_settings->GetSecondaryZone();

    const bool latLon = systemName == QLatin1String(kLatLonName);
    QString caption;
    if (findChild<QWidget*>(QLatin1String(kSecondary.zoneLabel)) == nullptr)
        caption = latLon ? tr("Coordinate Type") : tr("Coordinate Zone");
    else if (primary)
        caption = latLon ? tr("Primary Coordinate Type") : tr("Primary Coordinate Zone");
    else
        caption = latLon ? tr("Secondary Coordinate Type") : tr("Secondary Coordinate Zone");
    auto* label = findChild<CvnTextBox*>(QLatin1String(side.zoneLabel));
    if (label != nullptr)
        label->setContent(caption);

    QComboBox* zone = ScreenCombo(this, side.zone);
    if (zone != nullptr)
        zone->clear();
    const bool shown = !names.isEmpty();
    if (label != nullptr)
        label->setVisible(shown);
    if (zone == nullptr)
        return;
    zone->setVisible(shown);
    if (!shown)
        return;
    FillComboBox(zone, names, 0);
    // Exact and case-sensitive: a stored text the list lacks keeps row 0, unwritten.
    const int row = zone->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        zone->setCurrentIndex(row);
}

void SettingsNavigationScreen::SelectCoordSys(bool primary)
{
    if (m_settings == nullptr)
        return;
    const Side& side = SideOf(primary);
    QComboBox* system = ScreenCombo(this, side.system);
    int value = 0;
    if (!CurrentValue(system, &value))
        return;
    if (primary)
        m_settings->SetPrimaryCoordinateSystem(value);
    else
        m_settings->SetSecondaryCoordinateSystem(value);
    RefreshZone(primary, system->currentText());

    const QComboBox* zone = ScreenCombo(this, side.zone);
    const QString zoneText = zone != nullptr ? zone->currentText() : QString();
    if (primary)
        m_settings->SetPrimaryZone(zoneText);
    else
        m_settings->SetSecondaryZone(zoneText);

    // A grid bound to one datum takes it at once.
    QComboBox* datum = ScreenCombo(this, side.datum);
    FillDatums(datum, *m_settings, primary);
    int datumValue = 0;
    if (CurrentValue(datum, &datumValue)) {
        if (primary)
            m_settings->SetPrimaryMapDatum(datumValue);
        else
            m_settings->SetSecondaryMapDatum(datumValue);
    }

    if (system->currentText() == QLatin1String(kUserGridName))
        emit EditUserGridParams(primary);
}

void SettingsNavigationScreen::SelectMapDatum(bool primary)
{
    if (m_settings == nullptr)
        return;
    QComboBox* datum = ScreenCombo(this, SideOf(primary).datum);
    int value = 0;
    if (!CurrentValue(datum, &value))
        return;
    if (primary)
        m_settings->SetPrimaryMapDatum(value);
    else
        m_settings->SetSecondaryMapDatum(value);
    if (datum->currentText() == QLatin1String(kUserDatumName))
        emit EditUserDatumParams(primary);
}

void SettingsNavigationScreen::OnSelectedPrimCoordSys(int) { SelectCoordSys(true); }
void SettingsNavigationScreen::OnSelectedSecCoordSys(int) { SelectCoordSys(false); }
void SettingsNavigationScreen::OnSelectedPrimMapDatum(int) { SelectMapDatum(true); }
void SettingsNavigationScreen::OnSelectedSecMapDatum(int) { SelectMapDatum(false); }

void SettingsNavigationScreen::OnSelectedPrimCoordZone(int row)
{
    const QComboBox* zone = ScreenCombo(this, kPrimary.zone);
    if (m_settings != nullptr && zone != nullptr && row >= 0 && row < zone->count())
        m_settings->SetPrimaryZone(zone->itemText(row));
}

void SettingsNavigationScreen::OnSelectedSecCoordZone(int row)
{
    const QComboBox* zone = ScreenCombo(this, kSecondary.zone);
    if (m_settings != nullptr && zone != nullptr && row >= 0 && row < zone->count())
        m_settings->SetSecondaryZone(zone->itemText(row));
}

void SettingsNavigationScreen::OnSelectedPrimCoordAccuracy(int row)
{
    int value = 0;
    if (m_settings != nullptr && RowValue(ScreenCombo(this, kPrimary.accuracy), row, &value))
        m_settings->SetPrimaryAccuracy(value);
}

void SettingsNavigationScreen::OnSelectedSecCoordAccuracy(int row)
{
    int value = 0;
    if (m_settings != nullptr && RowValue(ScreenCombo(this, kSecondary.accuracy), row, &value))
        m_settings->SetSecondaryAccuracy(value);
}

void SettingsNavigationScreen::OnSelectedNorthRef(int row)
{
    if (m_settings != nullptr && row >= 0)
        m_settings->SetNorthReference(row);
}

void SettingsNavigationScreen::OnSelectedAltimeterSrc(int row)
{
    if (m_settings != nullptr && row >= 0)
        m_settings->SetAltimeterSource(row);
}

void SettingsNavigationScreen::OnScrollValueChanged(int) {}
