#include "ProfileDefaultsReset.h"

#include "ICommonSettings.h"
#include "ProfilePushes.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "cvnSavedSettingsComponent.h"

namespace {

using namespace SettingsSchema;

// The keys whose change the alarm component or the track logic must hear of.
bool Pushed(int key)
{
    return (key >= Key::ALARM_OFF_COURSE && key <= Key::ALARM_ANCHOR) || key == Key::TRACK_LOGGING_MODE ||
           key == Key::TRACK_LOGGING_MODE_DETAILED;
}

}  // namespace

void ResetProfileKeys(const QVector<int>& keys, int profile)
{
    ICommonSettings* common = GetCommonSettings();
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    if (common == nullptr || store == nullptr)
        return;
    if (profile < 0)
        profile = common->GetSelectedProfile();
    if (profile < 0 || profile >= kProfileCount)
        return;
    const bool active = profile == common->GetActiveProfile();
    bool push = false;
    for (int key : keys) {
        if (key < 0 || key >= kProfileKeyCount)
            continue;
        store->ResetToDefault(ProfileSettingId(profile, key));
        if (active) {
            store->ResetToDefault(CurrentSettingId(key));
            push = push || Pushed(key);
        }
    }
    if (!push)
        return;
    // The working copy holds the defaults now (the store keeps a value set a moment ago).
    int32_t values[ProfilePushes::kValueCount];
    for (int key = 0; key < ProfilePushes::kValueCount; ++key)
        values[key] = store->GetValue(CurrentSettingId(key)).GetInt();
    ProfilePushes::AllAlarms(values);
    ProfilePushes::LoggingMode(values);
    ProfilePushes::LoggingInterval(values);
}
