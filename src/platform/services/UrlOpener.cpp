/*
 * Decides which web addresses may be opened and passes accepted ones to the registered opener.
 * Open runs every address through IsOpenableUrl and calls the subclass's OpenChecked only on
 * acceptance, so subclasses need not repeat the check. FindOnPath is separate and searches a PATH
 * value for a program.
 */
#include "platform/services/UrlOpener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace sf {

namespace {

constexpr std::size_t kMaxUrlLength = 2048;

// The cast matters here and in the helpers below: the cctype functions are undefined for negative
// values, which a plain char can hold.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool IsUrlChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7f) return false;  // controls, space, DEL, anything not ASCII
  if (std::isalnum(u)) return true;
  switch (c) {
    case '-': case '.': case '_': case '~': case ':': case '/': case '?': case '#': case '[': case ']':
    case '@': case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
    case ';': case '=': case '%':
      return true;
    default:
      return false;
  }
}

bool IsHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']';
}

// `prefix` must be in lower case, since only the characters of `s` are lowered.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// A refused address goes into the log: no control characters (a newline would forge a
// log line) and no more than a screenful.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 200)) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u >= 0x7f) ? '?' : c;
  }
  if (text.size() > 200) out += "...";
  return out;
}

// Returns false so that a check can refuse and give its reason in one statement.
bool Refuse(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* reason) {
  if (url.empty()) return Refuse(reason, "it is empty");
  if (url.size() > kMaxUrlLength) return Refuse(reason, "it is longer than 2048 characters");
  std::size_t schemeEnd = 0;
  if (StartsWithNoCase(url, "https://")) schemeEnd = 8;
  else if (StartsWithNoCase(url, "http://")) schemeEnd = 7;
  else return Refuse(reason, "only http and https addresses are opened");
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (!IsUrlChar(url[i])) return Refuse(reason, "it contains a space, a control or a non-URL character");
    // Needs two hex digits after the sign, both inside the address: with 10 characters and '%' at
    // index 8, i + 2 is 10 and the address is refused.
    if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
      return Refuse(reason, "it contains a broken %-escape");
  }
  const std::string_view rest = url.substr(schemeEnd);
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty()) return Refuse(reason, "it names no host");
  for (char c : host)
    if (!IsHostChar(c)) return Refuse(reason, "its host part has a user name or characters a host cannot have");
  // front() needs the emptiness test above.
  if (host.front() == '.' || host.front() == '-' || host.front() == ':') return Refuse(reason, "its host is malformed");
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  std::string reason;
  if (!IsOpenableUrl(url, &reason)) {
    log::Warning("not opening the address \"" + Printable(url) + "\": " + reason);
    return false;
  }
  return OpenChecked(url);
}

bool OpenUrl(const std::string& url) { return services::Urls().Open(url); }

std::string FindOnPath(std::string_view program, std::string_view path) {
  while (!path.empty()) {
    const std::size_t colon = path.find(':');
    const std::string_view dir = path.substr(0, colon);
    // The entry is cut off before it is judged, so the `continue` below still moves on.
    // "/usr/bin::bin:/bin" tries "/usr/bin" and "/bin" only.
    path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    // An empty or relative entry would pick whatever sits in the working directory.
    if (dir.empty() || dir.front() != '/') continue;
    std::string candidate = std::string(dir) + "/" + std::string(program);
    struct stat info {};
    // The regular-file test is needed because directories usually carry the execute bit too.
    // Earlier directories win.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

}  // namespace sf
