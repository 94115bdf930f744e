/*
 * Looks the title context up afresh through the engine on each call, so that without an engine or
 * a title nothing is drawn and no snapshot is released.
 */
#include "objects/VQCStashedBitmap.h"

#include "engine/VQCEngine.h"

namespace {

VQCTitleServices* Title() {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? engine->GetTitleContext() : nullptr;
}

}  // namespace

VQCStashedBitmap::~VQCStashedBitmap() {
    if (VQCTitleServices* title = Title()) title->ReleaseSnapshot1();
}

std::int16_t VQCStashedBitmap::Draw(VQCPort* surface, const VQCRect&) {
    VQCTitleServices* title = Title();
    const VQCDib snapshot = title != nullptr ? title->GetSnapshot1() : VQCDib();
    if (snapshot.IsNull()) return 0;
    return DrawImage(surface, nullptr, snapshot, 0);
}
