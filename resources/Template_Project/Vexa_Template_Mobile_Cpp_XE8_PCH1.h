// Precompiled header of the project: the FireMonkey units every unit needs.
#ifdef _WIN32
#include <tchar.h>
#endif

#include <fmx.h>

#include <FMX.Types.hpp>
#include <System.hpp>
