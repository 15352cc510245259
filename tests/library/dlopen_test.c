/* A C program that loads the library at run time, as plug-in hosts do, and
 * holds its entry points by the header's types: a value stored through the
 * wide entry reads back through both. Exits 0 when it does. */
#define _XOPEN_SOURCE 700
#include <dlfcn.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zelvo.h"

static int RemoveEntry(const char* path, const struct stat* status, int kind, struct FTW* where) {
  (void)status;
  (void)kind;
  (void)where;
  return remove(path);
}

static int Fail(const char* what) {
  fprintf(stderr, "FAIL: %s\n", what);
  return 1;
}

int main(void) {
  char data[] = "/tmp/zelvo-dlopen-XXXXXX";
  if (mkdtemp(data) == NULL || setenv("ZELVO_COMMON_APPDATA", data, 1) != 0) {
    return Fail("no data folder");
  }
  void* library = dlopen(ZELVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) return Fail(dlerror());
  /* POSIX's way from dlsym to a function pointer, which ISO C lacks. */
  ZelvoCommandWProc wide;
  ZelvoCommandAProc ansi;
  *(void**)&wide = dlsym(library, "ZelvoCommandW");
  *(void**)&ansi = dlsym(library, "ZelvoCommandA");
  if (wide == NULL || ansi == NULL) return Fail("an entry point is missing");

  zelvo_char16 output[ZELVO_OUTPUT_CAPACITY];
  char narrow[ZELVO_OUTPUT_CAPACITY];
  int failures = 0;
  if (wide(u"ADDDATA", u"datakey=\"Plug-in\",datastring=\"loaded\"", output) != ZELVO_OK) {
    failures += Fail("ADDDATA");
  }
  if (wide(u"GETDATA", u"datakey=\"plug-in\"", output) != ZELVO_OK ||
      memcmp(output, u"loaded", sizeof u"loaded") != 0) {
    failures += Fail("GETDATA through the wide entry");
  }
  if (ansi("GETDATA", "datakey=\"plug-in\"", narrow) != ZELVO_OK || strcmp(narrow, "loaded") != 0) {
    failures += Fail("GETDATA through the narrow entry");
  }
  dlclose(library);
  if (nftw(data, RemoveEntry, 8, FTW_DEPTH | FTW_PHYS) != 0)
    failures += Fail("the data folder stays");
  return failures == 0 ? 0 : 1;
}
