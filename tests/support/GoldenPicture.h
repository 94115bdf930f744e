// Golden 8-bit pictures: a picture compared, index by index and colour by colour, with the PNG
// of that name below tests/golden/. A missing golden fails; QZ32_UPDATE_GOLDEN=1 writes it.
#pragma once

#include <string>

#include "platform/gdi/Screenshot.h"

namespace qz32test {

// `name` is relative to tests/golden/, without ".png".
void ExpectGoldenPicture(const std::string& name, const win::IndexedPicture& picture);
// The part of a picture inside [left, right) x [top, bottom).
win::IndexedPicture CropPicture(const win::IndexedPicture& picture, int left, int top, int right, int bottom);

}  // namespace qz32test
