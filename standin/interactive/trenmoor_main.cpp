// trenmoor: the program for a person, in a window on the X11 screen.
// Usage: trenmoor [--network | --site <site description>] [--virtual-clock] [--trace]
//   By default the cloud-disk site is the stand-in site with the demo's description, inside the
//   program; --site serves another description, --network sends the browser box to the real
//   network. --virtual-clock lets waits that find nothing to do take no time (for tests), and
//   --trace prints what the program showed and what the site answered and recorded, one line
//   per event.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "standin/browser/browser_standin.h"
#include "standin/desktop/desktop.h"
#include "standin/interactive/demo_site.h"
#include "standin/interactive/person_front_end.h"
#include "standin/site/site.h"
#include "standin/site/site_record.h"
#include "standin/toolkit/toolkit_standin.h"

namespace {

using namespace trenmoor;

constexpr const char* kUsage = "usage: trenmoor [--network | --site <site description>] [--virtual-clock] [--trace]\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

struct Options {
  bool network = false;
  bool virtualClock = false;
  bool trace = false;
  std::string sitePath;
};

std::optional<Options> readOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--network") options.network = true;
    else if (arg == "--virtual-clock") options.virtualClock = true;
    else if (arg == "--trace") options.trace = true;
    else if (arg == "--site" && i + 1 < argc) options.sitePath = argv[++i];
    else return std::nullopt;
  }
  if (options.network && !options.sitePath.empty()) return std::nullopt;
  return options;
}

// The site's handler, noting in the trace each request it answers and each record it adds
// ("site GET /s/1aBcD", "site record saved 1aBcD to ..."), on the user-interface thread.
browser::SiteHandler tracedSite(const site::Site& cloudDisk, desktop::Desktop& desktop) {
  auto linesNoted = std::make_shared<std::size_t>(0);
  return [&cloudDisk, &desktop, linesNoted, respond = cloudDisk.handler()](const browser::SiteRequest& request) {
    browser::SiteResponse response = respond(request);
    std::vector<std::string> notes{request.method + " " + request.path};
    const auto records = site::recordLines(cloudDisk.records());
    std::size_t line = 0;
    for (std::size_t start = 0, end; (end = records.find('\n', start)) != std::string::npos; start = end + 1, ++line)
      if (line >= *linesNoted) notes.push_back("record " + records.substr(start, end - start));
    *linesNoted = std::max(*linesNoted, line);
    desktop.post([notes] {
      for (const auto& note : notes) toolkit::Toolkit::current().note("site", note);
    });
    return response;
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const auto options = readOptions(argc, argv);
  if (!options) return usage();
  if (!interactive::screenAvailable()) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "trenmoor: cannot open the X display %s; run it on a desktop (or under xvfb-run)\n",
                 name && *name ? name : "(DISPLAY is not set)");
    return 2;
  }

  // The cloud-disk site, unless the real network serves it.
  std::optional<site::SiteDescription> description;
  if (!options->network) {
    auto parsed = options->sitePath.empty() ? site::parseSiteDescription(interactive::bundledSiteDescription())
                                            : site::readSiteDescription(options->sitePath);
    if (!parsed.ok()) {
      std::fprintf(stderr, "trenmoor: %s: %s\n",
                   options->sitePath.empty() ? "the bundled site" : options->sitePath.c_str(),
                   parsed.error->text().c_str());
      return 2;
    }
    description = std::move(parsed.description);
  }

  desktop::Desktop desktop(options->virtualClock ? desktop::ClockKind::Virtual : desktop::ClockKind::Real,
                           desktop::ProcessStarts::Real);
  // The restart at the end of a run starts this program again, the way it was started.
  desktop.setOwnOptions(std::vector<std::string>(argv + 1, argv + argc));
  browser::BrowserStandIn browsers;
  std::unique_ptr<site::Site> cloudDisk;
  if (description) {
    cloudDisk = std::make_unique<site::Site>(std::move(*description));
    browsers.network().addSite(site::kSiteHost,
                               options->trace ? tracedSite(*cloudDisk, desktop) : cloudDisk->handler());
  }

  interactive::PersonFrontEnd person(options->trace ? interactive::Trace::On : interactive::Trace::Off);
  person.start();
  return app::runApplication();
}
