// Verbs of zelvo run in this process over the engine tests' platform, with
// their standard streams as strings.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/verbs/json_text.h"
#include "cli/verbs/verb_table.h"
#include "engine/data_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/store_bytes.h"

namespace zelvo::testing {

// The text a JSON value of the verbs' output stands for; nothing when it is
// neither form.
inline std::optional<std::u16string> TextOf(const verbs::Json& value) {
  std::string problem;
  if (value.is_string()) return verbs::TextFromString(value.get<std::string>(), &problem);
  if (value.is_object() && value.size() == 1 && value.contains(verbs::kUtf16Member)) {
    return verbs::TextFromHex(value[verbs::kUtf16Member].get<std::string>(), &problem);
  }
  return std::nullopt;
}

struct VerbOutcome {
  int exit_code = -1;
  std::string output;
  std::string errors;
};

class VerbTest : public EngineTest {
 protected:
  // Runs `zelvo WORDS...` with `input` as its standard input.
  VerbOutcome Verb(const std::vector<std::string>& words, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    verbs::VerbContext context{&platform_, in, out, err, false};
    const int code =
        verbs::RunVerb(words[0], std::span<const std::string>(words).subspan(1), context);
    return {code, out.str(), err.str()};
  }

  // Makes the data store exactly these entries, keys as written.
  void PutEntries(const std::vector<DataEntry>& entries) {
    DataFolder folder(&platform_);
    DataStore store(&platform_, &folder);
    ASSERT_EQ(store.Apply(entries, true), 0);
  }
  std::vector<DataEntry> StoredEntries() {
    DataFolder folder(&platform_);
    DataStore store(&platform_, &folder);
    store.Load();
    return store.Entries();
  }

  std::string Bytes(const char* name) const { return ReadFileBytes(StorePath(name)); }
  // The engine goes first: on Windows it holds the folder open.
  void RemoveDataFolder() {
    engine_.reset();
    std::filesystem::remove_all(DataFolderPath());
  }
};

}  // namespace zelvo::testing
