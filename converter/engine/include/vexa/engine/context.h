// The state of one conversion run, set by the Convert command and read (and
// partly updated) by the unit converter.
#pragma once

#include <string>
#include <vector>

namespace vexa::engine {

struct ConversionContext {
  // Target code: "XE2" ... "XE8", "DX10", "DX11", "DX103".
  std::string K_VEXA_IDE_OUTPUT;

  // Output flags, cleared together by ClearOutputFlags. "VCL To Native VCL"
  // sets both FMX and VCL.
  bool K_VEXA_IDE_OUTPUT_FMX = false;
  bool K_VEXA_IDE_OUTPUT_VCL = false;
  bool K_VEXA_IDE_OUTPUT_DPF_IOS = false;
  bool K_VEXA_IDE_OUTPUT_DPF_ANDROID = false;
  bool K_VEXA_IDE_OUTPUT_iCL_IOS = false;
  bool K_VEXA_IDE_OUTPUT_mCL_MAC = false;
  bool K_VEXA_IDE_OUTPUT_DB = false;
  bool K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = false;

  bool K_VEXA_IDE_OUTPUT_METRO = false;
  bool K_VEXA_IDE_OUTPUT_IOS_IPAD = false;
  std::string K_VEXA_IDE_OUTPUT_IOS_STYLE_TBUTTON;

  // Prefix of source lines the converter disables.
  std::string K_GLOBAL_REM_VEXA = "//** VEXA : ";

  int iNumFileElaborati = 0;  // units handed to the unit converter
  int K_GLOBAL_iOldPro = 0;   // old VCL properties removed
  std::vector<std::string> slClassiUnique;
  bool bMessaggio_Files_CPP = false;

  void ClearOutputFlags() {
    K_VEXA_IDE_OUTPUT_FMX = K_VEXA_IDE_OUTPUT_VCL = K_VEXA_IDE_OUTPUT_DPF_IOS = K_VEXA_IDE_OUTPUT_DPF_ANDROID =
        K_VEXA_IDE_OUTPUT_iCL_IOS = K_VEXA_IDE_OUTPUT_mCL_MAC = K_VEXA_IDE_OUTPUT_DB =
            K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = false;
  }
};

}  // namespace vexa::engine
