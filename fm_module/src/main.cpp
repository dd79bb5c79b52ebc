// Vexa_FM_addon: the FM module program the converter starts for each picture or image list.
#include <iostream>
#include <string>
#include <vector>

#include "vexa/fm_module/fm_module.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vexa::fm_module::TfrmFireMonkey frmFireMonkey(vexa::fm_module::ExchangeFolder(), std::move(args), std::cerr);
  return frmFireMonkey.FormCreate();
}
