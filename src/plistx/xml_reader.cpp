#include "plistx/xml_reader.h"

#include <expat.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plistx/base64.h"
#include "plistx/date_text.h"
#include "plistx/plist.h"
#include "plistx/tree_builder.h"

namespace velkaro::plistx {
namespace {

enum class Tag { Plist, Dict, Array, Key, String, Integer, Real, Date, Data, True, False };

std::optional<Tag> tagOf(std::string_view name) {
  static constexpr std::pair<std::string_view, Tag> kTags[] = {
      {"plist", Tag::Plist}, {"dict", Tag::Dict},     {"array", Tag::Array},
      {"key", Tag::Key},     {"string", Tag::String}, {"integer", Tag::Integer},
      {"real", Tag::Real},   {"date", Tag::Date},     {"data", Tag::Data},
      {"true", Tag::True},   {"false", Tag::False},
  };
  for (const auto& [n, t] : kTags)
    if (n == name) return t;
  return std::nullopt;
}

bool isScalar(Tag t) { return t != Tag::Plist && t != Tag::Dict && t != Tag::Array; }

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool allSpace(std::string_view s) { return std::all_of(s.begin(), s.end(), isXmlSpace); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string quoted(std::string_view s) { return fmt::format("{:?}", s.substr(0, 64)); }

// Integers keep their sign: negative values are int64, values above INT64_MAX are uint64.
Result<Value> parseInteger(std::string_view text) {
  std::string_view t = trim(text);
  if (!t.empty() && t.front() == '-') {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && end == t.data() + t.size()) return Value(v);
  } else {
    std::string_view digits = t;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::uint64_t u = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), u);
    if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Value(static_cast<std::int64_t>(u));
      return Value(u);
    }
  }
  return fail("invalid integer " + quoted(text));
}

// Also takes "nan", "inf" and "-inf", which is how such reals are written.
Result<Value> parseReal(std::string_view text) {
  std::string_view t = trim(text);
  if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty())
    return fail("invalid real " + quoted(text));
  return Value(d);
}

// Apple's XML writer escapes only "&", "<" and ">", so a control character in a string (a device
// or app name) arrives raw, and XML 1.0 forbids it even as a character reference. Before expat
// sees such a document, each one becomes kMarker plus a letter, and a kMarker already in the text
// becomes two; the text of every value is decoded again. The marker is a private-use character
// that real text practically never holds. A character reference can also stand for it
// (&#x10FFFD;), so what a reference stands for is escaped the same way. The letters are A-Z and
// a-f only: a punctuation mark could join the markup around it (a ']' before "]>" would close a
// CDATA section that the document never closed).
constexpr std::string_view kMarker = "\xF4\x8F\xBF\xBD";  // U+10FFFD

char controlLetter(std::uint8_t b) { return static_cast<char>(b < 26 ? 'A' + b : 'a' + (b - 26)); }

char controlOfLetter(char letter) {
  return static_cast<char>(letter >= 'a' ? letter - 'a' + 26 : letter - 'A');
}

bool isRawControl(std::uint8_t b) { return b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }

// UTF-16 text holds bytes below 0x20 in ordinary characters, so only byte-oriented encodings
// (what devices send) are escaped; a UTF-16 document goes to expat as it is.
bool looksUtf16(ByteView data) {
  if (data.size() < 2) return false;
  return (data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE) ||
         data[0] == 0 || data[1] == 0;
}

bool needsEscaping(ByteView data) {
  return !looksUtf16(data) && std::any_of(data.begin(), data.end(), isRawControl);
}

void escapeControls(std::string_view in, std::string& out) {
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(in[i]);
    if (isRawControl(b)) {
      out.append(kMarker).push_back(controlLetter(b));
    } else if (in.substr(i).starts_with(kMarker)) {
      out.append(kMarker).append(kMarker);
      i += kMarker.size() - 1;
    } else {
      out.push_back(in[i]);
    }
  }
}

std::string unescapeControls(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const std::size_t at = in.find(kMarker, i);
    if (at == std::string_view::npos) {
      out.append(in.substr(i));
      break;
    }
    out.append(in.substr(i, at - i));
    const std::string_view rest = in.substr(at + kMarker.size());
    if (rest.empty()) {
      out.append(kMarker);
      break;
    }
    if (rest.starts_with(kMarker)) {
      out.append(kMarker);
      i = at + 2 * kMarker.size();
    } else {
      // escapeControls always follows the marker with one of its letters.
      out.push_back(controlOfLetter(rest.front()));
      i = at + kMarker.size() + 1;
    }
  }
  return out;
}

class XmlReader {
 public:
  Result<Value> run(ByteView data);

 private:
  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char**) {
    static_cast<XmlReader*>(self)->start(name);
  }
  static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<XmlReader*>(self)->end(); }
  static void XMLCALL onText(void* self, const XML_Char* s, int len) {
    static_cast<XmlReader*>(self)->text(std::string_view(s, static_cast<std::size_t>(len)));
  }
  static void XMLCALL onXmlDecl(void* self, const XML_Char*, const XML_Char* encoding, int) {
    static_cast<XmlReader*>(self)->checkEncoding(encoding);
  }
  static void XMLCALL onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                int hasInternalSubset) {
    // The usual external DTD reference is harmless because it is never fetched; an internal
    // subset is where entity bombs live.
    if (hasInternalSubset) static_cast<XmlReader*>(self)->stop("DOCTYPE with an internal subset");
  }
  static void XMLCALL onEntityDecl(void* self, const XML_Char* name, int, const XML_Char*, int,
                                   const XML_Char*, const XML_Char*, const XML_Char*,
                                   const XML_Char*) {
    static_cast<XmlReader*>(self)->stop(fmt::format("entity declaration {}", name));
  }
  static void XMLCALL onSkippedEntity(void* self, const XML_Char* name, int) {
    static_cast<XmlReader*>(self)->stop(fmt::format("reference to undeclared entity &{};", name));
  }

  Result<void> feed(std::string_view chunk, bool last);
  void start(std::string_view name);
  void end();
  void text(std::string_view s);
  void checkEncoding(const XML_Char* encoding);
  void finishScalar(Tag tag);
  void stop(std::string message);

  XML_Parser parser = nullptr;
  std::vector<Tag> tags;
  std::string scalarText;
  TreeBuilder builder;
  std::size_t nodes = 0;
  std::optional<std::string> error;
  bool escaped = false;  // the document went through escapeControls
};

Result<Value> XmlReader::run(ByteView data) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> owner(XML_ParserCreate(nullptr),
                                                                     &XML_ParserFree);
  if (!owner) return fail("xml: cannot create parser");
  parser = owner.get();
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, &XmlReader::onStart, &XmlReader::onEnd);
  XML_SetCharacterDataHandler(parser, &XmlReader::onText);
  XML_SetXmlDeclHandler(parser, &XmlReader::onXmlDecl);
  XML_SetStartDoctypeDeclHandler(parser, &XmlReader::onDoctype);
  XML_SetEntityDeclHandler(parser, &XmlReader::onEntityDecl);
  XML_SetSkippedEntityHandler(parser, &XmlReader::onSkippedEntity);

  const std::string_view text = asChars(data);
  escaped = needsEscaping(data);
  if (escaped) {
    // Escaped piece by piece, so the copy stays small however large the document; pieces end
    // between characters, so a marker already in the text is never cut in two.
    constexpr std::size_t kPiece = 1u << 20;
    std::string piece;
    for (std::size_t offset = 0; offset < text.size();) {
      std::size_t end = std::min(text.size(), offset + kPiece);
      while (end < text.size() && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80) ++end;
      piece.clear();
      escapeControls(text.substr(offset, end - offset), piece);
      VK_TRY(feed(piece, end == text.size()));
      offset = end;
    }
  } else {
    // expat takes an int length, so very large inputs go in pieces.
    constexpr std::size_t kChunk = 1u << 30;
    std::size_t offset = 0;
    do {
      const std::size_t n = std::min(kChunk, text.size() - offset);
      VK_TRY(feed(text.substr(offset, n), offset + n == text.size()));
      offset += n;
    } while (offset < text.size());
  }
  if (error) return fail("xml: " + *error);
  if (!builder.hasRoot()) return fail("xml: no value");
  return builder.takeRoot();
}

Result<void> XmlReader::feed(std::string_view chunk, bool last) {
  if (XML_Parse(parser, chunk.data(), static_cast<int>(chunk.size()), last) == XML_STATUS_OK)
    return {};
  if (error) return fail("xml: " + *error);
  return fail(fmt::format("xml: {} (line {}, column {})", XML_ErrorString(XML_GetErrorCode(parser)),
                          XML_GetCurrentLineNumber(parser), XML_GetCurrentColumnNumber(parser)));
}

void XmlReader::stop(std::string message) {
  if (error) return;
  error = fmt::format("{} (line {})", message, XML_GetCurrentLineNumber(parser));
  XML_StopParser(parser, XML_FALSE);
}

void XmlReader::start(std::string_view name) {
  if (error) return;
  const auto tag = tagOf(name);
  if (!tag) return stop(fmt::format("unknown element <{}>", name.substr(0, 64)));
  if (++nodes > kMaxNodes) return stop(fmt::format("more than {} values", kMaxNodes));
  if (tags.empty()) {
    if (*tag == Tag::Key) return stop("<key> outside a dictionary");
  } else {
    const Tag parent = tags.back();
    if (isScalar(parent)) return stop(fmt::format("element <{}> inside a value", name));
    if (*tag == Tag::Plist) return stop("nested <plist>");
    if (parent == Tag::Plist && builder.hasRoot()) return stop("<plist> holds more than one value");
    if (parent == Tag::Dict) {
      if (*tag == Tag::Key && builder.hasPendingKey()) return stop("<key> without a value");
      if (*tag != Tag::Key && !builder.hasPendingKey())
        return stop("dictionary value without a <key>");
    } else if (*tag == Tag::Key) {
      return stop("<key> outside a dictionary");
    }
  }
  if (*tag == Tag::Dict || *tag == Tag::Array) {
    if (builder.depth() >= static_cast<std::size_t>(kMaxDepth))
      return stop(fmt::format("nesting deeper than {}", kMaxDepth));
    *tag == Tag::Dict ? builder.openDict() : builder.openArray();
  } else if (isScalar(*tag)) {
    scalarText.clear();
  }
  tags.push_back(*tag);
}

void XmlReader::end() {
  if (error) return;
  const Tag tag = tags.back();
  tags.pop_back();
  switch (tag) {
    case Tag::Plist:
      if (!builder.hasRoot()) stop("empty <plist>");
      return;
    case Tag::Dict:
      if (builder.hasPendingKey()) return stop("<key> without a value");
      return builder.close();
    case Tag::Array:
      return builder.close();
    default:
      return finishScalar(tag);
  }
}

void XmlReader::finishScalar(Tag tag) {
  if (escaped) scalarText = unescapeControls(scalarText);
  Result<Value> v;
  switch (tag) {
    case Tag::Key:
      return builder.key(std::move(scalarText));
    case Tag::String:
      return builder.value(Value(std::move(scalarText)));
    case Tag::True:
    case Tag::False:
      return builder.value(Value(tag == Tag::True));
    case Tag::Integer:
      v = parseInteger(scalarText);
      break;
    case Tag::Real:
      v = parseReal(scalarText);
      break;
    case Tag::Date: {
      auto d = parseDate(trim(scalarText));
      v = d ? Result<Value>(Value(*d)) : fail(d.error());
      break;
    }
    case Tag::Data: {
      auto b = decodeBase64(scalarText);
      v = b ? Result<Value>(Value(std::move(*b))) : fail(b.error());
      break;
    }
    default:
      return;
  }
  if (!v) return stop(v.error().text());
  builder.value(std::move(*v));
}

void XmlReader::text(std::string_view s) {
  if (error || tags.empty()) return;
  const Tag top = tags.back();
  if (top == Tag::True || top == Tag::False || !isScalar(top)) {
    if (!allSpace(s)) stop("unexpected text " + quoted(s));
    return;
  }
  // A reference is the only text whose bytes in a UTF-8 document differ from what it stands for.
  if (escaped && XML_GetCurrentByteCount(parser) != static_cast<int>(s.size())) {
    escapeControls(s, scalarText);
  } else {
    scalarText.append(s);
  }
}

void XmlReader::checkEncoding(const XML_Char* encoding) {
  // The markers are UTF-8; in a document of another encoding they would be read as other
  // characters, so raw control characters there stay refused. Apple writes UTF-8.
  if (!escaped || encoding == nullptr) return;
  std::string name(encoding);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (name != "UTF-8")
    stop(fmt::format("raw control characters in a {} document", name.substr(0, 32)));
}

}  // namespace

Result<Value> parseXML(ByteView data) { return XmlReader().run(data); }

}  // namespace velkaro::plistx
