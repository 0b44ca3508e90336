// The awards file: named integers in a small text file, one "Key: value" line each. The whole
// file is held as its list of lines, so unknown lines survive a rewrite in their place.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class CKeyValueFile {
public:
    CKeyValueFile() = default;
    virtual ~CKeyValueFile() = default;

    // Device path; keeps it, touches neither the file nor the lines.
    void SetFileName(const QString& path) { m_path = path; }
    virtual QString GetFileName() const { return m_path; }

    // Reads the file into the lines. A missing file is created empty (true, no lines); a file
    // that exists but cannot be read gives false and is left alone, and so are the lines.
    bool Load();
    // Writes the lines (CR LF each) to a temporary file and puts it in place of the file in one
    // step, so that a crash during the write never leaves a short file. False keeps the old file.
    bool Save();

    // From memory only; default when no line holds the key, 0 when its value does not parse.
    int GetValue(const QByteArray& key, int defaultValue) const;
    // Replaces the key's line in memory, or appends one.
    void SetValue(const QByteArray& key, int value);
    // Reloads the file (dropping unsaved SetValue changes), sets the key and saves.
    bool SetValueAndSave(const QByteArray& key, int value);

    const QList<QByteArray>& Lines() const { return m_lines; }

private:
    int FindLine(const QByteArray& key) const;

    QString m_path;
    QList<QByteArray> m_lines;
};
