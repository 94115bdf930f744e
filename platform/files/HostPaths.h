// The host locations the files layer starts from: the system profile (the WIN.INI stand-in,
// whose folder stands in for the Windows directory), the program directory and the user's
// configuration folder.
#pragma once

#include <string>

namespace win {

std::string HostSystemProfilePath();   // absolute host path of the system profile file
std::string HostWindowsDir();          // its folder
std::string HostProgramDir();          // the program directory, no trailing slash
std::string HostUserConfigDir();       // $XDG_CONFIG_HOME/qz32 or ~/.config/qz32
std::string HostTempRoot();            // $TMPDIR or /tmp

}  // namespace win
