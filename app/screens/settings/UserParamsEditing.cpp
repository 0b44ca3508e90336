#include "UserParamsEditing.h"

#include "UIFlowMngr.h"

#include <QDebug>

namespace UserParamsEditing {

namespace {

QObject* EditorFlow()
{
    QObject* root = RootFrame();
    QObject* flow = root != nullptr ? root->findChild<QObject*>(QStringLiteral("CoordEditorFlow"),
                                                                Qt::FindDirectChildrenOnly)
                                    : nullptr;
    if (flow == nullptr)
        flow = GetOrCreateFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId"), true);
    return flow;
}

}  // namespace

bool RouteToEditor(QWidget* screen, cvnCoordEntryWidget* entry, const char* backSlot)
{
    QObject* flow = EditorFlow();
    if (flow == nullptr)
        return false;
    // A flow that outlived an earlier edit would otherwise also write into that earlier field.
    for (cvnCoordEntryWidget* other : screen->findChildren<cvnCoordEntryWidget*>()) {
        if (other != entry)
            QObject::disconnect(flow, SIGNAL(edited(InputType,QString)), other, SLOT(edited(InputType,QString)));
    }
    QObject::connect(flow, SIGNAL(edited(InputType,QString)), entry, SLOT(edited(InputType,QString)),
                     Qt::UniqueConnection);
    QObject::connect(screen, SIGNAL(editData(int,CoordData,QString)), flow,
                     SLOT(OnCoordEntryClicked(int,CoordData,QString)), Qt::UniqueConnection);
    QObject::connect(flow, SIGNAL(destroyed()), screen, backSlot, Qt::UniqueConnection);
    return true;
}

double NumberOf(cvnCoordEntryWidget* entry)
{
    const QVector<CoordData> fields = entry->getCoords();
    if (fields.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = fields.first().text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

void ForwardClick(QWidget* screen, const char* button, const char* entry, const char* field)
{
    QWidget* from = screen->findChild<QWidget*>(QLatin1String(button));
    auto* holder = screen->findChild<cvnCoordEntryWidget*>(QLatin1String(entry));
    QObject* to = holder != nullptr ? holder->findChild<QObject*>(QLatin1String(field)) : nullptr;
    if (from == nullptr || to == nullptr || !QObject::connect(from, SIGNAL(clicked()), to, SIGNAL(clicked())))
        qDebug() << "Connection fails or widget not found. See debug console.";
}

}  // namespace UserParamsEditing
