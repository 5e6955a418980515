// The name index must find exactly what a scan with String equality (and,
// for the registries, equal lengths) finds first.
#include <gtest/gtest.h>

#include <string>

#include "foundation/NameIndex.h"

namespace Qx::Test {
namespace {

String Bytes(const std::string& bytes) {
    String text;
    // The explicit byte count carries zero bytes into the String. Going through c_str() would end
    // the text at the first one, and the pair with a leading zero byte would become an empty name.
    text.Assign(bytes.data(), uint(bytes.size()));
    return text;
}

TEST(NameIndexTest, MatchesWhatAScanWouldMatch) {
    const std::pair<std::string, std::string> pairs[] = {
        {"Main", "main"},        {"Main", "MAIN"},     {"Main", "Mains"},   {"Main", "Mai"},
        {"", ""},                {"", std::string(1, '\0') + "x"},        {"a\0b", "A"},
        {"a\0b", "a\0c"},        {"\xC9t\xE9", "\xE9t\xE9"},               {"_x[1]", "_X[1]"},
        {"a b", "a  b"},
    };
    int item = 0;
    for (bool countLength : {false, true}) {
        for (const auto& [stored, asked] : pairs) {
            SCOPED_TRACE(stored + " / " + asked + (countLength ? " with lengths" : ""));
            String storedName = Bytes(stored), askedName = Bytes(asked);
            // The expected answer is computed from String equality instead of being written in the
            // table, so index and scan cannot drift apart. With countLength set, equal lengths are
            // required as well.
            bool scanFinds = storedName == askedName &&
                             (!countLength || storedName.GetLength() == askedName.GetLength());
            NameIndex<int> index(countLength);
            index.Append(storedName, &item);
            EXPECT_EQ(index.Find(askedName) == &item, scanFinds);
        }
    }
}

TEST(NameIndexTest, KeepsTheFirstOfEachNameUntilReplaced) {
    int first = 1, second = 2;
    NameIndex<int> index;
    index.Append(String("Twin"), &first);
    index.Append(String("twin"), &second);
    EXPECT_EQ(index.Find(String("TWIN")), &first);
    // Append left the first "Twin" in place although "twin" was added later. Replace does change
    // what the name finds, and replacing with null makes the lookup come back empty.
    index.Replace(String("twin"), &second);
    EXPECT_EQ(index.Find(String("Twin")), &second);
    index.Replace(String("twin"), nullptr);
    EXPECT_EQ(index.Find(String("Twin")), nullptr);
    index.Append(String("Twin"), &first);
    index.Clear();
    EXPECT_EQ(index.Find(String("Twin")), nullptr);
}

}  // namespace
}  // namespace Qx::Test
