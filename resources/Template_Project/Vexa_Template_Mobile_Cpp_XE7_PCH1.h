// Precompiled header of the project: the FireMonkey units every unit needs.
#ifdef _WIN32
#include <tchar.h>
#endif

#include <System.hpp>
#include <FMX.Types.hpp>
#include <fmx.h>
