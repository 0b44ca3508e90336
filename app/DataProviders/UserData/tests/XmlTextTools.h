// The outside tools that judge the record texts: xmllint (well-formedness, the GPX schema) and
// iconv (the UTF-16 forms of 8-bit fixtures), run on a temporary file.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace XmlTextTools {

struct ToolResult {
    int exitCode = -1;
    QByteArray output;  // stdout and stderr
};

inline ToolResult Run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    ToolResult result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput() + process.readAllStandardError();
    return result;
}

// xmllint --noout over the bytes; schema: also validated against that XSD file.
inline ToolResult Lint(const QByteArray& bytes, const QString& schema = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    QStringList arguments{QStringLiteral("--noout")};
    if (!schema.isEmpty())
        arguments << QStringLiteral("--schema") << schema;
    arguments << path;
    return Run(QStringLiteral("xmllint"), arguments);
}

inline ToolResult LintFile(const QString& path, const QString& schema = {})
{
    QStringList arguments{QStringLiteral("--noout")};
    if (!schema.isEmpty())
        arguments << QStringLiteral("--schema") << schema;
    arguments << path;
    return Run(QStringLiteral("xmllint"), arguments);
}

// UTF-8 bytes as UTF-16 little-endian with the mark FF FE.
inline QByteArray ToUtf16(const QByteArray& utf8)
{
    const ToolResult result = Run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                           QStringLiteral("-t"), QStringLiteral("UTF-16")},
                                  utf8);
    return result.exitCode == 0 ? result.output : QByteArray();
}

}  // namespace XmlTextTools
