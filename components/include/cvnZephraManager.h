// The platform's manager: the start-up steps of the manager chain that open the map
// database (through the handle manager), create the user-data-store manager, give the
// saved-settings component its files and, once the platform runs, store the language and
// world region and configure the guidance voice. It lends map-database handles to the
// engine side and shuts the platform down.
//
// The platform's state is process-wide, like the component table: the handle requests are
// static so that any component can make them. The application's manager derives from this
// one and says which map files to load, the language and the world region.
#pragma once

#include <cstdint>

#include "cvnCManager.h"

class CMapHandle;
class CMapList;
class cvnFileList_t;

class cvnZephraManager : public cvnCManager {
public:
    // An object of the platform could not be created.
    static constexpr int kAllocFailed = 302;
    // The guidance sound id before a sound was configured.
    static constexpr uint8_t kNoSoundId = 255;

    cvnZephraManager() = default;
    // ShutdownPlatform.
    ~cvnZephraManager() override;

    // Opens the map database from the ini file's sizes and the application's file list and
    // creates the user-data-store manager. 0; -1 when a step fails; kAllocFailed when an
    // object cannot be created. A platform left from an earlier call is shut down first.
    int InitPlatform(const char16_t* iniPath) override;
    // With 0, the saved-settings component's files from [SETTINGMANAGER] File, DefaultFile
    // and CustomDefFile, and its result. Deleting the files (non-zero) is refused: -1.
    int OnSetSavedSettingsPath(int deleteFiles) override;
    // Closes the error log, shuts the handle manager and the user-data-store manager down and
    // deletes them, and frees the ini file. 0; a second call only closes the error log again.
    int ShutdownPlatform() override;
    // Writes the world region and the language to the saved settings and configures the
    // guidance sound. 0.
    int Configure() override;
    void PreparePlatform() override {}

    // Replaces the map database while the components are suspended: the handle manager is
    // shut down and InitZantro opens the database anew. 0; -1 when a step failed (each is
    // logged); the components are resumed in any case.
    virtual int ChangeZantroDB();
    // Creates the handle manager for the files the application now lists. 0 or -1; after a
    // failure no handle manager is left.
    virtual int InitZantro();

    // The application's part. The map files to load (count set to how many); 0, or -1 when
    // there is no list.
    virtual int GetListOfFilesToLoad(cvnFileList_t& files, uint32_t& count) = 0;
    // From the user-interface language: 0 English, 2 French, 6 Spanish, other codes.
    virtual int GetLanguageCode() = 0;
    // From the user-interface country: 0 or 2.
    virtual int GetWorldRegion() = 0;

    // The open maps when the platform is initialised; null otherwise (logged).
    static CMapList* GetDbEngine();
    // The calling thread's map handle: 0, or -1 with a null handle when the platform is not
    // initialised or has no handle manager (logged) or the handle manager refuses.
    static int ObtainDbHandle(CMapHandle*& handle);
    // Gives the calling thread's handle back: 0 or -1 (as ObtainDbHandle).
    static int ReleaseDbHandle(CMapHandle* handle);
    static int GetWorldRegionCode();
    // 0 with the guidance sound's id once configured; -1 when none was configured.
    static int GetGuidanceSoundId(uint8_t& id);

protected:
    // Creates the handle manager and opens the database with the ini file's values: 0; the
    // handle manager's -1; kAllocFailed. The handle manager stays even when it fails.
    int CreateDbManager(const cvnFileList_t& files, uint32_t count);
    void ConfigureGuidanceSound();
    // An application that configures the guidance sound itself keeps its outcome here, where
    // GetWorldRegionCode and GetGuidanceSoundId read it: the region, and the sound's id once
    // configured (kNoSoundId after a failure).
    static void KeepGuidanceState(int worldRegion, uint8_t soundId, bool soundConfigured);
};
