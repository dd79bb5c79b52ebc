// Vexa: converts VCL projects into FireMonkey projects.
//
//   Vexa [<project folder or .dproj/.cbproj file> [<destination folder>]]
//   Vexa /CONFIG:<batch file>
//
// Without a display the start-up runs headless and the program ends with an
// exit code.
#include "vexa/app/program.h"

int main(int argc, char** argv) { return vexa::app::VexaMain(argc, argv, nullptr); }
