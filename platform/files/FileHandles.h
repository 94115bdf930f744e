// The descriptors the layer has handed out as HFILE or _open handles: only those may be read,
// written or closed through the handle calls, so a stray number never touches a host file.
#pragma once

namespace win {

void RegisterFileHandle(int fd);
bool IsFileHandle(int fd);
void UnregisterFileHandle(int fd);
// Number of open handles (tests use it to find leaks).
int OpenFileHandleCount();

}  // namespace win
