#include "SettingsUserDatumScreen.h"

#include "CUserDatumSettingsImp.h"
#include "CorvanaControls.h"
#include "IUserDatumSettings.h"
#include "SettingsAccessors.h"
#include "UserParamsEditing.h"
#include "cvnCoordDataProvider.h"

namespace {

// Any value a 32-bit count can carry.
constexpr double kLower = -2147483647.0;
constexpr double kUpper = 2147483648.0;
constexpr int kLatLonSystem = 0;

struct DatumField {
    const char* entry;
    const char* button;
    int decimals;
    double (IUserDatumSettings::*get)();
    void (IUserDatumSettings::*set)(double);
};
const DatumField kFields[] = {
    {"userDatumDeltaA", "btnUserDatumDeltaA", 6, &IUserDatumSettings::GetSemiMajorAxis,
     &IUserDatumSettings::SetSemiMajorAxis},
    {"userDatumDeltaF", "btnUserDatumDeltaF", 7, &IUserDatumSettings::GetFlat, &IUserDatumSettings::SetFlat},
    {"userDatumDeltaX", "btnUserDatumDeltaX", 6, &IUserDatumSettings::GetDeltaX, &IUserDatumSettings::SetDeltaX},
    {"userDatumDeltaY", "btnUserDatumDeltaY", 6, &IUserDatumSettings::GetDeltaY, &IUserDatumSettings::SetDeltaY},
    {"userDatumDeltaZ", "btnUserDatumDeltaZ", 6, &IUserDatumSettings::GetDeltaZ, &IUserDatumSettings::SetDeltaZ},
    {"userDatumRotX", "btnUserDatumRotX", 6, &IUserDatumSettings::GetRotationX, &IUserDatumSettings::SetRotationX},
    {"userDatumRotY", "btnUserDatumRotY", 6, &IUserDatumSettings::GetRotationY, &IUserDatumSettings::SetRotationY},
    {"userDatumRotZ", "btnUserDatumRotZ", 6, &IUserDatumSettings::GetRotationZ, &IUserDatumSettings::SetRotationZ},
    {"userDatumScaleF", "btnUserDatumScaleF", 6, &IUserDatumSettings::GetScale, &IUserDatumSettings::SetScale},
};

cvnCoordEntryWidget* Entry(const QWidget* screen, const char* name)
{
    return screen->findChild<cvnCoordEntryWidget*>(QLatin1String(name));
}

}  // namespace

SettingsUserDatumScreen::SettingsUserDatumScreen(QObject* ownerFlow, QWidget* parent)
    : UserParamsScreen(ownerFlow, parent)
{
}

SettingsUserDatumScreen::~SettingsUserDatumScreen() = default;

bool SettingsUserDatumScreen::SettingsReady() const
{
    return UserParamsEditing::SettingsReady<CUserDatumSettingsImp>(m_settings);
}

void SettingsUserDatumScreen::OnLayoutLoaded()
{
    // In this order, so that the values are written before the flow leaves.
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(Back()));
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SLOT(SaveChanges()));
    if (Owner() != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnUserDatumBackClicked()));
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    for (const DatumField& field : kFields) {
        ConnectWidget(this, QLatin1String(field.entry), SIGNAL(clicked()), this, SLOT(EditData()));
        if (keypad)
            UserParamsEditing::ForwardClick(this, field.button, field.entry, "numEntry");
    }
    // Up and Down walk the nine fields and do not fall out of them onto the bottom bar.
    SetUpDownInScrollAreaOnly(true);
    GetSettingsRef();
    Init(m_settings);
    ReleaseSettingsRef();
}

void SettingsUserDatumScreen::Init(IUserDatumSettings* settings)
{
    m_settings = settings;
    if (!IsLayoutLoaded() || !SettingsReady())
        return;
    cvnCoordDataProvider provider;
    for (const DatumField& field : kFields) {
        if (cvnCoordEntryWidget* entry = Entry(this, field.entry))
            entry->setCoords(provider.BuildNumericField((m_settings->*field.get)(), kUpper, kLower, field.decimals));
    }
}

void SettingsUserDatumScreen::SaveChanges()
{
    if (!SettingsReady())
        return;
    for (const DatumField& field : kFields) {
        if (cvnCoordEntryWidget* entry = Entry(this, field.entry))
            (m_settings->*field.set)(UserParamsEditing::NumberOf(entry));
    }
}

void SettingsUserDatumScreen::EditData()
{
    auto* entry = qobject_cast<cvnCoordEntryWidget*>(sender());
    if (entry == nullptr)
        return;
    const QVector<CoordData> fields = entry->getCoords();
    if (fields.isEmpty() || !UserParamsEditing::RouteToEditor(this, entry, SLOT(OnBackFromEditor())))
        return;
    emit editData(kLatLonSystem, fields.first(), QString());
}
