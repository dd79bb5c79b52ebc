// A project-file setting: engine services over a temporary folder with the
// source folder "src/", the destination folder "dst/", the per-user folder
// "user/" and the program folder "program/", and golden-file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/services.h"
#include "vexa/rtl/clock.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/golden.h"
#include "vexa/testing/temp_dir.h"
#include "vexa/ui/option_controls.h"

namespace vexa::app::testing {

inline const std::string kFixtures = VEXA_SOURCE_DIR "/converter/app/project_files/tests/fixtures/";

// The output modes the Convert command can set, as far as these steps read them.
enum class Mode { Fmx, VclToVcl, VclOnly, ReportOnly, CustomOnly, CustomOnlyVcl, None };

struct Setting {
  Setting() : services{options, context, log, messages, pump, clock, rules, dir / "user/", dir / "program/"} {
    ui::AddEngineControls(options);
    for (const char* name :
         {"ediDPR_USES", "ediDPR_AFTERINITIALIZE", "ediDPR_AFTERRUN", "ediDPR_USES_FOUND", "ediDPR_USES_REPLACE",
          "ediDPR_NewClassTForm", "ediDPR_DProjOptionItem", "ediDPR_DProjOptionItemGroup", "ediAddFiles_Project"})
      options.Add(name, {.kind = ui::ControlKind::Edit});
    for (const char* folder : {"src", "dst", "user", "program"}) std::filesystem::create_directories(dir / folder);
    context.K_VEXA_IDE_OUTPUT = "DX103";
    SetMode(Mode::Fmx);
  }

  void SetMode(Mode mode) {
    context.ClearOutputFlags();
    options.SetChecked("cbAbilReport_QR_To_FR", false);
    switch (mode) {
      case Mode::Fmx:
        context.K_VEXA_IDE_OUTPUT_FMX = true;
        break;
      case Mode::VclToVcl:
        context.K_VEXA_IDE_OUTPUT_FMX = context.K_VEXA_IDE_OUTPUT_VCL = true;
        break;
      case Mode::VclOnly:
        context.K_VEXA_IDE_OUTPUT_VCL = true;
        break;
      case Mode::ReportOnly:
        context.K_VEXA_IDE_OUTPUT_FMX = true;
        options.SetChecked("cbAbilReport_QR_To_FR", true);
        break;
      case Mode::CustomOnly:
        context.K_VEXA_IDE_OUTPUT_FMX = context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = true;
        break;
      case Mode::CustomOnlyVcl:
        context.K_VEXA_IDE_OUTPUT_FMX = context.K_VEXA_IDE_OUTPUT_VCL = true;
        context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = true;
        break;
      case Mode::None:
        break;
    }
  }

  std::string Src(const std::string& name) const { return dir / ("src/" + name); }
  std::string Dst(const std::string& name) const { return dir / ("dst/" + name); }
  // Writes a source-folder file and returns its path.
  std::string SourceFile(const std::string& name, std::string_view bytes) const {
    vexa::testing::WriteFile(Src(name), bytes);
    return Src(name);
  }
  // Copies a fixture into the source folder and returns its path.
  std::string SourceFixture(const std::string& fixture, const std::string& name) const {
    return SourceFile(name, vexa::testing::ReadFile(kFixtures + fixture));
  }

  vexa::testing::TempDir dir;
  ui::OptionControls options;
  engine::ConversionContext context;
  engine::ConversionLog log;
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  rtl::ManualClock clock;
  engine::MemoryRuleTables rules;
  engine::EngineServices services;
};

// Lines joined with CR LF after each, as every rewritten file is.
inline std::string CrLf(const std::vector<std::string>& lines) { return rtl::JoinLines(lines); }

// Compares a written file with a golden fixture byte for byte. On a mismatch
// the actual bytes are kept in the temporary folder for review.
inline void ExpectGolden(const std::string& actualPath, const std::string& golden) {
  vexa::testing::ExpectGolden(vexa::testing::ReadFile(actualPath), kFixtures + golden);
}

}  // namespace vexa::app::testing
