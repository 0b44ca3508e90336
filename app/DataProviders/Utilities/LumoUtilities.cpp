#include "LumoUtilities.h"

#include "AlarmChecks.h"
#include "CActiveTrackRecorder.h"
#include "CBarometerHistory.h"
#include "CTrackReplay.h"

void CreateLumoUtilities()
{
    GetBarometerHistory();
    CreateAlarmChecks();
    CreateActiveTrackRecorder();
    GetTrackReplay();
}

void SetLumoUtilitiesStore(UgdsApi* store)
{
    if (CActiveTrackRecorder* recorder = ExistingActiveTrackRecorder())
        recorder->SetStore(store);
    if (CTrackReplay* replay = ExistingTrackReplay())
        replay->SetStore(store);
}

void ReleaseLumoUtilities()
{
    DestroyTrackReplay();
    DestroyActiveTrackRecorder();
    DestroyAlarmChecks();
    DestroyBarometerHistory();
}
