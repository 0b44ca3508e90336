// The element handlers of the device-information file: start and end tags and character data,
// in document order, fill a unit information and a list of applications of the reader's own,
// which the caller takes once the whole document was read without an error. Field elements are
// found by their parent's kind, not by their depth: elements of unknown names pass their
// children on as if those stood in the unknown element's place, so the root's name does not
// matter.
#pragma once

#include "cvnCApplication.h"
#include "cvnUnitInfo.h"

#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

#include <map>
#include <memory>
#include <vector>

class cvnCDeviceInfoReader {
public:
    using ApplicationMap = std::map<int, std::shared_ptr<cvnCApplication>>;

    cvnCDeviceInfoReader() = default;

    // False for an empty name.
    bool OnStartElement(QStringView name, const QXmlStreamAttributes& attributes);
    bool OnEndElement(QStringView name);
    // Character data since the last tag; runs split by comments or references are joined.
    void OnCharacters(QStringView text);

    const cvnUnitInfo_t& UnitInfo() const { return m_unit; }
    ApplicationMap TakeApplications() { return std::move(m_applications); }

    enum class Field;

private:
    enum class State { Other, Application, ApplicationVersion, Hardware, FirmwarePackage, FirmwareVersion, Value };
    struct Entry {
        State state = State::Other;
        Field field{};
    };

    void StoreValue(Field field);

    std::vector<Entry> m_stack;
    QString m_text;
    cvnFileVersion_t m_version;
    // The application being read; none between applications and inside one without an ID.
    std::shared_ptr<cvnCApplication> m_application;
    cvnUnitInfo_t m_unit;
    ApplicationMap m_applications;
};
