// The recent logs of one geocache as rich text, one paragraph per log (the type's picture, the
// date, the finder, the text), under a count with a picture for each common log type. Log texts
// come from imported files: they are shown escaped, and the text area loads no local file.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

class CvnStatusIndicator;
class ICommonSettings;

class GeocacheLogScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The settings give the owner's name, which the logs made on this device carry (they have no
    // finder of their own); null: those logs show their date alone.
    GeocacheLogScreen(Geocaches::IGeocacheInfoPtr geocache, ICommonSettings* settings, QObject* owner, QWidget* parent);
    ~GeocacheLogScreen() override;

    // What one log adds to the text: its picture markup, then the date with "by", or without a
    // date only the finder, without a finder only the date; finder and text escaped, the text's line breaks as "<br>".
    static QString LogParagraph(const QString& imageMarkup, const QString& date, const QString& finder,
                                const QString& text);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

private:
    void ShowLogTypeCounts(const Geocaches::CGeocacheLogListPtr& logs);
    void SetLogTypeCount(int pair, int type, const QMap<int, int>& counts, CvnStatusIndicator* images);

    Geocaches::IGeocacheInfoPtr m_geocache;
    ICommonSettings* m_settings;
};
