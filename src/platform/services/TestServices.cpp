/*
 * Implements the test doubles: each call is recorded at once, while its answer is queued and
 * reaches the caller at a later Pump(). The answer is fixed when the call is made, so changing a
 * setting between the call and Pump() affects only later calls.
 */
#include "platform/services/TestServices.h"

#include <algorithm>

namespace sf {

void TestGamesService::Authenticate(std::function<void(bool)> done) {
  ++authentications;
  const bool ok = signInSucceeds;
  // A failed sign-in does not end an earlier successful one; only SignOut does.
  signedIn = signedIn || ok;
  // A caller may pass no callback; invoking an empty std::function would throw.
  if (done) queue_.Post([done = std::move(done), ok] { done(ok); });
}

void TestGamesService::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
  reports.push_back({id, percent});
  const bool ok = reportsSucceed;
  if (done) queue_.Post([done = std::move(done), ok] { done(ok); });
}

void TestGamesService::ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  scores.push_back({score, leaderboardId});
  const bool ok = reportsSucceed;
  if (done) queue_.Post([done = std::move(done), ok] { done(ok); });
}

void TestGamesService::SignOut() {
  ++signOuts;
  signedIn = false;
}

int TestGamesService::ReportCount(const std::string& id) const {
  return static_cast<int>(std::count_if(reports.begin(), reports.end(), [&](const Report& r) { return r.id == id; }));
}

void TestAdsService::Initialize(const std::string& id, bool test) {
  initialized = true;
  gameId = id;
  testMode = test;
}

bool TestAdsService::IsReady(const std::string& placement) const {
  auto it = ready_.find(placement);
  // A placement that was never named counts as not ready, and so does every placement before
  // Initialize.
  return initialized && it != ready_.end() && it->second;
}

std::shared_ptr<AdContent> TestAdsService::GetPlacementContent(const std::string& placement) {
  if (!initialized) return nullptr;
  // `showable` is a snapshot; Show asks IsReady again, so content fetched earlier fails if the
  // placement has become unready since.
  return std::make_shared<AdContent>(AdContent{placement, placement == kRewardedPlacement, IsReady(placement)});
}

void TestAdsService::Show(const std::shared_ptr<AdContent>& content, std::function<void(ShowResult)> finished) {
  ShowResult result = ShowResult::Failed;
  if (content && content->showable && IsReady(content->placement)) {
    shown.push_back(content->placement);
    result = nextResult;
    // Only an advert really shown uses up the told outcome. After "ads next skipped", a Show on an
    // unready placement reports Failed, and the next shown advert still reports Skipped.
    nextResult = ShowResult::Finished;
  }
  if (finished) queue_.Post([finished = std::move(finished), result] { finished(result); });
}

int TestAdsService::ShownCount(const std::string& placement) const {
  return static_cast<int>(std::count(shown.begin(), shown.end(), placement));
}

bool TestUrlOpener::OpenChecked(const std::string& url) {
  opened.push_back(url);
  return true;
}

int TestUrlOpener::OpenedCount(const std::string& url) const {
  return static_cast<int>(std::count(opened.begin(), opened.end(), url));
}

}  // namespace sf
