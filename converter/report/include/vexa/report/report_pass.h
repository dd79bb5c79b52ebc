// What the report step keeps from one form to the next within one pass.
#pragma once

#include <set>
#include <string>

namespace vexa::report {

struct ReportPass {
  // The report folders that could not be made, each one reported once.
  std::set<std::string> foldersNotMade;
};

}  // namespace vexa::report
