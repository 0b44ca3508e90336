#include "ToolsHelpScreen.h"

#include "CvnList.h"
#include "ScrollButtonsWidget.h"
#include "ToolsListItem.h"

#include <QCoreApplication>
#include <QScrollBar>

namespace {

struct Topic {
    const char* icon;
    const char* text;
    const char* slot;
};

const Topic kTopics[] = {
    {":/Icons/i_GettingStarted.mif", QT_TRANSLATE_NOOP("ToolsHelpScreen", "Geocaching Getting Started"),
     "1OnGeocachingGettingStartedClicked()"},
    {":/Icons/i_GlossaryOfTerms.mif", QT_TRANSLATE_NOOP("ToolsHelpScreen", "Geocaching Glossary of Terms"),
     "1OnGeocachingGlossaryClicked()"},
    {":/Icons/i_GeocacheIcons.mif", QT_TRANSLATE_NOOP("ToolsHelpScreen", "Geocaching Types"),
     "1OnGeocachingTypesClicked()"},
    {":/Icons/i_Tutorial.mif", QT_TRANSLATE_NOOP("ToolsHelpScreen", "Geocaching FAQs"), "1OnGeocachingFAQs()"},
};

QString Translated(const QString& text)
{
    return QCoreApplication::translate("ToolsHelpScreen", text.toUtf8().constData());
}

}  // namespace

ToolsHelpScreen::ToolsHelpScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true) {}

ToolsHelpScreen::~ToolsHelpScreen() = default;

CvnList* ToolsHelpScreen::List() const { return findChild<CvnList*>(QStringLiteral("list")); }

void ToolsHelpScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnHelpBackClicked()));
    CvnList* list = List();
    if (list == nullptr)
        return;
    list->clear();
    for (const Topic& topic : kTopics) {
        auto* row = new ToolsListItem(list, Translated(QLatin1String(topic.text)), QString(), QLatin1String(topic.icon));
        row->SetText(QLatin1String(topic.text));
        row->SetTarget(Owner(), QByteArray(topic.slot));
        list->AddWidgetItem(row);
    }
    if (QScrollBar* bar = list->verticalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this, &ToolsHelpScreen::OnScrollValueChanged);
        OnScrollValueChanged(bar->value());
    }
    connect(list, &QAbstractItemView::clicked, this, &ToolsHelpScreen::OnItemClicked);
    SetupScrollButtons(this, list);
}

void ToolsHelpScreen::RetranslateLayout()
{
    TescaBaseScreen::RetranslateLayout();
    CvnList* list = List();
    if (list == nullptr)
        return;
    for (int row = 0; row < list->count(); ++row) {
        if (auto* item = qobject_cast<ToolsListItem*>(list->itemWidget(list->item(row))))
            item->SetName(Translated(item->Text()));
    }
}

void ToolsHelpScreen::OnScrollValueChanged(int)
{
    ShowToolsListPage(this, List());
}

void ToolsHelpScreen::OnItemClicked(const QModelIndex& index)
{
    CvnList* list = List();
    if (list == nullptr)
        return;
    if (auto* row = qobject_cast<ToolsListItem*>(list->itemWidget(list->item(index.row()))))
        row->Invoke();
}
