// The shared resource of a sound the title data names: a .wav file or a WAVE resource of the
// program, opened once as a wave stream and rewound for every play.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCResource.h"

class VQCWaveData;
struct VQCWaveStream;

class VQCWavePlayer : public VQCResource {
public:
    VQCWavePlayer();
    // Stops, closes the stream and frees the resource data.
    ~VQCWavePlayer() override;

    // "&x": x.wav of the program's folder, else x as any other name; "@x": the WAVE resource x;
    // "\x": below the data path; others below the owner's folder or the data path. A sound that
    // cannot be opened is reported (1001). Always 1.
    std::int16_t Load(VQCAction* owner) override;
    std::int16_t Play(VQCAction* owner) override;
    std::int16_t Stop() override;
    std::int16_t Rewind(std::int16_t flag) override;
    std::int16_t Advance(const VQCMessageRecord& record, VQCAction* owner) override;
    std::int16_t AttachPlayer(VQCPlayer* player) override;
    std::int16_t DetachPlayer(VQCPlayer* player) override;
    std::int32_t Length() override;
    std::int32_t Position() override;
    std::int16_t IsPlaying() override;
    std::int16_t IsPaused() override;
    std::int16_t IsAtStart() override;
    std::int16_t IsAtEnd() override;

    std::int16_t Pause();
    std::int16_t Resume();
    // Given by the wave actions before each play; the first two go to the stream's play.
    void SetPlayValues(std::int32_t first, std::int32_t second, std::int32_t third);
    std::int32_t GetPlayValue(int index) const { return index >= 0 && index < 3 ? m_PlayValues[index] : 0; }
    VQCWaveStream* GetStream() const { return m_Stream; }
    const VQCWaveData* GetResourceData() const { return m_Data.get(); }

private:
    void CloseStream();

    VQCWaveStream* m_Stream = nullptr;
    std::int32_t m_PlayValues[3] = {-1, -1, 0};
    std::unique_ptr<VQCWaveData> m_Data;
};
