// The process's resident memory as Linux reports it, for benchmarks that measure the peak of one
// piece of work: lower the peak to what is resident now (ResetPeakResident), do the work, and
// read the peak (field "VmHWM:") against what was resident before ("VmRSS:").
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// The process's resident memory in megabytes as /proc/self/status gives it: field "VmRSS:" now,
// "VmHWM:" its peak. 0 when it cannot be read.
inline double ResidentMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return std::strtod(line.c_str() + field.size(), nullptr) / 1024;
    return 0.0;
}

// Lowers the peak resident memory to the memory resident now (Linux: "5" to clear_refs), so that
// the peak that follows is the work's own; false when the system does not allow it.
inline bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}
