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

    // Where the text area finds the award pictures of an awards file: the host folder of its
    // "Awards" folder as a file URL ending in "/"; without a host path (no device root) the
    // device folder, ending in "\\".
    static QString PictureFolder(const QString& awardsFilePath);

private:
    IAwardsProvider* m_provider;
};
