// The coordinate editor flow ("CoordEditorFlow", instance "CoordEditorFlowId") runs the
// coordinate editor pop-up for one field and relays its result: the requester connects the
// flow's edited(InputType,QString) and emits its own editData/editCoord/editElev signal into
// OnCoordEntryClicked. The flow closes once the editor reports or cancels.
#pragma once

#include "CoordEditor.h"
#include "UIFlowMngr.h"
#include "cvnCoordEntryWidget.h"

#include <QPointer>
#include <QString>

class CoordEditorFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit CoordEditorFlowMngr(QWidget* parent = nullptr);
    ~CoordEditorFlowMngr() override;

    // Nothing to show before the first request.
    void Start() override {}
    bool IsPersistent() override { return false; }

    CoordEditor* Editor() const { return m_editor; }

signals:
    void edited(InputType type, QString text);

public slots:
    // The coordinate system index, the field's request and the text shown above the field.
    void OnCoordEntryClicked(int coordSystem, CoordData data, QString superScript);
    void OnEditorClose();

private:
    QPointer<CoordEditor> m_editor;
};

UIFlowMngr* CreateCoordEditorFlow();
// "CoordEditorFlow".
void RegisterCoordEditorFlow();
