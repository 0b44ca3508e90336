// What the keyboard plug-ins' tests share: a registry that records what a library asks of it, a
// translator that counts the look-ups a keyboard makes, and whether a library is still mapped.
#pragma once

#include <QTranslator>
#include <dlfcn.h>
#include <string>
#include <utility>
#include <vector>

#include "cvnCLayoutRegistry.h"

namespace cvnKeyboardTesting {

// Records what the library asks of it, then does it.
class RecordingRegistry : public cvnCLayoutRegistry {
public:
    void RegisterLayout(const char* name, cvnILayoutFactory* factory) override
    {
        calls.push_back({true, name, factory});
        cvnCLayoutRegistry::RegisterLayout(name, factory);
    }
    void UnregisterLayout(const char* name, cvnILayoutFactory* factory) override
    {
        calls.push_back({false, name, factory});
        cvnCLayoutRegistry::UnregisterLayout(name, factory);
    }

    struct Call {
        bool registers;
        std::string name;
        cvnILayoutFactory* factory;
    };
    std::vector<Call> calls;
};

// Counts every look-up in one context and answers none (each source comes back as itself),
// keeping the sources in the order asked.
class RecordingTranslator : public QTranslator {
public:
    explicit RecordingTranslator(std::string context) : m_context(std::move(context)) {}

    QString translate(const char* context, const char* source, const char* disambiguation, int) const override
    {
        if (context && m_context == context) {
            sources.push_back(source ? source : "");
            if (disambiguation)
                ++withDisambiguation;
        } else {
            ++otherContexts;
        }
        return QString();
    }
    bool isEmpty() const override { return false; }

    mutable std::vector<std::string> sources;
    mutable int withDisambiguation = 0;
    mutable int otherContexts = 0;

private:
    std::string m_context;
};

// Whether the library at this host path is mapped into the process.
inline bool IsResident(const std::string& hostLibrary)
{
    void* module = dlopen(hostLibrary.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (module != nullptr)
        dlclose(module);
    return module != nullptr;
}

}  // namespace cvnKeyboardTesting
