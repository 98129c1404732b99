// A second process for the single-instance tests. Claims the instance in the folder given as its
// argument and prints one line: "first", "handed over" or "error: ...". As the instance it prints
// "second instance" for each later launch and runs until its standard input closes.
#include <cstdio>
#include <iostream>
#include <string>
#include <zolt/platform/instance_guard.hpp>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto claim = zolt::platform::claim_single_instance(
      argv[1], [] { std::cout << "second instance" << std::endl; });
  if (!claim) {
    std::cout << "error: " << claim.error() << std::endl;
    return 2;
  }
  if (claim->handed_over()) {
    std::cout << "handed over" << std::endl;
    return 0;
  }
  std::cout << "first" << std::endl;
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  return 0;
}
