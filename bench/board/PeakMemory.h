#pragma once

namespace BoardBench {

// Hands the heap's free pages back to the system, then starts a new peak of this process's
// resident memory at what it holds now ("5" into /proc/self/clear_refs); false when the kernel
// does not allow it.
bool ResetPeakResident();
// The most resident memory of this process since the last reset (or its start), in MiB;
// VmHWM of /proc/self/status; 0 when unreadable.
double PeakResidentMiB();

} // namespace BoardBench
