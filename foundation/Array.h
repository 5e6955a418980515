#pragma once

#include "foundation/BaseArray.h"

namespace Qx {

// A growable array of values.
template <typename T>
class Array : public Unfinished::BaseArray<T> {};

}  // namespace Qx
