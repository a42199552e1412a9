#include <fmt/format.h>

#include "plistx/binary_format.h"
#include "plistx/binary_reader.h"
#include "plistx/plist.h"
#include "plistx/xml_reader.h"

namespace velkaro::plistx {

Result<Value> parse(ByteView data) {
  const std::string_view text = asChars(data);
  if (text.starts_with(bplist::kMagic)) return parseBinary(data);
  // Other versions of the binary form are not written by the devices we talk to.
  if (text.starts_with("bplist"))
    return fail(fmt::format("unsupported binary property list version {:?}", text.substr(6, 2)));
  return parseXML(data);
}

Result<Dictionary> Decode(ByteView data) {
  auto v = parse(data);
  if (!v) return failWrap("decode plist", v.error());
  auto* dict = v->get<Dictionary>();
  if (dict == nullptr) return fail("plist root is not a dictionary");
  return std::move(*dict);
}

}  // namespace velkaro::plistx
