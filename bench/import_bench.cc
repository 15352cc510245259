// How the time of zelvo import and zelvo export grows with the number of
// entries (two values each), and how many saves an import makes. Each
// import goes into an empty data folder; each export reads the store that
// the import made. Each figure is the least of 7 runs, as a flush now and
// then takes much longer than the work. Prints one line per size:
//   entries  document_bytes  import_ms  export_ms  saves
// and the ratios of the largest size to the smallest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/verbs/verb_table.h"
#include "engine/platform/platform_wrapper.h"

namespace {

// Counts the store files put in place by a rename: the saves.
class CountingPlatform : public zelvo::PlatformWrapper {
 public:
  int renames = 0;
  bool RenameFile(const zelvo::Folder& folder, std::string_view from, std::string_view to,
                  bool replace) override {
    if (to == "data.zd2" || to == "user.zu2") ++renames;
    return PlatformWrapper::RenameFile(folder, from, to, replace);
  }
};

std::string Document(int entries) {
  std::string document = R"({"format": "zelvo-export", "version": 1, "data": [)";
  for (int i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    document += (i == 0 ? "\n" : ",\n") + std::string(R"({"key": "KEY)") + n +
                R"(", "values": ["value-a-)" + n + R"(", "value-b-)" + n + R"("]})";
  }
  return document + "]}\n";
}

// Runs the verb; its time in milliseconds, or a negative number on failure.
double Timed(CountingPlatform* platform, std::vector<std::string> words, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  zelvo::verbs::VerbContext context{platform, in, out, err, false};
  const auto start = std::chrono::steady_clock::now();
  const int status =
      zelvo::verbs::RunVerb(words[0], std::span<const std::string>(words).subspan(1), context);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) std::fprintf(stderr, "%s", err.str().c_str());
  return status == 0 ? ms : -1;
}

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main() {
  std::string pattern = "/tmp/zelvo-import-bench-XXXXXX";
  const std::string base = ::mkdtemp(pattern.data());
  ::setenv("ZELVO_COMMON_APPDATA", base.c_str(), 1);
  CountingPlatform platform;
  std::printf("%10s %16s %12s %12s %6s\n", "entries", "document bytes", "import (ms)",
              "export (ms)", "saves");
  std::vector<double> imports, exports;
  const int sizes[] = {10000, 100000};
  for (int entries : sizes) {
    const std::string document = Document(entries);
    std::vector<double> import_ms, export_ms;
    int saves = 0;
    for (int run = 0; run < 7; ++run) {
      std::filesystem::remove_all(base + "/Orvane Systems");
      platform.renames = 0;
      import_ms.push_back(Timed(&platform, {"import", "--replace"}, document));
      saves = platform.renames;
      export_ms.push_back(Timed(&platform, {"export"}, ""));
    }
    imports.push_back(Least(import_ms));
    exports.push_back(Least(export_ms));
    std::printf("%10d %16zu %12.1f %12.1f %6d\n", entries, document.size(), imports.back(),
                exports.back(), saves);
  }
  std::printf("%d / %d entries: import x%.1f, export x%.1f (linear: x%d)\n", sizes[1], sizes[0],
              imports[1] / imports[0], exports[1] / exports[0], sizes[1] / sizes[0]);
  std::filesystem::remove_all(base);
  return 0;
}
