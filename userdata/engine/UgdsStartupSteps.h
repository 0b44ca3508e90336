// The four steps Init and Recreate run once the block file is open. Each later Part of the
// store fills one (active track, categories, GPX files, media files); until then a step has
// nothing to do and succeeds.
#pragma once

class UGDS;

class IUgdsStartupSteps {
public:
    virtual ~IUgdsStartupSteps() = default;
    virtual bool CatchActiveTrack(UGDS& store) = 0;
    virtual bool InitAddressBook(UGDS& store) = 0;
    virtual bool SynchronizeWithGpxFiles(UGDS& store) = 0;
    virtual bool SynchronizeWithMediaFiles(UGDS& store) = 0;
};
