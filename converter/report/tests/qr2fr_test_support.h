// One report text read and converted, for the tests of the conversion.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "report_test_support.h"
#include "vexa/report/report_controls.h"
#include "vexa/report/vexa_report_qr2fr.h"

namespace vexa::report::testsupport {

// The QuickReport classes and the report controls of this subsystem.
inline streaming::ClassRegistry QuickReportRegistry() {
  streaming::ClassRegistry registry;
  for (const streaming::ClassInfo* cls : reports::QuickReportClasses()) registry.Register(*cls);
  for (const streaming::ClassInfo* cls : ReportControlClasses()) registry.Register(*cls);
  return registry;
}

// Reads `text` (saved as a .qr file, where data bindings are looked up) and
// converts it.
struct Converted {
  Converted(const std::string& text, bool marginA4 = false) : services(marginA4), destination(SteppingClock()) {
    WriteFile(dir / "Report.qr", text);
    root = streaming::ReadComponentFromText(text, QuickReportRegistry());
    TVexa_Report_QR2FR converter(services.services);
    converter.FileTestoOrigine = dir / "Report.qr";
    converter.Original = &dynamic_cast<const reports::TQuickRep&>(*root);
    converter.Destination = &destination;
    converter.Convert();
  }
  const reports::FrxReportPage& page() const { return *destination.Pages().at(0); }
  const reports::FrxBand& band(std::size_t i) const { return *page().Bands.at(i); }
  template <class View>
  const View& view(std::size_t band, std::size_t i) const {
    return dynamic_cast<const View&>(*this->band(band).Views.at(i));
  }
  std::vector<std::string> log() const { return services.log.lines(); }

  TempDir dir;
  ReportServices services;
  std::unique_ptr<streaming::Component> root;
  reports::FrxReport destination;
};

}  // namespace vexa::report::testsupport
