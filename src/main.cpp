#include <cstdio>

int main() {
  std::puts("snackfall");
  return 0;
}
