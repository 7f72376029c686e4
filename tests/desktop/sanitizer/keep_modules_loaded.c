/* Preloaded into the game by the window tests of the sanitizer build only. The GL driver keeps some allocations
   for the life of its module, and it is unloaded when SDL closes the display; from then on LeakSanitizer sees
   them as leaks it cannot even name. Leaving every module mapped until exit keeps them reachable. */
#include <stddef.h>

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
