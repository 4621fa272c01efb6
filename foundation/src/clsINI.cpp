/*
 * Reads and writes the values of one section of an initialisation file through an IniDocument that
 * Document loads lazily and Flush writes back. Document reloads when the file's time or size on
 * disk differs from the last load, unless there are unsaved edits, which then win. Each change
 * marks the object dirty and is written at once when autoFlush_ is set. Otherwise Flush, a path
 * change, a move or destruction writes it. A failed write reloads the file and drops the edits.
 */
#include "foundation/clsINI.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

#include "IniDocument.h"
#include "foundation/SafeFile.h"
#include "foundation/TextUtils.h"

namespace korvalen {

namespace {

// Larger files are no initialisation files: they read as empty and are never
// overwritten.
constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

}  // namespace

clsINI::clsINI() = default;

clsINI::clsINI(const QString& path, const QString& section) : path_(path), section_(section) {}

clsINI::clsINI(clsINI&& other) noexcept {
    *this = std::move(other);
}

// Pending edits of this object go to its own file before its state is replaced. The moved-from
// object is left without a path and clean, so its destructor writes nothing.
clsINI& clsINI::operator=(clsINI&& other) noexcept {
    if (this != &other) {
        Flush();
        path_ = std::move(other.path_);
        section_ = std::move(other.section_);
        autoFlush_ = other.autoFlush_;
        document_ = std::move(other.document_);
        loadedTime_ = other.loadedTime_;
        loadedSize_ = other.loadedSize_;
        loaded_ = other.loaded_ && document_ != nullptr;
        dirty_ = other.dirty_ && document_ != nullptr;
        other.path_.clear();
        other.loaded_ = false;
        other.dirty_ = false;
    }
    return *this;
}

clsINI::~clsINI() {
    Flush();
}

void clsINI::Path(const QString& sPath) {
    if (sPath == path_) {
        return;
    }
    // Edits belong to the old file, so they are written there before the path changes; the next
    // access loads the new file.
    Flush();
    path_ = sPath;
    loaded_ = false;
    dirty_ = false;
}

bool clsINI::Changed() const {
    const QFileInfo info(path_);
    // A missing file counts as changed only when the last load saw a file; a loadedSize_ of -1
    // records that it was absent.
    return info.exists() ? (info.lastModified() != loadedTime_ || info.size() != loadedSize_)
                         : loadedSize_ != -1;
}

// Const, but it refreshes the cached document, so a plain read picks up changes made to the file
// elsewhere.
IniDocument& clsINI::Document() const {
    if (loaded_ && (dirty_ || !Changed())) {
        return *document_;
    }
    document_ = std::make_unique<IniDocument>();
    loaded_ = true;
    loadedSize_ = -1;
    loadedTime_ = QDateTime();
    const QFileInfo info(path_);
    if (path_.isEmpty() || !info.exists()) {
        return *document_;
    }
    loadedTime_ = info.lastModified();
    loadedSize_ = info.size();
    QFile file(path_);
    // A file above kMaxFileSize, a directory, or a file that cannot be opened loads as an empty
    // document. Its time and size are still recorded, so it is not reread on every call.
    if (info.size() <= kMaxFileSize && info.isFile() && file.open(QIODevice::ReadOnly)) {
        *document_ = IniDocument::FromBytes(file.readAll());
    }
    return *document_;
}

std::optional<QString> clsINI::Read(const QString& sKey) const {
    auto value = Document().Value(section_, sKey);
    // An empty value reads as missing, so the caller's default applies.
    if (!value || value->isEmpty()) {
        return std::nullopt;
    }
    return value;
}

QString clsINI::GetValue(const QString& sKey, const QString& vDefault) const {
    return Read(sKey).value_or(vDefault);
}

QString clsINI::GetValue(const QString& sKey, const char* vDefault) const {
    return GetValue(sKey, QString::fromUtf8(vDefault));
}

double clsINI::GetValue(const QString& sKey, double vDefault) const {
    const auto text = Read(sKey);
    return text ? LeadingNumber(*text) : vDefault;
}

int clsINI::GetValue(const QString& sKey, int vDefault) const {
    const auto text = Read(sKey);
    if (!text) {
        return vDefault;
    }
    // Rounded to the nearest whole number; a value beyond the int range gives the nearest limit.
    const double value = std::nearbyint(LeadingNumber(*text));
    if (value <= std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (value >= std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

bool clsINI::GetValue(const QString& sKey, bool vDefault) const {
    const auto text = Read(sKey);
    if (!text) {
        return vDefault;
    }
    const QString word = text->trimmed();
    if (word.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (word.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // A value such as "2" or "0.0" is read as a number, and any non-zero number is true.
    int consumed = 0;
    const double number = LeadingNumber(word, &consumed);
    // Neither a flag word nor a number: the value cannot be read as a flag.
    return consumed > 0 ? number != 0.0 : vDefault;
}

bool clsINI::SetValue(const QString& sKey, const QString& vValue) {
    const QFileInfo info(path_);
    // No write is tried without a path, or when the path names a directory or an oversized file,
    // which Document reads as empty and Flush would replace.
    if (path_.isEmpty() || (info.exists() && (!info.isFile() || info.size() > kMaxFileSize))) {
        return false;
    }
    if (!Document().SetValue(section_, sKey, vValue)) {
        return false;
    }
    dirty_ = true;
    return autoFlush_ ? Flush() : true;
}

bool clsINI::SetValue(const QString& sKey, const char* vValue) {
    return SetValue(sKey, QString::fromUtf8(vValue));
}

bool clsINI::SetValue(const QString& sKey, double vValue) {
    return SetValue(sKey, ValueToText(vValue));
}

bool clsINI::SetValue(const QString& sKey, int vValue) {
    return SetValue(sKey, QString::number(vValue));
}

bool clsINI::SetValue(const QString& sKey, qint64 vValue) {
    return SetValue(sKey, QString::number(vValue));
}

bool clsINI::SetValue(const QString& sKey, bool vValue) {
    // Written as 1 and 0, which the bool GetValue reads back through its number branch.
    return SetValue(sKey, vValue ? QStringLiteral("1") : QStringLiteral("0"));
}

bool clsINI::HasSection(const QString& sSection) const {
    return Document().HasSection(sSection);
}

QStringList clsINI::Sections() const {
    return Document().Sections();
}

QStringList clsINI::Keys() const {
    return Document().Keys(section_);
}

bool clsINI::RemoveKey(const QString& sKey) {
    if (!Document().RemoveKey(section_, sKey)) {
        return false;
    }
    dirty_ = true;
    return autoFlush_ ? Flush() : true;
}

bool clsINI::RemoveSection(const QString& sSection) {
    if (!Document().RemoveSection(sSection)) {
        return false;
    }
    dirty_ = true;
    return autoFlush_ ? Flush() : true;
}

bool clsINI::Clear() {
    Document().Clear();
    dirty_ = true;
    return autoFlush_ ? Flush() : true;
}

bool clsINI::Flush() {
    // Nothing to write when the object is clean or no document was ever loaded.
    if (!dirty_ || document_ == nullptr) {
        return true;
    }
    if (!WriteFileAtomically(path_, document_->ToBytes())) {
        // What is in memory must match the file that is really there.
        Reload();
        return false;
    }
    // The new time and size are recorded so Document does not take this object's own write for an
    // outside change.
    dirty_ = false;
    const QFileInfo info(path_);
    loadedTime_ = info.lastModified();
    loadedSize_ = info.size();
    return true;
}

// Dirty is cleared first so that Document does not keep the in-memory copy; the file is read again
// at once.
void clsINI::Reload() {
    dirty_ = false;
    loaded_ = false;
    Document();
}

}  // namespace korvalen
