#include "GeocacheLogScreen.h"

#include "CGeocacheImpl.h"
#include "CvnIcon.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "GeocacheDisplayHelpers.h"
#include "GeocacheSafeText.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>

namespace {

// The logs the screen asks for.
constexpr int kMaxLogs = 20;
// An imported log text is cut here before it is shown.
constexpr int kMaxLogText = 8000;
constexpr int kMaxFinder = 200;

// Pair n (1..5) counts this type; pair 5 may count Unknown or Other instead.
constexpr int kPairTypes[5] = {0x20, 0x2, 0x4, 0x200, 0x100};
constexpr int kLogOther = 0x400;

QString EscapedWithBreaks(const QString& text, int limit)
{
    QString escaped = text.left(limit).toHtmlEscaped();
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return escaped;
}

}  // namespace

GeocacheLogScreen::GeocacheLogScreen(Geocaches::IGeocacheInfoPtr geocache, ICommonSettings* settings, QObject* owner,
                                     QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_geocache(std::move(geocache)), m_settings(settings)
{
    SetEdgeButtons(true);
}

GeocacheLogScreen::~GeocacheLogScreen() = default;

QString GeocacheLogScreen::LogParagraph(const QString& imageMarkup, const QString& date, const QString& finder,
                                        const QString& text)
{
    const QString who = EscapedWithBreaks(finder, kMaxFinder);
    const QString what = EscapedWithBreaks(text, kMaxLogText);
    if (date.isEmpty() || who.isEmpty())
        return QStringLiteral("<p>%1<font color=red><b>%2</b></font><br>%3</p>")
            .arg(imageMarkup, date.isEmpty() ? who : date.toHtmlEscaped(), what);
    return QCoreApplication::translate("GeocacheLogScreen", "<p>%1<font color=red><b>%2 by %3</b></font><br>%4</p>")
        .arg(imageMarkup, date.toHtmlEscaped(), who, what);
}

void GeocacheLogScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    auto* images = findChild<CvnStatusIndicator*>(QStringLiteral("statGeocacheLogStatus"));
    if (images != nullptr)
        images->hide();
    auto* area = findChild<CvnTextArea*>(QStringLiteral("txtDescription"));
    if (m_geocache && area != nullptr) {
        const Geocaches::CGeocacheLogListPtr logs = m_geocache->GetLogs(kMaxLogs);
        // The logs written on this device have no finder: they are the owner's.
        const QString ownerName = m_settings != nullptr ? m_settings->GetUserFullName().trimmed() : QString();
        QString html;
        for (int i = 0; logs && i < logs->GetCount(); ++i) {
            const Geocaches::CGeocacheLogPtr log = logs->GetLog(i);
            if (!log)
                continue;
            const QString path = GetLogTypeImage(images, log->GetType());
            const QString image =
                path.isEmpty() ? QString() : QStringLiteral("<img src=\"%1\">").arg(path.toHtmlEscaped());
            const QString finder = log->GetFinder();
            html += LogParagraph(image, FormatGeocacheLogDate(log), finder.trimmed().isEmpty() ? ownerName : finder,
                                 log->GetText());
        }
        UseGeocacheSafeDocument(area);
        area->setHtml(html);
        ShowLogTypeCounts(logs);
    }
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnGoClicked()));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnDetailsContextMenu()));
        ConnectClicked(this, QStringLiteral("subTitle"), flow, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnShowOneCacheOnMap()));
    }
}

void GeocacheLogScreen::ShowLogTypeCounts(const Geocaches::CGeocacheLogListPtr& logs)
{
    QMap<int, int> counts;
    for (int i = 0; logs && i < logs->GetCount(); ++i) {
        if (const Geocaches::CGeocacheLogPtr log = logs->GetLog(i))
            ++counts[log->GetType()];
    }
    const int distinct = int(counts.size());
    auto* images = findChild<CvnStatusIndicator*>(QStringLiteral("statGeocacheLogStatus"));
    for (int pair = 1; pair <= 5; ++pair)
        SetLogTypeCount(pair, kPairTypes[pair - 1], counts, images);
    // Unknown, then Other, take the last pair while few types occur; the last filling wins.
    if (counts.value(Geocaches::kLogUnknown) > 0 && distinct <= 5)
        SetLogTypeCount(5, Geocaches::kLogUnknown, counts, images);
    if (counts.value(kLogOther) > 0 && distinct <= 5)
        SetLogTypeCount(5, kLogOther, counts, images);
    SetWidgetVisible(this, QStringLiteral("labelRecentLogs"), distinct <= 2);
}

void GeocacheLogScreen::SetLogTypeCount(int pair, int type, const QMap<int, int>& counts, CvnStatusIndicator* images)
{
    auto* count = findChild<CvnTextBox*>(QStringLiteral("txtLog%1").arg(pair));
    auto* icon = findChild<CvnIcon*>(QStringLiteral("iconLog%1").arg(pair));
    if (count == nullptr || icon == nullptr || images == nullptr)
        return;
    const int n = counts.value(type);
    count->setContent(QString::number(n));
    icon->setImage(QPixmap(GetLogTypeImage(images, type)));
    icon->update();
    count->setVisible(n > 0);
    icon->setVisible(n > 0);
}
