// The VCL-only leftovers of converted objects: removed whole, each named in the log, nothing else touched.
#include "vexa/engine/vcl_leftovers.h"

#include <gtest/gtest.h>

#include "form_maps_test_support.h"

namespace vexa::engine {
namespace {

using mapsupport::ExpectMapGolden;
using mapsupport::ExpectWellFormed;
using mapsupport::FormAndUnit;
using mapsupport::MapServices;

// A form as the class map leaves it: radio groups made panels (one with a
// label whose text looks like a leftover), grids with VCL string-grid and
// data-grid options (one set over two lines), column widths and row heights,
// a grid with FireMonkey options, a status bar with panels, and a data set
// whose options are of another class.
TEST(VclLeftovers, RemovedAndNamed) {
  MapServices s("DX103");
  FormAndUnit f("leftovers.fmx", "", "Orders.pas");
  EXPECT_EQ(FM_RemoveVclLeftovers(s.services, f.form), 9);
  ExpectMapGolden(f.Form(), "leftovers.expected.fmx");
  ExpectWellFormed(f.Form(), "leftovers");
  const std::string prefix = "     VCL property removed, redo by hand : Form.dfm : ";
  EXPECT_EQ(s.log.lines(), (std::vector<std::string>{
                               prefix + "object rgPriority: TPanel : Items.Strings",
                               prefix + "object rgPayment: TPanel : Items.Strings",
                               prefix + "object rgPayment: TPanel : Values.Strings",
                               prefix + "object grdLines: TStringGrid : Options",
                               prefix + "object grdLines: TStringGrid : ColWidths",
                               prefix + "object grdLines: TStringGrid : RowHeights",
                               prefix + "object grdOrders: TStringGrid : Options",
                               prefix + "object sbMain: TStatusBar : AutoHint",
                               prefix + "object sbMain: TStatusBar : Panels",
                           }));
}

// A form without leftovers is not written, and nothing is logged.
TEST(VclLeftovers, NothingToRemove) {
  MapServices s("DX103");
  FormAndUnit f("none.dfm", "", "None.pas");
  const std::string before = f.Form();
  EXPECT_EQ(FM_RemoveVclLeftovers(s.services, f.form), 0);
  EXPECT_EQ(f.Form(), before);
  EXPECT_TRUE(s.log.lines().empty());
}

}  // namespace
}  // namespace vexa::engine
