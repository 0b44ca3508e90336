#include "MapExtraProvider.h"

#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>

namespace {

using namespace SettingsSchema;

constexpr uint32_t kShowCompass = CurrentSettingId(Key::MAP_SHOW_COMPASS);
constexpr uint32_t kFields = CurrentSettingId(Key::MAP_FIELDS);
constexpr uint32_t kOrientation = CurrentSettingId(Key::MAP_ORIENTATION);
constexpr uint32_t kViewMode = CurrentSettingId(Key::MAP_VIEW_MODE);
constexpr uint32_t kActiveProfile = CurrentSettingId(Key::ACTIVE_PROFILE);
constexpr int kFieldTypeKeys[] = {Key::MAP_FIELD_0_TYPE, Key::MAP_FIELD_1_TYPE, Key::MAP_FIELD_2_TYPE,
                                  Key::MAP_FIELD_3_TYPE};

void Store(uint32_t id, int32_t value)
{
    if (cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance())
        store->SetValue(id, cvnCSettingValue(value));
}

void Save()
{
    if (cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance())
        store->Save();
}

}  // namespace

MapExtraProvider::MapExtraProvider(QObject* parent)
    : CvnDataConsumer(MakeSettingItems({kShowCompass, kFields, CurrentSettingId(kFieldTypeKeys[0]),
                                        CurrentSettingId(kFieldTypeKeys[1]), CurrentSettingId(kFieldTypeKeys[2]),
                                        CurrentSettingId(kFieldTypeKeys[3]), kOrientation, kViewMode, kActiveProfile}))
{
    setParent(parent);
    SubscribeAll();
}

MapExtraProvider::~MapExtraProvider()
{
    UnsubscribeAll();
}

void MapExtraProvider::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    const int32_t number = value.GetInt();
    if (id == kViewMode) {
        m_viewModeOn = number == 1;
    } else if (id == kOrientation) {
        m_orientation = number;
    } else if (id == kFields) {
        if (number != m_fieldCount) {
            m_fieldCount = number;
            emit NavFieldsCountChanged(number);
        }
    } else if (id == kActiveProfile) {
        if (number != m_activeProfile) {
            m_activeProfile = number;
            emit NavFieldsCountChanged(m_fieldCount);
        }
    } else if (id == kShowCompass) {
        m_compassShown = number != 0;
    } else {
        for (int slot = 0; slot < kFieldSlots; ++slot) {
            if (id == CurrentSettingId(kFieldTypeKeys[slot]))
                m_fieldTypes[slot] = number;
        }
    }
}

void MapExtraProvider::WriteProfileKey(int key, int32_t value)
{
    // A stored profile outside 0 to 7 would name another section: the first profile stands in.
    Store(ProfileSettingId(ActiveProfileIndexOf(m_activeProfile), key), value);
    Store(CurrentSettingId(key), value);
    Save();
}

int MapExtraProvider::GetNavFieldsCount()
{
    return m_fieldCount < 0 ? 0 : m_fieldCount;
}

void MapExtraProvider::SetNavFieldsCount(int count)
{
    if (count == m_fieldCount)
        return;
    m_fieldCount = count;
    WriteProfileKey(Key::MAP_FIELDS, count);
}

int MapExtraProvider::GetNavFieldType(int slot)
{
    return slot >= 0 && slot < kFieldSlots ? m_fieldTypes[slot] : -1;
}

void MapExtraProvider::SetNavFieldType(int slot, int type)
{
    if (slot < 0 || slot >= kFieldSlots || m_fieldTypes[slot] == type)
        return;
    m_fieldTypes[slot] = type;
    WriteProfileKey(kFieldTypeKeys[slot], type);
}

bool MapExtraProvider::IsCompassShown()
{
    return m_compassShown;
}

void MapExtraProvider::SetCompassShown(bool shown)
{
    m_compassShown = shown;
    Store(kShowCompass, shown ? 1 : 0);
    Save();
}

void MapExtraProvider::ConnectNavFieldsCountChanged(const QObject* receiver, const char* member)
{
    ConnectOnce(this, SIGNAL(NavFieldsCountChanged(int)), receiver, member);
}

bool MapExtraProvider::IsViewModeOn()
{
    return m_viewModeOn;
}

void MapExtraProvider::ViewModeOn()
{
    m_viewModeOn = true;
    WriteProfileKey(Key::MAP_VIEW_MODE, 1);
}

void MapExtraProvider::ViewModeOff()
{
    m_viewModeOn = false;
    WriteProfileKey(Key::MAP_VIEW_MODE, 0);
}

int MapExtraProvider::GetMapOrientation()
{
    return m_orientation;
}

QString MapExtraProvider::GetCompassMenuText() const
{
    return m_compassShown ? QCoreApplication::translate("QObject", "Hide Compass")
                          : QCoreApplication::translate("QObject", "Show Compass");
}

QPixmap MapExtraProvider::GetCompassMenuIcon() const
{
    return QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Compass.mif"));
}
