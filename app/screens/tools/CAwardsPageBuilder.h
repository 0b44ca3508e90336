// The awards page: ribbons, medals and crowns for the finds, badges per cache type, distance
// and time badges and the unlocked backgrounds, as HTML for the awards flow's text area.
#pragma once

#include <QString>

class IAwardsProvider;

class CAwardsPageBuilder {
public:
    explicit CAwardsPageBuilder(IAwardsProvider* provider) : m_provider(provider) {}

    // The body is empty when nothing was found; the header is always made.
    void BuildPage(QString& body, QString& header) const;

private:
    IAwardsProvider* m_provider;
};
