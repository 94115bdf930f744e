// The start-up settings: the `Directory` section of the title's INI file, read once at start-up
// into process-wide values, single integer keys of that section on demand, and the data path
// written back when the user picks another one.
#pragma once

#include "foundation/VQCMemory.h"  // GetMinimumkRAM

#include <cstdint>
#include <functional>

#include "foundation/VQCSettings.h"
#include "foundation/VQCString.h"

// Reads the section into the settings (start-up step 2). Also hands `Country` to the language
// set-up.
void VQReadSettings();
// Stores a new data path (without a trailing backslash) and writes it to the INI file.
void VQWriteDataPath(const char* path);
// Called with the new data path after VQWriteDataPath; the engine passes it to its templates.
void VQSetDataPathObserver(std::function<void(const char*)> observer);

int VQGetDirectoryInt(std::uint32_t keyMessageId, int defaultValue);
int VQGetDirectoryIntByName(const char* key, int defaultValue);

// Removes one trailing backslash from a text of at least 2 characters.
void VQTrimBackslash(VQCString& text);

std::int16_t GetNetWork();
// The data path, without a trailing backslash.
const VQCStringObj& GetDataPath();
std::int16_t GetMunge();
std::int16_t GetMungedSprites();
std::int16_t GetCanMunge();
const VQCStringObj& GetMungeListPath();
const VQCStringObj& GetVolumeLabel();
const VQCStringObj& GetCountry();
std::int16_t GetDisplayHotspot();
std::int16_t GetForceScreenPaint();

// Back to the load-time values (zero, empty, MinimumkRAM 2500); for tests.
void VQResetSettings();
