// Rich text of imported geocache files (descriptions, hints, logs) is shown as HTML, but it is
// outside input: an <img> or a style sheet link must not make the text area read a local file.
// The document below loads the program's own resources (":/" or "qrc:") and nothing else; a
// refused picture becomes a blank pixel, so that Qt's own fallback does not try the path
// either.
#pragma once

#include "CvnTextArea.h"

#include <QFile>
#include <QImage>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QVariant>

class GeocacheSafeDocument : public QTextDocument {
public:
    explicit GeocacheSafeDocument(QObject* parent) : QTextDocument(parent) {}

    // The resource path of an allowed address; empty for every other one.
    static QString ResourcePath(const QUrl& name)
    {
        if (name.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
            return QLatin1Char(':') + name.path();
        const QString text = name.toString();
        return text.startsWith(QLatin1String(":/")) ? text : QString();
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QString path = ResourcePath(name);
        if (type == QTextDocument::ImageResource) {
            QImage image;
            if (!path.isEmpty())
                image.load(path);
            if (image.isNull()) {
                image = QImage(1, 1, QImage::Format_ARGB32);
                image.fill(Qt::transparent);
            }
            return image;
        }
        QByteArray bytes("");
        if (!path.isEmpty()) {
            QFile file(path);
            // A style sheet of our own is small; bound it anyway.
            if (file.open(QIODevice::ReadOnly))
                bytes = file.read(1 << 20);
        }
        return bytes;
    }
};

// Gives the text area the safe document once (the area's font and margin carry over).
inline void UseGeocacheSafeDocument(QTextEdit* area)
{
    if (area == nullptr || dynamic_cast<GeocacheSafeDocument*>(area->document()) != nullptr)
        return;
    QTextDocument* old = area->document();
    auto* document = new GeocacheSafeDocument(area);
    document->setDefaultFont(old->defaultFont());
    document->setDocumentMargin(old->documentMargin());
    document->setDefaultTextOption(old->defaultTextOption());
    area->setDocument(document);
}

// The imported markup into the area, over the safe document.
inline void SetGeocacheHtml(CvnTextArea* area, const QString& html)
{
    if (area == nullptr)
        return;
    UseGeocacheSafeDocument(area);
    area->setHtml(html);
}
