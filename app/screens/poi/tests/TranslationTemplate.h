// The source texts of a translation template as lupdate writes it, by context: what the
// translators of an area get.
#pragma once

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace poiscreentest {

using TemplateTexts = std::map<std::string, std::set<std::string>>;

// Fails the test where the file does not open or does not parse.
inline void ReadTemplateTexts(const char* path, TemplateTexts& contexts)
{
    QFile file(QString::fromUtf8(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    QXmlStreamReader xml(&file);
    std::string context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText().toStdString();
        else if (xml.name() == QLatin1String("source"))
            contexts[context].insert(xml.readElementText().toStdString());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

}  // namespace poiscreentest
