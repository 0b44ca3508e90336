// The flow of an export: the target (SD card or device) unless the model goes straight to the
// device, the card and space checks, the question with the number of objects, the export under
// a progress screen, and the result. Other flows make it as "Export" of the type "ExportFlow"
// and hand it the previous flow and the ids by signature before it starts.
#pragma once

#include "IExportManager.h"
#include "UIFlowMngr.h"
#include "UgdsManager.h"

#include <QPointer>
#include <QString>
#include <QVector>

class ProgressScreen;

class ExportFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    // Message-box styles: warning or information icon with one OK button, warning with OK and
    // Cancel. Answers 1 and 16 are the OK buttons.
    static constexpr unsigned short kWarningOk = 0x1010;
    static constexpr unsigned short kInfoOk = 0x4010;
    static constexpr unsigned short kWarningOkCancel = 0x1003;

    explicit ExportFlowMngr(QWidget* parent = nullptr);
    ~ExportFlowMngr() override;

    void Start() override;

    QWidget* TargetScreen() const { return m_targetScreen; }
    ProgressScreen* GetProgressScreen() const { return m_progressScreen; }
    bool ToSdCard() const { return m_toSdCard; }

public slots:
    void OnCloseImportFrom();
    void OnImportFromSDClicked();
    void OnImportFromDeviceClicked();
    void OnMbExport(int answer);
    void OnMbSdNotAvailable(int answer);
    void OnExportCompleted(QString path, cvnStatus_t status);
    void OnExportProgress(int value);
    void SetPreviousFlow(UIFlowMngr* flow);
    void SetData(UGDS_Object_e kind, QVector<uint> ids);

private:
    void RunAttempt();
    void HideTargetScreen();
    // "waypoint(s)" and the others by kind; empty for another kind.
    QString KindText() const;

    ns_Export::IExportManagerPtr m_manager;
    QPointer<QWidget> m_targetScreen;
    QPointer<ProgressScreen> m_progressScreen;
    QPointer<UIFlowMngr> m_previousFlow;
    UGDS_Object_e m_kind = UGDS_Object_e::None;
    QVector<uint> m_ids;
    bool m_toSdCard = false;
};

// The factory of the flow type "ExportFlow".
UIFlowMngr* CreateExportFlow();
