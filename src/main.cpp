#include <cstdio>

int main() {
  std::fputs("magstripe: the terminal backend is not wired yet\n", stderr);
  return 1;
}
