#pragma once

#include <string>
#include <unordered_map>

#include "foundation/String.h"

namespace Qx {

// Finds, in constant time, the item a list would find first by scanning for
// an equal name, so that documents with many thousands of names read in
// linear time. Names match as String equality has them: ASCII letter case
// ignored, text compared up to its first zero byte, and every text that is
// not valid equal to the empty one. With `countLength`, names must also
// have the same length, as the named registries require.
//
// The index keeps one item per name: the owner tells it when items come,
// go or change places, and keeps it under the list's own lock.
template <typename T>
class NameIndex {
public:
    explicit NameIndex(bool countLength = false) : mCountLength(countLength) {}

    T* Find(const String& name) const {
        auto found = mItems.find(Key(name));
        return found == mItems.end() ? nullptr : found->second;
    }
    // For an item appended to the list: it becomes the one found for its
    // name only when no earlier item has that name.
    void Append(const String& name, T* item) { mItems.emplace(Key(name), item); }
    // The item found for `name` is now `item` (or none, for null).
    void Replace(const String& name, T* item) {
        if (item) {
            mItems[Key(name)] = item;
        } else {
            mItems.erase(Key(name));
        }
    }
    void Clear() { mItems.clear(); }

private:
    std::string Key(const String& name) const {
        std::string key;
        if (name.IsValid()) {
            for (const char* text = name.GetBuffer(); *text; ++text) {
                char c = *text;
                key += (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
            }
        }
        // After a zero byte nothing else can follow in a key, so the length
        // there keeps names of different lengths apart.
        if (mCountLength) key.append(1, '\0').append(std::to_string(name.GetLength()));
        return key;
    }

    bool mCountLength;
    std::unordered_map<std::string, T*> mItems;
};

}  // namespace Qx
