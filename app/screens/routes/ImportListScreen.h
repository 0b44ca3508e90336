// The import flow's file browser: the source (device or SD card) and the folder above the
// list, one row per entry of the folder listing in the flow's order (folders and files with
// their icons, the parent folder as "< Up One Level >"), a page counter and the entry count.
// Taps go to the flow, which maps the row back to its entry.
#pragma once

#include "ImportScreens.h"
#include "TescaBaseScreen.h"

class CvnList;
class UIFlowMngr;

class ImportListScreen : public TescaBaseScreen, public IImportListScreen {
    Q_OBJECT
public:
    static constexpr const char* kFolderIcon = ":/Icons/i_Folder.mif";
    static constexpr const char* kFileIcon = ":/Icons/i_File.mif";
    static constexpr const char* kSdCardIcon = ":/Icons/i_SD_Card.mif";
    static constexpr const char* kDeviceIcon = ":/Icons/i_Device.mif";
    // Every row is a widget of its own: a folder of thousands of files would exhaust the
    // program's heap, so the rows stop here (the flow's row numbers stay those of the listing).
    static constexpr int kMaxRows = 1000;

    ImportListScreen(UIFlowMngr* flow, QWidget* parent);
    ~ImportListScreen() override;

    void OnLayoutLoaded() override;

    QWidget* Widget() override { return this; }
    void SetPath(const QString& path) override;
    // One row per entry in order, at most kMaxRows; the count shows the rows listed.
    void FillList(const ImportList& entries) override;
    void SetSourceHeader(bool sdCard) override;

public slots:
    void OnListScrolled(int value);

private:
    CvnList* List() const;
    void UpdatePageCounter();
};
