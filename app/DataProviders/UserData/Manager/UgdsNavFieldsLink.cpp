#include "UgdsNavFieldsLink.h"

#include "UgdsManager.h"
#include "UgdsTrackFormat.h"

#include <QByteArray>
#include <QXmlStreamReader>

namespace UserDataObjects {

bool UgdsNavFieldsServices::ActiveTrackProperty(int property, double latitude, double longitude, QString& text)
{
    const char* element = property == 0x20000 ? "Area" : property == 0x40000 ? "Perimeter" : nullptr;
    if (element == nullptr)
        return false;
    TrackPoint position;
    UgdsStorePoint_t units;
    position.lat = UgdsApi::LatToStoreUnits(units, latitude);
    position.lon = UgdsApi::LonToStoreUnits(units, longitude);
    QByteArray header;
    {
        // The store's buffer lasts until its next call: copied at once.
        const QMutexLocker lock(&m_manager.TextLock());
        const char* stored = m_manager.Store()->TRK_GetTrackInfo(UgdsManager::kActiveTrackId, 2, &position);
        if (stored == nullptr)
            return false;
        header = QByteArray(stored);
    }
    QXmlStreamReader reader(header);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String(element)) {
            text = reader.readElementText().trimmed();
            return !text.isEmpty();
        }
    }
    return false;
}

}  // namespace UserDataObjects
