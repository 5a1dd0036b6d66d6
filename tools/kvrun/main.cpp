/*
 * Runs the script named by the one argument, or standard input for "-", and returns its exit
 * status; wrong usage exits 2, and a file that cannot be opened exits 1.
 */
#include <filesystem>
#include <fstream>
#include <iostream>

#include "kvrun.h"
#include "script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kvrun SCRIPT|-\n";
    return 2;
  }
  std::string name = argv[1];
  if (name == "-") return kvrun::RunScript(std::cin, "-", std::cout, std::cerr);
  std::error_code ec;
  // With an error_code this never throws; a failed check falls through to the open below.
  if (std::filesystem::is_directory(name, ec)) {
    std::cerr << "kvrun: " << kvrun::Printable(name) << ": cannot open: it is a directory\n";
    return 1;
  }
  std::ifstream in(name);
  if (!in) {
    std::cerr << "kvrun: " << kvrun::Printable(name) << ": cannot open\n";
    return 1;
  }
  return kvrun::RunScript(in, name, std::cout, std::cerr);
}
