#pragma once

#include <string>

#include "tests/support/TestFiles.h"

namespace Qx::Test {

// The bytes of the DejaVu Sans file the build copies into the resources.
inline const std::string& DejaVuSans() {
    static const std::string bytes = Qx::Test::ReadFile(QX_TEST_FONT);
    return bytes;
}

}  // namespace Qx::Test
