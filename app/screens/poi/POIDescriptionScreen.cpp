#include "POIDescriptionScreen.h"

#include "CorvanaControls.h"
#include "CvnTextArea.h"
#include "HeaderItems.h"
#include "POIDetailScreen.h"

using namespace PoiDetailPages;

POIDescriptionScreen::POIDescriptionScreen(QObject* flow, QWidget* parent)
    : TescaBaseScreen(flow, parent, true), m_object(AskMapObject(flow))
{
    if (CorvanaControls::IsKeypadNavigation())
        SetEdgeButtons(true);
}

POIDescriptionScreen::~POIDescriptionScreen() = default;

void POIDescriptionScreen::OnLayoutLoaded()
{
    m_header = CreateHeader(this);
    if (m_object != nullptr) {
        if (auto* area = findChild<CvnTextArea*>(QStringLiteral("txtDescription"))) {
            QString description;
            Mutable(m_object)->GetDescription(description);
            area->setHtml(description);
        }
        FillHeader(m_header, m_object);
    }
    ConnectButtons(this, Owner(),
                   {{"btnSubtitle", SLOT(OnBackClicked())},
                    {"btnBack", SLOT(OnBackClicked())},
                    {"btnGo", SLOT(OnGoClicked())},
                    {"btnContextMenu", SLOT(OnContextMenuClicked())},
                    {"btnMap", SLOT(OnPreviewOnMapClicked())}});
}
