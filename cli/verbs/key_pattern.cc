#include "cli/verbs/key_pattern.h"

#include "engine/text.h"

namespace zelvo::verbs {
namespace {

// Whether `c` is in the set that begins at `pattern[*at]` (just past the
// '['); moves `*at` past the ']'. A '[' without its ']' is itself.
bool InSet(std::u16string_view pattern, size_t* at, char16_t c, bool* is_set) {
  size_t i = *at;
  const bool negated = i < pattern.size() && (pattern[i] == u'!' || pattern[i] == u'^');
  if (negated) ++i;
  bool found = false;
  const char16_t folded = AsciiLower(c);
  for (bool first = true; i < pattern.size() && (first || pattern[i] != u']'); first = false) {
    char16_t low = pattern[i++];
    char16_t high = low;
    if (i + 1 < pattern.size() && pattern[i] == u'-' && pattern[i + 1] != u']') {
      high = pattern[i + 1];
      i += 2;
    }
    if ((c >= low && c <= high) || (folded >= AsciiLower(low) && folded <= AsciiLower(high))) {
      found = true;
    }
  }
  *is_set = i < pattern.size();
  if (!*is_set) return c == u'[';
  *at = i + 1;
  return found != negated;
}

}  // namespace

bool KeyMatches(std::u16string_view pattern, std::u16string_view key) {
  // The last '*' seen and the key's place then: on a mismatch, the star
  // takes one character more. Linear in most patterns, never worse than
  // their product.
  size_t p = 0;
  size_t k = 0;
  size_t star = std::u16string_view::npos;
  size_t star_key = 0;
  while (k < key.size()) {
    bool matched = false;
    size_t next = p + 1;
    if (p < pattern.size()) {
      const char16_t c = pattern[p];
      if (c == u'*') {
        star = p++;
        star_key = k;
        continue;
      }
      if (c == u'?') {
        matched = true;
      } else if (c == u'[') {
        bool is_set = false;
        size_t at = p + 1;
        matched = InSet(pattern, &at, key[k], &is_set);
        if (is_set) next = at;
      } else {
        matched = AsciiLower(c) == AsciiLower(key[k]);
      }
    }
    if (matched) {
      p = next;
      ++k;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      k = ++star_key;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace zelvo::verbs
