#include "SettingsAccess.h"

#include "BusSettings.h"
#include "SettingsSchema.h"
#include "cvnCManager.h"
#include "cvnSavedSettingsComponent.h"

#include <string>

namespace {

void Write(uint32_t id, const cvnCSettingValue& value, bool saveNow)
{
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    if (store == nullptr)
        return;
    store->SetValue(id, value);
    if (saveNow)
        store->Save();
}

// The value of a setting from the bus, copied under its item's lock; empty when none.
cvnCSettingValue Read(uint32_t id)
{
    return ReadBusSetting(id).value_or(cvnCSettingValue());
}

}  // namespace

void WriteIntSetting(uint32_t id, int32_t value, bool saveNow)
{
    Write(id, cvnCSettingValue(value), saveNow);
}

void WriteTextSetting(uint32_t id, const QString& text, bool saveNow)
{
    const std::u16string wide(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
    Write(id, cvnCSettingValue(wide.c_str()), saveNow);
}

void WriteDoubleSetting(uint32_t id, double value, bool saveNow)
{
    Write(id, cvnCSettingValue(value), saveNow);
}

int32_t ActiveProfileIndexOf(int32_t stored)
{
    return stored >= 0 && stored < SettingsSchema::kProfileCount ? stored : 0;
}

int32_t ReadActiveProfileIndex()
{
    return ActiveProfileIndexOf(Read(SettingsSchema::CurrentSettingId(SettingsSchema::Key::ACTIVE_PROFILE)).GetInt());
}

void ApplyActiveProfile()
{
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    if (store == nullptr)
        return;
    const int32_t profile = ReadActiveProfileIndex();
    for (int key = 0; key < SettingsSchema::kProfileKeyCount; ++key) {
        const cvnCSettingValue value = Read(SettingsSchema::ProfileSettingId(profile, key));
        if (value.GetKind() != cvnCSettingValue::kEmpty)
            store->SetValue(SettingsSchema::CurrentSettingId(key), value);
    }
}
