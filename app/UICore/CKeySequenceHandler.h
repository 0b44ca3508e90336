// Watches the key releases on a widget for a fixed sequence of keys (the hidden service menu,
// the unlockable backgrounds) and signals each time it is typed. A wrong key starts over and
// is not taken as a new start. Events are never consumed.
#pragma once

#include <QList>
#include <QObject>

class QWidget;

class CKeySequenceHandler : public QObject {
    Q_OBJECT
public:
    CKeySequenceHandler(const QList<int>& sequence, QObject* parent);

    // Installs the handler as the widget's event filter; true.
    static bool Install(CKeySequenceHandler* handler, QWidget* widget);

signals:
    void sigSequenceDetected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QList<int> m_sequence;
    int m_position = 0;
};
