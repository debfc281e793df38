// The per-link cost of a run under the virtual clock with instant pages: page load and parse,
// attach, the code typed, three clicks and the scripts of the page, for every link of a list.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <ctime>

#include <filesystem>
#include <fstream>

#include "app/link_import.h"
#include "app/transfer.h"
#include "standin/browser/browser_standin.h"
#include "standin/desktop/desktop.h"
#include "standin/toolkit/toolkit_standin.h"

namespace {

using namespace trenmoor;

// A share page whose controls run small scripts, as a real share page's do.
browser::SiteResponse sharePage(const browser::SiteRequest& request) {
  if (request.path.starts_with("/verify")) return browser::SiteResponse::page("ok");
  return browser::SiteResponse::page(
      "<html><head><title>share</title></head><body><div class=files><span>a.zip</span></div>"
      "<input type=text id=accessCode name=accessCode>"
      "<a id=submitBtn href='javascript:;' onclick=\"document.getElementById('files').style.display='';\">go</a>"
      "<div id=files style='display:none'><a id=emphasizeButton href='javascript:;' "
      "onclick=\"this.innerText='saving';\">save</a><a id=_disk_id_14 href='javascript:;' "
      "onclick=\"this.title='saved';\">folder</a></div></body></html>");
}

// CPU seconds of the calling thread (the user-interface thread; the process's CPU time, the
// script heaps' helper thread included, is the benchmark's own CPU column).
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The user of a long run: logs in, sets the delay, chooses the list and starts, answers every
// box with OK, and keeps no transcript (as a person keeps none), so that the memory a run takes
// is the program's.
class QuietUser final : public toolkit::FrontEnd {
 public:
  explicit QuietUser(std::string list) : list_(std::move(list)) {
    toolkit::Toolkit::current().setFrontEnd(this);
    auto& desktop = desktop::Desktop::current();
    desktop.setTimer(1000, [] { toolkit::Toolkit::current().click("login"); });
    desktop.setTimer(2000, [] { toolkit::Toolkit::current().type("delay", "1"); });
    desktop.setTimer(3000, [] { toolkit::Toolkit::current().click("addfile"); });
    desktop.setTimer(4000, [] { toolkit::Toolkit::current().click("start"); });
  }
  ~QuietUser() override {
    if (toolkit::Toolkit::current().frontEnd() == this) toolkit::Toolkit::current().setFrontEnd(nullptr);
  }
  QuietUser(const QuietUser&) = delete;
  QuietUser& operator=(const QuietUser&) = delete;

  void messageBoxOpened(const toolkit::MessageBoxInfo& box) override {
    desktop::Desktop::current().post(
        [id = box.id] { toolkit::Toolkit::current().answerMessageBox(ui::MessageBoxResult::Ok, id); });
  }
  std::optional<std::vector<std::string>> chooseFiles(const toolkit::OpenFileInfo&) override {
    return std::vector<std::string>{list_};
  }
  void note(const std::string&, const std::string&) override {}

 private:
  std::string list_;
};

// One whole run over `links` links, from the login to the restart. False when it did not end
// with its restart.
bool runTransfer(std::int64_t links) {
  const auto folder = std::filesystem::temp_directory_path() / "trenmoor-bench-transfer";
  std::filesystem::create_directories(folder);
  {
    std::ofstream list(folder / "links.txt", std::ios::binary);
    for (std::int64_t i = 0; i < links; ++i) list << "https://pan.baidu.com/s/" << i << " code\r\n";
  }
  desktop::Desktop desktop(desktop::ClockKind::Virtual, desktop::ProcessStarts::Recorded);
  toolkit::Toolkit::current().reset();
  bool restarted = false;
  {
    browser::BrowserStandIn browsers;
    browsers.network().setOutsideAccess(browser::OutsideAccess::Refused);
    browsers.network().addSite("pan.baidu.com", sharePage);
    app::TransferState transfer;
    transfer.pageDriver = std::make_unique<PageDriver>();
    app::MainWindow window(transfer);
    window.addfile().onClicked([&] { app::importLinkFiles(transfer, window); });
    app::Transfer run(transfer, window);
    QuietUser user((folder / "links.txt").string());
    window.show();
    desktop.runUntil([&] { return window.window().destroyed(); });
    restarted = desktop.startedProcesses().size() == 1;
  }
  toolkit::Toolkit::current().reset();
  std::filesystem::remove_all(folder);
  return restarted;
}

void runLinks(benchmark::State& state) {
  const auto links = state.range(0);
  long before = peakKilobytes();
  const double uiBefore = threadCpuSeconds();
  for (auto _ : state)
    if (!runTransfer(links)) state.SkipWithError("the run did not end with its restart");
  state.counters["ui_thread_cpu_us_per_link"] =
      (threadCpuSeconds() - uiBefore) * 1e6 / (static_cast<double>(links) * static_cast<double>(state.iterations()));
  state.counters["us_per_link"] =
      benchmark::Counter(static_cast<double>(links) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_growth_MB"] = static_cast<double>(peakKilobytes() - before) / 1024.0;
}
BENCHMARK(runLinks)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

// Memory stays flat over a long list: the peak after a run of 100,000 links against the peak
// after a run of 10,000, in one process.
void peakGrowthFrom10000To100000Links(benchmark::State& state) {
  for (auto _ : state) {
    if (!runTransfer(10'000)) state.SkipWithError("the run of 10,000 links did not end with its restart");
    const long after10000 = peakKilobytes();
    if (!runTransfer(100'000)) state.SkipWithError("the run of 100,000 links did not end with its restart");
    state.counters["peak_growth_MB"] = static_cast<double>(peakKilobytes() - after10000) / 1024.0;
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
  }
}
BENCHMARK(peakGrowthFrom10000To100000Links)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
