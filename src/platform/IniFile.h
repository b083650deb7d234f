#pragma once

#include <QString>

namespace dm {

// A private-profile (ini) file in UTF-8: [section] lines, key=value lines, ';' comments.
// Sections and keys are found without regard to case.
class IniFile {
  public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    // The key's value with blanks and one pair of enclosing quotes removed, or the default when
    // the file, section or key is missing, cut to bufferSize - 1 characters as a caller's buffer
    // would hold. Returns the value's length: callers tell a missing key by comparing it with the
    // default's length.
    int read(const QString& section, const QString& key, const QString& defaultValue, QString& value,
             int bufferSize = 255) const;
    // Sets the key, adding the section and the file as needed; other lines stay as they are.
    // False when the file cannot be written or a text holds a line break, which would corrupt it.
    bool write(const QString& section, const QString& key, const QString& value);

    const QString& path() const { return m_path; }

  private:
    QString m_path;
};

}  // namespace dm
