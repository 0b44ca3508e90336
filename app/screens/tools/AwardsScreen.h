// The awards page under its title, with the switch that turns the awards on and off. The page
// given before the layout exists is kept and shown once it does.
#pragma once

#include "TescaBaseScreen.h"

#include <QPointer>
#include <QString>

class CvnTextArea;
class IAwardsProvider;

class AwardsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The provider is the program's (null without awards) unless one is given.
    AwardsScreen(QObject* ownerFlow, QWidget* parent);
    AwardsScreen(QObject* ownerFlow, QWidget* parent, IAwardsProvider* provider);
    ~AwardsScreen() override;

    // An empty body leaves the page as it is; the header is always set.
    void SetHtml(const QString& body, const QString& header);
    const QString& Body() const { return m_body; }
    const QString& Header() const { return m_header; }

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    // The layout's title text is replaced by the header again.
    void RetranslateLayout() override;

public slots:
    void OnShowAwardsClicked();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_body;
    QString m_header;
    IAwardsProvider* m_provider;
    QPointer<CvnTextArea> m_page;
};
