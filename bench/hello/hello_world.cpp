// The floor k306-capacity is measured against: the smallest C++ program that writes a line
// through the standard streams, built with the same compiler, flags and hardening as the tool.
// Whatever the tool costs beyond this is its own doing.
#include <iostream>

int main() {
  std::cout << "Hello, world!\n";
  return 0;
}
