// Screens over layouts built in the test program itself (registered in the process's layout
// registry over the fixture library, so the host finds them first), pictures of one colour
// as files for the status indicators, and doubles of the navigation-fields and title-bar
// providers.
#pragma once

#include "NavFieldsLinks.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenFixture.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cvnUICoreTesting {

// One layout "<name><suffix>" (240x320 unless told): the target sized, a root widget
// "<name><suffix>_proxy" of the size over it, then the build.
class InProcessLayout final : public cvnILayoutFactory {
public:
    using Build = std::function<void(QWidget* root)>;

    InProcessLayout(const std::string& name, QSize size, Build build, const std::string& suffix = "240x320")
        : m_key(name + suffix), m_size(size), m_build(std::move(build))
    {
        cvnCLayoutRegistry::Instance()->RegisterLayout(m_key.c_str(), this);
    }
    ~InProcessLayout() override { cvnCLayoutRegistry::Instance()->UnregisterLayout(m_key.c_str(), this); }
    InProcessLayout(const InProcessLayout&) = delete;
    InProcessLayout& operator=(const InProcessLayout&) = delete;

    // As the layout library does: the target takes the layout's size.
    void Create(int, QWidget* target) override
    {
        target->resize(m_size);
        auto* root = new QWidget(target);
        root->setObjectName(QString::fromStdString(m_key + "_proxy"));
        root->setGeometry(QRect(QPoint(0, 0), m_size));
        if (m_build)
            m_build(root);
    }
    void Retranslate(int, QWidget*) override {}

private:
    std::string m_key;
    QSize m_size;
    Build m_build;
};

class WidgetScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        UseLibraryA();
        ASSERT_TRUE(m_pictures.isValid());
    }
    void TearDown() override
    {
        m_layouts.clear();
        ScreenTest::TearDown();
    }

    void AddLayout(const std::string& name, QSize size, InProcessLayout::Build build,
                   const std::string& suffix = "240x320")
    {
        m_layouts.push_back(std::make_unique<InProcessLayout>(name, size, std::move(build), suffix));
    }

    // count picture files of the size, each of its own colour (hue steps), in order.
    QStringList Pictures(const QString& stem, int count, QSize size = QSize(20, 20))
    {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            const QString file = m_pictures.filePath(QStringLiteral("%1_%2.png").arg(stem).arg(i + 1));
            QImage image(size, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
            image.save(file, "PNG");
            files.append(file);
        }
        return files;
    }

    QTemporaryDir m_pictures;
    std::vector<std::unique_ptr<InProcessLayout>> m_layouts;
};

// The navigation-fields provider: the slots connected to each field kind, called by the test;
// a power source; the references counted.
class FakeNavFields final : public INavFieldsProvider {
public:
    FakeNavFields()
    {
        g_instance = this;
        NavFieldsLinks::SetProviderSource([]() -> INavFieldsProvider* {
            ++g_instance->references;
            return g_instance;
        });
    }
    ~FakeNavFields() override
    {
        NavFieldsLinks::SetProviderSource(nullptr);
        g_instance = nullptr;
    }
    FakeNavFields(const FakeNavFields&) = delete;
    FakeNavFields& operator=(const FakeNavFields&) = delete;

    struct Link {
        std::string kind;  // "text" or "value"
        int number;
        QPointer<QObject> receiver;
        QByteArray signature;  // normalised, without the code character
    };

    void Release() override { --references; }
    void ConnectField(int kind, QObject* receiver, const char* slot) override { Add("text", kind, receiver, slot); }
    void DisconnectField(int kind, QObject* receiver, const char* slot) override { Remove("text", kind, receiver, slot); }
    void ConnectFieldValue(int kind, QObject* receiver, const char* slot) override { Add("value", kind, receiver, slot); }
    void DisconnectFieldValue(int kind, QObject* receiver, const char* slot) override
    {
        Remove("value", kind, receiver, slot);
    }
    int GetPowerSource() override { return powerSource; }
    double GetOdometer() override { return 0.0; }
    double GetTripTotalTime() override { return 0.0; }

    // A kind's text and validity, to slots that take both or the text only.
    void SendText(int kind, const QString& text, bool valid = true)
    {
        for (const Link& link : Links("text", kind)) {
            QMetaMethod method = Method(link);
            if (method.parameterCount() == 1)
                method.invoke(link.receiver, Qt::DirectConnection, Q_ARG(QString, text));
            else
                method.invoke(link.receiver, Qt::DirectConnection, Q_ARG(QString, text), Q_ARG(bool, valid));
        }
    }
    void SendValue(int kind, double value)
    {
        for (const Link& link : Links("value", kind))
            Method(link).invoke(link.receiver, Qt::DirectConnection, Q_ARG(double, value));
    }
    int Count(const std::string& kind, int number, const QObject* receiver = nullptr) const
    {
        int count = 0;
        for (const Link& link : links)
            count += link.kind == kind && link.number == number && (receiver == nullptr || link.receiver == receiver);
        return count;
    }
    int Total() const { return static_cast<int>(links.size()); }

    int references = 0;
    int powerSource = 1;
    std::vector<Link> links;

private:
    void Add(const std::string& kind, int number, QObject* receiver, const char* slot)
    {
        const QByteArray signature = QMetaObject::normalizedSignature(slot + 1);
        if (number >= 0 && number <= 40 && receiver->metaObject()->indexOfMethod(signature.constData()) >= 0)
            links.push_back({kind, number, receiver, signature});
    }
    void Remove(const std::string& kind, int number, QObject* receiver, const char* slot)
    {
        const QByteArray signature = QMetaObject::normalizedSignature(slot + 1);
        for (auto it = links.begin(); it != links.end(); ++it) {
            if (it->kind == kind && it->number == number && it->receiver == receiver && it->signature == signature) {
                links.erase(it);
                return;
            }
        }
    }
    std::vector<Link> Links(const std::string& kind, int number) const
    {
        std::vector<Link> found;
        for (const Link& link : links) {
            if (link.kind == kind && link.number == number && link.receiver != nullptr)
                found.push_back(link);
        }
        return found;
    }
    static QMetaMethod Method(const Link& link)
    {
        const QMetaObject* meta = link.receiver->metaObject();
        return meta->method(meta->indexOfMethod(link.signature.constData()));
    }

    static inline FakeNavFields* g_instance = nullptr;
};

}  // namespace cvnUICoreTesting
