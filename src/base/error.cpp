#include "base/error.h"

namespace velkaro {

Error::Error(std::string text) {
  auto n = std::make_shared<Node>();
  n->text = std::move(text);
  node = std::move(n);
}

Error::Error(const ErrorKind& kind) {
  auto n = std::make_shared<Node>();
  n->text = std::string(kind.text);
  n->kind = &kind;
  node = std::move(n);
}

Error Error::wrap(std::string_view prefix, const Error& cause) {
  auto n = std::make_shared<Node>();
  n->text.reserve(prefix.size() + 2 + cause.text().size());
  n->text.append(prefix).append(": ").append(cause.text());
  n->causes.push_back(cause);
  return Error(std::shared_ptr<const Node>(std::move(n)));
}

Error Error::compose(std::string text, std::vector<Error> causes) {
  auto n = std::make_shared<Node>();
  n->text = std::move(text);
  n->causes = std::move(causes);
  return Error(std::shared_ptr<const Node>(std::move(n)));
}

bool is(const Error& err, const ErrorKind& kind) {
  if (err.kind() == &kind) return true;
  for (const Error& c : err.causes())
    if (is(c, kind)) return true;
  return false;
}

}  // namespace velkaro
