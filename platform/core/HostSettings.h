// Host settings: which host runs the program, where its directory and the system profile
// file are, the screen size and the headless input script. They come from the environment
// (QZ32_HOST, QZ32_HOME, QZ32_SYSTEM_INI, QZ32_SCREEN, QZ32_SCRIPT); tests set them directly.
// QZ32_WAVEOUT_REFUSE=CODE[xCOUNT] makes the wave-out device refuse its next COUNT (1) opens
// with that result code, to try the program's answers to a missing or busy sound device.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace win {

struct HostSettings {
    std::string host = "headless";  // "sdl" or "headless"
    std::string home;               // program directory (host path, no trailing slash)
    std::string systemIni;          // host path of the system profile file (WIN.INI stand-in)
    int screenWidth = 640;
    int screenHeight = 480;
    std::string script;                  // headless input script file, empty for none
    std::vector<std::string> arguments;  // command-line arguments after the program name
    std::vector<unsigned> waveOutRefusals;  // results of the next wave-out opens
};

// Parses "CODE" or "CODExCOUNT" (code 1-255, count 1-100); false for anything else.
bool ParseWaveOutRefusals(const std::string& text, std::vector<unsigned>& results);

// Reads a variable of the environment; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Builds the settings from an environment. Bad values are reported on stderr and replaced by
// their defaults. `executableDir` is the default program directory.
HostSettings HostSettingsFromEnvironment(const EnvironmentLookup& lookup, const std::string& executableDir,
                                         std::vector<std::string> arguments = {});

// Builds the settings from the process environment and arguments (argv[0] is skipped) and
// makes them current.
void LoadHostSettings(int argc = 0, char** argv = nullptr);

// The settings in force; taken from the process environment on first use when none were set.
const HostSettings& GetHostSettings();
void SetHostSettings(HostSettings settings);
// Changes whenever the settings are replaced, so that derived values can be rebuilt.
std::uint32_t HostSettingsGeneration();

// Parses "WIDTHxHEIGHT"; false for anything else or sizes outside 1..8192.
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace win
