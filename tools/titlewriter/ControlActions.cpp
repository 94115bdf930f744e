/*
 * Builds each record by writing the arguments into a fresh ByteWriter and moving its bytes out
 * beside the type number. The order of the chained calls is the stored layout, so swapping two of
 * them changes the meaning without any error.
 */
#include "tools/titlewriter/ControlActions.h"

#include "tools/titlewriter/Keywords.h"

namespace titlewriter {

ActionRecord ClosePageAction(std::int32_t pageRef) {
    ByteWriter w;
    w.I32(pageRef);
    return {keyword::ClosePage, w.Take()};
}

ActionRecord WaitAction(std::int32_t seconds) {
    ByteWriter w;
    w.I32(seconds);
    return {keyword::Wait, w.Take()};
}

// No fields at all: the type number is the whole record.
ActionRecord QuitAction() { return {keyword::Quit, {}}; }

ActionRecord SendMessageAction(std::int32_t linkId, std::int32_t value) {
    ByteWriter w;
    w.I32(linkId).I32(value);
    return {keyword::SendMessage, w.Take()};
}

// The type is stored unchecked, and both allowed types share this 16-byte layout.
ActionRecord SendMessageIntAction(std::int16_t type, std::int32_t pageRef, std::int32_t panelId,
                                  std::int32_t objectId, std::int32_t value) {
    ByteWriter w;
    w.I32(pageRef).I32(panelId).I32(objectId).I32(value);
    return {type, w.Take()};
}

ActionRecord SetAmbientVolumeAction(std::int32_t left, std::int32_t right) {
    ByteWriter w;
    w.I32(left).I32(right);
    return {keyword::SetAmbientVolume, w.Take()};
}

// Four 16-bit edges come before two 32-bit words, 16 bytes in all.
ActionRecord BlendAction(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                         std::int32_t noTable, std::int32_t objectId) {
    ByteWriter w;
    w.I16(left).I16(top).I16(right).I16(bottom).I32(noTable).I32(objectId);
    return {keyword::BLEND, w.Take()};
}

}  // namespace titlewriter
