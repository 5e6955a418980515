// Value text forms: any text converts without harm to every type, a boolean
// always converts, and integers written back read back to the same value.
#include "foundation/Color3f.h"
#include "foundation/Color4f.h"
#include "foundation/Quaternion.h"
#include "foundation/String.h"
#include "foundation/Vector2f.h"
#include "foundation/Vector2i.h"
#include "foundation/Vector3f.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using Qx::String;

// Text that T's reader refuses ends the check early, so only accepted values must survive the
// trip. Widening to int lets one "%d" serve int, short and byte: a short of -5 is written as "-5"
// and must read back as -5.
template <typename T>
void ExpectIntegerRoundTrip(const String& text) {
    T value{};
    if (!(text >> value)) return;
    String written;
    written.Set("%d", int(value));
    T again{};
    QX_FUZZ_CHECK(written >> again);
    // Values are compared rather than texts, because the input may spell the same number
    // differently from "%d".
    QX_FUZZ_CHECK(again == value);
}

}  // namespace

QX_FUZZ_TARGET(ValueForms) {
    String text;
    if (!text.Assign(reinterpret_cast<const char*>(data), Qx::uint(size))) return 0;
    bool flag = false;
    QX_FUZZ_CHECK(text >> flag);
    ExpectIntegerRoundTrip<int>(text);
    ExpectIntegerRoundTrip<short>(text);
    ExpectIntegerRoundTrip<Qx::byte>(text);
    Qx::Vector2i pixels;
    if (text >> pixels) {
        String written;
        // The pair's reader has to accept two decimals parted by one space, such as "3 -4".
        written.Set("%d %d", pixels.x, pixels.y);
        Qx::Vector2i again;
        QX_FUZZ_CHECK(written >> again);
        QX_FUZZ_CHECK(again == pixels);
    }
    // From here on the results are ignored: refusing the text is as acceptable as converting it,
    // and nothing is written back to compare.
    float number = 0.0f;
    text >> number;
    Qx::Vector2f pair;
    text >> pair;
    Qx::Vector3f triple;
    text >> triple;
    Qx::Color3f rgb;
    text >> rgb;
    Qx::Color4f rgba;
    text >> rgba;
    Qx::Quaternion rotation;
    text >> rotation;
    return 0;
}
