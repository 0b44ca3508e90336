#include "WptCreateFromProjectionScreen.h"

#include "CorvanaControls.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnTextBox.h"
#include "ProductConfig.h"
#include "SettingsSchema.h"
#include "ToolsFlowMngr.h"
#include "UIFlowMngr.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"

#include <QDebug>

#include <array>

namespace {

// By combo box index: "Miles", "Feet", "Yards", "Kilometers", "Meters", "NtMi".
constexpr std::array<int, 6> kUnitOfIndex = {
    WptCreateFromProjectionScreen::kMiles,      WptCreateFromProjectionScreen::kFeet,
    WptCreateFromProjectionScreen::kYards,      WptCreateFromProjectionScreen::kKilometers,
    WptCreateFromProjectionScreen::kMeters,     WptCreateFromProjectionScreen::kNauticalMiles};
constexpr int kKilometersIndex = 3;
constexpr int kMilesIndex = 0;
constexpr int kNauticalMilesIndex = 5;

}  // namespace

WptCreateFromProjectionScreen::WptCreateFromProjectionScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

WptCreateFromProjectionScreen::~WptCreateFromProjectionScreen() = default;

void WptCreateFromProjectionScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::WaypointProjection, [](QWidget* flow) -> TescaBaseScreen* {
        return new WptCreateFromProjectionScreen(flow, flow);
    });
}

QString WptCreateFromProjectionScreen::GetBearing() const
{
    auto* box = findChild<CvnTextBox*>(QStringLiteral("txtBoxBearingInput"));
    return box != nullptr ? box->content() : QString();
}

QString WptCreateFromProjectionScreen::GetDistance() const
{
    auto* box = findChild<CvnTextBox*>(QStringLiteral("txtBoxDistanceInput"));
    return box != nullptr ? box->content() : QString();
}

int WptCreateFromProjectionScreen::UnitIndexOfSetting(int distanceUnits)
{
    switch (distanceUnits) {
    case 1:  // miles with feet
    case 2:  // miles with yards
        return kMilesIndex;
    case 3:  // nautical miles with metres or feet
    case 4:
        return kNauticalMilesIndex;
    default:  // kilometres with metres, nautical miles with fathoms and anything else
        return kKilometersIndex;
    }
}

QString WptCreateFromProjectionScreen::NormalisedEntry(const QString& text)
{
    if (text == QLatin1String("0.") || text == QLatin1String(".0") || text == QLatin1String("."))
        return QString();
    QString shown = text;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot == 0)
        shown.prepend(QLatin1Char('0'));
    else if (dot >= 0 && dot == text.size() - 1)
        shown.chop(1);
    return shown;
}

void WptCreateFromProjectionScreen::OnLayoutLoaded()
{
    auto* units = findChild<CvnComboBox*>(QStringLiteral("cbUnits"));
    if (units != nullptr) {
        for (const char* name : {"Miles", "Feet", "Yards", "Kilometers", "Meters"})
            units->addItem(tr(name));
        if (ProductConfig::GetModelKind() != 2)
            units->addItem(tr("NtMi"));
    }
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance()) {
        const cvnCSettingValue value =
            settings->GetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::DISTANCE_UNITS));
        // Never stored is the unit formatter's kilometres, not the list's first row.
        {
            const int stored = value.GetKind() == cvnCSettingValue::kInt ? value.GetInt() : 0;
            int index = UnitIndexOfSetting(stored);
            // Without "NtMi" in the list the screen would show one unit and project in another.
            if (units != nullptr && index >= units->count())
                index = kKilometersIndex;
            OnUnitsChanged(index);
            if (units != nullptr)
                units->setCurrentIndex(index);
        }
    }
    QObject* flow = Owner();
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnWptProjectionBackClicked()));
    ConnectWidget(this, QStringLiteral("btnNext"), SIGNAL(clicked()), flow, SLOT(OnWptProjectionNextClicked()));
    ConnectWidget(this, QStringLiteral("txtBoxBearingInput"), SIGNAL(clicked()), this,
                  SLOT(OnWptProjectionBearingInput()));
    ConnectWidget(this, QStringLiteral("txtBoxDistanceInput"), SIGNAL(clicked()), this,
                  SLOT(OnWptProjectionDistanceInput()));
    ConnectWidget(this, QStringLiteral("cbUnits"), SIGNAL(currentIndexChanged(int)), this, SLOT(OnUnitsChanged(int)));
    if (CorvanaControls::IsKeypadNavigation()) {
        for (const auto& [button, box] : {std::pair{"btnBearingInput", "txtBoxBearingInput"},
                                         std::pair{"btnDistanceInput", "txtBoxDistanceInput"}}) {
            QWidget* from = findChild<QWidget*>(QLatin1String(button));
            QWidget* to = findChild<QWidget*>(QLatin1String(box));
            if (from == nullptr || to == nullptr || !connect(from, SIGNAL(clicked()), to, SIGNAL(clicked())))
                qDebug() << "Connection fails or widget not found. See debug console.";
        }
    }
}

void WptCreateFromProjectionScreen::OnUnitsChanged(int index)
{
    if (index >= 0 && index < static_cast<int>(kUnitOfIndex.size()))
        m_distanceUnit = kUnitOfIndex[static_cast<size_t>(index)];
}

void WptCreateFromProjectionScreen::OpenEditor(const char* box, const char* saveSlot, const QString& mask, float top,
                                               const QString& unitText)
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId"), true);
    if (flow == nullptr)
        return;
    auto* field = findChild<CvnTextBox*>(QLatin1String(box));
    const CoordData request(cvnInputWidget::NUMERIC, field != nullptr ? field->content() : QString(), mask, 0, false,
                            false, top, 0.0f, 2);
    // A flow that outlived the other field's edit would otherwise answer into both.
    disconnect(flow, SIGNAL(edited(InputType,QString)), this, nullptr);
    connect(flow, SIGNAL(edited(InputType,QString)), this, saveSlot);
    connect(this, SIGNAL(editElev(int,CoordData,QString)), flow, SLOT(OnCoordEntryClicked(int,CoordData,QString)),
            Qt::UniqueConnection);
    connect(flow, SIGNAL(destroyed()), this, SLOT(OnBackFromEditor()), Qt::UniqueConnection);
    emit editElev(0, request, unitText);
}

void WptCreateFromProjectionScreen::OnWptProjectionBearingInput()
{
    OpenEditor("txtBoxBearingInput", SLOT(saveBearing(InputType,QString)), QStringLiteral("000.00"), 360.0f,
               QStringLiteral("\u00B0"));
}

void WptCreateFromProjectionScreen::OnWptProjectionDistanceInput()
{
    static const char* const kUnitTexts[] = {QT_TR_NOOP("m"), QT_TR_NOOP("Km"), QT_TR_NOOP("Mi"),
                                             QT_TR_NOOP("ft"), QT_TR_NOOP("yrd"), QT_TR_NOOP("NtMi")};
    OpenEditor("txtBoxDistanceInput", SLOT(saveDistance(InputType,QString)), QStringLiteral("0000000.00"), 1000000.0f,
               tr(kUnitTexts[m_distanceUnit]));
}

void WptCreateFromProjectionScreen::OnBackFromEditor()
{
    setFocus();
}

void WptCreateFromProjectionScreen::Store(const char* box, const QString& text)
{
    const QString shown = NormalisedEntry(text);
    if (shown.isNull())
        return;
    if (auto* field = findChild<CvnTextBox*>(QLatin1String(box)))
        field->setContent(shown);
}

void WptCreateFromProjectionScreen::saveBearing(InputType, QString text)
{
    Store("txtBoxBearingInput", text);
}

void WptCreateFromProjectionScreen::saveDistance(InputType, QString text)
{
    Store("txtBoxDistanceInput", text);
}
