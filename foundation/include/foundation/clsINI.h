#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvalen {

class IniDocument;

// Reads and writes initialisation files (sections of key=value lines) such as
// project and documentation files, also those written by the Windows program.
//
// - Section and key names match without regard to letter case; a rewritten key
//   keeps its line, a new key goes to the end of its section, a new section to
//   the end of the file; every other line (comments, blank lines, unknown
//   keys) is kept as it was.
// - Files are read as UTF-8 when they are valid UTF-8, else as Windows-1252;
//   CR LF and LF line ends are both read, and a rewritten file keeps its line
//   ends (new files get CR LF). Files are written in Windows-1252 when every
//   character fits, else in UTF-8.
// - Values are read whole, whatever their length. A value enclosed in a pair
//   of double or single quotes is read without them, as Windows does.
// - Writing goes to a temporary file that then replaces the file, so a failed
//   write leaves the previous file as it was. Nothing is ever reported but the
//   result of the write: a missing file reads as all defaults.
//
// The file is read once and kept in memory; it is read again when it changes on
// disk. Each SetValue writes the file unless AutoFlush is off, in which case
// Flush (or the destructor) writes all changes at once.
class clsINI {
public:
    clsINI();
    explicit clsINI(const QString& path, const QString& section = QString());
    clsINI(const clsINI&) = delete;
    clsINI& operator=(const clsINI&) = delete;
    // A moved-from object is empty and writes nothing.
    clsINI(clsINI&& other) noexcept;
    clsINI& operator=(clsINI&& other) noexcept;
    ~clsINI();

    const QString& Path() const { return path_; }
    void Path(const QString& sPath);
    const QString& Section() const { return section_; }
    void Section(const QString& sSection) { section_ = sSection; }

    // The value of a key of the current section, converted by the type of the
    // default. The default comes back when the key is missing or empty.
    // Numbers read the leading number of the text ("12.5abc" is 12.5; a text
    // that starts with no number is 0); whole numbers round it to the nearest
    // (halves to even). Flags read "True"/"False" or a number, non-zero true.
    QString GetValue(const QString& sKey, const QString& vDefault) const;
    QString GetValue(const QString& sKey, const char* vDefault) const;
    double GetValue(const QString& sKey, double vDefault) const;
    int GetValue(const QString& sKey, int vDefault) const;
    bool GetValue(const QString& sKey, bool vDefault) const;
    // The raw value text; std::nullopt when the key is missing or empty.
    std::optional<QString> Read(const QString& sKey) const;

    // Writes a key of the current section, creating the file and the section
    // when missing. Numbers with "." as decimal separator, flags as "1"/"0".
    // False when the file could not be written (the file on disk is unchanged).
    bool SetValue(const QString& sKey, const QString& vValue);
    bool SetValue(const QString& sKey, const char* vValue);
    bool SetValue(const QString& sKey, double vValue);
    bool SetValue(const QString& sKey, int vValue);
    bool SetValue(const QString& sKey, qint64 vValue);
    bool SetValue(const QString& sKey, bool vValue);

    bool HasSection(const QString& sSection) const;
    QStringList Sections() const;
    // Key names of the current section, in file order.
    QStringList Keys() const;
    bool RemoveKey(const QString& sKey);
    bool RemoveSection(const QString& sSection);
    // Empties the file (in memory; written by the next write or Flush).
    bool Clear();

    bool AutoFlush() const { return autoFlush_; }
    void AutoFlush(bool fAutoFlush) { autoFlush_ = fAutoFlush; }
    // Writes pending changes. True when there were none or they were written.
    bool Flush();
    // Drops pending changes and reads the file again.
    void Reload();

private:
    IniDocument& Document() const;
    bool Changed() const;

    QString path_;
    QString section_;
    bool autoFlush_ = true;
    mutable std::unique_ptr<IniDocument> document_;
    mutable QDateTime loadedTime_;
    mutable qint64 loadedSize_ = -1;
    mutable bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace korvalen
