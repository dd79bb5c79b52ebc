// The one place where the modules of the program that supply the window's
// hooks are plugged in: the locator and the service exchange, the Tools-menu
// entries, the batch, the Convert command and the exchange file. Until a
// module exists its hook stays empty and start-up passes over it.
#include "vexa/app/program.h"

namespace vexa::app {

void InstallProgramHooks(TfrmVexaMain& window) {}

}  // namespace vexa::app
