// The volume table: DOS drive letters mapped to host directories, with drive type, label,
// network name and a medium state (so that "not ready" and the other CD-ROM states can be
// produced on purpose). DOS paths resolve through it component by component, matching each
// component without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

// The state of a drive's medium. Anything but Ready makes accesses fail with the matching
// CDSTATE_* code (101-104).
enum class VolumeState { Ready, NotReady, EmsError, NotIso, DoorOpen };

struct Volume {
    char letter = 'C';           // 'A'..'Z'
    UINT type = 3;               // GetDriveTypeA value 0-6
    std::string root;            // host directory, no trailing slash ("/" stays "/")
    std::string label;           // volume label
    std::string remoteName;      // "\\server\share" for remote drives
    VolumeState state = VolumeState::Ready;
    // With a state other than Ready: the number of accesses that still fail before the drive
    // becomes ready; negative means it never does.
    int failuresLeft = -1;
};

// The result of resolving a DOS path.
struct ResolvedPath {
    DWORD error = 0;        // 0, ERROR_FILE_NOT_FOUND (only the last component is missing),
                            // ERROR_PATH_NOT_FOUND, ERROR_INVALID_DRIVE or a CDSTATE_* code
    std::string host;       // host path (also filled when only the last component is missing)
    std::string dos;        // the full DOS form ("X:\DIR\NAME"), empty for a POSIX path
    char drive = 0;         // drive letter of the DOS form, 0 for a POSIX path
};

class VolumeTable {
public:
    // The table in force. Built on first use from the system profile's [Drives] section, else
    // from the host's mounts.
    static VolumeTable& Get();

    // Replace every volume (tests, and the configured table). Resets the current directories;
    // the current drive becomes `currentDrive` when given, else the program directory's drive.
    void SetVolumes(std::vector<Volume> volumes, std::optional<char> currentDrive = std::nullopt);
    // Re-read the configuration (system profile [Drives], else the mounts).
    void Reload();

    const Volume* Find(char letter) const;
    Volume* FindMutable(char letter);
    const std::vector<Volume>& Volumes() const { return m_volumes; }
    void SetState(char letter, VolumeState state, int failures = -1);

    // Checks the medium of a drive; counts down a "fail n times" state. 0 or a CDSTATE_* code.
    DWORD CheckReady(char letter);

    // Resolve a DOS path (or a POSIX absolute path, which passes through unchanged).
    // `checkMedium` counts as an access of the drive (see CheckReady).
    ResolvedPath Resolve(const std::string& path, bool checkMedium = true);
    // Only makes the DOS form absolute ("X:\..." with "." and ".." applied); no host access.
    // Returns false for a name without a usable drive.
    bool MakeAbsoluteDos(const std::string& path, std::string& dos, char& drive) const;
    // The DOS form of a host path, when a volume holds it.
    std::optional<std::string> HostToDos(const std::string& hostPath) const;

    int CurrentDrive() const { return m_current; }  // 1 = A
    bool SetCurrentDrive(int drive);
    std::string CurrentDir(char letter) const;       // "\DIR" form, "\" at the root
    void SetCurrentDir(char letter, const std::string& dir);

    // Forget cached directory listings (after the layer itself changed a directory).
    void InvalidateCache(const std::string& hostDir = {});

    // Host-side helpers shared by the find and list code.
    // Names in a host directory (cached), as stored on disk.
    const std::vector<std::string>* ListDir(const std::string& hostDir, bool refresh = false);

private:
    VolumeTable();
    void LoadDefault();
    bool MatchComponent(const std::string& hostDir, const std::string& component, std::string& found);

    std::vector<Volume> m_volumes;
    int m_current = 3;
    std::vector<std::pair<char, std::string>> m_cwd;  // letter -> "\DIR"
    std::vector<std::pair<std::string, std::vector<std::string>>> m_cache;
};

// Parse one [Drives] entry: "type|root|label|remote" (type a number or fixed, cdrom, remote,
// removable, ramdisk). False when it is malformed.
bool ParseVolumeSpec(char letter, const std::string& spec, Volume& out);

// Convenience: resolve a DOS path to a host path; empty on failure (GetLastError is set).
std::string DosToHostPath(const char* dosPath);

// A host (UTF-8) file name in code page 1252, the program's form; characters the code page
// lacks, and bytes that are not UTF-8, become '?'.
std::string HostNameToDos(std::string_view utf8);

}  // namespace win
