#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace engine {

// How keys of a KeyedCollection are compared.
enum class KeyCompare {
    Binary = 0,  // exact, letter case counts
    Text = 1,    // without regard to letter case (Unicode case folding)
};

// An ordered list of items counted from 1, each item optionally carrying a text
// key that is unique within the collection. Most lists of the viewer live in one
// (recent projects, extent history, field lists, tokens, legend texts ...).
//
// What callers may rely on:
// - positions run from 1 to Count(); inserting or removing moves later items;
// - a key finds the item added under it; an empty key means "no key";
// - nothing here throws or crashes on a bad position or an unknown key: lookups
//   answer nullptr / 0 / "" and changes answer false, leaving the collection as
//   it was. Adding under a key already in use is refused (false);
// - Item by key and Exists take constant time; IndexOf and removing by key are
//   linear in Count().
template <class T>
class KeyedCollection {
public:
    KeyedCollection() = default;
    explicit KeyedCollection(KeyCompare mode) : mode_(mode) {}
    KeyedCollection(const KeyedCollection& other) { *this = other; }
    KeyedCollection& operator=(const KeyedCollection& other) {
        if (this != &other) {
            Clear();
            mode_ = other.mode_;
            for (const auto& entry : other.entries_) {
                Add(entry->item, entry->key);
            }
        }
        return *this;
    }
    KeyedCollection(KeyedCollection&&) noexcept = default;
    KeyedCollection& operator=(KeyedCollection&&) noexcept = default;
    ~KeyedCollection() = default;

    KeyCompare CompareMode() const { return mode_; }
    // Switches the key comparison. Refused (false) when the keys already held
    // would collide under the new mode.
    bool CompareMode(KeyCompare mode) {
        QHash<QString, Entry*> rebuilt;
        for (const auto& entry : entries_) {
            if (entry->key.isEmpty()) {
                continue;
            }
            const QString folded = Fold(entry->key, mode);
            if (rebuilt.contains(folded)) {
                return false;
            }
            rebuilt.insert(folded, entry.get());
        }
        mode_ = mode;
        byKey_ = std::move(rebuilt);
        return true;
    }

    // Appends the item, or inserts it before position `before` or after
    // position `after` (give at most one of them; 0 means not given). False,
    // and nothing added, when the key is in use or a position is outside
    // 1..Count().
    bool Add(T item, const QString& key = QString(), int before = 0, int after = 0) {
        if ((before != 0 && after != 0) || (before != 0 && !ValidPosition(before)) ||
            (after != 0 && !ValidPosition(after))) {
            return false;
        }
        const QString folded = Fold(key, mode_);
        if (!key.isEmpty() && byKey_.contains(folded)) {
            return false;
        }
        std::size_t at = entries_.size();
        if (before != 0) {
            at = static_cast<std::size_t>(before - 1);
        } else if (after != 0) {
            at = static_cast<std::size_t>(after);
        }
        auto entry = std::make_unique<Entry>(Entry{std::move(item), key});
        if (!key.isEmpty()) {
            byKey_.insert(folded, entry.get());
        }
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        return true;
    }

    void Clear() {
        entries_.clear();
        byKey_.clear();
    }

    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }

    // The item at a position from 1, or nullptr outside 1..Count().
    T* Item(int position) { return ValidPosition(position) ? &At(position).item : nullptr; }
    const T* Item(int position) const {
        return ValidPosition(position) ? &At(position).item : nullptr;
    }
    // The item added under `key`, or nullptr when no item has it.
    T* Item(const QString& key) {
        Entry* entry = Find(key);
        return entry != nullptr ? &entry->item : nullptr;
    }
    const T* Item(const QString& key) const {
        const Entry* entry = Find(key);
        return entry != nullptr ? &entry->item : nullptr;
    }
    T* Item(const char* key) { return Item(QString::fromUtf8(key)); }
    const T* Item(const char* key) const { return Item(QString::fromUtf8(key)); }

    // A copy of the item, or `fallback` when there is none.
    T Value(int position, const T& fallback = T()) const {
        const T* item = Item(position);
        return item != nullptr ? *item : fallback;
    }
    T Value(const QString& key, const T& fallback = T()) const {
        const T* item = Item(key);
        return item != nullptr ? *item : fallback;
    }

    // Replaces the item at a position; its key and position stay.
    bool Replace(int position, T item) {
        if (!ValidPosition(position)) {
            return false;
        }
        At(position).item = std::move(item);
        return true;
    }

    bool Exists(const QString& key) const { return Find(key) != nullptr; }

    // Position of the item with this key, 0 when none has it.
    int IndexOf(const QString& key) const {
        const Entry* entry = Find(key);
        if (entry == nullptr) {
            return 0;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].get() == entry) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }

    // Key of the item at a position; "" for an item without key or a bad position.
    QString KeyOf(int position) const {
        return ValidPosition(position) ? At(position).key : QString();
    }

    // Removes the item; later items move up one place. False when there is no
    // such item.
    bool Remove(int position) { return RemoveAt(position); }
    bool Remove(const QString& key) { return RemoveAt(IndexOf(key)); }
    bool Remove(const char* key) { return Remove(QString::fromUtf8(key)); }
    bool RemoveAt(int position) {
        if (!ValidPosition(position)) {
            return false;
        }
        const Entry& entry = At(position);
        if (!entry.key.isEmpty()) {
            byKey_.remove(Fold(entry.key, mode_));
        }
        entries_.erase(entries_.begin() + (position - 1));
        return true;
    }

    // Walks the items in order: for (const T& item : collection).
    template <class Base, class Ref>
    class Iterator {
    public:
        explicit Iterator(Base it) : it_(it) {}
        Ref operator*() const { return (*it_)->item; }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return it_ == other.it_; }
        bool operator!=(const Iterator& other) const { return it_ != other.it_; }

    private:
        Base it_;
    };

private:
    struct Entry {
        T item;
        QString key;
    };
    using Entries = std::vector<std::unique_ptr<Entry>>;

public:
    using iterator = Iterator<typename Entries::iterator, T&>;
    using const_iterator = Iterator<typename Entries::const_iterator, const T&>;
    iterator begin() { return iterator(entries_.begin()); }
    iterator end() { return iterator(entries_.end()); }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

private:
    static QString Fold(const QString& key, KeyCompare mode) {
        return mode == KeyCompare::Text ? key.toCaseFolded() : key;
    }
    bool ValidPosition(int position) const { return position >= 1 && position <= Count(); }
    Entry& At(int position) { return *entries_[static_cast<std::size_t>(position - 1)]; }
    const Entry& At(int position) const {
        return *entries_[static_cast<std::size_t>(position - 1)];
    }
    Entry* Find(const QString& key) const {
        if (key.isEmpty()) {
            return nullptr;
        }
        return byKey_.value(Fold(key, mode_), nullptr);
    }

    KeyCompare mode_ = KeyCompare::Binary;
    Entries entries_;
    QHash<QString, Entry*> byKey_;
};

}  // namespace engine
