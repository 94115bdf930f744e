/*
 * Serialises media actions into a type number plus big-endian fields. Picture actions carry names
 * inline as length-prefixed strings, while wave and stop actions carry 32-bit string references,
 * so the two kinds of name can't be exchanged.
 */
#include "tools/titlewriter/MediaActions.h"

#include "tools/titlewriter/Keywords.h"

namespace titlewriter {

// Nine 16-bit words follow the name, so "intro" gives 2 + 5 + 18 = 25 bytes. A name over 32767
// bytes makes Str16 throw.
ActionRecord PicsAction(std::int16_t type, const PicsFields& f) {
    ByteWriter w;
    w.Str16(f.name).I16(f.play1).I16(f.play2).I16(f.initValue).I16(f.play3).I16(f.play4).I16(f.transparent);
    w.I16(f.stopMode).I16(f.x).I16(f.y);
    return {type, w.Take()};
}

// The play values are 32-bit here but 16-bit in PicsAction; the record is always 24 bytes.
ActionRecord WaveAction(std::int16_t type, const WaveFields& f) {
    ByteWriter w;
    w.U32(f.name).I32(f.play1).I32(f.play2).I32(f.initValue).I32(f.play3).I16(f.skipWhenSoundOff).I16(f.blocking);
    return {type, w.Take()};
}

ActionRecord StopPicsAction(std::uint32_t name) {
    ByteWriter w;
    w.U32(name);
    return {keyword::STOPPICS, w.Take()};
}

ActionRecord SeekPicsAction() { return {keyword::SEEKPICS, {}}; }

ActionRecord RandomPicsAction(const std::vector<std::string>& names, std::int32_t count) {
    ByteWriter w;
    w.I32(count);
    for (const auto& n : names) w.Str16(n);
    return {keyword::PlayRandomPics, w.Take()};
}

ActionRecord RandomWaveAction(const std::vector<std::uint32_t>& names, std::int32_t count) {
    ByteWriter w;
    w.I32(count);
    for (std::uint32_t n : names) w.U32(n);
    return {keyword::PlayRandomWave, w.Take()};
}

// Both counts come first, then all names, then all x, y pairs. The lists may differ in length,
// since each count is taken from its own list.
ActionRecord RandomOffsetPicsAction(const std::vector<std::string>& names,
                                    const std::vector<std::pair<std::int16_t, std::int16_t>>& origins) {
    ByteWriter w;
    w.I32(static_cast<std::int32_t>(names.size())).I32(static_cast<std::int32_t>(origins.size()));
    for (const auto& n : names) w.Str16(n);
    for (const auto& [x, y] : origins) w.I16(x).I16(y);
    return {keyword::PlayRandomOffsetPics, w.Take()};
}

}  // namespace titlewriter
