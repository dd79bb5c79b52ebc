// The exchange with the FM module (the program Vexa_FM_addon beside the
// converter): the picture of one component goes to the module as a file, the
// module answers with FireMonkey object text.
//
// Each exchange has a private folder of its own (made with mode 0700, named to
// the module in the environment variable VEXA_FM_DIR, removed with every file
// when the exchange ends). The module is started from the program folder
// with an argument list, never through a shell. The wait checks every few
// milliseconds, within the time the module has always been given (one pause,
// then 19 checks each followed by a pause: 20 pauses of 0.864 s), and ends as
// soon as the answer is there or the module has ended. A module that has not
// answered by then is ended, so no late answer can reach a later exchange.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

inline constexpr std::string_view kFmModuleProgram = "Vexa_FM_addon";
inline constexpr std::chrono::milliseconds kFmModuleTimeBudget{20 * 864};
inline constexpr std::chrono::milliseconds kFmModulePollInterval{5};

// The FireMonkey bitmap text for the picture in `objectText` (an object line
// and its own lines) of class `className`: for a single picture a
// "MultiResBitmap" block with one item holding the module's PNG data, for
// "TImageList" the module's object text of an image list. Empty when the
// object holds no picture the converter can read (the module is then not
// started) or the module gives no answer. The module not answering in time
// shows "[TIMEOUT] Error in Vexa FM Module (" + class + ")"; a module that
// cannot be started or ends without an answer shows the cause; either way the
// log names `form` and the object line.
std::string Convert_Image_With_Addon(EngineServices& services, const std::string& objectText,
                                     const std::string& className, const std::string& form = {});

}  // namespace vexa::engine
