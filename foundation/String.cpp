/*
 * Stores, formats, searches and cuts text kept either inline or in one heap buffer. Assign,
 * AppendBytes, FormatAt and Load first call Reserve, then fetch the buffer again because growing
 * moves it, and last write the bytes, the zero and mLength. The searches report a miss by
 * returning the length. The cutting methods go through Assign, which copes with a source inside
 * the target.
 */
#include "foundation/String.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace Qx {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

bool BytesMatch(const char* text, const char* pattern, uint length, bool caseSensitive) {
    if (caseSensitive) return std::memcmp(text, pattern, length) == 0;
    for (uint i = 0; i < length; ++i)
        if (FoldCase(text[i]) != FoldCase(pattern[i])) return false;
    return true;
}

// Bytes a line may be broken at: controls, space and everything above ASCII.
bool IsLineBlank(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x80;
}

bool IsWordByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// True when `pointer` lies inside [begin, begin + size]; compared as
// addresses so that unrelated pointers are handled too.
bool PointsInto(const char* pointer, const char* begin, uint size) {
    auto address = reinterpret_cast<std::uintptr_t>(pointer);
    auto start = reinterpret_cast<std::uintptr_t>(begin);
    return address >= start && address <= start + size;
}

}  // namespace

String::String(const String& other) {
    // The assignment may reach Reserve, which copies the current text with its zero byte, so that
    // byte must exist first.
    mLocal[0] = 0;
    *this = other;
}

String::String(const char* format, ...) {
    mLocal[0] = 0;
    if (!format) return;
    va_list arguments;
    va_start(arguments, format);
    FormatAt(0, format, arguments);
    va_end(arguments);
}

void String::Clear() {
    GetBuffer()[0] = 0;
    mLocal[0] = 0;
    mLength = 0;
}

void String::Release() {
    delete[] mHeap;
    mHeap = nullptr;
    mCapacity = 0;
    mLength = 0;
    mLocal[0] = 0;
}

bool String::Reserve(uint length) {
    // Up to 31 bytes fit inline, and a heap buffer has at least 33 bytes, so the last test holds
    // for both.
    if (length == 0 || length < mCapacity || length < sizeof(mLocal)) return true;
    std::uint64_t capacity = std::uint64_t(length) + 1;
    // Doubling keeps repeated appends cheap: with a capacity of 40, asking for 50 bytes gives 80,
    // not 51.
    if (capacity < std::uint64_t(mCapacity) * 2) capacity = std::uint64_t(mCapacity) * 2;
    if (capacity > 0xFFFFFFFFu) return false;
    char* buffer = new (std::nothrow) char[capacity];
    if (!buffer) return false;
    // The whole text moves, so a zero byte inside it does not leave the
    // bytes after it undefined.
    std::memcpy(buffer, GetBuffer(), std::size_t(mLength) + 1);
    delete[] mHeap;
    mHeap = buffer;
    mCapacity = uint(capacity);
    return true;
}

bool String::Assign(const char* bytes, uint length) {
    if (length == 0 || !bytes) {
        Clear();
        return true;
    }
    // Nothing of the old text is worth moving into a new buffer. When
    // `bytes` lies in this string the buffer is large enough already and
    // stays where it is.
    mLength = 0;
    if (!Reserve(length)) {
        Clear();
        return false;
    }
    char* buffer = GetBuffer();
    // memmove, because `bytes` may overlap this buffer, as when GetSubstring cuts a string into
    // itself.
    std::memmove(buffer, bytes, length);
    buffer[length] = 0;
    mLength = length;
    return true;
}

String& String::operator=(const String& other) {
    if (&other == this) return *this;
    if (!other.IsValid()) {
        Clear();
        return *this;
    }
    Assign(other.GetBuffer(), other.mLength);
    return *this;
}

String& String::operator=(const char* text) {
    std::size_t length = text ? std::strlen(text) : 0;
    // Tested while still a size_t; narrowing first could turn a huge length into a small one.
    if (length > kMaxLength) {
        Clear();
        return *this;
    }
    Assign(text, uint(length));
    return *this;
}

// Writes only after Reserve has succeeded, so a refusal leaves the text intact. When "abcd" gets
// its own tail "cd" appended, offset is 2 and total 6.
bool String::AppendBytes(const char* bytes, uint length) {
    std::uint64_t total = std::uint64_t(mLength) + length;
    if (total > kMaxLength) return false;
    // Appending a part of this very string: find it again after growing.
    const char* buffer = GetBuffer();
    bool inside = PointsInto(bytes, buffer, mLength);
    std::size_t offset = inside ? std::size_t(bytes - buffer) : 0;
    if (!Reserve(uint(total))) return false;
    char* target = GetBuffer();
    if (inside) bytes = target + offset;
    std::memmove(target + mLength, bytes, length);
    target[total] = 0;
    mLength = uint(total);
    return true;
}

String& String::operator+=(const String& other) {
    if (other.IsValid()) AppendBytes(other.GetBuffer(), other.mLength);
    return *this;
}

String& String::operator+=(const char* text) {
    if (!text || !*text) return *this;
    std::size_t length = std::strlen(text);
    if (length <= kMaxLength) AppendBytes(text, uint(length));
    return *this;
}

bool String::FormatAt(uint offset, const char* format, va_list arguments) {
    // vsnprintf uses up the list it is given, so measuring works on a copy and the second pass
    // still has `arguments`.
    va_list measuring;
    va_copy(measuring, arguments);
    int formatted = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // A negative result is a formatting error or a text beyond INT_MAX.
    if (formatted < 0) return false;
    std::uint64_t total = std::uint64_t(offset) + uint(formatted);
    if (total > kMaxLength || !Reserve(uint(total))) return false;
    // The extra byte is for the zero: at offset 5, three formatted bytes fill 5 to 7 and the zero
    // goes to 8.
    std::vsnprintf(GetBuffer() + offset, std::size_t(formatted) + 1, format, arguments);
    mLength = uint(total);
    return true;
}

String& String::Set(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    SetArguments(format, arguments);
    va_end(arguments);
    return *this;
}

String& String::SetArguments(const char* format, va_list arguments) {
    Clear();
    if (format) FormatAt(0, format, arguments);
    return *this;
}

String& String::Append(const char* format, ...) {
    if (!format) return *this;
    va_list arguments;
    va_start(arguments, format);
    FormatAt(mLength, format, arguments);
    va_end(arguments);
    return *this;
}

bool String::operator==(const char* text) const {
    bool textEmpty = !text || !*text;
    if (!IsValid()) return textEmpty;
    if (textEmpty) return false;
    const char* own = GetBuffer();
    // Texts of different length part at the shorter one's zero byte, so neither is read past its
    // end.
    for (;; ++own, ++text) {
        if (FoldCase(*own) != FoldCase(*text)) return false;
        if (*own == 0) return true;
    }
}

uint String::Find(const String& pattern, bool caseSensitive, uint from, uint to,
                  bool reverse) const {
    if (!pattern.IsValid()) return mLength;
    std::uint64_t patternLength = pattern.mLength;
    std::uint64_t limit = to < mLength ? to : mLength;
    // patternLength is 64 bits wide, so the sums cannot wrap for a `from` near kEnd. Passing this
    // test also means that limit is at least patternLength, which keeps `last` from wrapping.
    if (from + patternLength - 1 >= mLength || from + patternLength > limit) return mLength;
    const char* text = GetBuffer();
    const char* wanted = pattern.GetBuffer();
    uint first = from;
    // The last start at which the whole pattern fits: for "ab" in "abcab", 5 - 2 = 3.
    uint last = uint(limit - patternLength);
    if (reverse) {
        // Decrementing inside the test lets the loop try position 0 and still end, though the
        // counter is unsigned.
        for (uint position = last + 1; position-- > first;)
            if (BytesMatch(text + position, wanted, uint(patternLength), caseSensitive))
                return position;
        return mLength;
    }
    for (uint position = first; position <= last; ++position) {
        unsigned char byte = static_cast<unsigned char>(text[position]);
        if (byte == 0 || byte >= 0x80) break;
        if (BytesMatch(text + position, wanted, uint(patternLength), caseSensitive))
            return position;
    }
    return mLength;
}

bool String::GetSubstring(String& out, uint from, uint to) const {
    if (to < from) {
        uint swapped = to;
        to = from;
        from = swapped;
    }
    // Limited after the swap, so a start at or past the length ends up as an empty range.
    if (to > mLength) to = mLength;
    if (from >= to) {
        out.Clear();
        return false;
    }
    return out.Assign(GetBuffer() + from, to - from);
}

uint String::GetLine(String& out, uint from, uint to) const {
    if (to < mLength && to > from) {
        const char* text = GetBuffer();
        // In "ab cd ef" with from 0 and to 4 the scan goes back to the blank at 2: `out` is "ab"
        // and the result is 3, which skips the blank.
        for (uint blank = to; blank > from; --blank) {
            if (IsLineBlank(text[blank])) {
                GetSubstring(out, from, blank);
                return blank + 1;
            }
        }
    }
    if (to > from)
        GetSubstring(out, from, to);
    else
        out.Clear();
    return to;
}

// Skips to the first word byte, then runs to the end of the word: "foo=1" from 0 gives "foo" and
// 3. A word that reaches the end of the text also returns the length, so look at `out` to tell
// that from no word.
uint String::GetWord(String& out, uint from, uint to) const {
    if (from > to) {
        uint swapped = to;
        to = from;
        from = swapped;
    }
    if (to > mLength) to = mLength;
    const char* text = GetBuffer();
    uint start = from;
    for (; start < to && !IsWordByte(text[start]); ++start)
        if (text[start] == 0) break;
    uint end = start;
    while (end < to && IsWordByte(text[end])) ++end;
    if (end == start) {
        out.Clear();
        return mLength;
    }
    return out.Assign(text + start, end - start) ? end : mLength;
}

bool String::Split(String& left, char separator, String& right) const {
    const char* text = GetBuffer();
    const void* found = std::memchr(text, separator, mLength);
    if (!found) return false;
    uint at = uint(static_cast<const char*>(found) - text);
    // The part that overwrites this string is taken last.
    if (&left == this) {
        GetSubstring(right, at + 1, mLength);
        GetSubstring(left, 0, at);
    } else {
        GetSubstring(left, 0, at);
        GetSubstring(right, at + 1, mLength);
    }
    return true;
}

uint String::Replace(const String& find, const String& replacement, bool caseSensitive) {
    if (mLength == 0 || !find.IsValid() || !replacement.IsValid()) return 0;
    const char* text = GetBuffer();
    // Built apart, so a refused append can return 0 with this text untouched, and `find` or
    // `replacement` may be this very string.
    String result;
    uint count = 0;
    uint position = 0;
    for (;;) {
        uint found = Find(find, caseSensitive, position, mLength, false);
        if (found >= mLength) break;
        if (!result.AppendBytes(text + position, found - position) ||
            !result.AppendBytes(replacement.GetBuffer(), replacement.mLength))
            return 0;
        ++count;
        // The search goes on behind the match and never looks at inserted text: "aaa" with "aa"
        // replaced by "b" gives "ba" and a count of 1.
        position = found + find.mLength;
    }
    if (count == 0) return 0;
    if (!result.AppendBytes(text + position, mLength - position)) return 0;
    TakeOver(result);
    return count;
}

// `other` must be a different string, since the old buffer is freed before anything is taken.
void String::TakeOver(String& other) {
    delete[] mHeap;
    if (other.mHeap) {
        mHeap = other.mHeap;
        mCapacity = other.mCapacity;
    } else {
        mHeap = nullptr;
        mCapacity = 0;
        std::memcpy(mLocal, other.mLocal, sizeof(mLocal));
    }
    mLength = other.mLength;
    // The buffer belongs to this string now, so Release must not free it.
    other.mHeap = nullptr;
    other.Release();
}

bool String::Load(const String& path) {
    FILE* file = std::fopen(path.GetBuffer(), "r");
    if (!file) return false;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    bool fits = size >= 0 && std::uint64_t(size) <= kMaxLength;
    // The old text is replaced, so growing need not move it.
    uint oldLength = mLength;
    mLength = 0;
    // Reserve comes last because its success may drop the old text; after a failure, restoring
    // mLength brings that text back whole.
    if (!fits || std::fseek(file, 0, SEEK_SET) != 0 || !Reserve(uint(size))) {
        mLength = oldLength;
        std::fclose(file);
        return false;
    }
    char* buffer = GetBuffer();
    std::size_t read = std::fread(buffer, 1, std::size_t(size), file);
    // fread may deliver fewer bytes than the measured size, so the zero and the length follow what
    // was read.
    buffer[read] = 0;
    mLength = uint(read);
    std::fclose(file);
    return true;
}

}  // namespace Qx
