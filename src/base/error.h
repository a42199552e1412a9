// Error values: cheap, immutable, comparable by sentinel kind through any depth of wrapping.
// Every operation returns Result<T>; callers test kinds with is() and typed details with as<T>().
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkaro {

// The identity of a sentinel error. Sentinels are compared by the address of their ErrorKind,
// never by text; the text is what the sentinel prints on its own.
struct ErrorKind {
  std::string_view text;
};

class Error {
 public:
  // A plain error with the given message.
  explicit Error(std::string text);
  // The sentinel itself, printing its own text.
  Error(const ErrorKind& kind);  // NOLINT: implicit so that `return fail(ErrTimeout)` reads well.

  // "prefix: cause" with the cause kept for is()/as().
  static Error wrap(std::string_view prefix, const Error& cause);
  // A whole message made by the caller, with up to two causes (the "%w (...): %w" and "%w; %w"
  // joins), so both stay findable.
  static Error compose(std::string text, std::vector<Error> causes);
  // An error that carries a typed detail, with an optional kind of its own.
  template <typename T>
  static Error typed(T detail, std::string text, const ErrorKind* kind = nullptr);
  // A typed detail together with causes, so that as<T>() finds the detail and is() still reaches
  // every cause below it.
  template <typename T>
  static Error typed(T detail, std::string text, std::vector<Error> causes,
                     const ErrorKind* kind = nullptr);

  const std::string& text() const { return node->text; }
  const ErrorKind* kind() const { return node->kind; }
  const std::vector<Error>& causes() const { return node->causes; }

  template <typename T>
  const T* detail() const {
    return node->detailType == &typeTag<T> ? static_cast<const T*>(node->detail.get()) : nullptr;
  }

 private:
  template <typename T>
  static constexpr char typeTag = 0;

  struct Node {
    std::string text;
    const ErrorKind* kind = nullptr;
    std::shared_ptr<const void> detail;
    const void* detailType = nullptr;
    std::vector<Error> causes;
  };
  explicit Error(std::shared_ptr<const Node> n) : node(std::move(n)) {}

  std::shared_ptr<const Node> node;
};

template <typename T>
Error Error::typed(T detail, std::string text, const ErrorKind* kind) {
  return typed(std::move(detail), std::move(text), std::vector<Error>{}, kind);
}

template <typename T>
Error Error::typed(T detail, std::string text, std::vector<Error> causes, const ErrorKind* kind) {
  auto n = std::make_shared<Node>();
  n->text = std::move(text);
  n->kind = kind;
  n->detail = std::make_shared<const T>(std::move(detail));
  n->detailType = &typeTag<T>;
  n->causes = std::move(causes);
  return Error(std::shared_ptr<const Node>(std::move(n)));
}

// True when the error or any of its causes, at any depth, is the sentinel `kind`.
bool is(const Error& err, const ErrorKind& kind);

// The first typed detail of type T found in the error or its causes (depth first), or nullptr.
template <typename T>
const T* as(const Error& err) {
  if (const T* d = err.detail<T>()) return d;
  for (const Error& c : err.causes())
    if (const T* d = as<T>(c)) return d;
  return nullptr;
}

// std::expected with [[nodiscard]] on the type, so a dropped Result of any function fails to
// compile where warnings are errors; std::expected itself carries no such attribute.
template <typename T>
class [[nodiscard]] Result : public std::expected<T, Error> {
 public:
  using std::expected<T, Error>::expected;
  Result() = default;
  Result(const std::expected<T, Error>& e) : std::expected<T, Error>(e) {}  // NOLINT: implicit
  Result(std::expected<T, Error>&& e) : std::expected<T, Error>(std::move(e)) {}  // NOLINT
};

inline std::unexpected<Error> fail(Error err) { return std::unexpected<Error>(std::move(err)); }
inline std::unexpected<Error> fail(const ErrorKind& kind) {
  return std::unexpected<Error>(Error(kind));
}
inline std::unexpected<Error> fail(std::string text) {
  return std::unexpected<Error>(Error(std::move(text)));
}
// Wraps the error of a failed result under a prefix.
inline std::unexpected<Error> failWrap(std::string_view prefix, const Error& cause) {
  return std::unexpected<Error>(Error::wrap(prefix, cause));
}

// Sentinels of the stream layer.
inline constexpr ErrorKind ErrTimeout{"i/o timeout"};
inline constexpr ErrorKind ErrEOF{"EOF"};
inline constexpr ErrorKind ErrUnexpectedEOF{"unexpected EOF"};
inline constexpr ErrorKind ErrClosed{"use of closed network connection"};

// A deadline that expired anywhere below gives this; the collection run does not retry then.
inline bool isTimeout(const Error& err) { return is(err, ErrTimeout); }

}  // namespace velkaro

#define VK_CONCAT_INNER(a, b) a##b
#define VK_CONCAT(a, b) VK_CONCAT_INNER(a, b)

// Returns the error of a failed Result<...> from the enclosing function.
#define VK_TRY(expr)                                                     \
  do {                                                                   \
    auto&& vk_try_result_ = (expr);                                      \
    if (!vk_try_result_) return ::velkaro::fail(vk_try_result_.error()); \
  } while (0)

// Declares or assigns `lhs` from a Result, returning its error on failure.
#define VK_ASSIGN_OR_RETURN(lhs, expr) \
  VK_ASSIGN_OR_RETURN_IMPL(VK_CONCAT(vk_aor_, __LINE__), lhs, expr)
#define VK_ASSIGN_OR_RETURN_IMPL(tmp, lhs, expr) \
  auto tmp = (expr);                             \
  if (!tmp) return ::velkaro::fail(tmp.error()); \
  lhs = std::move(*tmp)

// Like VK_TRY, but wraps the error under a prefix.
#define VK_TRY_WRAP(prefix, expr)                                                      \
  do {                                                                                 \
    auto&& vk_try_result_ = (expr);                                                    \
    if (!vk_try_result_) return ::velkaro::failWrap((prefix), vk_try_result_.error()); \
  } while (0)
