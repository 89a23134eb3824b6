#pragma once
// The sheetmk command line:
//   sheetmk SOURCE -o PROGRAM.OVR               a program file for the runner
//   sheetmk SOURCE --standalone -o NAME [--runner RUNNER]
//                                               a stand-alone executable (the runner with both
//                                               sections and its build settings)
//   sheetmk --list PROGRAM                      the program back as a source, on standard output
//   sheetmk --append-menus EXECUTABLE           gives a runner the delivered menu section
//   sheetmk --help-file TEXT -o NAME.HLP        a help file from its readable text
//   sheetmk --list-help NAME.HLP                a help file back as its text, on standard output
#include <iosfwd>
#include <string>
#include <vector>

namespace sheetrun::maker {

// own_path: where sheetmk itself lies (the runner is looked for beside it).
int MakerMain(const std::vector<std::string>& args, const std::string& own_path, std::ostream& out,
              std::ostream& err);

}  // namespace sheetrun::maker
