/*
 * Keeps the open descriptors in one set created on first use, so registering twice counts once and
 * removing an unknown number does nothing.
 */
#include "platform/files/FileHandles.h"

#include <set>

namespace win {

namespace {
std::set<int>& Handles() {
    static std::set<int> handles;
    return handles;
}
}  // namespace

void RegisterFileHandle(int fd) { Handles().insert(fd); }
bool IsFileHandle(int fd) { return Handles().count(fd) != 0; }
void UnregisterFileHandle(int fd) { Handles().erase(fd); }
int OpenFileHandleCount() { return static_cast<int>(Handles().size()); }

}  // namespace win
