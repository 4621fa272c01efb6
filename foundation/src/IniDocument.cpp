/*
 * Keeps an INI file as raw lines grouped into sections, so untouched lines are written back
 * exactly as read. FromBytes decodes the bytes and puts the lines before the first header into
 * section 0, which has no header and no name. It starts a new Section at every header line, then
 * builds each section's key index and the document-wide section index. Every lookup goes through
 * those indexes. So each edit that adds or removes lines rebuilds the affected index, because
 * stored line positions shift. Names match without regard to letter case or outer blanks. Of
 * repeated sections or keys only the first is found.
 */
#include "IniDocument.h"

#include "foundation/TextEncoding.h"

namespace korvalen {

namespace {

// " Main " and "MAIN" both fold to the same string, so either finds the other.
QString Fold(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// Any line whose first non-blank character is '[' counts as a header, even without a closing ']'.
bool IsHeader(const QString& line) {
    return line.trimmed().startsWith(u'[');
}

QString HeaderName(const QString& line) {
    const QString trimmed = line.trimmed();
    const qsizetype close = trimmed.indexOf(u']');
    // The name is whatever lies between '[' and the first ']', trimmed: "[ Tools ] x" gives
    // "Tools". With no ']' the length is -1, so "[Tools" still gives "Tools".
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// (key, value) of a "key=value" line; nothing for comments and other lines.
std::optional<std::pair<QString, QString>> KeyLine(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    // eq <= 0 rejects lines with no '=' and lines that start with '='. A line whose first
    // non-blank character is ';' is a comment even if it contains '='.
    if (eq <= 0 || line.trimmed().startsWith(u';')) {
        return std::nullopt;
    }
    QString key = line.left(eq).trimmed();
    // Covers keys made only of blanks, such as "  =x".
    if (key.isEmpty()) {
        return std::nullopt;
    }
    return std::make_pair(std::move(key), line.mid(eq + 1).trimmed());
}

bool IsQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

QString Unquoted(const QString& value) {
    // Strips one matching pair only: "\"a b\"" gives "a b". A value like "'x\"" or a lone "\"" is
    // returned unchanged.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

bool IsBlank(const QString& line) {
    return line.trimmed().isEmpty();
}

}  // namespace

// Section 0 always exists, so lines that come before any header have somewhere to go. A new
// document uses CRLF line endings.
IniDocument::IniDocument() : sections_(1), eol_(QStringLiteral("\r\n")) {}

IniDocument IniDocument::FromBytes(QByteArrayView bytes) {
    IniDocument doc;
    // The decoder fills utf8Bom_, and ToBytes hands that flag back to EncodeStoredText.
    const QString text = DecodeStoredText(bytes, nullptr, &doc.utf8Bom_);
    const qsizetype lf = text.indexOf(u'\n');
    // The line ending is judged only from the first LF. It is CRLF when that LF follows a CR, or
    // when the text has no LF at all. "a=1\r\nb=2\n" gives CRLF.
    doc.eol_ = (lf < 0 || (lf > 0 && text[lf - 1] == u'\r')) ? QStringLiteral("\r\n")
                                                             : QStringLiteral("\n");
    doc.finalNewline_ = text.isEmpty() || text.endsWith(u'\n');
    QStringList lines = text.split(u'\n');
    // Splitting "a\n" yields ["a", ""], and splitting "" yields [""]. Dropping that last empty
    // entry stops writing from adding an extra blank line.
    if (text.endsWith(u'\n') || text.isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        // Stray CRs are removed line by line, so mixed endings all come out as eol_ when written.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (IsHeader(line)) {
            Section section;
            section.name = HeaderName(line);
            // The header line is kept verbatim, so its spacing and any text after ']' survive
            // writing.
            section.header = std::move(line);
            doc.sections_.push_back(std::move(section));
        } else {
            doc.sections_.back().lines.push_back(std::move(line));
        }
    }
    for (Section& section : doc.sections_) {
        doc.IndexKeys(section);
    }
    doc.IndexSections();
    return doc;
}

QByteArray IniDocument::ToBytes() const {
    QStringList lines;
    for (const Section& section : sections_) {
        // Section 0's header is null, so only its lines are written.
        if (!section.header.isNull()) {
            lines << section.header;
        }
        for (const QString& line : section.lines) {
            lines << line;
        }
    }
    QString text = lines.join(eol_);
    // An empty document writes no bytes at all rather than a lone line ending.
    if (finalNewline_ && !lines.isEmpty()) {
        text += eol_;
    }
    return EncodeStoredText(text, utf8Bom_);
}

// Must be rerun after any line is inserted or erased, since the stored values are positions in
// `lines`.
void IniDocument::IndexKeys(Section& section) {
    section.keys.clear();
    for (int i = 0; i < static_cast<int>(section.lines.size()); ++i) {
        if (const auto kv = KeyLine(section.lines[static_cast<std::size_t>(i)])) {
            // The first of repeated keys is the one that counts.
            const QString folded = Fold(kv->first);
            if (!section.keys.contains(folded)) {
                section.keys.insert(folded, i);
            }
        }
    }
}

void IniDocument::IndexSections() {
    index_.clear();
    // Walks backwards and stops before 0. Each earlier duplicate overwrites a later one, so the
    // first section of a name wins, and section 0 can never be found by name. For example,
    // sections [0, "A", "a"] map "a" to 2 and then to 1.
    for (int i = static_cast<int>(sections_.size()) - 1; i >= 1; --i) {
        index_.insert(Fold(sections_[static_cast<std::size_t>(i)].name), i);
    }
}

const IniDocument::Section* IniDocument::Find(const QString& name) const {
    const auto it = index_.constFind(Fold(name));
    return it == index_.constEnd() ? nullptr : &sections_[static_cast<std::size_t>(*it)];
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
    const Section* found = Find(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto it = found->keys.constFind(Fold(key));
    if (it == found->keys.constEnd()) {
        return std::nullopt;
    }
    // The line at this index was a key line when the index was built, so KeyLine cannot fail here.
    // The value is re-parsed on every call.
    return Unquoted(KeyLine(found->lines[static_cast<std::size_t>(*it)])->second);
}

// Line breaks become spaces, because a value has to fit on one line. CRLF is replaced first, so
// "a\r\nb" gives "a b" and not "a  b".
QString IniDocument::StoredValue(const QString& value) {
    QString single = value;
    single.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    single.replace(u'\r', u' ');
    single.replace(u'\n', u' ');
    const bool losesBlanks = single != single.trimmed();
    const bool losesQuotes =
        single.size() >= 2 && IsQuote(single.front()) && single.back() == single.front();
    // " x" is stored as "\" x\"". "\"q\"" is stored as "\"\"q\"\"", which Unquoted reads back as
    // "\"q\"".
    return losesBlanks || losesQuotes ? u'"' + single + u'"' : single;
}

void IniDocument::AddLine(Section& section, QString line) {
    // After the last line that is not blank, so the blank lines that part
    // sections stay at the end.
    std::size_t at = section.lines.size();
    // With lines ["a=1", "", ""], `at` ends at 1 and the new line goes before the two blanks.
    while (at > 0 && IsBlank(section.lines[at - 1])) {
        --at;
    }
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString keyName = key.trimmed();
    const QString sectionName = section.trimmed();
    // Rejects names that would not parse back the same way. A key with '=' would split
    // differently, a leading '[' would make a header, a leading ';' would make a comment, and a
    // ']' would end the section name early.
    if (keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[') ||
        keyName.startsWith(u';') || HasLineBreak(keyName) || sectionName.isEmpty() ||
        sectionName.contains(u']') || HasLineBreak(sectionName)) {
        return false;
    }
    const QString stored = StoredValue(value);
    auto it = index_.constFind(Fold(sectionName));
    if (it == index_.constEnd()) {
        Section& last = sections_.back();
        const bool emptyFile = sections_.size() == 1 && last.lines.empty();
        // Separates a new section with one blank line. This is skipped only when the file is empty
        // or the last section already ends with a blank line. A section with a header but no lines
        // still gets the blank line.
        if (!emptyFile && (last.lines.empty() || !IsBlank(last.lines.back()))) {
            last.lines.emplace_back();
        }
        Section added;
        added.name = sectionName;
        added.header = u'[' + sectionName + u']';
        sections_.push_back(std::move(added));
        // The name was not in index_, so the new section can be added at its end-of-list position
        // without rebuilding the whole index.
        index_.insert(Fold(sectionName), static_cast<int>(sections_.size()) - 1);
        it = index_.constFind(Fold(sectionName));
    }
    Section& target = sections_[static_cast<std::size_t>(*it)];
    const auto keyIt = target.keys.constFind(Fold(keyName));
    if (keyIt != target.keys.constEnd()) {
        QString& line = target.lines[static_cast<std::size_t>(*keyIt)];
        // Keeps everything up to and including '=', so the key's spelling and spacing stay: "Name
        // = old" becomes "Name =new". The line count is unchanged, so the key index stays valid.
        line = line.left(line.indexOf(u'=') + 1) + stored;
        return true;
    }
    AddLine(target, keyName + u'=' + stored);
    // The insertion may shift later lines, so the key index is rebuilt.
    IndexKeys(target);
    return true;
}

bool IniDocument::HasSection(const QString& section) const {
    return Find(section) != nullptr;
}

QStringList IniDocument::Sections() const {
    QStringList names;
    for (std::size_t i = 1; i < sections_.size(); ++i) {
        // Lists a section only if the index points at it, so a repeated name appears once, spelled
        // as in the first section of that name.
        if (index_.value(Fold(sections_[i].name), -1) == static_cast<int>(i)) {
            names << sections_[i].name;
        }
    }
    return names;
}

QStringList IniDocument::Keys(const QString& section) const {
    QStringList names;
    const Section* found = Find(section);
    if (found == nullptr) {
        return names;
    }
    for (std::size_t i = 0; i < found->lines.size(); ++i) {
        const auto kv = KeyLine(found->lines[i]);
        // Only each key's first occurrence is listed, in line order and with its stored spelling.
        if (kv && found->keys.value(Fold(kv->first), -1) == static_cast<int>(i)) {
            names << kv->first;
        }
    }
    return names;
}

bool IniDocument::RemoveKey(const QString& section, const QString& key) {
    const auto it = index_.constFind(Fold(section));
    if (it == index_.constEnd()) {
        return false;
    }
    Section& target = sections_[static_cast<std::size_t>(*it)];
    const auto keyIt = target.keys.constFind(Fold(key));
    if (keyIt == target.keys.constEnd()) {
        return false;
    }
    // Removes only the first line of the key. After reindexing, a later duplicate becomes the one
    // that Value returns.
    target.lines.erase(target.lines.begin() + *keyIt);
    IndexKeys(target);
    return true;
}

bool IniDocument::RemoveSection(const QString& section) {
    const QString folded = Fold(section);
    const auto before = sections_.size();
    // Removes every section of that name, duplicates included, together with their lines. The
    // null-header check keeps section 0 even when the name is empty.
    std::erase_if(sections_,
                  [&](const Section& s) { return !s.header.isNull() && Fold(s.name) == folded; });
    IndexSections();
    return sections_.size() != before;
}

void IniDocument::Clear() {
    // Resets to a single empty headerless section. The line ending, final-newline and
    // byte-order-mark settings are kept.
    sections_.assign(1, Section());
    index_.clear();
}

}  // namespace korvalen
