#include "CoordEditorFlowMngr.h"

#include "SettingsAccessors.h"
#include "UiHelpers.h"

#include <QDoubleValidator>

#include <new>

CoordEditorFlowMngr::CoordEditorFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    CorvanaControls::RegisterCoordinateTypes();
    GetSettingsRef();
}

CoordEditorFlowMngr::~CoordEditorFlowMngr()
{
    // The editor goes with the flow; it must not call back into a flow half destroyed.
    if (m_editor != nullptr) {
        disconnect(m_editor, nullptr, this, nullptr);
        delete m_editor.data();
    }
    ReleaseSettingsRef();
}

void CoordEditorFlowMngr::OnCoordEntryClicked(int coordSystem, CoordData data, QString superScript)
{
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    if (m_editor == nullptr) {
        m_editor = new (std::nothrow) CoordEditor(this);
        if (m_editor == nullptr) {
            ShellWaitScreen::Hide(wait);
            return;
        }
        // Once per editor: a second request on the same editor must not relay twice.
        connect(m_editor, &CoordEditor::edited, this, &CoordEditorFlowMngr::edited);
        connect(m_editor, &CoordEditor::edited, this, &QWidget::close);
        connect(m_editor, &CoordEditor::canceled, this, &QWidget::close);
        connect(m_editor, &QObject::destroyed, this, &CoordEditorFlowMngr::OnEditorClose);
    }
    // The editor's child: it goes with the editor.
    auto* validator = new QDoubleValidator(data.bottom, data.top, data.decimals, m_editor);
    m_editor->SetData(coordSystem, data.inputType, data.text, data.inputMask, superScript, validator);
    m_editor->show();
    m_editor->raise();
    ShellWaitScreen::Hide(wait);
}

void CoordEditorFlowMngr::OnEditorClose()
{
    m_editor = nullptr;
    close();
}

UIFlowMngr* CreateCoordEditorFlow()
{
    return new CoordEditorFlowMngr;
}

void RegisterCoordEditorFlow()
{
    RegisterFlowFactory(QStringLiteral("CoordEditorFlow"), CreateCoordEditorFlow);
}
