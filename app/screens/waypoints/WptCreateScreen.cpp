#include "WptCreateScreen.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "ToolsListItem.h"

namespace {

struct Row {
    const char* text;
    const char* icon;
};
const Row kRows[] = {
    {QT_TRANSLATE_NOOP("WptCreateScreen", "Current Location"), ":/Icons/i_WP_CurrentLocation.mif"},
    {QT_TRANSLATE_NOOP("WptCreateScreen", "Point on Map"), ":/Icons/i_WP_PointOnMap.mif"},
    {QT_TRANSLATE_NOOP("WptCreateScreen", "Coordinates"), ":/Icons/i_WP_Coordinates.mif"},
    {QT_TRANSLATE_NOOP("WptCreateScreen", "Projection"), ":/Icons/i_WP_Projection.mif"},
};

void MoveRight(QWidget* row, const char* name, int offset)
{
    if (auto* child = row->findChild<QWidget*>(QLatin1String(name)))
        child->move(child->x() + offset, child->y());
}

}  // namespace

WptCreateScreen::WptCreateScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true) {}

WptCreateScreen::~WptCreateScreen() = default;

void WptCreateScreen::OnItemClicked(QModelIndex index) { emit WptCreateListItemSelected(index.row()); }

void WptCreateScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    if (flow != nullptr) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnWptCreateBackClicked()));
        connect(this, SIGNAL(WptCreateListItemSelected(int)), flow, SLOT(OnWptCreateListItemSelected(int)),
                Qt::UniqueConnection);
    }
    ConnectWidget(this, QStringLiteral("listCreateWaypoint"), SIGNAL(clicked(const QModelIndex&)), this,
                  SLOT(OnItemClicked(QModelIndex)));
    auto* list = findChild<CvnList*>(QStringLiteral("listCreateWaypoint"));
    if (list == nullptr)
        return;
    const int offset = list->property("itemContentXOffset").toInt();
    for (const Row& row : kRows) {
        auto* item = new ToolsListItem(list, tr(row.text), QString(), QString::fromLatin1(row.icon));
        MoveRight(item, "txtName", offset);
        MoveRight(item, "icon", offset);
        list->AddWidgetItem(item);
    }
}

void WptCreateScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner())
        disconnect(this, SIGNAL(WptCreateListItemSelected(int)), flow, SLOT(OnWptCreateListItemSelected(int)));
}
