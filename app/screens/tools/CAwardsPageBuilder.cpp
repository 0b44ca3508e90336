#include "CAwardsPageBuilder.h"

#include "CAwardsProvider.h"
#include "IAwardsProvider.h"

#include "FileUtils.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

QString Image(const char* file)
{
    return QStringLiteral("<img src=\"#AwardsPath#\\") + QLatin1String(file) + QStringLiteral("\">");
}

struct Ribbon {
    int threshold;
    const char* image;
    const char* label;
};

// The platinum crown comes last with 100, as the page always had it.
constexpr Ribbon kRibbons[] = {
    {1, "i_Brown_Ribbon.png", "1"},          {10, "i_Green_Ribbon.png", "10"},
    {20, "i_White_Ribbon.png", "20"},        {30, "i_Yellow_Ribbon.png", "30"},
    {40, "i_Red_Ribbon.png", "40"},          {50, "i_Blue_Ribbon.png", "50"},
    {75, "i_Bronze_Medal_Coin.png", "75"},   {100, "i_Silver_Medal_Coin.png", "100"},
    {200, "i_Gold_Medal_Coin.png", "200"},   {300, "i_Bronze_Crown.png", "300"},
    {400, "i_Silver_Crown.png", "400"},      {500, "i_Gold_Crown.png", "500"},
    {100, "i_Bejeweled_Platinum_Crown.png", "100"},
};

struct Badge {
    int typeBit;
    const char* image;
};

constexpr Badge kTypeBadges[] = {
    {0x2, "i_TraditionalBadge.png"}, {0x8, "i_EventBadge.png"},         {0x10, "i_ApeBadge.png"},
    {0x20, "i_CacheInTrashBadge.png"}, {0x100, "i_MultiBadge.png"},     {0x200, "i_LetterboxBadge.png"},
    {0x800, "i_EarthCacheBadge.png"}, {0x1000, "i_GPS_AdventuresBadge.png"},
};

struct DistanceBadge {
    int from;
    const char* image;
};

constexpr DistanceBadge kDistanceBadges[] = {
    {6, "i_5_DistanceMeritBadge.png"},    {10, "i_10_DistanceMeritBadge.png"},
    {25, "i_25_DistanceMeritBadge.png"},  {50, "i_50_DistanceMeritBadge.png"},
    {100, "i_100_DistanceMeritBadge.png"}, {250, "i_250_DistanceMeritBadge.png"},
};

}  // namespace

QString CAwardsPageBuilder::PictureFolder(const QString& awardsFilePath)
{
    const qsizetype slash = awardsFilePath.lastIndexOf(QLatin1Char('\\'));
    const QString device = (slash < 0 ? QString() : awardsFilePath.left(slash)) + QStringLiteral("\\Awards");
    // The text area opens pictures on the host, where a device path names nothing.
    const QString host = HostPathOf(device);
    if (host.isEmpty() || host.startsWith(QLatin1Char(':')))
        return device + QLatin1Char('\\');
    // Encoded, so that a blank, "#" or a quote in the folder stays inside the address.
    return QUrl::fromLocalFile(host + QLatin1Char('/')).toString(QUrl::FullyEncoded);
}

void CAwardsPageBuilder::BuildPage(QString& body, QString& header) const
{
    const QString folder = PictureFolder(m_provider->GetAwardsFilePath());
    const int count = m_provider->GetGeocacheTypeCount();
    const GeocacheTypeInfo* table = m_provider->GetGeocacheTypes();

    // The counts come from the file: their sum may not fit an int.
    long long sum = 0;
    for (int row = 0; row < count; ++row)
        sum += m_provider->GetFoundCount(row);

    body.clear();
    if (sum != 0) {
        body += QStringLiteral("<p><u>") + Tr("# of Geocaches found") + QStringLiteral("</u>\r\n<p><table>");
        for (const Ribbon& ribbon : kRibbons) {
            if (sum >= ribbon.threshold)
                body += QStringLiteral("<td align=\"center\">") + Image(ribbon.image) + QStringLiteral("<br>") +
                        QLatin1String(ribbon.label) + QStringLiteral("</td>");
            if (ribbon.threshold == 40 || ribbon.threshold == 300)
                body += QStringLiteral("<tr>");
        }
        body += QStringLiteral("\r\n</table>\r\n");

        body += QStringLiteral("\r\n<p><u>") + Tr("Merits") + QStringLiteral("</u>\r\n<p>");
        int foundTypes = 0;
        for (int row = 0; row < count; ++row) {
            if (m_provider->GetFoundCount(row) <= 0)
                continue;
            ++foundTypes;
            for (const Badge& badge : kTypeBadges)
                if (badge.typeBit == table[row].typeBit)
                    body += Image(badge.image);
        }
        if (foundTypes >= count - 1)
            body += Image("i_EagleMeritBadge.png");

        body += QStringLiteral("<p><u>") + Tr("Types of Geocaches found") +
                QStringLiteral("</u>\r\n<p><table width=\"100%\" cellspacing=5>");
        for (int row = 0; row < count; ++row) {
            const int found = m_provider->GetFoundCount(row);
            if (found <= 0)
                continue;
            body += QStringLiteral("\r\n\t<td valign=\"middle\"><img src=\"#AwardsPath#\\") +
                    QLatin1String(table[row].iconFile) + QStringLiteral("\"></td>") +
                    QStringLiteral("\r\n\t<td valign=\"middle\" width=\"70%\">") + table[row].displayName +
                    QStringLiteral("</td>\r\n\t<td valign=middle width=\"15%\">") + QString::number(found) +
                    QStringLiteral("</td>\r\n\t<tr>");
        }
        body += QStringLiteral("\r\n</table>\r\n");

        const int distance = m_provider->GetValue(CAwardsProvider::kDistanceKey, 0);
        if (distance > 5) {
            body += QStringLiteral("\r\n<p><u>") + Tr("Distance Traveled") + QStringLiteral("</u>\r\n<p>");
            for (const DistanceBadge& badge : kDistanceBadges)
                if (distance >= badge.from)
                    body += Image(badge.image);
        }

        const int minutes = m_provider->GetValue(CAwardsProvider::kTimeToFindKey, 0);
        if (minutes >= 1 && minutes <= 9)
            body += QStringLiteral("\r\n<p><u>") + Tr("Time to Find") + QStringLiteral("</u>\r\n<p>") +
                    Image("i_BronzeStopwatchMeritBadge.png") + QStringLiteral("<br>") + QString::number(minutes) +
                    QStringLiteral(" min.\t\r\n");

        int regular = 0;
        int ape = 0;
        m_provider->GetFoundTotals(regular, ape);
        struct Unlocked {
            int value;
            const char* image;
            const char* name;
        };
        const Unlocked unlocked[] = {
            {regular, "i_TraditionalBadge.png", QT_TRANSLATE_NOOP("QObject", "Traditional Cache")},
            {ape, "i_ApeBadge.png", QT_TRANSLATE_NOOP("QObject", "Ape Cache")},
            {m_provider->GetValue("Compass Antique", 0), "i_Timer-timeFromStartGoTo.png",
             QT_TRANSLATE_NOOP("QObject", "Antique Compass")},
            {m_provider->GetValue("Compass Futuristic", 0), "i_Timer-timeFromStartGoTo.png",
             QT_TRANSLATE_NOOP("QObject", "Futuristic Compass")},
            {m_provider->GetValue("Map Antique", 0), "i_Timer-timeFromStartGoTo.png",
             QT_TRANSLATE_NOOP("QObject", "Antique Map")},
            {m_provider->GetValue("Map Treasure", 0), "i_Timer-timeFromStartGoTo.png",
             QT_TRANSLATE_NOOP("QObject", "Treasure Map")},
        };
        bool any = false;
        for (const Unlocked& u : unlocked)
            any = any || u.value != 0;
        if (any) {
            body += QStringLiteral("<p><u>") + Tr("Unlocked") +
                    QStringLiteral("</u>\r\n<p><table width=\"100%\" cellspacing=5>");
            for (const Unlocked& u : unlocked) {
                if (u.value == 0)
                    continue;
                body += QStringLiteral("\r\n\t<td valign=\"middle\"><img src=\"#AwardsPath#\\") + QLatin1String(u.image) +
                        QStringLiteral("\"></td>") + QStringLiteral("\r\n\t<td valign=\"middle\" width=\"80%\">TriFecta - ") +
                        Tr(u.name) + QStringLiteral("</td>\r\n\t<td valign=middle width=\"15%\"></td>\r\n\t<tr>");
            }
        }
        body.replace(QStringLiteral("#AwardsPath#\\"), folder);
    }

    header = QStringLiteral("<table width=\"100%\">\r\n") +
             QStringLiteral("<td valign=\"middle\"><img src=\"#AwardsPath#\\i_Green_Ribbon.png\"></td>") +
             Tr("<td valign=\"middle\" width=\"75%\">Awards</td>");
    header.replace(QStringLiteral("#AwardsPath#\\"), folder);
}
