#include "UgdsImport.h"

#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsBlockFile.h"
#include "UgdsPaths.h"
#include "UgdsPointFiles.h"
#include "UgdsProducedFile.h"
#include "UgdsRouteFiles.h"
#include "UgdsTextConvert.h"
#include "UgdsTrackFiles.h"
#include "XmlFileReader.h"
#include "XmlParsedPoints.h"
#include "XmlParsedTrack.h"
#include "cvnOSAbstraction.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kKinds = 0x1 | 0x2 | 0x80 | 0x100;
constexpr uint32_t kDiskFull = 112;

struct Destination {
    std::u16string folder;
    uint32_t storage = 0;
};

Destination DestinationOf(UGDS& engine, UgdsPathKey key)
{
    CPTHI_MutablePath& set = engine.PathState().Set(key);
    const char16_t* folder = set.GetSelectedPath();
    Destination d;
    if (folder && *folder) {
        d.folder = folder;
        d.storage = static_cast<uint32_t>(std::max(set.GetSelectedStorage(), 0)) & 3;
        PTHI_CheckDir(folder, true);
    }
    return d;
}

// The fast path: the whole source into one new file of the folder, with its creation time
// and its size given. False with error 2 and the system error.
bool CopyWhole(UGDS& engine, const char16_t* source, const std::u16string& folder, std::u16string& made,
               int64_t& time, int64_t& bytes)
{
    int64_t created = 0;
    std::FILE* input = nullptr;
    UgdsProducedFile target;
    bool ok = cvnOS_GetFileTime(source, &created) == 1 && (input = cvnOS_OpenStream(source, u"rb")) != nullptr &&
              target.Create(folder, source, u"");
    std::vector<uint8_t> piece(kXmlPieceBytes);
    while (ok) {
        const size_t got = std::fread(piece.data(), 1, piece.size(), input);
        bytes += static_cast<int64_t>(got);
        if (std::ferror(input) || (got > 0 && !target.Write(piece.data(), got)))
            ok = false;
        else if (got < piece.size())
            break;
    }
    uint32_t error = ok ? 0 : cvnOS_GetLastError();
    if (input)
        std::fclose(input);
    if (ok && !target.Commit(created)) {
        ok = false;
        error = cvnOS_GetLastError();
    }
    if (!ok) {
        target.Discard();
        engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
        if (error == kDiskFull && engine.Params().storageFull)
            engine.Params().storageFull(engine.Params().user);
        return false;
    }
    made = target.Path();
    time = created;
    return true;
}

bool TableFull(int error)
{
    return error >= UGDS_ERR_NO_ID && error <= UGDS_ERR_NO_ROUTE_SLOT;
}

// A produced file the store refused to read is not left for the synchronisation to refuse
// again; one that found a table full stays, to be read when there is room.
void DropUnread(UGDS& engine, const std::u16string& file)
{
    if (!TableFull(engine.LastError()))
        cvnOS_DeleteFile(file.c_str());
}

}  // namespace

int UGDS_ImportFile(UGDS& engine, const char16_t* path, ImportStatistics* statistics, uint32_t kinds)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (path == nullptr || *path == 0 || PTHI_IsInStoreFolder(engine, path)) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    kinds &= kKinds;
    engine.SetError(UGDS_OK, 0);
    const int type = XML_GetFileType(path);
    if (type == kXmlFileUnknown) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    UgdsProgress& progress = engine.Progress();
    progress.Begin(4, 3);
    struct ProgressEnd {
        UgdsProgress& p;
        ~ProgressEnd() { p.End(); }
    } progressEnd{progress};

    const Destination destinations[4] = {
        DestinationOf(engine, UgdsPathKey::WpFolder), DestinationOf(engine, UgdsPathKey::GcFolder),
        DestinationOf(engine, UgdsPathKey::TrkFolder), DestinationOf(engine, UgdsPathKey::RteFolder)};
    const std::u16string folders[4] = {destinations[0].folder, destinations[1].folder, destinations[2].folder,
                                       destinations[3].folder};
    std::vector<std::u16string> made[4];
    std::vector<std::u16string>* lists[4] = {&made[0], &made[1], &made[2], &made[3]};
    // The tracks the split read while copying them: their files are not parsed again.
    std::vector<XmlParsedTrack> parsed;
    // The waypoint and geocache files the split read while copying them.
    std::vector<XmlParsedPoints> parsedPoints;

    if (type <= kXmlFileKml) {
        std::unique_ptr<XmlFileReader> reader =
            XML_CreateReader(&engine, type == kXmlFileGpx ? kXmlReaderGpx : type == kXmlFileLoc ? kXmlReaderLoc : kXmlReaderKml);
        if (!reader) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        bool split = true;
        if (type == kXmlFileGpx) {
            uint32_t kind = 0;
            // The points of a file of one kind, read by the classification.
            std::vector<XmlParsedPoints> classified;
            split = reader->ClassifyImportFile(path, kinds, &kind, &classified);
            if (!split && engine.LastError() != UGDS_OK)
                return 0;
            progress.Step(1);
            if (!split) {
                // One kind only: the file is copied whole and indexed as it is.
                const int slot = kind == 1 ? 0 : 1;
                if ((kinds & (kind == 1 ? 0x1u : 0x2u)) == 0 || folders[slot].empty())
                    return 1;
                std::u16string copy;
                int64_t copiedTime = 0, copiedBytes = 0;
                if (!CopyWhole(engine, path, folders[slot], copy, copiedTime, copiedBytes))
                    return 0;
                reader.reset();
                progress.Step(2);
                // Read again unless the copy is the file as read, and its points read alike there.
                XmlParsedPoints* known = classified.size() == 1 ? &classified[0] : nullptr;
                if (known && (known->sourceBytes != copiedBytes || known->sourceTime != copiedTime ||
                              (known->folderDependent && XML_InGeocacheFolder(engine, copy) != known->inGcFolder)))
                    known = nullptr;
                if (known)
                    known->path = copy;
                const int read = known ? Point_SwallowParsedPoints(engine, *known, destinations[slot].storage)
                                       : Point_SwallowXmlFile(engine, copy.c_str(), destinations[slot].storage);
                if (read < 0) {
                    DropUnread(engine, copy);
                    return 0;
                }
                progress.Step(3);
                if (statistics) {
                    *statistics = ImportStatistics{};
                    (slot == 0 ? statistics->waypoints : statistics->geocaches) = static_cast<uint32_t>(read);
                }
                return 1;
            }
            // A failed reading ends here with its error: nothing was made.
            if (engine.LastError() != UGDS_OK)
                return 0;
        } else {
            progress.Step(1);
        }
        if (!reader->SplitImportFile(path, kinds, folders, lists, type == kXmlFileGpx ? &parsed : nullptr,
                                     type == kXmlFileGpx ? &parsedPoints : nullptr)) {
            // A LOC file asked for neither of its kinds ends at once, without error.
            if (type == kXmlFileLoc && (kinds & 0x3) == 0 && engine.LastError() == UGDS_OK) {
                if (statistics)
                    *statistics = ImportStatistics{};
                return 1;
            }
            return 0;
        }
    } else {
        progress.Step(1);
        if (TXT_ConvertToGpx(&engine, type, path, kinds, folders[0], folders[2], folders[3], lists[0], lists[2],
                             lists[3]) != 1)
            return 0;
    }
    progress.Step(2);

    // Each produced file indexed as the synchronisation would have found it; one that fails
    // is skipped and stays in its folder.
    ImportStatistics counted;
    progress.Begin(4, static_cast<double>(made[0].size() + made[1].size() + made[2].size() + made[3].size()));
    double step = 0;
    size_t nextParsed = 0;  // the parsed tracks come in the order of their files
    for (int kind = 0; kind < 4; ++kind) {
        for (const std::u16string& file : made[kind]) {
            const uint32_t storage = destinations[kind].storage;
            bool indexed = false;
            if (kind < 2) {
                XmlParsedPoints* known = nullptr;
                for (XmlParsedPoints& points : parsedPoints)
                    if (points.path == file)
                        known = &points;
                const int read = known ? Point_SwallowParsedPoints(engine, *known, storage)
                                       : Point_SwallowXmlFile(engine, file.c_str(), storage);
                indexed = read >= 0;
                if (read > 0)
                    (kind == 0 ? counted.waypoints : counted.geocaches) += static_cast<uint32_t>(read);
            } else if (kind == 2) {
                XmlParsedTrack* known = nullptr;
                if (nextParsed < parsed.size() && parsed[nextParsed].path == file)
                    known = &parsed[nextParsed++];
                indexed = TRK_SwallowParsedTrack(engine, file.c_str(), storage, known) != 0;
                counted.tracks += indexed ? 1 : 0;
            } else {
                indexed = RTE_SwallowXmlFile(engine, file.c_str(), storage) != 0;
                counted.routes += indexed ? 1 : 0;
            }
            if (!indexed)
                DropUnread(engine, file);
            progress.Step(++step);
        }
    }
    progress.End();
    if (statistics)
        *statistics = counted;
    progress.Step(3);
    // Full tables end an import with what fitted.
    const int error = engine.LastError();
    return error == UGDS_OK || TableFull(error) ? 1 : 0;
}

int UgdsApi::ImportFile(const char16_t* path, ImportStatistics* statistics, uint32_t kinds)
{
    return engine_ ? UGDS_ImportFile(*engine_, path, statistics, kinds) : 0;
}
