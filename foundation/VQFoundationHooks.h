// The foundation's few calls upward (into the engine, the shell and the archive), as a table
// of hooks that stays empty until the layers above fill it. With a hook unset the foundation
// behaves as it does before an engine exists.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"

struct VQFoundationHooks {
    // The engine object exists.
    std::function<bool()> EngineExists;
    // Stop every playing sound and animation and cancel queued media actions.
    std::function<void(std::int16_t rewind, std::int32_t kind)> StopMedia;
    // End the engine's busy state so that the normal cursor shows.
    std::function<void()> EndBusy;
    // The product name used as the caption of every box.
    std::function<const char*()> ProductName;
    // Close the main window, run the orderly shutdown and end the process.
    std::function<void()> Quit;
    // The retrying file open behind data sources on DOS files.
    std::function<win::HFILE(const char* name, win::UINT style, std::int16_t* error)> OpenFileRetry;
    // The engine's archive: open a member (its stream id, 0 when the name is not there), read
    // from it (bytes read, -1 on error), seek from the member's start (1 when it landed there),
    // close it.
    std::function<std::int32_t(const char* name)> ArchiveOpen;
    std::function<std::int32_t(std::int32_t id, void* buffer, std::int32_t count)> ArchiveRead;
    std::function<std::int16_t(std::int32_t id, std::int32_t position)> ArchiveSeek;
    std::function<void(std::int32_t id)> ArchiveClose;
    // The title's string pool: a view of entry k - 1 for the string reference k (empty for 0
    // or a reference outside the pool).
    std::function<VQCStringBase(std::uint32_t reference)> ResolveStringRef;
    // The engine's main window and current palette (null while there is none).
    std::function<win::HWND()> MainWindow;
    std::function<win::HPALETTE()> CurrentPalette;
};

VQFoundationHooks& VQGetFoundationHooks();

// The kind value that stops media of every kind.
constexpr std::int32_t kVQAllMediaKinds = 701;

// Convenience wrappers that do nothing (or answer false) while a hook is unset.
bool VQHookEngineExists();
void VQHookStopMedia(std::int16_t rewind, std::int32_t kind);
void VQHookEndBusy();
VQCStringBase VQHookResolveStringRef(std::uint32_t reference);
