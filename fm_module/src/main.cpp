// Vexa_FM_addon: the FM module program the converter starts for each picture or image list.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "vexa/fm_module/fm_module.h"

int main(int argc, char** argv) {
  // One short run: a picture's large buffers come from the heap and are used
  // again once freed, instead of each being mapped afresh and faulted in page
  // by page, and nothing is handed back before the end.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  std::vector<std::string> args(argv + 1, argv + argc);
  vexa::fm_module::TfrmFireMonkey frmFireMonkey(vexa::fm_module::ExchangeFolder(), std::move(args), std::cerr);
  return frmFireMonkey.FormCreate();
}
