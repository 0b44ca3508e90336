// What the address-book kill loop and its peer share: the store's paths and files, and the
// entry documents the peer writes (the work phone tells the writing step).
#pragma once

#include "UgdsApi.h"
#include "UgdsPathText.h"
#include "UgdsPointsKill.h"
#include "UgdsTestStore.h"

#include <string>

namespace UgdsTesting {

constexpr const char* kAbKillFiles[] = {"HDD/USR/AB/book.abx", "HDD/USR/AB/log.abx"};

inline std::u16string AbKillPaths() { return BuildMutablePaths(StandardPathKeys(), false); }

inline void SetAbKillParams(UgdsInitParams_t& params, const std::u16string& paths)
{
    params.binFile = kBinPath;
    params.mutablePaths = paths.c_str();
    params.mountedStorages = 1;
    params.addressBookFile = u"\\HDD\\USR\\AB\\book.abx";
    params.logBookFile = u"\\HDD\\USR\\AB\\log.abx";
}

inline std::string AbKillDocument(const std::string& name, const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cvnAddressBook version=\"1\">\r\n<AbItem><name>" + name +
           "</name><time>2021-06-01T10:00:00Z</time><WorkPhone>" + version +
           "</WorkPhone><AbAddress><pos lat=\"47.5\" lon=\"8.5\"/><name>a kill-loop address -- dashes</name>"
           "</AbAddress></AbItem>\r\n</cvnAddressBook>";
}

}  // namespace UgdsTesting
