// Speed of the HTML stand-in: parsing into our tree beside gumbo's own parse, a late-bound
// member read, and walking a large live collection as the driver does.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <chrono>
#include <ctime>
#include <string>

#include "platform/com_object.h"
#include "bench/standin/html/bench_pages.h"
#include "standin/html/dom.h"

namespace trenmoor::html {
namespace {

Ref<Document> load(const std::string& markup, const char* charset = "utf-8") {
  auto bytes = reinterpret_cast<const std::uint8_t*>(markup.data());
  return Document::load(PageSource{{bytes, markup.size()}, "http://example.com/page.html", charset});
}

void parsePage(benchmark::State& state, bool codePage936) {
  std::string page = largePage(codePage936);
  for (auto _ : state) benchmark::DoNotOptimize(load(page, codePage936 ? "gbk" : "utf-8"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
void BM_ParseCodePage936Page(benchmark::State& state) { parsePage(state, true); }
BENCHMARK(BM_ParseCodePage936Page)->Unit(benchmark::kMillisecond);

struct Instant {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  double cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }();
};

// gumbo's own parse of the page (with the options our parse gives it, its tree freed after) and
// ours (decoding, gumbo, our tree, freed after), taken in turn in each iteration so that both
// meet the same machine. The counters give each side's mean time in ms and our time over gumbo's.
void BM_ParseUtf8PageBesideGumbo(benchmark::State& state) {
  std::string page = largePage(false);
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  double gumboWall = 0, gumboCpu = 0, oursWall = 0, oursCpu = 0;
  for (auto _ : state) {
    Instant start;
    gumbo_destroy_output(&options, gumbo_parse_with_options(&options, page.data(), page.size()));
    Instant between;
    benchmark::DoNotOptimize(load(page));
    Instant end;
    gumboWall += std::chrono::duration<double>(between.wall - start.wall).count();
    gumboCpu += between.cpu - start.cpu;
    oursWall += std::chrono::duration<double>(end.wall - between.wall).count();
    oursCpu += end.cpu - between.cpu;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["gumbo_ms"] = gumboWall / n * 1e3;
  state.counters["gumbo_cpu_ms"] = gumboCpu / n * 1e3;
  state.counters["ours_ms"] = oursWall / n * 1e3;
  state.counters["ours_cpu_ms"] = oursCpu / n * 1e3;
  state.counters["ratio"] = oursWall / gumboWall;
  state.counters["cpu_ratio"] = oursCpu / gumboCpu;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ParseUtf8PageBesideGumbo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadTypeThroughComObject(benchmark::State& state) {
  auto document = load("<body><input id=x type=password name=accessCode></body>");
  ComObject input(DispatchRef(document->elementById(u"x")));
  for (auto _ : state) benchmark::DoNotOptimize(input.getText("type"));
}
BENCHMARK(BM_ReadTypeThroughComObject);

void BM_WalkTenThousandInputs(benchmark::State& state) {
  std::string page = "<body><form>";
  for (int i = 0; i < 10000; ++i)
    page += "<input type=" + std::string(i % 3 ? "text" : "hidden") + " name=n" + std::to_string(i) + ">";
  page += "</form></body>";
  auto document = load(page);
  ComObject doc(document.dispatch());
  for (auto _ : state) {
    ComObject inputs = doc.getObject("body").getObject("all").callObject("tags", {Variant(u"input")});
    std::int32_t n = inputs.getInteger("length");
    std::size_t total = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      ComObject input = inputs.callObject("item", {Variant(static_cast<double>(i))});
      total += input.getText("type").size() + input.getText("name").size();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_WalkTenThousandInputs)->Unit(benchmark::kMillisecond);

// A page script reading a member through the shared tables, and a driver click that runs a
// handler: the cost of entering the engine.
void BM_ScriptReadsMembers(benchmark::State& state) {
  auto document = load("<body><input id=x type=password name=accessCode></body>");
  ComObject window = ComObject(document.dispatch()).getObject("parentWindow");
  window.call("execScript", {Variant(u"var input = document.getElementById('x'); function readType(n) {"
                                     u" var t; for (var i = 0; i < n; ++i) t = input.type; return t; }")});
  for (auto _ : state) window.call("execScript", {Variant(u"readType(1000)")});
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_ScriptReadsMembers)->Unit(benchmark::kMicrosecond);

void BM_ClickRunsHandler(benchmark::State& state) {
  auto document = load("<body><button id=b onclick='this.value = 1'>b</button></body>");
  ComObject button(DispatchRef(document->elementById(u"b")));
  for (auto _ : state) button.call("click");
}
BENCHMARK(BM_ClickRunsHandler);

}  // namespace
}  // namespace trenmoor::html

BENCHMARK_MAIN();
