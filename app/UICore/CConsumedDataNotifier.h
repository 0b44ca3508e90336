// Data-bus items for an object that is not a data consumer itself (the title bar, the map's
// base screen, ...): it owns a notifier, gives it the items and becomes its handler. The
// handler reads the item through the notifier (FindData, lock, copy, unlock).
#pragma once

#include "CvnDataConsumer.h"

class CConsumedDataNotifier : public CvnDataConsumer {
    Q_OBJECT
public:
    class IConsumedDataHandler {
    public:
        virtual void OnConsumedData(int dataId, int index) = 0;

    protected:
        ~IConsumedDataHandler() = default;
    };

    // No items, no handler.
    CConsumedDataNotifier();
    ~CConsumedDataNotifier() override;

    // Not owned; null stops the deliveries.
    void SetHandler(IConsumedDataHandler* handler) { m_handler = handler; }
    IConsumedDataHandler* Handler() const { return m_handler; }

public slots:
    void OnDataArrived(int dataId, int index);

private:
    IConsumedDataHandler* m_handler = nullptr;
};
