// JsonWriter: the small JSON writer of the report's JSON form: two-space indentation, members in
// the order they are written, <, >, & and the line separators escaped, and numbers written
// exactly (integers as integers, reals in their shortest round-trip form).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace velkaro::inspect {

// Our own writer because nlohmann-json neither escapes <, > and & nor keeps 2.0 apart from 2
// the way the report's readers expect.
class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // Names the member whose value is written next.
  void key(std::string_view name);

  void string(std::string_view s);
  void integer(std::int64_t n);
  void boolean(bool b);
  void null();
  // A NaN or an infinity has no JSON form: it is recorded as the writer's error and written as
  // null so that the rest of the document stays well formed.
  void number(double d);

  // A member: its name, then its value.
  void member(std::string_view name, std::string_view s) {
    key(name);
    string(s);
  }
  void member(std::string_view name, std::int64_t n) {
    key(name);
    integer(n);
  }
  void member(std::string_view name, bool b) {
    key(name);
    boolean(b);
  }
  void member(std::string_view name, double d) {
    key(name);
    number(d);
  }

  // The document, or the first error met while writing it.
  Result<std::string> finish() &&;

 private:
  void beforeValue();
  void open(char bracket);
  void close(char bracket);

  std::string out;
  std::vector<int> counts;  // values written so far in each open container
  bool afterKey = false;
  std::optional<Error> err;
};

// A JSON string literal with the report's escapes; invalid UTF-8 becomes U+FFFD so that any
// standard parser accepts the document.
void appendJsonString(std::string& out, std::string_view s);

// The shortest text that reads back as the same double, in exponent form only below 1e-6 or from
// 1e21 in magnitude (1e-7, 1e+21, 0.000001, 123456789). Not finite: none.
std::optional<std::string> jsonNumber(double d);

}  // namespace velkaro::inspect
