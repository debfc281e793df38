// Pages the HTML stand-in's benchmarks share.
#pragma once

#include <string>

#include "platform/text.h"

namespace trenmoor::html {

// About 1 MB of an ordinary page: nested blocks, links, inputs, a table and Chinese text.
inline std::string largePage(bool codePage936 = false) {
  std::string row =
      "<div class=\"item\"><a href=\"/share/link?id=12345\" title=\"分享\">链接 文件名称.zip</a>"
      "<span class=\"size\">12.5 MB</span><input type=\"checkbox\" name=\"pick\" value=\"12345\">"
      "<table><tr><td>提取码</td><td><input type=\"text\" name=\"code\"></td></tr></table>"
      "<p>Some text of the page with <b>bold</b> and <i>italic</i> words.</p></div>\n";
  std::string page = "<html><head><title>网盘</title></head><body>";
  while (page.size() < (1u << 20)) page += row;
  page += "</body></html>";
  return codePage936 ? utf8ToAnsi(page) : page;
}

}  // namespace trenmoor::html
