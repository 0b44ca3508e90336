// The base of every pop-up over the map control (bubbles, quick-information bars, the pin):
// the object under the map cursor it tells about, the point of its layout ("Offset") that
// places it, and the fields every kind fills alike. The map flow creates a pop-up with the map
// control as parent, hands it the pick result and shows it; closing deletes it.
#pragma once

#include "AppScreen.h"

#include <QPoint>

class CvnStatusIndicator;
class IMapQuickInfo;

class BaseMapPopUp : public AppScreen {
    Q_OBJECT
public:
    // Raised above its siblings; taps on it never reach the map below.
    explicit BaseMapPopUp(QWidget* parent = nullptr);

    // Not owned: the map flow keeps the pick result valid while its pop-ups live. Stores it
    // and places the pop-up; each kind then fills the common fields and its own.
    virtual void SetQuickInfo(IMapQuickInfo* quickInfo);
    // Places the pop-up for the stored object.
    virtual void UpdatePosition() = 0;

    IMapQuickInfo* GetQuickInfo() const { return m_quickInfo; }
    const QPoint& Offset() const { return m_offset; }

protected:
    // The layout's "Offset"; (0, 0) without one. Each kind calls it after loading its layout.
    void ReadOffset();
    // Name, elevation, and distance and direction or the coordinates as the QUICK_INFO mode
    // says; children the layout lacks are skipped.
    void FillCommonFields();

    IMapQuickInfo* m_quickInfo = nullptr;
    QPoint m_offset;
};

// The state of a geocache container-size indicator for a size bit (1 << size index); null is
// skipped. Visibility stays as it is.
void SetCacheSizeIndicator(CvnStatusIndicator* indicator, int sizeBit);
