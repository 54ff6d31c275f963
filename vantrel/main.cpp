/*
 * Hands the arguments after the program name to Run and exits with its code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "vantrel/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  int code = vantrel::Run(args, std::cout);
  std::cout.flush();
  return code;
}
