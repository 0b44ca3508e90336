// Flows: one flow manager per feature owns that feature's screens and the way between them.
// Flows are made by type name from the factories registered with the root frame and found
// again by instance name; every call names the type first, the instance second.
#pragma once

#include "AppScreen.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class UIFlowMngr;

// Makes a new flow with no parent (its constructor puts it under the root frame), or null.
using FlowFactory = std::function<UIFlowMngr*()>;

// The root of all flows: the registry of flow factories.
class AppFrame : public AppScreen {
    Q_OBJECT
public:
    // A child of the layout host.
    AppFrame();
    ~AppFrame() override;

    // The frame's widgets come from the layout of its class name; it has no root widget.
    void LoadLayout() override;
    void UnloadLayout() override;

    void RegisterFactory(const QString& type, FlowFactory factory);
    // Null when nothing is registered under the type.
    FlowFactory FactoryOf(const QString& type) const;
    QStringList RegisteredTypes() const { return m_factories.keys(); }

private:
    QHash<QString, FlowFactory> m_factories;
};

class UIFlowMngr : public AppScreen {
    Q_OBJECT
public:
    // Null parent: the root frame. The flow shows at once and deletes itself when closed.
    explicit UIFlowMngr(QWidget* parent = nullptr);
    ~UIFlowMngr() override;

    // Shows the flow's first screen.
    virtual void Start() = 0;
    // A persistent flow is only ever hidden by the switches between flows, never closed.
    virtual bool IsPersistent() { return false; }

    // Until the flow is closed; a flow that is not alive is replaced, not reused.
    bool IsAlive() const { return m_alive; }

    // Connects the sender's BackEvent to the receiver's OnBackEventHide (mode 0) or
    // OnBackEventClose (mode 1), replacing an earlier connection of the pair.
    static void ConnectBackEvent(UIFlowMngr* receiver, UIFlowMngr* sender, int mode);

    void LoadLayout() override;
    void UnloadLayout() override;

    // Obsolete: switches between this flow and the named one under the same parent.
    void showFlow(const QString& instanceName, bool show);

signals:
    void BackEvent(UIFlowMngr* flow);

public slots:
    void SendBackEvent();
    void HideAllExceptThis();
    void setVisible(bool visible) override;
    void OnOtherWindowClosed();
    void OnBackEventHide(UIFlowMngr* flow);
    void OnBackEventClose(UIFlowMngr* flow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_alive = true;
};

// The frame the functions below work through; null (the default) makes them do nothing.
AppFrame* SetRootFrame(AppFrame* frame);
AppFrame* RootFrame();
void RegisterFlowFactory(const QString& type, FlowFactory factory);
// The flow of the instance name; the type is not looked at.
UIFlowMngr* FindFlow(const QString& type, const QString& instance);
// The live flow of the instance name, else a new one of the type named after the instance;
// started (and the widget to hide hidden) when asked. Null for a type without a factory.
UIFlowMngr* GetOrCreateFlow(const QString& type, const QString& instance, bool start,
                            QWidget* hideAfterStart = nullptr);
// That flow alone: every other flow is hidden, and closed unless persistent.
UIFlowMngr* ShowFlowExclusive(const QString& type, const QString& instance);
// The visible flow last in child order, or null.
UIFlowMngr* GetTopVisibleFlow();
// The way out of a frame or flow that shows nothing: back to the map flow, with every other
// flow that is not persistent closed. The message goes to the freeze log and the debug output.
void RecoverToMapFlow(const QString& message);
