#include "CConsumedDataNotifier.h"

CConsumedDataNotifier::CConsumedDataNotifier() : CvnDataConsumer(QList<cvnData*>())
{
}

CConsumedDataNotifier::~CConsumedDataNotifier()
{
    // The handler is usually the owner, already half destroyed: nothing reaches it now.
    m_handler = nullptr;
    UnsubscribeAll();
}

void CConsumedDataNotifier::OnDataArrived(int dataId, int index)
{
    if (m_handler != nullptr)
        m_handler->OnConsumedData(dataId, index);
}
