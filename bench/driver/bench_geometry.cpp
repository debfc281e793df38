// Speed of the geometry operations: the absolute top of a deeply nested element, summed up its
// offset parents (each one a positioned container).
#include <benchmark/benchmark.h>

#include "bench/driver/attached_page.h"

namespace {

using namespace trenmoor;

void BM_AbsoluteTopOfDeeplyNestedElement(benchmark::State& state) {
  const auto depth = static_cast<int>(state.range(0));
  std::string markup = "<html><body>";
  for (int i = 0; i < depth; ++i) markup += "<div style='position:relative; top:1px; padding:1px'>";
  markup += "<span id=deep>deep</span>";
  for (int i = 0; i < depth; ++i) markup += "</div>";
  markup += "</body></html>";
  AttachedPage page(markup);
  ComObject deep = page.driver.getDocument().callObject("getElementById", {Variant(u"deep")});
  std::int32_t top = 0;
  for (auto _ : state) benchmark::DoNotOptimize(top = page.driver.getAbsoluteTop(deep));
  state.counters["top"] = top;
}
BENCHMARK(BM_AbsoluteTopOfDeeplyNestedElement)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
