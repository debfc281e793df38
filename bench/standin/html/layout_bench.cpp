// Speed of the page layout: laying out a share page and a 1 MB page, and the hit test on a
// laid-out page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/standin/html/bench_pages.h"
#include "standin/html/dom.h"
#include "standin/html/page_layout.h"

namespace trenmoor::html {
namespace {

Ref<Document> load(const std::string& markup) {
  auto bytes = reinterpret_cast<const std::uint8_t*>(markup.data());
  return Document::load(PageSource{{bytes, markup.size()}, "http://example.com/s/1abc", "utf-8"});
}

// A share page as the site serves it: a header with navigation, the code form, a table of the
// shared files and a footer; a few hundred elements.
// `site` (six hexadecimal digits) names the rows' class and colours their cells, so that pages of
// different sites share no style rule for them.
std::string sharePage(const std::string& site = "") {
  std::string page =
      "<html><head><title>百度网盘 请输入提取码</title><style>"
      ".head{height:60px;background-color:#f5f5f5}.nav li{float:left;margin:0 8px}"
      ".box{width:560px;margin:40px auto;border:1px solid #ddd;padding:20px}"
      "table{width:100%}td{padding:4px}" +
      (site.empty() ? "" : ".row" + site + " td{padding:4px;color:#" + site + "}") + "</style></head><body>"
      "<div class=head><ul class=nav>";
  for (int i = 0; i < 8; ++i) page += "<li><a href='/nav/" + std::to_string(i) + "'>导航 " + std::to_string(i) + "</a></li>";
  page += "</ul></div><div class=box><h2>请输入提取码：</h2><form id=verify>"
          "<input type=text id=accessCode name=accessCode maxlength=4>"
          "<a id=submitBtn class='g-button' href='javascript:;'><span>提取文件</span></a></form>"
          "<table id=files>";
  for (int i = 0; i < 40; ++i)
    page += (site.empty() ? "<tr>" : "<tr class=row" + site + ">") + "<td><input type=checkbox name=pick></td><td><a href='/file/" + std::to_string(i) +
            "'>文件名称 file-" + std::to_string(i) + ".zip</a></td><td>12.5 MB</td><td><span>2026-12-13</span></td></tr>";
  page += "</table><div id=files-actions><a id=emphasizeButton href='javascript:;'>保存到网盘</a>"
          "<div id=_disk_id_14>我的资源</div></div></div><div class=footer><p>©2026 Baidu "
          "<a href='/terms'>服务协议</a> <a href='/privacy'>隐私政策</a></p></div></body></html>";
  return page;
}

std::size_t elementCount(Document& page) {
  std::size_t elements = 0;
  page.forEachElement([&](const Element&) { ++elements; });
  return elements;
}

// Each iteration changes what is laid out (an attribute of the body), so the next question lays
// the page out again from its markup.
void layOut(benchmark::State& state, const std::string& markup) {
  Ref<Document> page = load(markup);
  Element* body = page->body();
  bool odd = false;
  for (auto _ : state) {
    body->setAttribute(u"data-pass", (odd = !odd) ? u"1" : u"2");
    benchmark::DoNotOptimize(page->layout().box(*body));
  }
  state.counters["elements"] = static_cast<double>(elementCount(*page));
}
void BM_LayOutSharePage(benchmark::State& state) { layOut(state, sharePage()); }
void BM_LayOutOneMegabytePage(benchmark::State& state) { layOut(state, largePage()); }
BENCHMARK(BM_LayOutSharePage)->Unit(benchmark::kMicrosecond);

// A share page of a site not laid out before: its rows match a rule no earlier page had, so
// little of what earlier pages' styling worked out applies.
void BM_LayOutUnseenSharePage(benchmark::State& state) {
  int site = 0;
  for (auto _ : state) {
    state.PauseTiming();
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", ++site & 0xffffff);
    Ref<Document> page = load(sharePage(colour));
    state.ResumeTiming();
    benchmark::DoNotOptimize(page->layout().box(*page->body()));
    state.PauseTiming();
    page = nullptr;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LayOutUnseenSharePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayOutOneMegabytePage)->Unit(benchmark::kMillisecond);

// A change that leaves what is laid out as it was: the question costs the page's markup only.
void BM_UnchangedSharePageAfterAChange(benchmark::State& state) {
  Ref<Document> page = load(sharePage());
  Element* body = page->body();
  for (auto _ : state) {
    body->noteMutation();
    benchmark::DoNotOptimize(page->layout().box(*body));
  }
  state.counters["elements"] = static_cast<double>(elementCount(*page));
}
BENCHMARK(BM_UnchangedSharePageAfterAChange)->Unit(benchmark::kMicrosecond);

void BM_ElementFromPointOnSharePage(benchmark::State& state) {
  Ref<Document> page = load(sharePage());
  PageLayout& layout = page->layout();
  std::int32_t y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(layout.elementAtClientPoint(300, y));
    y = (y + 7) % 600;
  }
}
BENCHMARK(BM_ElementFromPointOnSharePage);

}  // namespace
}  // namespace trenmoor::html

BENCHMARK_MAIN();
