// The file browser and importer behind the import flow: one provider per chosen source (the
// device's storage "HDD\" or the SD card "SDMMC\"), driven through IImportProvider.
//
// The listing and statistics types live outside any namespace: the flow connects to the
// provider's signals by signature text, and the texts name them so.
#pragma once

#include "UgdsApi.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <cstdint>

class QObject;

// One entry of a folder listing: a file or folder name as listed, ".." for the parent.
struct ImportListItem {
    QString name;
    // 1 for a folder or "..", 0 for a file.
    int folder = 0;
};

using ImportList = QVector<QSharedPointer<ImportListItem>>;
// The counts one import added: waypoints, geocaches, tracks, routes.
using UGDS_ImportStats_t = ImportStatistics;

Q_DECLARE_METATYPE(ImportList)
Q_DECLARE_METATYPE(UGDS_ImportStats_t)

// Registers ImportList and UGDS_ImportStats_t by those names, for queued and by-signature
// connections. Idempotent.
void RegisterImportTypes();

namespace ns_Import {

class IImportProvider {
public:
    virtual ~IImportProvider() = default;

    // Lists the current folder and emits sigFolderSelected(entries, folder, true).
    virtual void Refresh() = 0;
    // Opens a folder entry, goes up on "..", or selects a file entry (see the provider).
    virtual void SelectItem(int row) = 0;
    virtual bool IsAtRoot() const = 0;
    // Imports the selected file and emits sigImportCompleted; the import runs to its end here.
    virtual void ImportSelected() = 0;
    // Switches the source: root, paths and selection reset, the new root listed.
    virtual void SetSource(bool sdCard) = 0;
    virtual bool IsFromSdCard() const = 0;
    // The file attributes of "SDMMC\" can be read.
    virtual bool IsSdCardPresent() const = 0;

    // Connect a signal of the provider to the receiver's slot (SLOT text); false when Qt refuses.
    virtual bool ConnectFolderSelected(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectFileSelected(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectImportCompleted(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectImportProgress(QObject* receiver, const char* slot) = 0;
};

using IImportProviderPtr = QSharedPointer<IImportProvider>;

// A new provider for the source and the store's object kinds (UGDS_Object_e mask).
IImportProviderPtr CreateImportProvider(bool sdCard, uint32_t objectKinds);

}  // namespace ns_Import
