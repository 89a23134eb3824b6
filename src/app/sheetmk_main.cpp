// sheetmk: makes program files and stand-alone applications from application sources, and lists
// them back.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "maker/Maker.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string own = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
  return sheetrun::maker::MakerMain(args, own, std::cout, std::cerr);
}
