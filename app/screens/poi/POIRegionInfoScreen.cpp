#include "POIRegionInfoScreen.h"

#include "CvnTextArea.h"
#include "HeaderItems.h"

#include <QPixmap>
#include <QStringList>

POIRegionInfoScreen::POIRegionInfoScreen(QObject* flow, QWidget* parent, ns_PlaceSearch::IQuery_Ptr query)
    : TescaBaseScreen(flow, parent, true), m_query(std::move(query))
{
}

POIRegionInfoScreen::~POIRegionInfoScreen() = default;

void POIRegionInfoScreen::OnLayoutLoaded()
{
    if (QWidget* placeholder = findChild<QWidget*>(QStringLiteral("headerControl"))) {
        auto* header = new POIHeaderItem(placeholder->parentWidget());
        header->setObjectName(placeholder->objectName());
        header->setGeometry(placeholder->geometry());
        header->SetIcon(QPixmap(QStringLiteral(":/Icons/i_poiicon.mif")));
        header->SetName(tr("Regions"));
        header->show();
        // The header carries the name from now on.
        placeholder->setObjectName(QString());
        placeholder->hide();
        placeholder->deleteLater();
        m_header = header;
    }
    if (auto* regions = findChild<CvnTextArea*>(QStringLiteral("txtRegions"))) {
        QStringList names;
        if (m_query)
            m_query->GetRegionNames(names);
        // A name is text, not markup: "&" or "<" in it must show as written.
        for (QString& name : names)
            name = name.toHtmlEscaped();
        regions->setHtml(names.join(QStringLiteral("<br>")));
    }
}
