#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvalen {

// The lines of one initialisation file in memory, indexed by section and key
// (names folded to ignore letter case). Lines are kept as read, so writing the
// document back changes only the lines that were set.
class IniDocument {
public:
    IniDocument();
    static IniDocument FromBytes(QByteArrayView bytes);
    QByteArray ToBytes() const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    // False (nothing changed) for names that cannot be written as such.
    bool SetValue(const QString& section, const QString& key, const QString& value);
    bool HasSection(const QString& section) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    bool RemoveKey(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);
    void Clear();

    // The text of a value line for `value`, quoted when reading would
    // otherwise lose its outer blanks or quotes.
    static QString StoredValue(const QString& value);

private:
    struct Section {
        QString header;  // "" for the lines before the first section
        QString name;
        std::vector<QString> lines;
        QHash<QString, int> keys;  // folded key -> index in lines (first one)
    };

    void AddLine(Section& section, QString line);
    void IndexKeys(Section& section);
    void IndexSections();
    const Section* Find(const QString& name) const;

    std::vector<Section> sections_;  // [0] holds the lines before the first header
    QHash<QString, int> index_;      // folded section name -> position in sections_
    QString eol_;
    bool finalNewline_ = true;
    bool utf8Bom_ = false;
};

}  // namespace korvalen
