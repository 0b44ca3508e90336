// The import flow "ImportFlow" (started as "Import"): where from (device or SD card, asked on
// model kind 0 only), the folder browser of that source, a question when a file is picked,
// the import under a progress screen, and the result with the counts of what it added.
// Its caller sets the flow to return to and the object kinds by signature before Start.
//
// The import runs to its end inside OnMbImportFile on the interface thread; the progress steps
// pause through the interface clock (3 ms a step, 1000 ms at the end) so the bar can be seen.
#pragma once

#include "IImportProvider.h"
#include "UIFlowMngr.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>

#include <cstdint>

class IImportListScreen;
class ProgressScreen;

class ImportFlowMngr : public UIFlowMngr {
    Q_OBJECT

public:
    // Waypoints, geocaches, tracks, routes.
    static constexpr uint32_t kDefaultObjectKinds = 0x183;
    static constexpr unsigned short kWarningOk = 0x1010;
    static constexpr unsigned short kInformationOk = 0x4010;
    static constexpr unsigned short kQuestionYesNo = 0x200C;
    static constexpr int kAnswerYes = 4;
    static constexpr uint32_t kStepPauseMs = 3;
    static constexpr uint32_t kEndPauseMs = 1000;

    explicit ImportFlowMngr(QWidget* parent = nullptr);
    ~ImportFlowMngr() override;

    void Start() override;
    // False when the flow closed at once (no store space).
    bool StartImport();

    ns_Import::IImportProviderPtr Provider() const { return m_provider; }
    QWidget* SourceScreen() const { return m_sourceScreen; }
    ProgressScreen* Progress() const;
    bool IsImporting() const { return m_importing; }
    uint32_t ObjectKinds() const { return m_objectKinds; }

signals:
    void sigImportCompleted();

public slots:
    void OnCloseImportFrom();
    void OnImportFromSDClicked();
    void OnImportFromDeviceClicked();
    void OnImportListItemSelected(const QModelIndex& index);
    void OnMbImportFile(int answer);
    void OnMbSdNotAvailable(int answer);
    void OnMbImportCompleted(int answer);
    void OnImportListBackClicked();
    void OnImportListHeaderClicked();
    void OnSdCardRemoved(const QString& path);
    void OnFolderSelected(const ImportList& entries, QString folder, bool listed);
    void OnFileSelected(QString name);
    void OnImportCompleted(QString name, bool success, UGDS_ImportStats_t statistics);
    void OnImportProgress(int value);
    void SetPreviousFlow(UIFlowMngr* flow);
    void SetObjectType(uint kinds);

private:
    void ShowImportList(bool sdCard);
    void ShowSourceScreen();
    // The header and the provider back to the device, with the card warning.
    void FallBackToDevice();
    void ShowCardWarning(const char* answerSlot);
    void SetListHeader(bool sdCard);
    void FocusList();
    void StepProgress(int from, int to);
    QWidget* ListWidget() const;
    bool BrowsingMissingCard() const;

    ns_Import::IImportProviderPtr m_provider;
    QPointer<QWidget> m_sourceScreen;
    IImportListScreen* m_listScreen = nullptr;
    // Guards m_listScreen: a screen deleted elsewhere is not called.
    QPointer<QWidget> m_listWidget;
    QPointer<ProgressScreen> m_progress;
    QPointer<UIFlowMngr> m_previousFlow;
    uint32_t m_objectKinds = kDefaultObjectKinds;
    bool m_importing = false;
    int m_lastProgress = 0;
};

// The factory of the flow type "ImportFlow".
UIFlowMngr* CreateImportFlow();
