// What the awards provider needs of the running program: the ini file's awards file, the
// compass background setting, the saved settings, the active route, the message boxes and the
// resource manager. And the program's one provider, made over these services, with the
// answers the settings lists ask of it.
#pragma once

#include "CAwardsProvider.h"

#include <QString>

#include <cstdint>

class ProgramAwardsServices final : public IAwardsServices {
public:
    // Holds a reference on the settings objects for its life.
    ProgramAwardsServices();
    ~ProgramAwardsServices() override;
    ProgramAwardsServices(const ProgramAwardsServices&) = delete;
    ProgramAwardsServices& operator=(const ProgramAwardsServices&) = delete;

    bool HasAwards() override;
    QString AwardsFilePath() override;
    QString CompassBkgndPath() override;
    void SetCompassBkgndPath(const QString& path) override;
    QString DefaultCompassBkgndPath() override;
    int DistanceUnits() override;
    void WriteAwardsOnOff(int on) override;
    bool ActiveRoute(double& straightMetres, int64_t& secondsSinceStart) override;
    void ShowMessage(const AwardMessage& message, int timeoutMs) override;
    void CompassBkgndLoaded() override;

    // The application directory followed by the ini file's name; empty (no file) without a
    // name or for one longer than a device path can be.
    static QString AwardsFilePathOf(const QString& appDirectory, const char* iniFileName);
    // The message's pictures in the awards folder, as the message box finds them on the host.
    static QString WithHostPictures(const QString& text, const QString& awardsFilePath);
};

namespace ProgramAwards {

// Makes the provider over the program's services and installs it for the screens; a second
// call keeps the first provider.
void CreateProvider();
// Takes the provider back and destroys it, which writes the travelled distance.
void DestroyProvider();

// Over the installed provider (GetAwardsProvider), for the settings' background lists.
bool HasProvider();
// How many of the found totals are above 0 while the awards are on; 0 while they are off;
// -1 without a provider.
int GetGeocacheAwardLevel();
// All finds counted; 0 without a provider.
int GetFirstAwardCounter();
// The award's unlock flag in the awards file is 1; false without a provider or for a name
// longer than a key of the file.
bool IsAwardEarned(const QString& award);

}  // namespace ProgramAwards
