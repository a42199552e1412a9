#include "history/connection_setting.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>

namespace velkaro::history {
namespace {

// libpq's connection keys (PostgreSQL 15). A key=value list is recognised by its first key, and
// a key after a malformed password shows where the password ends.
constexpr std::string_view kKeys[] = {
    "host",
    "hostaddr",
    "port",
    "dbname",
    "user",
    "password",
    "passfile",
    "channel_binding",
    "connect_timeout",
    "client_encoding",
    "options",
    "application_name",
    "fallback_application_name",
    "keepalives",
    "keepalives_idle",
    "keepalives_interval",
    "keepalives_count",
    "tcp_user_timeout",
    "replication",
    "gssencmode",
    "sslmode",
    "requiressl",
    "sslcompression",
    "sslcert",
    "sslkey",
    "sslpassword",
    "sslrootcert",
    "sslcrl",
    "sslcrldir",
    "sslsni",
    "requirepeer",
    "ssl_min_protocol_version",
    "ssl_max_protocol_version",
    "krbsrvname",
    "gsslib",
    "service",
    "target_session_attrs",
};

bool isKey(std::string_view word) { return std::ranges::find(kKeys, word) != std::end(kKeys); }

bool isSecretKey(std::string_view word) { return word == "password" || word == "sslpassword"; }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view urlBody(std::string_view setting) {
  for (std::string_view scheme : {"postgresql://", "postgres://"})
    if (setting.starts_with(scheme)) return setting.substr(scheme.size());
  return {};
}

bool isUrl(std::string_view setting) { return !urlBody(setting).empty(); }

// Does `s` begin (after spaces) with one of libpq's keys and an '='?
bool startsWithKey(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  std::size_t end = i;
  while (end < s.size() && !isSpace(s[end]) && s[end] != '=') ++end;
  if (!isKey(s.substr(i, end - i))) return false;
  while (end < s.size() && isSpace(s[end])) ++end;
  return end < s.size() && s[end] == '=';
}

struct Masked {
  std::string shown;
  std::vector<std::string> secrets;  // the texts left out, as they stand in the setting
};

// Where the URL's user information ends: at the last '@' before the query, or the last '@' at
// all when the query holds no password (a password may hold a '?').
std::size_t userInfoEnd(std::string_view body) {
  const std::size_t query = body.find('?');
  const std::size_t at = body.rfind('@');
  if (at == std::string_view::npos || query == std::string_view::npos || at < query) return at;
  const std::string_view between = body.substr(query, at - query);
  if (between.find("password=") != std::string_view::npos)
    return query == 0 ? std::string_view::npos : body.rfind('@', query - 1);
  return at;
}

Masked maskUrl(std::string_view setting) {
  const std::string_view body = urlBody(setting);
  Masked m{std::string(setting.substr(0, setting.size() - body.size())), {}};
  std::string_view rest = body;
  if (const std::size_t at = userInfoEnd(body); at != std::string_view::npos) {
    const std::string_view info = body.substr(0, at);
    if (const std::size_t colon = info.find(':'); colon != std::string_view::npos) {
      m.shown.append(info.substr(0, colon)).append(":***@");
      m.secrets.emplace_back(info.substr(colon + 1));
    } else {
      m.shown.append(info).append("@");
    }
    rest = body.substr(at + 1);
  }
  const std::size_t query = rest.find('?');
  m.shown.append(rest.substr(0, query));
  if (query == std::string_view::npos) return m;
  // A password's value runs to the next parameter that is one of libpq's keys: an '&' or '='
  // written raw in it is part of it, not a parameter of its own.
  bool hiding = false;
  char separator = '?';
  for (std::string_view params = rest.substr(query + 1);;) {
    const std::size_t amp = params.find('&');
    const std::string_view param = params.substr(0, amp);
    const std::size_t eq = param.find('=');
    const std::string_view key = param.substr(0, eq);
    if (hiding && (eq == std::string_view::npos || !isKey(key))) {
      m.secrets.back().append("&").append(param);
    } else if (eq != std::string_view::npos && isSecretKey(key)) {
      m.shown.append(1, separator).append(key).append("=***");
      m.secrets.emplace_back(param.substr(eq + 1));
      hiding = true;
      separator = '&';
    } else {
      m.shown.append(1, separator).append(param);
      hiding = false;
      separator = '&';
    }
    if (amp == std::string_view::npos) break;
    params.remove_prefix(amp + 1);
  }
  return m;
}

// libpq's key=value list: values bare up to a space, or quoted with '' and backslash escapes.
Masked maskPairs(std::string_view s) {
  Masked m;
  std::size_t i = 0;
  bool hiding = false;  // inside an unquoted password that went on past a space
  while (i < s.size()) {
    const std::size_t start = i;
    while (i < s.size() && isSpace(s[i])) ++i;
    const std::string_view spaces = s.substr(start, i - start);
    if (i == s.size()) {
      if (!hiding) m.shown.append(spaces);
      break;
    }
    if (hiding && !startsWithKey(s.substr(i))) {
      std::size_t end = i;
      while (end < s.size() && !isSpace(s[end])) ++end;
      m.secrets.back().append(spaces).append(s.substr(i, end - i));
      i = end;
      continue;
    }
    hiding = false;
    m.shown.append(spaces);
    std::size_t keyEnd = i;
    while (keyEnd < s.size() && !isSpace(s[keyEnd]) && s[keyEnd] != '=') ++keyEnd;
    const std::string_view key = s.substr(i, keyEnd - i);
    std::size_t v = keyEnd;
    while (v < s.size() && isSpace(s[v])) ++v;
    if (v < s.size() && s[v] == '=') ++v;
    while (v < s.size() && isSpace(s[v])) ++v;
    std::size_t end = v;
    if (end < s.size() && s[end] == '\'') {
      for (++end; end < s.size() && s[end] != '\''; ++end)
        if (s[end] == '\\' && end + 1 < s.size()) ++end;
      if (end < s.size()) ++end;  // the closing quote; without one the value is the rest
    } else {
      for (; end < s.size() && !isSpace(s[end]); ++end)
        if (s[end] == '\\' && end + 1 < s.size()) ++end;
    }
    if (isSecretKey(key)) {
      m.shown.append(key).append("=***");
      m.secrets.emplace_back(s.substr(v, end - v));
      hiding = end == s.size() || s[v] != '\'';
    } else {
      m.shown.append(s.substr(i, end - i));
    }
    i = end;
  }
  return m;
}

Masked mask(std::string_view setting) {
  return isUrl(setting) ? maskUrl(setting) : maskPairs(setting);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// What libpq makes of a quoted value: the quotes gone and each backslash escape undone.
std::string unquoted(std::string_view s) {
  if (!s.starts_with('\'')) return std::string(s);
  std::string out;
  for (std::size_t i = 1; i < s.size() && s[i] != '\''; ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
    out.push_back(s[i]);
  }
  return out;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// libpq writes a message over several lines, the next ones indented with a tab ("\tIs the
// server running...?"); a warning is one line, so each run of line breaks and tabs is one space.
std::string oneLine(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      gap = true;
      continue;
    }
    if (gap && !out.empty() && out.back() != ' ') out.push_back(' ');
    gap = false;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

bool isConnectionSetting(std::string_view setting) {
  return isUrl(setting) || startsWithKey(setting);
}

std::string shownSetting(std::string_view setting) { return mask(setting).shown; }

std::string withoutPassword(std::string_view message, std::string_view setting) {
  std::vector<std::string> secrets;
  for (const std::string& s : mask(setting).secrets)
    for (std::string form : {s, percentDecoded(s), unquoted(s)})
      if (!form.empty()) secrets.push_back(std::move(form));
  const auto inASecret = [&](std::string_view piece) {
    return !piece.empty() && std::any_of(secrets.begin(), secrets.end(), [&](const auto& s) {
      return s.find(piece) != std::string::npos;
    });
  };
  // libpq quotes the token it could not read, which may be a piece of a password.
  std::string out;
  for (std::size_t i = 0; i < message.size();) {
    const std::size_t open = message.find('"', i);
    const std::size_t close = open == std::string_view::npos ? open : message.find('"', open + 1);
    if (close == std::string_view::npos) {
      out.append(message.substr(i));
      break;
    }
    const std::string_view piece = message.substr(open + 1, close - open - 1);
    out.append(message.substr(i, open + 1 - i)).append(inASecret(piece) ? "***" : piece);
    out.push_back('"');
    i = close + 1;
  }
  // Longest first, so that a password holding another is hidden whole.
  std::sort(secrets.begin(), secrets.end(),
            [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& s : secrets) replaceAll(out, s, "***");
  return oneLine(out);
}

std::string settingForClient(std::string_view setting) {
  const std::string_view body = urlBody(setting);
  const std::size_t at = userInfoEnd(body);
  if (at == std::string_view::npos) return std::string(setting);
  std::string out(setting.substr(0, setting.size() - body.size()));
  for (char c : body.substr(0, at)) c == '@' ? out.append("%40") : out.append(1, c);
  out.append(body.substr(at));
  return out;
}

}  // namespace velkaro::history
