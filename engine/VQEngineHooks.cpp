/*
 * Assigns small functions without captures to the hook tables of the foundation, graphics and
 * media layers, and sets the picture archive source and the data path observer. The archive hooks
 * share one lookup that gives null without an engine, and the ones that return a value turn that
 * null into their own failure value. As nothing but functions is stored, a hook never holds a
 * pointer to an engine that has gone.
 */
#include "engine/VQEngineHooks.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQPrintJob.h"
#include "foundation/VQCMungeArchive.h"
#include "foundation/VQFoundationHooks.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQPictureLoad.h"
#include "media/VQMediaHooks.h"
#include "shell/VQSettings.h"
#include "shell/VQSettings.h"

namespace {

VQCMungeArchive* Archive() {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? engine->GetArchive() : nullptr;
}

}  // namespace

void VQInstallEngineHooks() {
    VQFoundationHooks& hooks = VQGetFoundationHooks();
    hooks.EngineExists = [] { return VQEngineExists(); };
    hooks.StopMedia = [](std::int16_t rewind, std::int32_t kind) {
        if (VQEngineExists()) StopMedia(rewind, VQCTypeId(static_cast<std::int16_t>(kind)));
    };
    hooks.EndBusy = [] {
        if (VQCEngine* engine = VQGetEngine()) engine->EndBusy();
    };
    hooks.ArchiveOpen = [](const char* name) -> std::int32_t {
        VQCMungeArchive* archive = Archive();
        return archive != nullptr && name != nullptr ? archive->Open(name) : 0;
    };
    hooks.ArchiveRead = [](std::int32_t id, void* buffer, std::int32_t count) -> std::int32_t {
        VQCMungeArchive* archive = Archive();
        // Failure is -1 here, not the 0 of ArchiveOpen, since 0 can be a true count of bytes read.
        return archive != nullptr ? archive->Read(id, buffer, count) : -1;
    };
    hooks.ArchiveSeek = [](std::int32_t id, std::int32_t position) -> std::int16_t {
        VQCMungeArchive* archive = Archive();
        // Success means that the archive landed exactly on the position asked for; any other
        // result counts as a failure.
        return archive != nullptr && archive->Seek(id, position, 0) == position ? 1 : 0;
    };
    hooks.ArchiveClose = [](std::int32_t id) {
        if (VQCMungeArchive* archive = Archive()) archive->Close(id);
    };
    hooks.ResolveStringRef = [](std::uint32_t reference) -> VQCStringBase {
        VQCEngine* engine = VQGetEngine();
        // References count from 1, and 0 means no string: with 3 strings in the pool, 1 to 3 give
        // entries 0 to 2, and 4 gives an empty string. The test for 0 also keeps reference - 1
        // from wrapping round.
        if (engine == nullptr || reference == 0 || reference > static_cast<std::uint32_t>(engine->GetPoolCount()))
            return VQCStringBase();
        return engine->GetPoolString(static_cast<std::int32_t>(reference - 1));
    };
    hooks.MainWindow = [] { return VQGetMainWindow(); };
    hooks.ProductName = [] { return GetProductName(); };
    hooks.CurrentPalette = [] { return VQGetPalette(); };

    VQGetGraphicsHooks().TransparentIndex = []() -> std::uint8_t {
        VQCEngine* engine = VQGetEngine();
        VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
        // The index is cut to 8 bits, and 0 stands in while there is no template store.
        return store != nullptr ? static_cast<std::uint8_t>(store->GetTransparentIndex()) : 0;
    };
    VQGetGraphicsHooks().BeginBusy = [] {
        if (VQCEngine* engine = VQGetEngine()) engine->BeginBusy();
    };
    VQGetGraphicsHooks().EndBusy = [] {
        if (VQCEngine* engine = VQGetEngine()) engine->EndBusy();
    };
    VQGetGraphicsHooks().MakeDefaultPalette = [](win::HPALETTE palette) { VQSetPalette(palette, 1); };
    VQSetPictureArchive([] { return Archive(); });
    VQGetMediaHooks().AnimationsFromArchive = [] { return GetMunge() != 0; };

    // A data path chosen while the title runs reaches the templates too.
    VQSetDataPathObserver([](const char* path) {
        // VQMediaDataRoot prefers the store's path to the setting, so without this step sounds
        // would still be looked for below the old one.
        VQCEngine* engine = VQGetEngine();
        if (VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr) store->SetDataPath(path);
    });
}
