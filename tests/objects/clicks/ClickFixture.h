// Tests of clickable objects: the page tests' engine on a title with one base page "room" whose
// scrolling panel (id 1, at the main window's origin, 640 x 460, so content points are client
// points) holds the objects the test writes, pictures written to the page's folder, a sound
// the test turns on and off in place of the shared media, and a counted on_click action.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "engine/VQCAction.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCResource.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace clicktest {

namespace kw = titlewriter::keyword;

// Stands for media on the shared resources: playing until stopped or turned off.
struct FakeSound {
    static bool playing;
    static int stops;  // StopMedia calls that found it playing
};

// The fake sound as StopMedia sees it: a shared resource that plays while FakeSound::playing.
class FakeSoundResource : public VQCResource {
public:
    FakeSoundResource() : VQCResource(VQRes::WAVE) {}
    std::int16_t Load(VQCAction*) override { return 1; }
    std::int16_t Advance(const VQCMessageRecord&, VQCAction*) override { return 1; }
    std::int16_t IsPlaying() override { return FakeSound::playing ? 1 : 0; }
    std::int16_t Stop() override;
};

// The on_click action of the tests (the keyword "Wait"): counts its runs and, like a sound
// action on the shared resources, reports itself running while the fake sound plays: the one
// in the binding always, a queued copy once it has started.
class SoundLikeAction : public VQCAction {
public:
    static int runs;
    std::int16_t Execute() override;
    std::int16_t IsRunning() override {
        return FakeSound::playing && (m_Started || IsOwnedByQueue() == 0) ? 1 : 0;
    }

private:
    bool m_Started = false;
};

// A base block at a rectangle whose on_click runs one SoundLikeAction.
titlewriter::ObjectBaseRecord BaseAt(std::int32_t id, int l, int t, int r, int b, std::uint32_t flags = 0);

class ClickTest : public pagetest::PageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A palette picture C:\data\room\<name>.png (the page's folder) (rows top-down); its indices are loaded as they stand.
    void Picture(const std::string& name, int width, int height, const std::vector<std::uint8_t>& pixels);
    // The same with every pixel `index`.
    void FlatPicture(const std::string& name, int width, int height, std::uint8_t index);
    // The backdrop "back" (64 x 48, pixel (x, y) = 16 + x + y) as a Bitmap (id 1) at 0,0.
    titlewriter::ObjectRecord Backdrop();
    std::uint32_t Str(const std::string& text) { return m_Title.Str(text); }

    // Writes the title with these objects on the panel, starts the engine and shows the page.
    std::int16_t Start(const std::vector<titlewriter::ObjectRecord>& objects);
    // The same with the objects on a popup page "room" of the same size and place, opened over
    // an empty base page; the popup is then the page under test.
    std::int16_t StartInPopup(const std::vector<titlewriter::ObjectRecord>& objects);
    // The top page's panel.
    VQCGraphic* Panel();
    VQCDisplayObject* Object(std::int32_t id);
    template <class T>
    T* ObjectAs(std::int32_t id) {
        return dynamic_cast<T*>(Object(id));
    }

    // Mouse input as the top page receives it, then what it queued.
    void Press(int x, int y);
    void Move(int x, int y);
    void Release(int x, int y);
    // Puts the system pointer over a client point of the page (where auto-repeats look for it).
    void PointerAt(int x, int y);
    // Lets `ms` of virtual time pass in 100 ms steps, serving timers.
    void Wait(std::uint32_t ms);
    // The name of the engine's current cursor ("" for none).
    std::string Cursor();
    // Engine timer slots this object holds.
    int TimersOf(const VQCObject* object);
};

}  // namespace clicktest
