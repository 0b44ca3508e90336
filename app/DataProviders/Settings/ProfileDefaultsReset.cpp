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
    ResetProfileKeys(keys, profile, GetCommonSettings(), [](uint32_t id) {
        cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
        return store != nullptr ? store->ResetToDefault(id) : -1;
    });
}

void ResetProfileKeys(const QVector<int>& keys, int profile, ICommonSettings* common,
                      const std::function<int(uint32_t id)>& reset)
{
    if (common == nullptr || !reset)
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
        reset(ProfileSettingId(profile, key));
        if (active) {
            reset(CurrentSettingId(key));
            push = push || Pushed(key);
        }
    }
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    if (!push || store == nullptr)
        return;
    // The working copy holds the defaults now (the store keeps a value set a moment ago).
    int32_t values[ProfilePushes::kValueCount];
    for (int key = 0; key < ProfilePushes::kValueCount; ++key)
        values[key] = store->GetValue(CurrentSettingId(key)).GetInt();
    ProfilePushes::AllAlarms(values);
    ProfilePushes::LoggingMode(values);
    ProfilePushes::LoggingInterval(values);
}
