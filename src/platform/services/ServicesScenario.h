#pragma once

#include <string>
#include <vector>

#include "platform/services/ServicesConfig.h"
#include "platform/services/TestServices.h"
#include "platform/scenario/Commands.h"

/// Scenario commands on the outside services, for the scenario runner. In scenarios
/// the test doubles stand in for the local services (InstallDoubles). Each command
/// returns an empty string on success or a message saying what was wrong.
///
///   games signin ok|fail               answer to the sign-ins that follow
///   games reports ok|fail              answer to the achievement and score reports that follow
///   ads supported true|false          what the support check answers (readiness is
///                                      still as told: staying away is the game's check)
///   ads ready PLACEMENT true|false
///   ads next finished|skipped|failed   outcome of the next advert shown
///   expect reported ID [COUNT]         achievement reports of ID: at least one, or exactly COUNT
///   expect not reported ID
///   expect score INT                   the last score posted
///   expect shown PLACEMENT [COUNT]     adverts shown: at least one, or exactly COUNT
///   expect url URL [COUNT]             addresses opened: at least once, or exactly COUNT
///
/// ID is an 18-character identifier, an achievement's field name (achiv1 .. achiv7) or
/// its short name (first_buy ...), mapped through the services config.
namespace sf::services::scenario {

/// Sets `config` as the services' settings and provides the three doubles.
void InstallDoubles(ServicesConfig config);

/// The doubles installed now, or null when another service is registered.
TestGamesService* GamesDouble();
TestAdsService* AdsDouble();
TestUrlOpener* UrlsDouble();

/// One command for a runner's table: its name (its first words) and how it is written.
using CommandInfo = ::sf::scenario::CommandInfo;
/// Every command above.
const std::vector<CommandInfo>& Commands();

/// Whether `words` (a whole line) is one of the commands above, by its first words.
bool Handles(const std::vector<std::string>& words);
/// Checks a whole line before the run: word count, keywords, numbers, and identifiers
/// against the config. Empty when well-formed, else what is wrong.
std::string Check(const std::vector<std::string>& words);

/// How a command went (never Malformed here).
using Outcome = ::sf::scenario::Result;
/// Runs a whole line: Failed when an expectation does not hold or the line is
/// malformed (see Check), Aborted when the double it needs is not installed.
Outcome Run(const std::vector<std::string>& words);

/// Adds every command above to the scenario command table (process-wide). Call once at
/// start-up in scenario mode, after InstallDoubles put the test doubles in place.
void RegisterCommands();

}  // namespace sf::services::scenario
