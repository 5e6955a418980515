/*
 * Pins down the text class: where it keeps its characters, how it grows, and what its assignment,
 * formatting, comparison, search, editing and file loading return at the edges. Many tests are
 * tables run in a loop, with SCOPED_TRACE naming the row that failed. Outputs are often filled
 * with old text first, so a row also shows whether a call empties, replaces or keeps them. Tests
 * share no state; the file tests write into the temporary directory and remove what they wrote.
 */
#include "foundation/String.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/Array.h"

namespace Qx {
namespace {

// Built from the stored length and not from the zero byte, so a zero inside the text, or a wrong
// length, shows up in the comparison.
std::string Text(const String& s) { return std::string(s.GetBuffer(), s.GetLength()); }

// No separator is added, because TempDir() returns a path that already ends in one.
std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

// Must return void, since the ASSERT macros leave the function with a plain return. A failure ends
// only this helper; the calling test carries on. Binary mode keeps the bytes as given.
void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

TEST(StringStorage, ShortTextStaysInlineLongTextGetsExactHeapBuffer) {
    struct Case {
        uint length;
        uint capacity;
    };
    // Capacity 0 means the text lives inside the object. 31 characters and the zero byte still fit
    // there; 32 need a heap buffer, which gets exactly 32 + 1 = 33 bytes.
    const Case cases[] = {{0, 0}, {1, 0}, {31, 0}, {32, 33}, {100, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'q');
        String s;
        s = text.c_str();
        EXPECT_EQ(Text(s), text);
        EXPECT_EQ(s.GetCapacity(), c.capacity);
        EXPECT_EQ(s.GetBuffer()[c.length], 0);
    }
}

TEST(StringStorage, ByteAppendsDoubleTheHeapBuffer) {
    String s;
    // Starting with 32 characters puts the text on the heap at once, so the list begins with the
    // exact 33 and then records only doublings.
    s = std::string(32, 'a').c_str();
    std::vector<uint> capacities{s.GetCapacity()};
    while (s.GetLength() < 300) {
        s += "b";
        if (s.GetCapacity() != capacities.back()) capacities.push_back(s.GetCapacity());
    }
    // A buffer of 264 holds 263 characters and the zero byte, so reaching 300 forces the last step
    // to 528. Doubling keeps a long run of one-byte appends from copying the text each time.
    EXPECT_EQ(capacities, (std::vector<uint>{33, 66, 132, 264, 528}));
    EXPECT_EQ(Text(s), std::string(32, 'a') + std::string(268, 'b'));
}

TEST(StringStorage, HeapBufferIsKeptUntilRelease) {
    String s;
    s = std::string(40, 'x').c_str();
    // "short" would fit inside the object, but the 41-byte heap buffer stays in use. Clear only
    // resets the length; Release is what gives the buffer up and returns the object to inline
    // storage.
    s = "short";
    EXPECT_EQ(Text(s), "short");
    EXPECT_EQ(s.GetCapacity(), 41u);
    s.Clear();
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetCapacity(), 41u);
    EXPECT_FALSE(s.IsValid());
    s.Release();
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_EQ(s.GetBuffer()[0], 0);
    s = "back inline";
    EXPECT_EQ(Text(s), "back inline");
    EXPECT_EQ(s.GetCapacity(), 0u);
}

TEST(StringStorage, CopiesAreIndependentAndSurviveArrayRelocation) {
    Array<String> strings;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        // Lengths run from 1 to 119, so the array holds both kinds of storage: i = 9 gives 28
        // characters, kept inline, and i = 10 gives 32, which need the heap. Inline text sits
        // inside the object, so after the array grows each String must read from its new place.
        expected.push_back(std::string(std::size_t(i * 3), char('a' + i % 26)) + std::to_string(i));
        strings.Expand() = expected.back().c_str();
    }
    for (uint i = 0; i < strings.GetCount(); ++i) EXPECT_EQ(Text(strings[i]), expected[i]);

    String copy(strings[39]);
    // Writing to the copy must not reach the original, whose text is long enough to be on the
    // heap, where a shared buffer would show.
    copy[0] = 'Z';
    EXPECT_EQ(Text(strings[39]), expected[39]);
    EXPECT_EQ(copy[0], 'Z');
}

TEST(StringAssign, NullEmptyAndInvalidSourcesGiveEmpty) {
    String s;
    s = "old";
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
    s = "old";
    s = "";
    EXPECT_EQ(s.GetLength(), 0u);
    s = "old";
    String invalid;
    invalid = "abc";
    // Puts a zero byte first in a text that had three characters. Such a source counts as empty
    // when assigned, so its old length must not be carried over.
    invalid[0] = 0;
    s = invalid;
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetBuffer()[0], 0);
}

TEST(StringAssign, OwnTextCanBeAssignedAndAppended) {
    const std::string longText(20, 'w');
    String s;
    s = longText.c_str();
    s = s;
    EXPECT_EQ(Text(s), longText);
    // The source points into the target's own text, five characters before its end. The copy has
    // to cope with the overlap.
    s = s.GetBuffer() + 15;
    EXPECT_EQ(Text(s), "wwwww");

    // Crosses from inline into a new heap buffer while reading itself.
    s = longText.c_str();
    s += s;
    EXPECT_EQ(Text(s), longText + longText);
    // The 10 characters from offset 30 are read from the buffer that is being extended. If the
    // append needs a larger one, the old bytes must stay readable until they have been copied.
    s += s.GetBuffer() + 30;
    EXPECT_EQ(Text(s), longText + longText + std::string(10, 'w'));
}

TEST(StringAssign, AppendOperatorTable) {
    struct Case {
        const char* start;
        const char* added;
        const char* result;
    };
    // The row with 31 characters fills the inline storage exactly, so adding one more byte moves
    // the text to the heap. Null and empty additions leave the text alone.
    const Case cases[] = {
        {"ab", "cd", "abcd"},
        {"ab", nullptr, "ab"},
        {"ab", "", "ab"},
        {"", "cd", "cd"},
        {"0123456789012345678901234567890", "x", "0123456789012345678901234567890x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        String viaText, viaString, added;
        viaText = c.start;
        viaString = c.start;
        // A null pointer becomes an empty String here, so both append operators can share one
        // expected result.
        added = c.added;
        viaText += c.added;
        viaString += added;
        EXPECT_EQ(Text(viaText), c.result);
        EXPECT_EQ(Text(viaString), c.result);
    }
}

TEST(StringFormat, ConstructorSetAndAppend) {
    // Width 5 counts the point and the decimal, so 3.1 is padded with zeros to "003.1".
    EXPECT_EQ(Text(String("%05.1f|%c", 3.14159, 'z')), "003.1|z");
    EXPECT_EQ(String(static_cast<const char*>(nullptr)).GetLength(), 0u);

    String s;
    s.Set("%d-%s", 42, "x");
    EXPECT_EQ(Text(s), "42-x");
    // A null format empties the text in Set, whereas Append(nullptr) below leaves it as it was.
    s.Set(nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
    s.Set("%s", "");
    EXPECT_EQ(s.GetLength(), 0u);

    s.Set("FPS: %d", 60);
    s.Append(nullptr);
    s.Append(" TRI: %u ", 123456u).Append("%s", std::string(40, 'k').c_str());
    EXPECT_EQ(Text(s), "FPS: 60 TRI: 123456 " + std::string(40, 'k'));
    // The text has 20 + 40 = 60 characters, and the move from inline storage allocates exactly one
    // byte more.
    EXPECT_EQ(s.GetCapacity(), 61u);
}

TEST(StringCompare, EqualityIgnoresAsciiCaseOnly) {
    struct Case {
        const char* text;
        const char* other;
        bool equal;
    };
    // '[' and '{' differ by 0x20, just as 'A' and 'a' do, and so do the bytes C4 and E4. Folding
    // case by that bit alone would make them equal, so only A to Z may be folded. A null pointer
    // compares like empty text.
    const Case cases[] = {
        {"Title", "title", true},   {"Title", "TITLE", true},  {"Title", "Titl", false},
        {"Title", "Titles", false}, {"", "", true},            {"", nullptr, true},
        {"", "x", false},           {"x", nullptr, false},     {"x", "", false},
        {"a[", "A{", false},        {"\xC4", "\xE4", false},   {"Stone 2", "sTONE 2", true},
    };
    for (const Case& c : cases) {
        // Adding a null pointer to a std::string is undefined, so the trace prints a word in its
        // place.
        SCOPED_TRACE(std::string(c.text) + " vs " + (c.other ? c.other : "null"));
        String s, other;
        s = c.text;
        other = c.other;
        EXPECT_EQ(s == c.other, c.equal);
        EXPECT_EQ(s != c.other, !c.equal);
        EXPECT_EQ(s == other, c.equal);
    }
}

TEST(StringSearch, FindTable) {
    struct Case {
        const char* text;
        const char* pattern;
        bool caseSensitive;
        uint from;
        uint to;
        bool reverse;
        // Equal to the length of the text when nothing was found, so callers must compare with the
        // length and not with kEnd.
        uint expected;
    };
    const uint end = String::kEnd;
    // The whole match must end at or before "to": "cb" at 2 is found with to = 4 but not with to =
    // 3. Reverse returns the last match in the range. An empty pattern is never found. A byte such
    // as E9 ends a forward search, so the 'b' behind it gives 3, the length, while a reverse
    // search still finds it at 2.
    const Case cases[] = {
        {"abcb", "b", true, 0, end, false, 1},
        {"abcb", "b", true, 0, end, true, 3},
        {"abcb", "b", true, 0, 2, true, 1},
        {"abcb", "x", true, 0, end, false, 4},
        {"abcb", "b", true, 2, end, false, 3},
        {"abcb", "b", true, 0, 1, false, 4},
        {"abcb", "cb", true, 0, 4, false, 2},
        {"abcb", "cb", true, 0, 3, false, 4},
        {"abcb", "cb", true, 3, end, false, 4},
        {"abcb", "b", true, 10, end, false, 4},
        {"abcb", "", true, 0, end, false, 4},
        {"abcb", "abcbx", true, 0, end, false, 4},
        {"abcb", "abcb", true, 0, end, true, 0},
        {"aBcB", "b", false, 0, end, false, 1},
        {"aBcB", "b", false, 0, end, true, 3},
        {"aBcB", "b", true, 0, end, false, 4},
        {"a\xE9"
         "b",
         "b", true, 0, end, false, 3},
        {"a\xE9"
         "b",
         "b", true, 0, end, true, 2},
        {"a{", "A[", false, 0, end, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " from " + std::to_string(c.from) +
                     " to " + std::to_string(c.to) + (c.reverse ? " reverse" : ""));
        String text, pattern;
        text = c.text;
        pattern = c.pattern;
        EXPECT_EQ(text.Find(pattern, c.caseSensitive, c.from, c.to, c.reverse), c.expected);
    }
}

TEST(StringSearch, GetSubstringTable) {
    struct Case {
        uint from;
        uint to;
        bool found;
        const char* result;
    };
    // Bounds given in the wrong order are swapped and an end past the text is cut to its length.
    // An empty range reports false and clears the output instead of leaving "previous".
    const Case cases[] = {
        {1, 3, true, "el"}, {3, 1, true, "el"},  {2, 100, true, "llo"},
        {3, 3, false, ""},  {10, 20, false, ""}, {0, String::kEnd, true, "hello"},
    };
    String text;
    text = "hello";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        String out;
        out = "previous";
        EXPECT_EQ(text.GetSubstring(out, c.from, c.to), c.found);
        EXPECT_EQ(Text(out), c.result);
    }
    // Source and output are the same object, so the range has to be taken before the text is
    // overwritten.
    text.GetSubstring(text, 1, 4);
    EXPECT_EQ(Text(text), "ell");
}

TEST(StringSearch, GetLineTable) {
    struct Case {
        const char* text;
        uint from;
        uint to;
        const char* line;
        uint next;
    };
    // With the limit 12, which falls inside "world", the line goes back to the blank at 9, and the
    // next line starts behind it at 10. With the limit 3 there is no blank to go back to, so the
    // word is cut and nothing is skipped. When the rest fits, the limit itself is returned, 100
    // here, even though the text has only 15 characters. The byte E9 breaks a line as a blank
    // does.
    const Case cases[] = {
        {"hello big world", 0, 12, "hello big", 10},
        {"hello big world", 0, 9, "hello big", 10},
        {"hello big world", 0, 3, "hel", 3},
        {"hello big world", 6, 12, "big", 10},
        {"hello big world", 10, 100, "world", 100},
        {"hello big world", 5, 5, "", 5},
        {"ab\xE9"
         "cd",
         0, 4, "ab", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.from) + ".." + std::to_string(c.to));
        String text, out;
        text = c.text;
        out = "previous";
        EXPECT_EQ(text.GetLine(out, c.from, c.to), c.next);
        EXPECT_EQ(Text(out), c.line);
    }
}

TEST(StringSearch, GetWordTable) {
    struct Case {
        std::string text;
        uint from;
        uint to;
        const char* word;
        uint next;
    };
    // Characters other than letters, digits and '_' are skipped before the word, and the result is
    // the index just behind it: from 7 the '(' is passed, "bar" fills 8 to 10, and 11 is returned.
    // The end cuts a word short, as in "fo". Without a word the end is returned. A zero byte stops
    // the scan, so the "ab" behind it is not reached.
    const Case cases[] = {
        {"  foo_1(bar)", 0, 12, "foo_1", 7},
        {"  foo_1(bar)", 7, 12, "bar", 11},
        {"  foo_1(bar)", 12, 7, "bar", 11},
        {"  foo_1(bar)", 0, 4, "fo", 4},
        {"  ((  ", 0, 6, "", 6},
        {std::string("  \0ab", 5), 0, 5, "", 5},
        {"Zz9", 0, String::kEnd, "Zz9", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.from) + ".." + std::to_string(c.to));
        String text, out;
        ASSERT_TRUE(text.Assign(c.text.data(), uint(c.text.size())));
        out = "previous";
        EXPECT_EQ(text.GetWord(out, c.from, c.to), c.next);
        EXPECT_EQ(Text(out), c.word);
    }
}

TEST(StringSearch, SplitTable) {
    struct Case {
        const char* text;
        bool split;
        const char* left;
        const char* right;
    };
    // Only the first separator splits, so "a=b=c" leaves "b=c" on the right. Without a separator
    // both outputs keep their old text.
    const Case cases[] = {
        {"key=value", true, "key", "value"}, {"key", false, "L", "R"}, {"=v", true, "", "v"},
        {"k=", true, "k", ""},               {"a=b=c", true, "a", "b=c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String text, left, right;
        text = c.text;
        left = "L";
        right = "R";
        EXPECT_EQ(text.Split(left, '=', right), c.split);
        EXPECT_EQ(Text(left), c.left);
        EXPECT_EQ(Text(right), c.right);
    }
    String own, value;
    own = "Title = Demo";
    // The left part is written over the text being split, so the right part must not be read from
    // it after that. Blanks around the separator are kept.
    EXPECT_TRUE(own.Split(own, '=', value));
    EXPECT_EQ(Text(own), "Title ");
    EXPECT_EQ(Text(value), " Demo");
}

TEST(StringEdit, ReplaceTable) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        bool caseSensitive;
        const char* result;
        uint count;
    };
    // The search goes on behind the inserted text, so replacing "a" with "aa" ends after three
    // matches. Matches do not overlap: "aaa" holds one "aa" and a leftover "a". An empty
    // replacement or an empty search text changes nothing and returns 0. The last row grows from
    // 14 to 50 characters, out of inline storage.
    const Case cases[] = {
        {"banana", "a", "aa", true, "baanaanaa", 3},
        {"aaaa", "aa", "b", true, "bb", 2},
        {"aaa", "aa", "b", true, "ba", 1},
        {"Hello hello", "HELLO", "x", false, "x x", 2},
        {"Hello hello", "HELLO", "x", true, "Hello hello", 0},
        {"banana", "a", "", true, "banana", 0},
        {"banana", "", "x", true, "banana", 0},
        {"banana", "q", "x", true, "banana", 0},
        {"", "a", "x", true, "", 0},
        {"a\xE9"
         "a",
         "a", "b", true,
         "b\xE9"
         "a",
         1},
        {"$(A)/$(A)/$(A)", "$(A)", "Shaders/Deferred", true,
         "Shaders/Deferred/Shaders/Deferred/Shaders/Deferred", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.find + " -> " + c.replacement);
        String text, find, replacement;
        text = c.text;
        find = c.find;
        replacement = c.replacement;
        EXPECT_EQ(text.Replace(find, replacement, c.caseSensitive), c.count);
        EXPECT_EQ(Text(text), c.result);
    }
}

TEST(StringFile, LoadTable) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last row has a zero byte in the middle. The length must be 5, taken from the file size
    // and not from the first zero.
    const Case cases[] = {
        {"qx_string_empty.txt", ""},
        {"qx_string_short.txt", "line one\nline two\n"},
        {"qx_string_long.txt", std::string(5000, 'L') + "\nend"},
        {"qx_string_zero.txt", std::string("ab\0cd", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        WriteFile(path, c.bytes);
        String s, pathText;
        s = "previous text";
        pathText = path.c_str();
        EXPECT_TRUE(s.Load(pathText));
        EXPECT_EQ(Text(s), c.bytes);
        EXPECT_EQ(s.GetBuffer()[s.GetLength()], 0);
        std::remove(path.c_str());
    }
}

TEST(StringFile, MissingFileLeavesTextUnchanged) {
    String s, path;
    s = "kept";
    path = TempPath("qx_string_missing_file.txt").c_str();
    EXPECT_FALSE(s.Load(path));
    EXPECT_EQ(Text(s), "kept");
    path = "";
    EXPECT_FALSE(s.Load(path));
    EXPECT_EQ(Text(s), "kept");
}

// Sizes that do not fit a 32-bit length with its zero byte must be refused
// instead of wrapping into a short buffer that is then overrun.
TEST(StringLimits, ReserveBeyond32BitsFailsAndKeepsText) {
    // One start length is stored inline and the other on the heap. For both, 0xFFFFFFFF characters
    // plus the zero byte would wrap to 0 in 32 bits.
    for (uint startLength : {5u, 50u}) {
        SCOPED_TRACE(startLength);
        const std::string text(startLength, 't');
        String s;
        s = text.c_str();
        uint capacity = s.GetCapacity();
        EXPECT_FALSE(s.Reserve(0xFFFFFFFFu));
        EXPECT_EQ(Text(s), text);
        EXPECT_EQ(s.GetCapacity(), capacity);
        EXPECT_TRUE(s.Reserve(200));
        EXPECT_EQ(Text(s), text);
        EXPECT_EQ(s.GetCapacity(), 201u);
    }
}

TEST(StringLimits, AssignOfTooManyBytesIsRefused) {
    // The array is far shorter than the length passed below, so the refusal must come before a
    // byte is read. Unlike a failed Reserve, it leaves the text empty.
    const char bytes[] = "never read";
    String s;
    s = "old";
    EXPECT_FALSE(s.Assign(bytes, 0xFFFFFFFFu));
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetBuffer()[0], 0);
}

TEST(StringLimits, FilesBeyond32BitsAreRefused) {
    // The first size leaves no room for the zero byte; the second would turn into 5 if cut to 32
    // bits.
    for (unsigned long long size : {0xFFFFFFFFull, 0x100000005ull}) {
        SCOPED_TRACE(size);
        const std::string path = TempPath("qx_string_sparse.bin");
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        // truncate extends the file without writing data, so a file of 4 GB takes hardly any disk
        // space where sparse files are supported. Elsewhere the test is skipped.
        if (truncate(path.c_str(), off_t(size)) != 0) {
            std::remove(path.c_str());
            GTEST_SKIP() << "no sparse files in the temporary directory";
        }
        String s, pathText;
        s = "kept";
        pathText = path.c_str();
        EXPECT_FALSE(s.Load(pathText));
        EXPECT_EQ(Text(s), "kept");
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace Qx
