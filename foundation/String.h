#pragma once

#include <cstdarg>

#include "foundation/Types.h"

namespace Qx {

struct Vector2i;
struct Vector2f;
struct Vector3f;
struct Color3f;
struct Color4f;
struct Quaternion;

// The engine's 8-bit text: up to 31 bytes live inside the object, longer text
// on the heap. The text is always followed by a zero byte.
//
// Arrays move their elements by copying bytes, so a String never keeps a
// pointer into itself: the inline buffer is located anew on every access.
//
// Every size is a 32-bit count that must also leave room for the zero byte.
// An operation whose result would not fit (or whose allocation fails) is
// refused and leaves the text as it was (Set and the format constructor leave
// it empty), so nothing is ever written past the buffer.
class String {
public:
    // The longest text a String can hold: one byte stays for the zero.
    static constexpr uint kMaxLength = 0xFFFFFFFEu;
    // Sentinel for "up to the end" in the range operations.
    static constexpr uint kEnd = 0xFFFFFFFFu;

    String() { mLocal[0] = 0; }
    String(const String& other);
    // printf-style formatting; a null format gives an empty string. Text
    // that may hold '%' is assigned rather than constructed from.
    String(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~String() { delete[] mHeap; }

    char* GetBuffer() { return mHeap ? mHeap : mLocal; }
    const char* GetBuffer() const { return mHeap ? mHeap : mLocal; }
    uint GetLength() const { return mLength; }
    // Size of the heap buffer; 0 while the text is inline.
    uint GetCapacity() const { return mCapacity; }
    // No bounds test.
    char& operator[](uint index) { return GetBuffer()[index]; }
    char operator[](uint index) const { return GetBuffer()[index]; }

    // Non-empty and not starting with a zero byte.
    bool IsValid() const { return mLength != 0 && GetBuffer()[0] != 0; }

    // Empties the text but keeps the buffers for reuse.
    void Clear();
    // Empties the text and frees the heap buffer.
    void Release();
    // Makes room for `length` bytes of text plus the zero byte, growing the
    // heap buffer to at least twice its size. The text is kept. False, with
    // nothing changed, when the size does not fit 32 bits or memory runs out.
    bool Reserve(uint length);
    // Replaces the text by exactly `length` bytes (zero bytes included).
    // False, leaving the string empty, when the bytes do not fit.
    bool Assign(const char* bytes, uint length);

    String& operator=(const String& other);
    String& operator=(const char* text);
    // A text of this very string (or a part of it) may be appended.
    String& operator+=(const String& other);
    String& operator+=(const char* text);

    // printf-style. The formatted length is measured first, so nothing is
    // truncated. The arguments must not point into this string.
    String& Set(const char* format, ...) __attribute__((format(printf, 2, 3)));
    String& Append(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Equality ignoring the case of ASCII letters. A string that is not valid
    // equals only a null or empty text.
    bool operator==(const char* text) const;
    bool operator==(const String& other) const { return *this == other.GetBuffer(); }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator!=(const String& other) const { return !(*this == other); }

    // Index of the first (or, in reverse, the last) occurrence of `pattern`
    // lying within [from, to); the length when there is none. The forward
    // search gives up at a zero byte or a byte of 0x80 or above.
    uint Find(const String& pattern, bool caseSensitive = true, uint from = 0, uint to = kEnd,
              bool reverse = false) const;
    // `out` receives the bytes [from, to) (bounds swapped when reversed,
    // `to` limited to the length); false, with `out` empty, when that is
    // empty. `out` may be this string.
    bool GetSubstring(String& out, uint from, uint to) const;
    // Breaks text into lines of at most to - from bytes: `out` receives
    // [from, b) where b is the last blank in (from, to]; returns b + 1.
    // Without such a blank (or with `to` at or past the end) `out` receives
    // [from, to) and the result is `to`.
    uint GetLine(String& out, uint from, uint to) const;
    // The first word (digits, letters, '_') in [from, to); returns the
    // position after it, or the length when there is none.
    uint GetWord(String& out, uint from, uint to) const;
    // Splits at the first `separator`: false, with both untouched, when it
    // does not occur.
    bool Split(String& left, char separator, String& right) const;
    // Replaces every non-overlapping occurrence of `find`; returns how many.
    // Replacing by empty text is not offered.
    uint Replace(const String& find, const String& replacement, bool caseSensitive = true);
    // Reads a whole text file. False, with the string unchanged, when the
    // file cannot be opened or does not fit.
    bool Load(const String& path);

    // Conversions of a document value into typed values. Each answers false,
    // leaving `out` alone, when the text does not hold the form; a string that
    // is not valid converts to nothing, except that it reads as bool false.
    bool operator>>(bool& out) const;
    bool operator>>(int& out) const;
    bool operator>>(byte& out) const;   // low 8 bits kept
    bool operator>>(short& out) const;  // low 16 bits kept
    bool operator>>(float& out) const;
    bool operator>>(Vector2i& out) const;
    bool operator>>(Vector2f& out) const;
    bool operator>>(Vector3f& out) const;
    bool operator>>(Color3f& out) const;
    bool operator>>(Color4f& out) const;
    bool operator>>(Quaternion& out) const;

    // Set with the arguments already gathered, for functions that take a
    // format of their own (the log, message boxes).
    String& SetArguments(const char* format, va_list arguments);

private:
    bool AppendBytes(const char* bytes, uint length);
    // Formats at `offset` (which must not exceed the length), replacing what
    // follows; false, with nothing written, when the result does not fit.
    bool FormatAt(uint offset, const char* format, va_list arguments);
    // Takes over the text and buffer of `other`, leaving it empty.
    void TakeOver(String& other);

    char mLocal[32];
    char* mHeap = nullptr;
    uint mLength = 0;
    uint mCapacity = 0;
};

}  // namespace Qx
