// The four steps Init and Recreate run once the block file is open: the active track, the
// address book, the synchronisation with the data files and with the media files. Tests put
// steps of their own in their place.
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
