#include "BarometerCalibScreen.h"

#include <QComboBox>
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "ICommonSettings.h"
#include "IProfileSettings.h"
#include "IUnitFormatter.h"
#include "UIFlowMngr.h"
#include "UiClock.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "UnitTexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kRefreshMs = 1000;
// Lets the new unit reach the unit formatter over the settings bus.
constexpr uint32_t kUnitSettleMs = 100;
constexpr int kConfirmTimeoutMs = 600000;
constexpr unsigned kYesNoQuestion = 8204;  // question icon, Yes, No
constexpr int kShownDigits = 6;

constexpr const char* kPressureBox = "txtSeeLevelPress";
constexpr const char* kElevationBox = "txtCurrentElev";
constexpr const char* kAltitudeBox = "txtCurBarAlt";
constexpr const char* kPressureUnits = "cbPressureUnits";
constexpr const char* kElevationUnits = "cbCurrentElev";

// Bounds of the editor's number validator, in the unit shown.
constexpr double kAnyLowest = 0.0;
constexpr double kAnyHighest = 9999999.0;
constexpr int kDecimals = 2;

struct PressureMask {
    const char* unit;  // in the context "QObject"
    const char* mask;
};
const PressureMask kPressureMasks[] = {
    {"Pa", "000000"}, {"kPa", "000.000"}, {"mmHg", "0000.00"}, {"inHg", "00.000"}, {"mBar", "0000.00"},
};

struct ElevationEntry {
    const char* unitName;  // the combo's entry, in the context "QObject"
    const char* unitText;  // the editor's title, likewise
    const char* mask;
    double lowest;
    double highest;
};
const ElevationEntry kElevationEntries[] = {
    {"Meters", "m", "#000", -458.0, 9144.0},
    {"Feet", "ft", "#0000", -1500.0, 30000.0},
    {"Yards", "yd", "#0000", -500.0, 10000.0},
};

QString InQObject(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

UnitFormatter* Formatter()
{
    return dynamic_cast<UnitFormatter*>(GetUnitFormatter());
}

// The number an entered text starts with; false for an empty text, one that is no number or
// one that is no finite number.
bool EnteredNumber(const QString& text, double* value)
{
    bool ok = false;
    *value = BarometerCalibScreen::NumberPart(text).toDouble(&ok);
    return ok && std::isfinite(*value);
}

double PascalsPerUnit(int barometerUnit)
{
    return UnitTexts::kPressureFactors[UnitTexts::FindUnit(UnitTexts::UnitTable::Pressure, barometerUnit)
                                           .conversionIndex];
}

double MetresPerUnit(int elevationUnit)
{
    return UnitTexts::kDistanceFactors[UnitTexts::FindUnit(UnitTexts::UnitTable::Elevation, elevationUnit)
                                           .conversionIndex];
}

}  // namespace

BarometerCalibScreen::BarometerCalibScreen(QWidget* parent, QObject* ownerFlow)
    : TescaBaseScreen(ownerFlow, parent, true)
{
    LoadSettings();
}

BarometerCalibScreen::~BarometerCalibScreen() = default;

QString BarometerCalibScreen::NumberPart(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank > 0 ? text.left(blank) : text;
}

void BarometerCalibScreen::LoadSettings()
{
    m_common = nullptr;
    m_profile = nullptr;
    InvokeBySignature(Owner(), "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &m_common));
    InvokeBySignature(Owner(), "1QueryInterface(IProfileSettings**)", Q_ARG(IProfileSettings**, &m_profile));
    if (m_common == nullptr)
        return;
    // A stored value other than the two choices means the pressure.
    m_mode = m_common->GetBarCalibration() == kElevationReference ? kElevationReference : kPressureReference;
    m_pressure = m_common->GetBarRefPressure();
    m_elevation = static_cast<double>(m_common->GetBarRefElevation());
}

void BarometerCalibScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QLatin1String(kPressureBox), SIGNAL(clicked()), this, SLOT(OnSeeLevelPressInput()));
    ConnectWidget(this, QLatin1String(kElevationBox), SIGNAL(clicked()), this, SLOT(OnCurrentElevInput()));
    ConnectWidget(this, QLatin1String(kPressureUnits), SIGNAL(activated(int)), this, SLOT(OnSelectedPressUnits(int)));
    ConnectWidget(this, QLatin1String(kElevationUnits), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedElevationUnits(int)));
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(back()));
    // A rebuilt layout refreshes again, with one timer.
    m_stored = false;
    delete m_timer;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &BarometerCalibScreen::OnBarometerCalibTimer);
    m_timer->start(kRefreshMs);
    UpdateFields();
}

void BarometerCalibScreen::OnLayoutUnloading()
{
    m_stored = true;
    if (m_timer != nullptr)
        m_timer->stop();
    if (m_common == nullptr)
        return;
    m_common->SetBarCalibration(m_mode);
    m_common->SetBarRefElevation(m_elevation);
}

void BarometerCalibScreen::closeEvent(QCloseEvent* event)
{
    TescaBaseScreen::closeEvent(event);
    // Closing is where the owner leaves the screen: what was entered is stored now, while the
    // owner's settings are still there.
    if (event->isAccepted())
        UnloadLayout();
}

void BarometerCalibScreen::OnBarometerCalibTimer()
{
    UpdateAltitude();
}

void BarometerCalibScreen::OnSeeLevelPressInput()
{
    if (m_mode == kElevationReference) {
        QPointer<BarometerCalibScreen> self(this);
        const bool accepted =
            ShowMessageBox(this, tr("Current Elevation will be discarded. Do you want to continue?"), tr("Confirm"),
                           kYesNoQuestion, kConfirmTimeoutMs);
        if (self == nullptr || !accepted)
            return;
    }
    EditValue(Field::Pressure);
}

void BarometerCalibScreen::OnCurrentElevInput()
{
    if (m_mode == kPressureReference) {
        QPointer<BarometerCalibScreen> self(this);
        const bool accepted =
            ShowMessageBox(this, tr("Current Sea Level Pressure will be discarded. Do you want to continue?"),
                           tr("Confirm"), kYesNoQuestion, kConfirmTimeoutMs);
        if (self == nullptr || !accepted)
            return;
    }
    EditValue(Field::Elevation);
}

void BarometerCalibScreen::EditValue(Field field)
{
    auto* pressureBox = findChild<CvnTextBox*>(QLatin1String(kPressureBox));
    auto* elevationBox = findChild<CvnTextBox*>(QLatin1String(kElevationBox));
    if (pressureBox == nullptr || elevationBox == nullptr)
        return;
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId"), true);
    if (flow == nullptr)
        return;

    const bool pressure = field == Field::Pressure;
    const QString valueText = pressure ? pressureBox->content() : elevationBox->content();
    QString mask = QStringLiteral("#0");
    QString unitText;
    double lowest = kAnyLowest;
    double highest = kAnyHighest;
    if (pressure) {
        auto* units = findChild<QComboBox*>(QLatin1String(kPressureUnits));
        unitText = units != nullptr ? units->currentText() : QString();
        for (const PressureMask& entry : kPressureMasks) {
            if (unitText == InQObject(entry.unit))
                mask = QLatin1String(entry.mask);
        }
    } else {
        auto* units = findChild<QComboBox*>(QLatin1String(kElevationUnits));
        const QString unitName = units != nullptr ? units->currentText() : QString();
        for (const ElevationEntry& entry : kElevationEntries) {
            if (unitName == InQObject(entry.unitName)) {
                unitText = InQObject(entry.unitText);
                mask = QLatin1String(entry.mask);
                lowest = entry.lowest;
                highest = entry.highest;
            }
        }
    }

    // A flow that outlives an earlier entry answers only the field asked for now.
    disconnect(flow, SIGNAL(edited(InputType,QString)), this, nullptr);
    if (pressure)
        connect(flow, SIGNAL(edited(InputType,QString)), this, SLOT(saveSeaLevelPress(InputType,QString)));
    else
        connect(flow, SIGNAL(edited(InputType,QString)), this, SLOT(saveCurrentElev(InputType,QString)));
    connect(this, SIGNAL(editData(int,CoordData,QString)), flow, SLOT(OnCoordEntryClicked(int,CoordData,QString)),
            Qt::UniqueConnection);
    emit editData(0,
                  CoordData(cvnInputWidget::NUMERIC, valueText, mask, 0, false, false, highest, lowest, kDecimals),
                  unitText);
}

void BarometerCalibScreen::ShowText(const char* box, const QString& text)
{
    if (auto* field = findChild<CvnTextBox*>(QLatin1String(box)))
        field->setContent(text);
}

void BarometerCalibScreen::saveSeaLevelPress(InputType, QString text)
{
    // An empty or broken entry, or no pressure at all, would leave every barometric altitude
    // undefined: the reference and the field stay as they were.
    double typed = 0.0;
    UnitFormatter* formatter = Formatter();
    if (formatter == nullptr || !EnteredNumber(text, &typed) || typed <= 0.0)
        return;
    const double pascals = formatter->ParsePressure(NumberPart(text), UnitTexts::kPressureFactorCount);
    if (!(pascals > 0.0) || !std::isfinite(pascals))
        return;
    ShowText(kPressureBox, text);
    // Emptied in content too, so that the next entry there does not start from the old text.
    ShowText(kElevationBox, QString());
    m_pressure = pascals;
    m_mode = kPressureReference;
    if (m_common != nullptr)
        m_common->SetBarRefPressure(m_pressure);
    UpdateAltitude();
}

void BarometerCalibScreen::saveCurrentElev(InputType, QString text)
{
    double typed = 0.0;
    UnitFormatter* formatter = Formatter();
    if (formatter == nullptr || !EnteredNumber(text, &typed))
        return;
    const double metres = formatter->ParseElevation(NumberPart(text), UnitTexts::kDistanceFactorCount);
    if (!std::isfinite(metres))
        return;
    ShowText(kElevationBox, text);
    ShowText(kPressureBox, QString());
    m_elevation = metres;
    UpdateAltitude();
    m_mode = kElevationReference;
}

void BarometerCalibScreen::OnSelectedElevationUnits(int index)
{
    if (m_mode == kElevationReference)
        ShowText(kElevationBox, QString::number(m_elevation / MetresPerUnit(index), 'g', kShownDigits));
    if (m_profile != nullptr)
        m_profile->SetElevationUnits(index);
    QPointer<BarometerCalibScreen> self(this);
    GetUiClock().Sleep(kUnitSettleMs);
    if (self != nullptr)
        UpdateAltitude();
}

void BarometerCalibScreen::OnSelectedPressUnits(int index)
{
    if (m_mode == kPressureReference)
        ShowText(kPressureBox, QString::number(m_pressure / PascalsPerUnit(index), 'g', kShownDigits));
    if (m_profile != nullptr)
        m_profile->SetBarometerUnits(index);
    QPointer<BarometerCalibScreen> self(this);
    GetUiClock().Sleep(kUnitSettleMs);
    if (self != nullptr)
        UpdateAltitude();
}

void BarometerCalibScreen::UpdateFields()
{
    if (m_profile != nullptr) {
        FillComboBox(findChild<QComboBox*>(QLatin1String(kElevationUnits)), m_profile->GetElevationUnitsNames(),
                     m_profile->GetElevationUnits());
        FillComboBox(findChild<QComboBox*>(QLatin1String(kPressureUnits)), m_profile->GetBarometerUnitsNames(),
                     m_profile->GetBarometerUnits());
    }
    UnitFormatter* formatter = Formatter();
    if (m_mode == kPressureReference) {
        ShowText(kPressureBox, formatter != nullptr ? NumberPart(formatter->FormatPressure(m_pressure)) : QString());
        ShowText(kElevationBox, QString());
    } else {
        ShowText(kElevationBox,
                 formatter != nullptr ? NumberPart(formatter->FormatElevation(m_elevation, false)) : QString());
        ShowText(kPressureBox, QString());
    }
    UpdateAltitude();
}

void BarometerCalibScreen::UpdateAltitude()
{
    if (m_stored)
        return;
    m_stored = true;
    // No barometer readings reach the screens yet: the altitude shown is 0.
    UnitFormatter* formatter = Formatter();
    if (formatter != nullptr)
        ShowText(kAltitudeBox, formatter->FormatElevation(0.0, false));
    m_stored = false;
}
