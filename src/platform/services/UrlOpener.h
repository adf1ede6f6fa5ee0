#pragma once

#include <string>
#include <string_view>

namespace sf {

/// Opens a web address with the system's handler (a browser). Reach the registered
/// one through sf::services::Urls() or sf::OpenUrl.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Opens `url` when IsOpenableUrl accepts it; anything else is logged and not
  /// opened. True when it was handed to the system.
  bool Open(const std::string& url);

 protected:
  /// Hands an address already accepted by IsOpenableUrl to the system.
  virtual bool OpenChecked(const std::string& url) = 0;
};

/// Opens nothing and says so in the log.
class NullUrlOpener : public UrlOpener {
 protected:
  bool OpenChecked(const std::string& url) override;
};

/// Whether `url` is an http or https address we are willing to open: scheme http or
/// https, a host, only printable ASCII URL characters (no spaces, no control
/// characters), no user name part, at most 2048 characters. On refusal, `reason`
/// (when given) says why.
bool IsOpenableUrl(std::string_view url, std::string* reason = nullptr);

/// Opens `url` through the registered UrlOpener (sf::services::Urls().Open).
bool OpenUrl(const std::string& url);

/// The first executable file named `program` in the directories of `path` (a PATH
/// value, ':'-separated); empty and relative entries are skipped. Empty when none.
/// The SDL opener checks for xdg-open with it.
std::string FindOnPath(std::string_view program, std::string_view path);

}  // namespace sf
