// The plug-in as Qt's loader sees it: found in the build tree under the key "mif", one
// instance, capabilities for the exact key only and never by a file's contents.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <memory>

#include "MifTestSupport.h"

namespace {

QString g_warning;

void KeepWarning(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_warning = message;
}

class MifPlugin : public testing::Test {
protected:
    void SetUp() override { cvnMifFixtures::UseBuildTreePlugin(); }
};

TEST_F(MifPlugin, QtFindsTheOnePluginAndItsKey)
{
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("mif"));
    EXPECT_TRUE(QImageWriter::supportedImageFormats().contains("mif"));

    QPluginLoader loader(QStringLiteral(CVN_PLUGIN_FILE));
    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    EXPECT_EQ(loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray(),
              QJsonArray{QStringLiteral("mif")});
    EXPECT_EQ(QPluginLoader(QStringLiteral(CVN_PLUGIN_FILE)).instance(), instance);
}

TEST_F(MifPlugin, CapabilitiesForTheExactKeyOnly)
{
    auto* plugin = qobject_cast<QImageIOPlugin*>(QPluginLoader(QStringLiteral(CVN_PLUGIN_FILE)).instance());
    ASSERT_NE(plugin, nullptr);
    QByteArray bytes("MIF\0\x01\x01", 6);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(plugin->capabilities(nullptr, "mif"), QImageIOPlugin::CanRead | QImageIOPlugin::CanWrite);
    EXPECT_EQ(plugin->capabilities(&buffer, "mif"), QImageIOPlugin::CanRead | QImageIOPlugin::CanWrite);
    for (const QByteArray& format : {QByteArray("MIF"), QByteArray(), QByteArray("png"), QByteArray("mif ")}) {
        SCOPED_TRACE(format.toStdString());
        EXPECT_EQ(plugin->capabilities(&buffer, format), QImageIOPlugin::Capabilities());
        EXPECT_EQ(plugin->capabilities(nullptr, format), QImageIOPlugin::Capabilities());
    }

    // A handler without a device: a warning for canRead, and neither read nor write.
    const std::unique_ptr<QImageIOHandler> handler(plugin->create(nullptr, "mif"));
    ASSERT_NE(handler, nullptr);
    const QtMessageHandler previous = qInstallMessageHandler(&KeepWarning);
    g_warning.clear();
    EXPECT_FALSE(handler->canRead());
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_warning, QStringLiteral("cvnCImageHandler::canRead() called with no device"));
    QImage image;
    EXPECT_FALSE(handler->read(&image));
    EXPECT_FALSE(handler->write(QImage(2, 2, QImage::Format_RGB16)));

    // The handler peeks: the device stays where it was.
    handler->setDevice(&buffer);
    EXPECT_TRUE(handler->canRead());
    EXPECT_EQ(handler->format(), "mif");
    EXPECT_EQ(buffer.pos(), 0);
}

}  // namespace
