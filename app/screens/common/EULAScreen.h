// The licence agreement of the first start: the agreement as rich text with Accept and Decline.
// The start-up flow hands over the text (before or after the layout exists) and acts on the two
// signals. The hardware keys scroll: "+" to the start, "-" to the end, Up and Down a line.
#pragma once

#include "TescaBaseScreen.h"

#include <QPointer>
#include <QString>

class CvnPushButton;

class EULAScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    EULAScreen(QObject* owner, QWidget* parent);
    ~EULAScreen() override;

    // The start-up flow's maker: this screen under the flow, showing the text.
    static void InstallMaker();

    void SetText(const QString& html);
    const QString& Text() const { return m_text; }

    void OnLayoutLoaded() override;
    // The layout's texts clear the agreement: it goes back in after them.
    void RetranslateLayout() override;
    void OnLayoutUnloading() override;

signals:
    void EULAAccepted();
    void EULADeclined();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QString m_text;
    QPointer<CvnPushButton> m_accept;
};
