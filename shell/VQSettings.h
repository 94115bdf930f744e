// The start-up settings: the `Directory` section of the title's INI file, read once at start-up
// into process-wide values, single integer keys of that section on demand, and the data path
// written back when the user picks another one.
#pragma once

#include "foundation/VQCMemory.h"  // GetMinimumkRAM

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/VQCSettings.h"
#include "foundation/VQCString.h"

// Reads the section into the settings (start-up step 2). Also hands `Country` to the language
// set-up.
void VQReadSettings();
// Stores a new data path (without a trailing backslash) and writes it to the INI file; a write
// that fails is reported on stderr. False, with nothing stored, for a path that is not one the
// program can name (see VQIsKeptPath).
bool VQWriteDataPath(const char* path);
// True for a path the program can keep: none of its characters was lost on the way from the host
// ("?" stands for a character the code page lacks; "*" is no part of a name either).
bool VQIsKeptPath(const char* path);
// The INI file holds code-page text, but a host editor may have saved a value in UTF-8: a value
// that is well-formed UTF-8 with characters beyond ASCII means those characters. Nothing when
// one of them has no place in the code page; other text stands as it is.
std::optional<std::string> VQCodePageText(const std::string& value);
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
