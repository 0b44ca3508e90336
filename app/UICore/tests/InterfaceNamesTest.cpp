// The shared name tables: geocache types in award order, data-field icons, the texts fixed
// before main.
#include "InterfaceNames.h"

#include <QCoreApplication>
#include <QSet>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

using namespace InterfaceNames;

TEST(InterfaceNames, GeocacheTypesOneBitEachInRowOrderNamedByTheirKeys)
{
    for (int row = 0; row < kGeocacheTypeCount; ++row) {
        EXPECT_EQ(kGeocacheTypes[row].type, 1 << row) << row;
        EXPECT_EQ(kGeocacheTypes[row].name, QLatin1String(kGeocacheTypes[row].key)) << row;
    }
    EXPECT_STREQ(kGeocacheTypes[4].key, "APE Cache");
    EXPECT_STREQ(kGeocacheTypes[12].icon, "i_Geo_GPSadventuresExhibit_38.png");
}

TEST(InterfaceNames, DataFieldIconsSharedOnlyByTheLocationAndTheDistanceToEndTypes)
{
    EXPECT_EQ(kDataFieldIcons[4], kDataFieldIcons[5]);
    EXPECT_EQ(kDataFieldIcons[12], kDataFieldIcons[14]);
    QSet<QString> distinct(kDataFieldIcons.begin(), kDataFieldIcons.end());
    EXPECT_EQ(distinct.size(), kDataFieldTypeCount - 2);
    EXPECT_EQ(kDataFieldIcons[40], QStringLiteral(":/Icons/i_AveragetimetoFind.mif"));
}

TEST(InterfaceNames, TheTrackListsNotAvailableKeepsItsSourceTextWhateverTheLanguage)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(CVN_RESOURCE_FIXTURES "/Bare.qm")));
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(QCoreApplication::translate("QObject", "N/A"), QStringLiteral("n. v."));
    EXPECT_EQ(kTrackListNotAvailable, QStringLiteral("N/A"));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(kMapListSeparators[2], QString(3, QChar(0x00B6)));
}

}  // namespace
