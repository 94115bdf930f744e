// The low-memory guard: a 20480-byte reserve released when memory runs out, the allocation
// failure handler (Retry tries the allocation again, Cancel makes it fail), the low-memory
// report and the physical-memory check at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

constexpr std::size_t kMemoryReserveBytes = 20480;
constexpr std::int32_t kDefaultMinimumkRAM = 2500;

// Sets the reserve aside and installs OutOfMemoryHandler as the allocator's new-handler.
void ReserveMemory();
// The new-handler: frees the reserve, asks Retry/Cancel (1063); returns for Retry, throws
// std::bad_alloc for Cancel (so a nothrow allocation answers null).
void OutOfMemoryHandler();
// Frees the reserve and shows 1063 in an OK box; 0 at once when its own box is already open.
int ReportOutOfMemory();
void FreeMemoryReserve();
bool VQHasMemoryReserve();

// Total physical memory against MinimumkRAM; Abort/Retry/Ignore (1093) while too low.
void CheckPhysicalMemory();
std::int32_t GetMinimumkRAM();
void SetMinimumkRAM(std::int32_t kb);
// Physical memory that is free now, in KB (for messages that report it).
std::int32_t VQGetAvailableMemoryKB();

// Runs `attempt` until it gives memory; after each failure the current new-handler decides
// (returns: try again; throws std::bad_alloc or none installed: give up with null).
void* VQAllocateWithRetry(const std::function<void*()>& attempt);
// Heap blocks for the program's own containers, through the retry above. Free with VQFreeHeap.
void* VQAllocHeap(std::size_t bytes);
void VQFreeHeap(void* block);

// Tests: make the next `count` allocation attempts of the program's containers fail
// (negative: every attempt until reset).
void VQInjectAllocationFailures(std::int32_t count);
bool VQTakeInjectedFailure();
