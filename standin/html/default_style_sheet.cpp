// The default style of elements: what a page gets before its own style sheets, as the classic
// engine draws it (block and table structure, margins of paragraphs, headings and lists, form
// controls drawn as plain boxes, nothing shown for the head's content).
#include "standin/html/page_layout.h"

namespace trenmoor::html {

std::string_view defaultStyleSheet() {
  return R"css(
html { display: block; }
head, title, meta, link, base, style, script, noscript, template, param, datalist, area, map { display: none; }
[hidden], input[type=hidden] { display: none; }
body { display: block; margin: 8px; }
address, blockquote, center, dd, dir, div, dl, dt, fieldset, form, frameset, frame, h1, h2, h3, h4, h5, h6,
hr, menu, ol, p, pre, ul, article, aside, footer, header, nav, section, main, figure, figcaption, legend,
details, summary, listing, xmp, plaintext { display: block; }
li { display: list-item; }
p, dl, multicol { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin: 1em 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; font-weight: bold; margin: 0.67em 0; }
h2 { font-size: 1.5em; font-weight: bold; margin: 0.83em 0; }
h3 { font-size: 1.17em; font-weight: bold; margin: 1em 0; }
h4 { font-weight: bold; margin: 1.33em 0; }
h5 { font-size: 0.83em; font-weight: bold; margin: 1.67em 0; }
h6 { font-size: 0.67em; font-weight: bold; margin: 2.33em 0; }
ul, ol, menu, dir { margin: 1em 0; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ol ul ul, ul ol ul, ol ol ul { list-style-type: square; }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }
pre, listing, xmp, plaintext, tt, code, kbd, samp { font-family: monospace; }
pre, listing, xmp, plaintext { white-space: pre; margin: 1em 0; }
hr { border: 1px inset #808080; margin: 0.5em auto; height: 0; }
fieldset { margin: 0 2px; padding: 0.35em 0.625em 0.75em; border: 2px groove #c0c0c0; }
center { text-align: center; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
big { font-size: larger; }
small, sub, sup { font-size: smaller; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
nobr { white-space: nowrap; }
a[href] { color: #0000ff; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }

table { display: table; border-collapse: separate; border-spacing: 2px; text-indent: 0; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
colgroup { display: table-column-group; }
col { display: table-column; }
tr { display: table-row; }
td, th { display: table-cell; vertical-align: middle; padding: 1px; }
th { text-align: center; }

input, select, textarea, button { display: inline-block; font-family: sans-serif; font-size: 13px;
  color: #000000; background-color: #ffffff; }
input { width: 150px; height: 17px; padding: 1px 2px; border: 2px inset #c0c0c0; }
input, select, button { vertical-align: middle; }
input[type=checkbox], input[type=radio] { width: 13px; height: 13px; padding: 0; margin: 3px 3px 3px 4px;
  border: 1px solid #404040; vertical-align: baseline; }
input[type=button], input[type=submit], input[type=reset], button { height: 17px; padding: 1px 6px;
  border: 2px outset #c0c0c0; background-color: #e0e0e0; text-align: center; }
input[type=image] { width: auto; height: auto; padding: 0; border: 0; }
input[type=file] { width: 220px; }
textarea { width: 160px; height: 32px; padding: 2px; border: 1px solid #808080; white-space: pre; }
select { height: 19px; width: 100px; padding: 0 2px; border: 1px solid #808080; }
option, optgroup { display: none; }
iframe { display: inline-block; width: 300px; height: 150px; border: 2px inset #c0c0c0; }
object, embed { display: inline-block; }
)css";
}

}  // namespace trenmoor::html
